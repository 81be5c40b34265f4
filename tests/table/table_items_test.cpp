// The items during a hand at the table, played by touch the way a player would: the item panel and
// its free item, the pocket-card change, the sixth-card choice and the hidden change.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/tables/game_clock.hpp"
#include "shop/item_store.hpp"
#include "support/fake_ads.hpp"
#include "table/game_ui_manager.hpp"
#include "table/ui_poker.hpp"
#include "table_fixture.hpp"

namespace velmora::testing_table {
namespace {

using testing_ads::ScopedFakeAds;

// The game's clock from a fixed day, running with the engine's (virtual) seconds.
class ScopedClock {
public:
    explicit ScopedClock(Engine& e) {
        Engine* p = &e;
        GameClock::startAt(LocalTime::fromCivil(2025, 1, 31, 10, 0, 0), [p] { return p->time(); });
    }
    ~ScopedClock() { GameClock::useDeviceClock(); }
};

Visit byHand(int room, const std::string& lang = "ko") {
    Visit v;
    v.room = room;
    v.policy = AutoplayPolicy::NONE;
    v.hands = 1000;
    v.lang = lang;
    return v;
}

TEST(TableFreeItem, OneItemForAnAdvertisementThenTenMinutesOfCoolDown) {
    for (const char* lang : {"ko", "en"}) {
        ScopedFakeAds ads(true, false);
        TableVisit visit(byHand(1, lang));
        visit.test().load("PlayScene");
        Engine& e = visit.engine();
        ScopedClock clock(e);
        GameManager* gm = GameManager::current();
        GameUIManager& ui = GameUIManager::Instance();
        const UI_GAME page = std::string(lang) == "ko" ? UI_GAME::STORE : UI_GAME::STORE_EN;
        e.runFor(3);
        const int before = GameData::Instance().game.myItem;

        ASSERT_EQ(e.touch("MyItem"), TouchResult::Clicked) << lang;
        ASSERT_TRUE(ui.isShown(page)) << lang << ": the panel of the system's language";
        EXPECT_FALSE(gm->ableToTouch);
        auto* store = ui.get_uipage<ItemStore>(page);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->adBtTexts->text(), tr("bt_view_ad"));
        EXPECT_EQ(store->myItem->text(), std::to_string(before) + tr("count"));

        ASSERT_EQ(e.touch("FreeSlot"), TouchResult::Clicked);
        ASSERT_TRUE(ui.isShown(UI_GAME::POPUP_AD_VIEW));
        auto* confirm = ui.get_uipage<PopupADView>(UI_GAME::POPUP_AD_VIEW);
        EXPECT_EQ(confirm->tab_index, std::string(lang) == "ko" ? 4 : 1) << lang;
        EXPECT_EQ(confirm->content_index, 4);
        ASSERT_EQ(e.touch("PopupADView/bt_ok"), TouchResult::Clicked);
        ASSERT_EQ(ads.primary->shows.size(), 1u);
        e.runFor(0.5);
        EXPECT_TRUE(ui.isShown(UI_GAME::POPUP_AD_VIEW)) << "open until the reward";
        ads.primary->reward();
        ads.primary->close();
        e.runFor(0.1);
        EXPECT_FALSE(ui.isShown(UI_GAME::POPUP_AD_VIEW));
        EXPECT_TRUE(ui.isShown(page)) << "the item panel stays";
        EXPECT_EQ(GameData::Instance().game.myItem, before + 1);
        e.runFor(1.0);
        EXPECT_EQ(store->adBtTexts->text(), "09:59") << lang;
        EXPECT_EQ(store->myItem->text(), std::to_string(before + 1) + tr("count"));
        EXPECT_EQ(gm->ui_Poker->myItem->text(), std::to_string(before + 1) + tr("count"));

        // Cooling down: the free slot opens nothing.
        EXPECT_EQ(e.touch("FreeSlot"), TouchResult::Clicked);
        EXPECT_FALSE(ui.isShown(UI_GAME::POPUP_AD_VIEW));
        ASSERT_EQ(e.touch("bt_exit"), TouchResult::Clicked);
        EXPECT_FALSE(ui.isShown(page));
        EXPECT_TRUE(gm->ableToTouch);

        const auto uses = ofEvent(visit.lines(), "item_use");
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0]["kind"], "freeItem");
        EXPECT_EQ(uses[0]["before"], before);
        EXPECT_EQ(uses[0]["after"], before + 1);
    }
}

TEST(TableFreeItem, WithoutAnAdvertisementTheConfirmationStaysAndNothingIsPaid) {
    ScopedFakeAds ads(false, false);
    TableVisit visit(byHand(1));
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    e.runFor(3);
    const auto saved = GameData::Instance().adTime.adTime4;
    const int before = GameData::Instance().game.myItem;
    ASSERT_EQ(e.touch("MyItem"), TouchResult::Clicked);
    ASSERT_EQ(e.touch("FreeSlot"), TouchResult::Clicked);
    ASSERT_EQ(e.touch("PopupADView/bt_ok"), TouchResult::Clicked);
    e.runFor(2);
    EXPECT_TRUE(GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW));
    EXPECT_EQ(GameData::Instance().game.myItem, before);
    EXPECT_EQ(GameData::Instance().adTime.adTime4, saved);
    // Cancel closes only the confirmation.
    ASSERT_EQ(e.touch("PopupADView/bt_cancel"), TouchResult::Clicked);
    EXPECT_FALSE(GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW));
    EXPECT_TRUE(GameUIManager::Instance().isShown(UI_GAME::STORE));
}

}  // namespace
}  // namespace velmora::testing_table
