// The program's command line.
#include "app/options.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Feeds argument lists, without a program name, to parseOptions and checks the variant it returns:
// AppOptions when the whole list is accepted, OptionsError with a message when it is not. The
// tests cover the parsed values, the defaults of an empty list, and refusals. Where a test calls
// std::get without asking holds_alternative first, a wrong alternative throws, and that also fails
// the test.
TEST(Options, ReadsEveryOption) {
    auto r = parseOptions({"--headless", "--lang",       "en",
                           "--data-dir", "/tmp/d",       "--seed",
                           "42",         "--screenshot", "x.png",
                           "--window",   "800x600",      "--fullscreen",
                           "--scene",    "DevScene",     "--assets",
                           "a",          "--deeplink",   "velmora://r?id=1",
                           "--run-for",  "2.5",          "--screenshot-delay",
                           "0.5",        "--now",        "2025-01-31 23:59:59"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(r));
    const auto& o = std::get<AppOptions>(r);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.lang, "en");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenshot, "x.png");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.scene, "DevScene");
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.deepLink, "velmora://r?id=1");
    // 2.5 and 0.5 are exact in binary, so comparing doubles for equality is sound here.
    EXPECT_EQ(o.runFor, 2.5);
    EXPECT_EQ(o.screenshotDelay, 0.5);
    EXPECT_EQ(o.now, "2025-01-31 23:59:59");

    // The script gets a call of its own because --script together with --screenshot is refused, as
    // the list of bad values below shows.
    auto s = parseOptions({"--headless", "--script", "play.txt"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(s));
    EXPECT_EQ(std::get<AppOptions>(s).script, "play.txt");
    auto p = parseOptions({"--print-save", "--data-dir", "/tmp/d"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(p));
    EXPECT_TRUE(std::get<AppOptions>(p).printSave);
}

TEST(Options, AdsAndItemsOfARun) {
    auto r = parseOptions(
        {"--room", "1", "--autoplay", "ai", "--items", "random", "--ads", "fail-3", "--ad-close", "early"});
    // The message is only evaluated when the assertion fails, and then the variant does hold an
    // OptionsError.
    ASSERT_TRUE(std::holds_alternative<AppOptions>(r)) << std::get<OptionsError>(r).message;
    const auto& o = std::get<AppOptions>(r);
    EXPECT_EQ(o.table.items, ItemPolicy::RANDOM);
    EXPECT_EQ(o.ads, "fail-3");
    EXPECT_EQ(o.adClose, "early");
    // Copied by value, since the variant returned by parseOptions is a temporary and a reference
    // into it would dangle.
    const auto d = std::get<AppOptions>(parseOptions({}));
    EXPECT_EQ(d.ads, "fill");
    EXPECT_EQ(d.table.items, ItemPolicy::NEVER);
}

TEST(Options, TheRendererIsPickedByTheGameUnlessNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* renderer;
        bool software;
    };
    // An empty renderer means none was named. --software is a second spelling of --renderer
    // software: both must set the name and the flag alike.
    const Case cases[] = {
        {{}, "", false},
        {{"--renderer", "gl"}, "gl", false},
        {{"--renderer", "software"}, "software", true},
        {{"--software"}, "software", true},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<AppOptions>(r)) << c.renderer;
        EXPECT_EQ(std::get<AppOptions>(r).renderer, c.renderer);
        EXPECT_EQ(std::get<AppOptions>(r).software, c.software);
    }
    // The empty string is the default when the option is absent, yet it is refused when given
    // explicitly, just like an unknown name.
    for (const char* bad : {"vulkan", ""}) {
        auto r = parseOptions({"--renderer", bad});
        ASSERT_TRUE(std::holds_alternative<OptionsError>(r)) << bad;
        EXPECT_NE(std::get<OptionsError>(r).message.find("--renderer"), std::string::npos);
    }
}

TEST(Options, TheCardDesignAndTheKeyHintsAreForThisRun) {
    EXPECT_EQ(std::get<AppOptions>(parseOptions({})).cardDesign, "");
    for (const char* design : {"classic", "simple", "four-colour"})
        EXPECT_EQ(std::get<AppOptions>(parseOptions({"--card-design", design})).cardDesign, design);
    EXPECT_FALSE(std::get<AppOptions>(parseOptions({})).keyHints);
    EXPECT_TRUE(std::get<AppOptions>(parseOptions({"--key-hints"})).keyHints);
}

TEST(Options, RejectsBadValuesWithAMessage) {
    // Each list must fail as a whole. Some lack a value, some have the wrong form ("12x",
    // "800x600x2"), and some are well formed but out of range, such as a 10x10 window, 30 February
    // or hour 24. The script and screenshot pair is refused only as a combination, since each is
    // accepted alone.
    const std::vector<std::vector<std::string>> bad = {
        {"--lang", "fr"},
        {"--lang"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--window", "800"},
        {"--window", "10x10"},
        {"--window", "800x600x2"},
        {"--card-design", "four-color"},
        {"--card-design"},
        {"--run-for", "soon"},
        {"--run-for", "-1"},
        {"--scene"},
        {"--frobnicate"},
        {"--screenshot"},
        {"--now", "2025-02-30 10:00:00"},
        {"--now", "2025-01-31"},
        {"--now", "2025-01-31 24:00:00"},
        {"--now"},
        {"--script"},
        {"--script", "a.txt", "--screenshot", "b.png"},
        {"--ads", "sometimes"},
        {"--ads", "fail-"},
        {"--ads"},
        {"--ad-close", "never"},
        {"--ad-close"},
        {"--room", "1", "--items", "always"},  // items need an autoplay to use them
        {"--room", "1", "--autoplay", "ai", "--items", "often"},
    };
    for (const auto& args : bad) {
        auto r = parseOptions(args);
        // args[0] names the failing option; it is valid because no list in the table is empty.
        ASSERT_TRUE(std::holds_alternative<OptionsError>(r)) << args[0];
        EXPECT_FALSE(std::get<OptionsError>(r).message.empty());
    }
}

}  // namespace
}  // namespace velmora
