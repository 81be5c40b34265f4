// The advertising contract as the game's callers see it: which network is asked, when the reward
// action runs, the primary network's retry spacing and the managers' single instances.
#include "ads/ads_manager.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/ad_settings.hpp"
#include "ads/ads.hpp"
#include "engine/testing.hpp"
#include "support/fake_ads.hpp"
#include "support/on_scope_exit.hpp"

namespace velmora {
namespace {

using testing_ads::ScopedFakeAds;

constexpr const char* kEmptyScene = R"({"nodes": [{"name": "Main Camera", "Camera": {}}]})";

struct AdsFixture : ::testing::Test {
    TestEngine t;
    void SetUp() override {
        t.loadLayout(kEmptyScene);
        startAds();
    }
};

// The reward action after a show, for every order of the two events and a gap between them: it runs
// once, from the frame loop, 0.05 s after the later one.
struct OrderCase {
    const char* name;
    bool rewardFirst;
    double gap;  // seconds between the two events
};

TEST(AdsReward, RunsOnceAFiftiethOfASecondAfterTheLaterOfCloseAndReward) {
    const OrderCase cases[] = {
        {"reward then close", true, 1.0},
        {"close then reward", false, 0.2},  // the network's reward may trail the close a little
        // Or a lot: a network on a slow connection reports it long after the close, which still pays.
        {"close then a reward a minute late", false, 60.0},
        {"close then a reward an hour late", false, 3600.0},
        {"both in one moment", true, 0.0},
    };
    for (const auto& c : cases) {
        ScopedFakeAds ads(true, true);
        TestEngine t;
        t.loadLayout(kEmptyScene);
        startAds();
        std::vector<double> runs;
        Engine& e = t.engine();
        ASSERT_EQ(showRewardedAd([&] { runs.push_back(e.time()); }), AdSource::PRIMARY) << c.name;
        e.runFor(2.0);
        auto first = [&] { c.rewardFirst ? ads.primary->reward() : ads.primary->close(); };
        auto second = [&] { c.rewardFirst ? ads.primary->close() : ads.primary->reward(); };
        first();
        if (c.gap > 0) e.runFor(c.gap);
        const double later = e.time();
        second();
        EXPECT_TRUE(runs.empty()) << c.name << ": never from inside the network's event";
        e.runFor(0.04);
        EXPECT_TRUE(runs.empty()) << c.name << ": not before 0.05 s";
        e.runFor(1.0);
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_NEAR(runs[0], later + ad_timing::REWARD_DELAY, 1.0 / 60) << c.name;
        // A stray second reward or close of the same advertisement runs nothing more.
        ads.primary->reward();
        ads.primary->close();
        e.runFor(1.0);
        EXPECT_EQ(runs.size(), 1u) << c.name;
    }
}

TEST_F(AdsFixture, AnAdvertisementClosedBeforeItsRewardRunsNothingUntilItsRewardAndTheNextShowStartsClean) {
    ScopedFakeAds ads(true, false);
    t.loadLayout(kEmptyScene);  // the managers bind to the new networks on their next use
    startAds();
    int rewards = 0, early = 0;
    ASSERT_EQ(showRewardedAd([&] { ++rewards; }, [&] { ++early; }), AdSource::PRIMARY);
    ads.primary->close();
    t->runFor(2.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(early, 1);
    EXPECT_FALSE(adShowing()) << "the game goes on while a late reward may still come";
    // The next show request forgets the closed advertisement: its reward, however late, pays nothing
    // there, and the new show needs its own.
    int second = 0;
    ASSERT_EQ(showRewardedAd([&] { ++second; }), AdSource::PRIMARY);
    ads.primary->close();
    t->runFor(2.0);
    EXPECT_EQ(second, 0) << "the new show needs its own reward";
    EXPECT_EQ(rewards, 0);
    // Its reward, when it comes, pays the new show's action once, and nothing of the first.
    ads.primary->reward();
    t->runFor(1.0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rewards, 0);
    ads.primary->reward();
    t->runFor(1.0);
    EXPECT_EQ(second, 1);
}

// Which network shows, by which ones have an advertisement ready. The fallback is asked only after a
// false from the primary, with the same action.
TEST(AdsCallingPattern, PrimaryFirstThenTheFallbackWithTheSameAction) {
    struct Case {
        bool primaryFills, fallbackFills;
        AdSource expected;
    };
    const Case cases[] = {
        {true, true, AdSource::PRIMARY},
        {false, true, AdSource::FALLBACK},
        {true, false, AdSource::PRIMARY},
        {false, false, AdSource::NONE},
    };
    for (const auto& c : cases) {
        ScopedFakeAds ads(c.primaryFills, c.fallbackFills);
        TestEngine t;
        t.loadLayout(kEmptyScene);
        startAds();
        const std::string label = std::string("primary ") + (c.primaryFills ? "fills" : "empty") + ", fallback " +
                                  (c.fallbackFills ? "fills" : "empty");
        int rewards = 0;
        const AdSource from = showRewardedAd([&] { ++rewards; });
        EXPECT_EQ(from, c.expected) << label;
        const std::size_t primaryShows = ads.primary->shows.size(), fallbackShows = ads.fallback->shows.size();
        EXPECT_EQ(primaryShows, from == AdSource::PRIMARY ? 1u : 0u) << label;
        EXPECT_EQ(fallbackShows, from == AdSource::FALLBACK ? 1u : 0u) << label;
        FakeAdNetwork* shown = from == AdSource::PRIMARY ? ads.primary : ads.fallback;
        shown->reward();
        shown->close();
        t->runFor(1.0);
        EXPECT_EQ(rewards, from == AdSource::NONE ? 0 : 1) << label;
        EXPECT_EQ(showInterstitialAd(), c.expected) << label << " (interstitial)";
    }
}

TEST(AdsCallingPattern, NeitherReadyStartsBothLoadingAndALaterAttemptSucceeds) {
    ScopedFakeAds ads(false, false);
    ads.primary->answerLoads = false;
    ads.fallback->answerLoads = false;
    TestEngine t;
    t.loadLayout(kEmptyScene);
    startAds();
    // Both are still loading what they asked for at start.
    int rewards = 0;
    EXPECT_EQ(showRewardedAd([&] { ++rewards; }), AdSource::NONE);
    const auto rewardedLoads = [](const FakeAdNetwork* n) {
        int k = 0;
        for (const auto& l : n->loads) k += l.first == AdKind::Rewarded;
        return k;
    };
    EXPECT_GE(rewardedLoads(ads.primary), 1);
    EXPECT_GE(rewardedLoads(ads.fallback), 2) << "a failed show of the fallback starts a load";
    // The fallback's loads come in filled.
    ads.fallback->fill = true;
    while (ads.fallback->answerLoad()) {
    }
    EXPECT_EQ(showRewardedAd([&] { ++rewards; }), AdSource::FALLBACK);
    ads.fallback->reward();
    ads.fallback->close();
    t->runFor(1.0);
    EXPECT_EQ(rewards, 1);
}

TEST(AdsFallback, EveryLoadPicksAUnitOfItsListAndTheKeyIsTheSetting) {
    ScopedFakeAds ads(false, false);
    AdSettings s = AdSettings::build();
    s.primaryKey = "key-of-this-test";
    s.fallbackRewardedUnits = {"r1", "r2", "r3", "r4", "r5"};
    s.fallbackInterstitialUnits = {"i1", "i2", "i3"};
    const AdSettings saved = AdSettings::current();
    AdSettings::set(s);
    TestEngine t;
    t.loadLayout(kEmptyScene);
    startAds();
    for (int i = 0; i < 60; ++i) {
        showRewardedAd([] {});
        showInterstitialAd();
    }
    std::set<std::string> rewarded, inter;
    for (const auto& [kind, unit] : ads.fallback->loads) (kind == AdKind::Rewarded ? rewarded : inter).insert(unit);
    EXPECT_EQ(rewarded, (std::set<std::string>{"r1", "r2", "r3", "r4", "r5"}));
    EXPECT_EQ(inter, (std::set<std::string>{"i1", "i2", "i3"}));
    EXPECT_EQ(ads.primary->key, "key-of-this-test");
    for (const auto& [kind, unit] : ads.primary->loads)
        EXPECT_EQ(unit, kind == AdKind::Rewarded ? s.primaryRewardedUnit : s.primaryInterstitialUnit);
    AdSettings::set(saved);
}

// A network whose rewarded loads fail until told otherwise, answering at once; it notes when each
// load was asked for.
class TimedNetwork : public AdNetwork {
public:
    void initialize(const std::string&) override { events_.initialized(); }
    void load(AdKind kind, const std::string&) override {
        if (kind == AdKind::Interstitial) {
            events_.loaded(kind);
            return;
        }
        rewardedLoads.push_back(Engine::current().time());
        if (fill)
            events_.loaded(kind);
        else
            events_.loadFailed(kind, "no fill");
    }
    void discard(AdKind) override {}
    bool isReady(AdKind) const override { return false; }
    bool show(AdKind) override { return false; }
    bool showing() const override { return false; }
    bool fill = false;
    std::vector<double> rewardedLoads;
};

TEST(AdsPrimaryRetry, SpacedTwoToSixtyFourSecondsAndResetByASuccess) {
    auto owned = std::make_unique<TimedNetwork>();
    TimedNetwork* net = owned.get();
    AdNetworks::install(std::move(owned), nullptr);
    // The networks go back to the never-filling ones however the test ends.
    const testing::OnScopeExit uninstall([] { AdNetworks::install(nullptr, nullptr); });
    {
        TestEngine t;
        t.loadLayout(kEmptyScene);
        startAds();
        t->runFor(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
        ASSERT_GE(net->rewardedLoads.size(), 8u);
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (std::size_t i = 0; i < std::size(expected); ++i)
            EXPECT_NEAR(net->rewardedLoads[i + 1] - net->rewardedLoads[i], expected[i], 1.0 / 30) << "retry " << i + 1;
        // One success: the next failure waits 2 s again.
        net->fill = true;
        t->runFor(64);
        EXPECT_EQ(PrimaryAdsManager::Instance().retryAttempt, 0);
        net->fill = false;
        const std::size_t before = net->rewardedLoads.size();
        PrimaryAdsManager::Instance().ShowRewardedAD([] {});  // nothing ready: loads, fails
        t->runFor(3);
        ASSERT_GE(net->rewardedLoads.size(), before + 2);
        EXPECT_NEAR(net->rewardedLoads[before + 1] - net->rewardedLoads[before], 2.0, 1.0 / 30);
    }
}

TEST_F(AdsFixture, OneInstanceOfEachSurvivesSceneChangesAndALaterOneDestroysItself) {
    PrimaryAdsManager* p = &PrimaryAdsManager::Instance();
    AdsManager* f = &AdsManager::Instance();
    t.loadLayout(kEmptyScene, {}, "OtherScene");
    t->runFrames(2);
    EXPECT_EQ(&PrimaryAdsManager::Instance(), p);
    EXPECT_EQ(&AdsManager::Instance(), f);
    // A manager placed in a scene finds the first one and goes away.
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Main Camera", "Camera": {}},
                                            {"name": "MoreAds", "PrimaryAdsManager": {}, "AdsManager": {}}]})",
                            {}, "SceneWithManagers");
    t->runFrames(2);
    EXPECT_EQ(s.root().findDeepOptional("MoreAds"), nullptr);
    EXPECT_EQ(&PrimaryAdsManager::Instance(), p);
    EXPECT_EQ(&AdsManager::Instance(), f);
}

}  // namespace
}  // namespace velmora
