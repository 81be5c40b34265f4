// The desktop stand-in networks as the player meets them: a house advertisement over the scene with
// its countdown and close button, the reward only for a rewarded advertisement watched to the end,
// and the fill behaviours of --ads.
#include "engine/platform/desktop_ad_network.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/ad_autowatch.hpp"
#include "ads/ads.hpp"
#include "engine/graphics.hpp"
#include "engine/testing.hpp"
#include "engine/ui.hpp"
#include "support/fake_ads.hpp"

namespace velmora {
namespace {

using testing_ads::ScopedDesktopAds;

// A scene with one button in the middle of the screen, to see that the advertisement covers it.
constexpr const char* kScene = R"({"nodes": [{"name": "Main Camera", "Camera": {}},
  {"name": "Canvas", "layer": "UI", "Canvas": {}, "children": [
    {"name": "bt_play", "size": [400, 200], "Image": {}, "Button": {}}]}]})";

TEST(AdsModes, ParsedFromTheCommandLine) {
    struct Case {
        const char* text;
        bool valid;
        bool primaryNever, fallbackNever;
        int failFirst;
    };
    const Case cases[] = {
        {"fill", true, false, false, 0},    {"primary-empty", true, true, false, 0}, {"none", true, true, true, 0},
        {"fail-3", true, false, false, 3},  {"fail-0", true, false, false, 0},       {"fail-", false, false, false, 0},
        {"fail-x", false, false, false, 0}, {"fail--1", false, false, false, 0},     {"FILL", false, false, false, 0},
        {"", false, false, false, 0},
    };
    for (const auto& c : cases) {
        auto m = parseAdsMode(c.text);
        ASSERT_EQ(m.has_value(), c.valid) << "'" << c.text << "'";
        if (!m) continue;
        EXPECT_EQ(m->primary.never, c.primaryNever) << c.text;
        EXPECT_EQ(m->fallback.never, c.fallbackNever) << c.text;
        EXPECT_EQ(m->primary.failFirst, c.failFirst) << c.text;
        EXPECT_EQ(m->fallback.failFirst, 0) << c.text;
    }
}

TEST(AdsModes, LateRewardTakesItsSecondsFromTheCommandLine) {
    struct Case {
        const char* text;
        double seconds;  // negative: refused
    };
    const Case cases[] = {{"late-reward-3", 3},       {"late-reward-0", 0},     {"late-reward-0.5", 0.5},
                          {"late-reward-3600", 3600}, {"late-reward-3601", -1}, {"late-reward--1", -1},
                          {"late-reward-", -1},       {"late-reward-3s", -1},   {"late-reward-nan", -1}};
    for (const auto& c : cases) {
        auto m = parseAdsMode(c.text);
        ASSERT_EQ(m.has_value(), c.seconds >= 0) << c.text;
        if (!m) continue;
        EXPECT_EQ(m->primary.rewardAfterClose, c.seconds) << c.text;
        EXPECT_EQ(m->fallback.rewardAfterClose, c.seconds) << c.text;
        EXPECT_FALSE(m->primary.never || m->fallback.never) << c.text;
    }
    EXPECT_LT(parseAdsMode("fill")->primary.rewardAfterClose, 0);  // the reward comes before the close
}

struct DesktopAds : ::testing::Test {
    ScopedDesktopAds ads{*parseAdsMode("fill")};
    TestEngine t;
    void SetUp() override {
        t.loadLayout(kScene);
        startAds();
        t->runFor(2.0);  // both networks have loaded by now
    }
    HouseAdView* shown() { return t->persistentRoot().getComponentInChildren<HouseAdView>(false); }
};

// A rewarded advertisement closed at each moment: before its countdown ends nothing is paid; after
// it, the reward comes once.
TEST_F(DesktopAds, ARewardedAdvertisementPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        double closeAfter;
        int rewards;
    };
    const Case cases[] = {{0.5, 0}, {4.9, 0}, {5.1, 1}, {12, 1}};
    for (const auto& c : cases) {
        int rewards = 0, early = 0;
        ASSERT_EQ(showRewardedAd([&] { ++rewards; }, [&] { ++early; }), AdSource::PRIMARY) << c.closeAfter;
        ASSERT_NE(shown(), nullptr);
        // The advertisement lies over the whole scene: the scene's button cannot be touched.
        EXPECT_NE(t->touch("bt_play"), TouchResult::Clicked);
        t->runFor(c.closeAfter);
        EXPECT_EQ(rewards, 0) << "nothing before the close";
        EXPECT_EQ(t->touch("AdClose"), TouchResult::Clicked);
        t->runFor(1.0);
        EXPECT_EQ(shown(), nullptr);
        EXPECT_EQ(rewards, c.rewards) << "closed after " << c.closeAfter << " s";
        EXPECT_EQ(early, 1 - c.rewards) << "closed after " << c.closeAfter << " s";
        EXPECT_EQ(t->touch("bt_play"), TouchResult::Clicked) << "the scene takes touches again";
        t->runFor(2.0);  // the next one loads
    }
}

