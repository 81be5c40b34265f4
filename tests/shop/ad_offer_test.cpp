// The "watch an advertisement" buttons' common answer: a line when none is available, retries while
// the offer is open, the limit after which an offer is given without one, and the word after an
// advertisement closed early.
#include "shop/ad_offer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/graphics.hpp"
#include "engine/testing.hpp"

namespace velmora {
namespace {

// An offer panel on a headless engine, with networks that have an advertisement from attempt
// `readyFrom` on (0: never).
struct OfferFixture {
    TestEngine t;
    Node* panel = nullptr;
    int attempts = 0, readyFrom = 0, shown = 0, rewards = 0, withoutAd = 0;
    std::function<void()> closedEarly;

    OfferFixture() {
        Scene& s = t.loadLayout(R"({"nodes": [{"name": "Offer", "Canvas": {}, "children": [
            {"name": "bt_ok", "size": [200, 80], "Image": {}, "Button": {}}]}]})");
        panel = s.root().findDeep("Offer");
    }
    AdOffer& offer() { return AdOffer::of(*panel); }
    bool ask() {
        return offer().ask(
            [this](std::function<void()> reward, std::function<void()> early) {
                ++attempts;
                if (readyFrom == 0 || attempts < readyFrom) return false;
                reward();
                closedEarly = std::move(early);
                return true;
            },
            [this] { ++rewards; }, [this] { ++shown; });
    }
    void limit() {
        offer().giveUpAfter(ad_offer::REFILL_GIVE_UP_SECONDS, "ad_none_refill", [this] { ++withoutAd; });
    }
    Node* line() { return panel->findDeep("AdNotice"); }
    bool lineShown() { return line() && line()->activeInHierarchy(); }
    std::string lineKey() {
        auto* text = line() ? line()->findDeep("Text")->getComponent<TextBase>() : nullptr;
        return text ? text->key() : "";
    }
};

TEST(AdOffer, WithoutAnAdvertisementItSaysSoAndShowsTheFirstOneThatLoadsWithTheSameReward) {
    OfferFixture f;
    f.readyFrom = 3;
    EXPECT_FALSE(f.ask());
    EXPECT_TRUE(f.offer().trying());
    ASSERT_TRUE(f.lineShown());
    EXPECT_EQ(f.lineKey(), "ad_none_available");
    f.t->runFor(ad_offer::RETRY_SECONDS + 0.01);
    EXPECT_EQ(f.attempts, 2);
    EXPECT_EQ(f.shown, 0);
    f.t->runFor(ad_offer::RETRY_SECONDS);
    EXPECT_EQ(f.attempts, 3);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.rewards, 1);
    EXPECT_FALSE(f.offer().trying());
    EXPECT_FALSE(f.lineShown());
    f.t->runFor(60);
    EXPECT_EQ(f.attempts, 3) << "no attempt after one was shown";
}

TEST(AdOffer, ClosingTheOfferStopsTheRetriesAndTakesTheLineAway) {
    OfferFixture f;
    EXPECT_FALSE(f.ask());
    f.panel->setActive(false);
    f.t->runFor(60);
    EXPECT_EQ(f.attempts, 1);
    f.panel->setActive(true);
    EXPECT_FALSE(f.lineShown());
    EXPECT_FALSE(f.offer().trying());
}

TEST(AdOffer, AnAdvertisementClosedEarlyLeavesAWordOnTheOffer) {
    OfferFixture f;
    f.readyFrom = 1;
    ASSERT_TRUE(f.ask());
    EXPECT_FALSE(f.lineShown());
    ASSERT_TRUE(f.closedEarly);
    f.closedEarly();
    ASSERT_TRUE(f.lineShown());
    EXPECT_EQ(f.lineKey(), "ad_closed_early");
    // An offer closed meanwhile stays closed and silent.
    f.panel->setActive(false);
    f.closedEarly();
    f.panel->setActive(true);
    EXPECT_FALSE(f.lineShown());
}

TEST(AdOffer, ALimitedOfferIsGivenWithoutAnAdvertisementAfterItsTimeOfTrying) {
    struct Case {
        const char* what;
        double firstOpening;   // seconds the offer stays open after the first touch
        double secondOpening;  // after a second touch (0: none)
        int withoutAd;
    };
    const double limit = ad_offer::REFILL_GIVE_UP_SECONDS;
    const Case cases[] = {
        {"open the whole time", limit + 1, 0, 1},
        {"one retry short", limit - ad_offer::RETRY_SECONDS - 1, 0, 0},
        // The time is counted over every opening of the offer, not from the last touch.
        {"closed halfway and opened again", limit / 2, limit / 2 + 1, 1},
        // Once given, the count starts over.
        {"given, then asked again", limit + 1, limit / 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferFixture f;
        f.limit();
        EXPECT_FALSE(f.ask());
        EXPECT_EQ(f.lineKey(), "ad_none_refill");
        f.t->runFor(c.firstOpening);
        if (c.secondOpening > 0) {
            f.panel->setActive(false);
            f.t->runFor(3600);  // nothing is tried while the offer is closed
            f.panel->setActive(true);
            f.ask();
            f.t->runFor(c.secondOpening);
        }
        EXPECT_EQ(f.withoutAd, c.withoutAd);
        EXPECT_EQ(f.shown, 0);
    }
}

TEST(AdOffer, AnAdvertisementShownStartsTheTimeOfTryingAgain) {
    OfferFixture f;
    f.limit();
    f.ask();
    f.t->runFor(ad_offer::REFILL_GIVE_UP_SECONDS - 60);
    f.readyFrom = f.attempts + 1;  // one loads now and is watched
    f.t->runFor(ad_offer::RETRY_SECONDS);
    ASSERT_EQ(f.shown, 1);
    f.readyFrom = 0;
    f.ask();
    f.t->runFor(120);
    EXPECT_EQ(f.withoutAd, 0);
    EXPECT_NEAR(f.offer().triedFor(), 120, ad_offer::RETRY_SECONDS);
}

}  // namespace
}  // namespace velmora
