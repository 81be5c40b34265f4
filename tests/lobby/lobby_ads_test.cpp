// The lobby's "watch an advertisement" buttons when no advertisement is to be had, and when one is
// closed early: the offer stays open with a word, the game keeps trying, and the broke player's refill
// comes without an advertisement after ten minutes of trying.
#include "lobby/lobby_ads.hpp"

#include <functional>
#include <string>

#include "lobby/ui_loby.hpp"
#include "lobby_fixture.hpp"
#include "shop/ad_offer.hpp"

namespace velmora::testing_lobby {
namespace {

using LS = LobyManager::LOBY_STATUS;

struct OfferCase {
    const char* what;
    std::string panel;  // the offer's panel object
    UI_LOBY page;
    std::function<void(LobbyFixture&)> reach;  // from the lobby to the offer's button, touched
    const char* line;                          // what the line says while none is available
};

const OfferCase kOffers[] = {
    {"refill", "Bankruptcy", UI_LOBY::BANKRUPTCY, [](LobbyFixture& f) { f.touch("Bankruptcy/ad_view"); },
     "ad_none_refill"},
    {"coffer deposit", "PopupCofferAD", UI_LOBY::POPUP_COFFER_AD,
     [](LobbyFixture& f) {
         f.touch("MyCoffer");
         f.touch("bt_1");
         f.touch("PopupCoffer/bt_yes");
         f.touch("PopupCofferAD/bt_ok");
     },
     "ad_none_available"},
    {"lucky box", "LuckyBoxAD", UI_LOBY::LUCKY_BOX_AD,
     [](LobbyFixture& f) {
         f.touch("FreeCharge");
         f.touch("Box0");
         f.touch("LuckyBoxAD/bt_ok");
     },
     "ad_none_available"},
    {"free item", "PopupADView", UI_LOBY::POPUP_AD_VIEW,
     [](LobbyFixture& f) {
         f.touch("Loby/MyItem");
         f.touch("FreeSlot");
         f.touch("PopupADView/bt_ok");
     },
     "ad_none_available"},
};

// A lobby past its daily gift; broke for the refill's case.
void openFor(LobbyFixture& f, const OfferCase& c) {
    f.save.setUp.gift_date = f.now.substr(0, 10);
    if (c.page == UI_LOBY::BANKRUPTCY) f.save.game.gameMoney = "5000";
    f.open();
}

Node* line(LobbyFixture& f, const OfferCase& c) {
    Node* panel = LobyUIManager::Instance().get_uipage(c.page);
    return panel ? panel->findDeep("AdNotice") : nullptr;
}
bool lineShown(LobbyFixture& f, const OfferCase& c) {
    Node* l = line(f, c);
    return l && l->activeInHierarchy();
}
std::string lineKey(LobbyFixture& f, const OfferCase& c) {
    Node* l = line(f, c);
    auto* text = l ? l->findDeep("Text")->getComponent<TextBase>() : nullptr;
    return text ? text->key() : "";
}

TEST(LobbyAdOffers, WithoutAnAdvertisementTheOfferSaysSoKeepsTryingAndPaysOnceOneIsWatched) {
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.what);
        LobbyFixture f;
        openFor(f, c);
        f.ads.fill = false;
        c.reach(f);
        EXPECT_EQ(f.ads.asked, 1);
        ASSERT_TRUE(f.shown(c.page)) << "the offer stays open";
        ASSERT_TRUE(lineShown(f, c));
        EXPECT_EQ(lineKey(f, c), c.line);
        EXPECT_NE(tr(c.line), c.line) << "the line has a text";
        f.t->runFor(ad_offer::RETRY_SECONDS * 2 + 0.1);
        EXPECT_EQ(f.ads.asked, 3) << "asked again while the offer is open";
        // One loads: the next attempt shows it, the line goes, and its reward closes the offer.
        f.ads.fill = true;
        f.t->runFor(ad_offer::RETRY_SECONDS);
        EXPECT_EQ(f.ads.asked, 4);
        EXPECT_FALSE(lineShown(f, c));
        ASSERT_EQ(f.ads.pending.size(), 1u);
        f.ads.grant();
        f.t->runFrames(1);
        EXPECT_FALSE(f.shown(c.page));
    }
}

TEST(LobbyAdOffers, AnAdvertisementClosedEarlyReturnsToItsOfferWithAWordAndPaysNothing) {
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.what);
        LobbyFixture f;
        openFor(f, c);
        c.reach(f);
        ASSERT_EQ(f.ads.pending.size(), 1u);
        const GameData before = f.saved();
        f.ads.closeEarly();
        f.t->runFrames(1);
        ASSERT_TRUE(f.shown(c.page));
        ASSERT_TRUE(lineShown(f, c));
        EXPECT_EQ(lineKey(f, c), "ad_closed_early");
        const GameData after = f.saved();
        EXPECT_EQ(after.game.gameMoney, before.game.gameMoney);
        EXPECT_EQ(after.game.myItem, before.game.myItem);
        EXPECT_EQ(after.eventLog.eventLog1, before.eventLog.eventLog1);
    }
}

TEST(LobbyRefill, WithNoAdvertisementForTenMinutesOfTryingTheRefillComesWithoutOne) {
    LobbyFixture f;
    f.save.setUp.gift_date = f.now.substr(0, 10);
    f.save.game.gameMoney = "5000";
    f.open();
    f.ads.fill = false;
    f.touch("Bankruptcy/ad_view");
    f.t->runFor(ad_offer::REFILL_GIVE_UP_SECONDS - ad_offer::RETRY_SECONDS - 0.1);
    EXPECT_EQ(f.saved().game.gameMoney, "5000") << "not before ten minutes";
    EXPECT_TRUE(f.shown(UI_LOBY::BANKRUPTCY));
    f.t->runFor(ad_offer::RETRY_SECONDS + 0.2);
    EXPECT_EQ(f.saved().game.gameMoney, Money(LobyInfo::CHARGE_MONEY[0]).str());
    EXPECT_FALSE(f.shown(UI_LOBY::BANKRUPTCY));
    EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
    EXPECT_TRUE(f.lobby().lobby->roomOpen[0]) << "the cheapest room opens at once";
    // The log tells this refill from one paid by an advertisement; the save follows it.
    ASSERT_GE(f.log.size(), 2u);
    EXPECT_EQ(f.log[f.log.size() - 2]["ev"], "refill");
    EXPECT_EQ(f.log[f.log.size() - 2]["ad"], false);
    EXPECT_EQ(f.log.back()["ev"], "save");
    // And the player is told.
    Node* banner = f.t->scene()->root().findDeep("Notice");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->findDeep("Text")->getComponent<TextBase>()->text(), tr("refill_without_ad"));
}

}  // namespace
}  // namespace velmora::testing_lobby
