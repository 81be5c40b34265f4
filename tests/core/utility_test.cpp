/*
 * Exercises the general helpers: random draws, array filling, analytics events, platform services,
 * the data path and debug logging. Several of them go through process-wide hooks, so a test
 * installs a substitute, calls the helper and inspects what the substitute received. Scoped
 * objects or a call with nullptr then put the default back, which keeps one test's substitute from
 * leaking into the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "data/tables/analytics.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/platform_services.hpp"
#include "data/tables/utility.hpp"

namespace velmora {
namespace {

TEST(UtilityRandom, StaysWithinTheLimitAndCoversItEvenly) {
    // A fixed seed gives the same draws on every run, so the statistical bound below cannot fail
    // by chance now and then.
    Utility::seedRandom(20240101);
    EXPECT_EQ(Utility::getRandom(1), 0);
    // 7000 draws of 0..6: every value appears, none wildly more often than the others (a loose
    // chi-square bound; a biased or constant generator fails it).
    std::array<int, 7> counts{};
    for (int i = 0; i < 7000; ++i) {
        const int v = Utility::getRandom(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++counts[static_cast<std::size_t>(v)];
    }
    double chi = 0;
    // Each value is expected 7000 / 7 = 1000 times. A value drawn 1100 times adds 100 * 100 / 1000
    // = 10 to the sum, so three such deviations already reach the bound.
    for (int c : counts) chi += (c - 1000.0) * (c - 1000.0) / 1000.0;
    EXPECT_LT(chi, 30.0);  // 6 degrees of freedom: p < 1e-4
}

TEST(UtilityRandom, ALimitOfZeroOrLessYieldsZeroWithoutAskingTheSource) {
    int calls = 0;
    // The counter is what proves the source was skipped; the returned zeros alone could also come
    // from clamping.
    ScopedRandomSource scoped([&calls](int) {
        ++calls;
        return 5;
    });
    EXPECT_EQ(Utility::getRandom(0), 0);
    EXPECT_EQ(Utility::getRandom(-3), 0);
    EXPECT_EQ(calls, 0);
}

TEST(UtilityRandom, SeedingReproducesTheDrawsAndSuccessiveDrawsDiffer) {
    auto run = [](std::uint64_t seed) {
        // Seeding inside the lambda makes each run start from the same state, whatever was drawn
        // before.
        Utility::seedRandom(seed);
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Utility::getRandom(1000));
        return v;
    };
    const auto a = run(42);
    EXPECT_EQ(a, run(42));
    EXPECT_NE(a, run(43));
    // Consecutive draws come from fresh generators, not from one repeated seed.
    std::map<int, int> seen;
    for (int v : a) ++seen[v];
    // 50 draws from 1000 values contain about one repeated pair on average (50 * 49 / 2 / 1000),
    // so more than 40 distinct values leaves ample room.
    EXPECT_GT(seen.size(), 40u);
    // Later tests should not inherit the fixed sequence, so the generator is seeded afresh.
    Utility::seedRandom(std::random_device{}());
}

TEST(UtilityRandom, AnInstalledSourceIsClampedAndRestoredOnScopeExit) {
    {
        std::vector<int> limits;
        ScopedRandomSource scoped([&limits](int limit) {
            limits.push_back(limit);
            // The answer always lies above the permitted range: limit 4 gives 14, which must come
            // back as 3.
            return limit + 10;
        });
        EXPECT_EQ(Utility::getRandom(4), 3);  // clamped to limit - 1
        EXPECT_EQ(Utility::getRandom(1), 0);
        {
            // While the inner source is installed the outer one is not asked, which is why 9 is
            // absent from the recorded limits.
            ScopedRandomSource inner([](int) { return -7; });
            EXPECT_EQ(Utility::getRandom(9), 0);  // clamped to 0
        }
        EXPECT_EQ(Utility::getRandom(6), 5);  // the outer source is back
        EXPECT_EQ(limits, (std::vector<int>{4, 1, 6}));
    }
    // An empty function shows that leaving the outer scope removed the last installed source.
    EXPECT_FALSE(Utility::randomSource());
}

TEST(UtilityInitArray, FillsOneAndTwoDimensionalArraysOfAnyElementType) {
    std::vector<int> empty;
    Utility::initArray(empty, 3);
    EXPECT_TRUE(empty.empty());

    std::array<std::string, 3> names{"a", "b", "c"};
    Utility::initArray(names, "x");  // elements that take the value are filled, not their characters
    EXPECT_EQ(names, (std::array<std::string, 3>{"x", "x", "x"}));

    // std::vector<bool> hands out proxy objects instead of bool references, so a fill that binds
    // its elements to a plain auto& would not compile for it.
    std::vector<bool> flags(5, false);
    Utility::initArray(flags, true);
    EXPECT_EQ(flags, std::vector<bool>(5, true));

    int grid[3][4] = {};
    Utility::initArray(grid, 7);
    for (const auto& row : grid)
        for (int v : row) EXPECT_EQ(v, 7);

    // Only existing elements are overwritten: rows of length 1, 0 and 3 keep their lengths, and
    // the empty row stays empty.
    std::vector<std::vector<double>> ragged{{1.0}, {}, {2.0, 3.0, 4.0}};
    Utility::initArray(ragged, 0.5);
    EXPECT_EQ(ragged, (std::vector<std::vector<double>>{{0.5}, {}, {0.5, 0.5, 0.5}}));
}

TEST(UtilityAnalytics, EveryFormReachesTheInstalledSinkAndTheSinkIsRestored) {
    // Declared outside the inner block so that the recorder outlives its installation and can be
    // read after the default sink is back.
    RecordingAnalyticsSink sink;
    {
        ScopedAnalyticsSink scoped(sink);
        Utility::LogAnalyticsEvent(AnalyticsEvents::roomEnter(6));
        Utility::LogAnalyticsEvent("item_use_1", "count", 2);
        Utility::LogAnalyticsEvent("card_chosen", "design", "simple");
    }
    Utility::LogAnalyticsEvent("after_scope");  // goes to the default sink, not the recorder
    const auto events = sink.events();
    // The assertion ends the test on a wrong count, before the indexing below could run past the
    // end.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "room_enter_lasvegas_vip");
    EXPECT_FALSE(events[0].hasParam());
    EXPECT_EQ(events[1].param, "count");
    // std::get throws when the variant holds another alternative, so this checks the stored type
    // as well as the number.
    EXPECT_EQ(std::get<std::int32_t>(events[1].value), 2);
    EXPECT_EQ(std::get<std::string>(events[2].value), "simple");
    EXPECT_EQ(events[2].describe(), "card_chosen design=simple");
    EXPECT_TRUE(AnalyticsEvents::roomEnter(7).empty());
    EXPECT_EQ(AnalyticsEvents::cardChosen("classic"), "card_classic");
}

TEST(UtilityPlatform, TheStandInKeepsTheClipboardAndAStableAdvertisingId) {
    Utility::CopyToClipboard("내 ID : abc");
    EXPECT_EQ(platformServices().clipboardText(), "내 ID : abc");
    const std::string id = Utility::GetADID();
    EXPECT_EQ(id, Utility::GetADID());
    // The pattern is that of a version 4 UUID: the third group starts with 4 and the fourth with
    // 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;

    struct Fake : PlatformServices {
        std::string copied;
        void copyToClipboard(const std::string& text) override { copied = text; }
        std::string clipboardText() const override { return copied; }
        std::string advertisingId() const override { return "device-id"; }
    } fake;
    // The fake is a local object installed by address, so it has to be uninstalled before the test
    // returns.
    setPlatformServices(&fake);
    Utility::CopyToClipboard("x");
    EXPECT_EQ(fake.copied, "x");
    EXPECT_EQ(Utility::GetADID(), "device-id");
    setPlatformServices(nullptr);
    // The default services answer with the same id as before the swap, so replacing them for a
    // while does not change it.
    EXPECT_EQ(Utility::GetADID(), id);
}

// Sets or clears an environment variable for the scope of a test, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because a later setenv or unsetenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // No stored value means the variable was unset, which differs from set but empty: the
        // first is unset again, the second is restored as an empty string.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UtilityGetPath, UsesTheUsersDataFolderAndEndsInASlash) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"/data/xdg", "/home/u", "/data/xdg/velmora/"},
        {"/data/xdg/", "/home/u", "/data/xdg/velmora/"},
        {"relative/dir", "/home/u", "/home/u/.local/share/velmora/"},  // a relative XDG path is ignored
        {nullptr, "/home/u", "/home/u/.local/share/velmora/"},
        {"", "/home/u", "/home/u/.local/share/velmora/"},
    };
    for (const Case& c : cases) {
        // Both guards end with the iteration, so each case starts from the original environment. A
        // null value unsets the variable, while an empty string sets it to nothing; both fall back
        // to HOME.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Utility::GetPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // With neither variable set, only the trailing slash and the folder name are checked, not the
    // exact location.
    const std::string fallback = Utility::GetPath();
    EXPECT_EQ(fallback.back(), '/');
    EXPECT_NE(fallback.find("velmora"), std::string::npos);
}

// collectLine is a plain function without captures, so it finds the test's vector through this
// pointer, which must be set before the sink can receive a line.
std::vector<std::string>* g_lines = nullptr;
void collectLine(std::string_view line) { g_lines->emplace_back(line); }

TEST(DebugLog, ReleaseBuildsNeverEvaluateTheLineAndDebugBuildsReachTheSink) {
    std::vector<std::string> lines;
    g_lines = &lines;
    setDebugLogSink(&collectLine);
    int evaluated = 0;
    // The counter shows whether the macro evaluated its argument at all. An expression passed to
    // DEBUG_LOG must not have side effects the program needs, since they vanish when
    // VELMORA_DEBUG_LOG is undefined.
    auto makeLine = [&evaluated] {
        ++evaluated;
        return std::string("배팅 라인");
    };
    DEBUG_LOG(makeLine());
    // The sink is removed before the pointer is cleared, because collectLine dereferences it
    // without a check.
    setDebugLogSink(nullptr);
    g_lines = nullptr;
#if defined(VELMORA_DEBUG_LOG)
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"배팅 라인"});
#else
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(lines.empty());
#endif
}

}  // namespace
}  // namespace velmora