TEST_F(DesktopAds, AnInterstitialShowsItsCountdownAndClosesAtOnce) {
    ASSERT_EQ(showInterstitialAd(), AdSource::PRIMARY);
    ASSERT_NE(shown(), nullptr);
    auto* countdown = t->persistentRoot().findComponent<UIText>("Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text(), "3");
    t->runFor(1.0);
    EXPECT_EQ(countdown->text(), "2");
    EXPECT_EQ(t->touch("AdClose"), TouchResult::Clicked);
    t->runFrames(2);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(adShowing());
}

TEST(DesktopAdFill, TheFirstLoadsOfFailNFindNothingThenTheNetworkFills) {
    ScopedDesktopAds ads(*parseAdsMode("fail-2"));
    TestEngine t;
    t.loadLayout(kScene);
    startAds();
    // Start-up asks for an interstitial and a rewarded one: both fail, and the later loads fill.
    t->runFor(1.5);
    EXPECT_EQ(ads.primary->loadsAnswered(), 2);
    EXPECT_FALSE(ads.primary->isReady(AdKind::Rewarded));
    EXPECT_EQ(showRewardedAd([] {}), AdSource::FALLBACK) << "the fallback serves meanwhile";
    t->touch("AdClose");
    t->runFor(6.0);
    EXPECT_TRUE(ads.primary->isReady(AdKind::Rewarded));
    EXPECT_TRUE(ads.primary->isReady(AdKind::Interstitial));
}

// The unattended watcher: to the end pays the reward, early pays nothing; both close the advertisement
// through its close button.
TEST(AdAutoWatch, WatchesToTheEndOrClosesEarly) {
    for (AdWatch policy : {AdWatch::TO_END, AdWatch::EARLY}) {
        ScopedDesktopAds ads(*parseAdsMode("fill"));
        TestEngine t;
        t.loadLayout(kScene);
        startAds();
        AdAutoWatch::install(policy);
        t->runFor(2.0);
        int rewards = 0;
        double closedAt = -1;
        ASSERT_EQ(showRewardedAd([&] { ++rewards; }), AdSource::PRIMARY);
        const double shownAt = t->time();
        t->runUntil([&] { return !ads.primary->showing(); }, 30);
        closedAt = t->time();
        t->runFor(1.0);
        if (policy == AdWatch::TO_END) {
            EXPECT_EQ(rewards, 1);
            EXPECT_NEAR(closedAt - shownAt, 5.0, 0.1);
        } else {
            EXPECT_EQ(rewards, 0);
            EXPECT_NEAR(closedAt - shownAt, AdAutoWatch::EARLY_CLOSE, 0.1);
        }
    }
}

// A network that reports the reward long after the close: the early-close notice comes first, the
// reward still pays once, 0.05 s after it arrives; closed before the end of its countdown, nothing
// comes at all.
TEST(DesktopAdsLate, AWatchedAdvertisementWhoseRewardComesLateStillPaysOnce) {
    for (const double late : {2.0, 120.0}) {
        SCOPED_TRACE(late);
        ScopedDesktopAds ads{*parseAdsMode("late-reward-" + std::to_string(static_cast<int>(late)))};
        TestEngine t;
        t.loadLayout(kScene);
        startAds();
        t->runFor(2.0);
        std::vector<double> rewards;
        int early = 0;
        ASSERT_EQ(showRewardedAd([&] { rewards.push_back(t->time()); }, [&] { ++early; }), AdSource::PRIMARY);
        t->runFor(5.5);  // watched to its end
        ASSERT_EQ(t->touch("AdClose"), TouchResult::Clicked);
        const double closed = t->time();
        t->runFor(late - 0.2);
        EXPECT_TRUE(rewards.empty());
        EXPECT_EQ(early, 1);
        EXPECT_FALSE(adShowing());
        t->runFor(1.0);
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_NEAR(rewards[0], closed + late + ad_timing::REWARD_DELAY, 1.0 / 30);
        t->runFor(late + 5);
        EXPECT_EQ(rewards.size(), 1u);

        // Closed before its countdown ends: no reward is earned, late or not.
        t->runFor(2.0);
        int unearned = 0;
        ASSERT_EQ(showRewardedAd([&] { ++unearned; }), AdSource::PRIMARY);
        t->runFor(2.0);
        ASSERT_EQ(t->touch("AdClose"), TouchResult::Clicked);
        t->runFor(late + 5);
        EXPECT_EQ(unearned, 0);
    }
}

}  // namespace
}  // namespace velmora
