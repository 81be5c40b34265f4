// The lobby scene played through its buttons: rooms and their locks, entry with the card design
// choice, the review prompt, the VIP setup, the back key, a broke player's refill and the daily gift.
#include "lobby/loby_manager.hpp"

#include <gtest/gtest.h>

#include "core/poker_info.hpp"
#include "data/sound_manager.hpp"
#include "engine/audio/audio.hpp"
#include "engine/loading.hpp"
#include "lobby/lobby_fixture.hpp"
#include "lobby/popup_room_setup_vip.hpp"
#include "lobby/ui_loby.hpp"

namespace velmora {
namespace {

using testing_lobby::LobbyFixture;
using LS = LobyManager::LOBY_STATUS;

// Reads the lock picture the player sees on a room's button, not the lobby's own roomOpen flag, so
// a test can compare the two and catch a display that was not refreshed.
bool locked(LobbyFixture& f, int room) {
    return f.t->scene()->find("Room" + std::to_string(room))->find("Lock")->activeSelf();
}
// Entry takes two facts: the loading scene is running and its static target is the table. The
// scene name alone would not tell where the loading leads.
bool enteringTable(LobbyFixture& f) {
    return f.t->sceneName() == "LoadingScene" && SceneLoading::LOAD_SCENE_NAME == "PlayScene";
}

TEST(LobbyRooms, LocksFollowTheEntryMoneyAndTheUpperLimits) {
    struct Case {
        const char* money;
        std::array<bool, 7> open;
    };
    // The columns are rooms 0 to 6. 99999 and 100000 pin the lower edge of room 0 to a single
    // coin. At 100000000000 rooms 2 and 3 open while 0 and 1 close, so more money does not simply
    // mean more rooms. The last row has 30 digits, beyond a 64-bit integer, so the money has to
    // stay text or a big number all the way.
    const Case cases[] = {
        {"1000000000", {true, true, false, false, false, false, false}},  // a fresh install
        {"99999", {false, false, false, false, false, false, false}},     // broke
        {"100000", {true, false, false, false, false, false, false}},
        {"100000000000", {false, false, true, true, false, false, false}},  // too rich for rooms 0 and 1
        {"1000000000000000", {false, false, false, false, false, true, true}},
        {"123456789012345678901234567890", {false, false, false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        LobbyFixture f;
        // The save is changed before open(), because the room states checked below come from the
        // lobby's start, with no touch in between.
        f.save.game.gameMoney = c.money;
        f.open();
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(f.lobby().lobby->roomOpen[r], c.open[r]) << c.money << " room " << r;
            // The lock must be the exact opposite of the flag: an open room with a lock shown
            // fails just as a closed one without it does.
            EXPECT_EQ(locked(f, r), !c.open[r]) << c.money << " room " << r;
        }
    }
}

TEST(LobbyRooms, TheFirstEntryAsksForTheCardDesignAndTheChoiceIsRemembered) {
    const std::pair<const char*, const char*> choices[] = {
        {"PopupCardChoice/classic", "classic"},
        {"PopupCardChoice/simple", "simple"},
        {"PopupCardChoice/four_colour", "four-colour"},
    };
    for (const auto& [button, design] : choices) {
        SCOPED_TRACE(button);
        {
            // The inner braces end this fixture before the next one is built, so two lobbies do
            // not live at the same time and the second visit gets the design from its own save.
            LobbyFixture f;
            f.open();
            // The fixture's save leaves the daily gift due, so its panel is open over the rooms
            // and must be closed before a room can be touched.
            f.touch("DayGiftItem/bt_ok");
            f.touch("Room0");
            EXPECT_TRUE(f.shown(UI_LOBY::POPUP_CARD_CHOICE));
            EXPECT_EQ(f.t->sceneName(), "LobyScene");
            // The stake is set by the room touch itself, before the design is chosen. The pop-up
            // only holds back the scene change, and the design button then finishes the entry.
            EXPECT_EQ(PokerInfo::pan_money, LobyInfo::ROOM_GAME_MONEY[0]);
            f.touch(button);
            // adTime1 is the save field that holds the design. The stored text is not the button's
            // name: four_colour is saved as four-colour.
            EXPECT_EQ(f.saved().adTime.adTime1, design);
            EXPECT_TRUE(enteringTable(f));
            EXPECT_EQ(LobyInfo::enter_room_number, 0);
        }
        // The saved choice counts as chosen: the next visit goes straight to the table.
        LobbyFixture f;
        f.save.adTime.adTime1 = design;
        f.open();
        f.touch("DayGiftItem/bt_ok");
        f.touch("Room1");
        EXPECT_FALSE(f.shown(UI_LOBY::POPUP_CARD_CHOICE));
        EXPECT_TRUE(enteringTable(f));
        EXPECT_EQ(LobyInfo::enter_room_number, 1);
        EXPECT_EQ(PokerInfo::pan_money, LobyInfo::ROOM_GAME_MONEY[1]);
    }
}

TEST(LobbyRooms, ALockedRoomIsIgnoredWhileTheCheapestIsAffordable) {
    LobbyFixture f;
    f.open();
    f.touch("DayGiftItem/bt_ok");
    // Room 3 is closed with the fixture's money, but room 0 is affordable, so this player is not
    // broke. The touch must then do nothing at all: no entry, and neither the coffer nor the
    // refill, which are the offers for a broke player.
    f.touch("Room3");
    EXPECT_EQ(f.t->sceneName(), "LobyScene");
    EXPECT_FALSE(f.shown(UI_LOBY::BANKRUPTCY));
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_COFFER));
}

TEST(LobbyRooms, TheReviewPromptComesTwiceAtMostAndTheRoomIsEnteredAfterEveryAnswer) {
    struct Case {
        int reviewCheck, room;
        std::vector<std::string> touches;  // after the room
        bool prompt;
        int after;
    };
    // The prompt shows for review_check 0 at room 3 and for 1 at room 5, and for no other pairing
    // here. A refusal adds one, so 0 becomes 1 and 1 becomes 2. Four stars with yes go from 0
    // straight to 2, which ends the prompts. Yes without a star counts as a refusal too.
    const Case cases[] = {
        {0, 3, {"PopupReview/bt_no"}, true, 1},
        {1, 5, {"PopupReview/bt_no"}, true, 2},
        // The last star chosen counts: the fifth and then the second is a refusal.
        {1, 5, {"star5", "star2", "PopupReview/bt_yes"}, true, 2},
        {0, 3, {"star4", "PopupReview/bt_yes"}, true, 2},
        {0, 3, {"PopupReview/bt_yes"}, true, 1},  // no star chosen
        {0, 5, {}, false, 0},
        {1, 3, {}, false, 1},
        {2, 5, {}, false, 2},
    };
    // siteUrl is static and outlives the fixtures, so it is set once for all rows and cleared
    // after the loop to keep it out of later tests.
    GameInfo::siteUrl = "http://127.0.0.1:8080/";  // the store page comes from the server's site
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "review_check " << c.reviewCheck << " room " << c.room);
        LobbyFixture f;
        f.save.setUp.review_check = static_cast<std::uint8_t>(c.reviewCheck);
        f.save.setUp.gift_date = "2025-03-10";
        f.save.adTime.adTime1 = "classic";
        // Rooms have upper limits as well as entry money, so one amount cannot serve both: each
        // row gets a sum that opens its own room.
        f.save.game.gameMoney = c.room == 3 ? "200000000000" : "2000000000000";
        f.open();
        f.touch("Room" + std::to_string(c.room));
        EXPECT_EQ(f.shown(UI_LOBY::POPUP_REVIEW), c.prompt);
        // Rows without a prompt have no touches, so for them the room touch alone must already
        // have started the entry.
        for (const auto& name : c.touches) f.touch(name);
        EXPECT_TRUE(enteringTable(f));
        EXPECT_EQ(LobyInfo::enter_room_number, c.room);
        EXPECT_EQ(PokerInfo::pan_money, LobyInfo::ROOM_GAME_MONEY[static_cast<std::size_t>(c.room)]);
        EXPECT_EQ(f.saved().setUp.review_check, c.after);
        // True for the star4 row alone. The size is tested first, which keeps touches[0] from
        // being read in the rows with an empty list.
        const bool yes = c.touches.size() == 2 && c.touches[0] == "star4";
        // Comparing the whole list also proves that a refusal opens no page and that a yes opens
        // the store page exactly once.
        EXPECT_EQ(f.t.platform().opened,
                  yes ? std::vector<std::string>{"http://127.0.0.1:8080/download.html"} : std::vector<std::string>{});
    }
    GameInfo::siteUrl.clear();
}

TEST(LobbyRooms, TheVipSetupStartsAtTheSmallestStakeAndEntersWithTheChosenOne) {
    LobbyFixture f;
    f.save.setUp.gift_date = "2025-03-10";
    f.save.adTime.adTime1 = "classic";
    f.save.game.gameMoney = "200000000000000";
    f.open();
    f.touch("Room6");
    ASSERT_TRUE(f.shown(UI_LOBY::POPUP_ROOM_SETUP_VIP));
    // The page pointer is taken once and used again after the pop-up was closed and reopened, so
    // the test relies on the manager keeping the same page object.
    auto* vip = LobyUIManager::Instance().get_uipage<PopupRoomSetupVip>(UI_LOBY::POPUP_ROOM_SETUP_VIP);
    // The touch goes through f.t here because its result is the thing under test: the button is
    // there but must answer as disabled at the lower end of the range.
    EXPECT_EQ(f.t->touch("down_bt"), TouchResult::Disabled);
    f.touch("up_bt");
    f.touch("up_bt");
    // select runs from 0 to 2. Two steps up from 0 reach the last stake, where the up button is
    // disabled in turn, so select cannot run past the stake table.
    EXPECT_EQ(vip->select, 2);
    EXPECT_EQ(f.t->touch("up_bt"), TouchResult::Disabled);
    EXPECT_EQ(f.text("seed_money"), "1000억냥");
    f.touch("RoomSetupVip/bt_no");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_ROOM_SETUP_VIP));
    EXPECT_EQ(f.t->sceneName(), "LobyScene");
    // Opened again, it starts from the smallest stake.
    f.touch("Room6");
    // The cancelled choice of 2 must not carry over: select is back at 0 and the text has gone
    // from 1000억냥 to 10억냥.
    EXPECT_EQ(vip->select, 0);
    EXPECT_EQ(f.text("seed_money"), "10억냥");
    f.touch("up_bt");
    f.touch("up_bt");
    f.touch("RoomSetupVip/bt_yes");
    EXPECT_TRUE(enteringTable(f));
    EXPECT_EQ(LobyInfo::enter_room_number, 6);
    EXPECT_EQ(LobyInfo::vip_money_number, 2);
    // The VIP room takes its stake from its own table, indexed by vip_money_number, and not from
    // ROOM_GAME_MONEY as the other rooms do.
    EXPECT_EQ(PokerInfo::pan_money, LobyInfo::VIP_ROOM_GAME_MONEY[2]);
}

// Every button of the main panel that looks touchable opens something: the plus signs on the
// money and item displays included.
TEST(LobbyButtons, EachOpensItsPanel) {
    const struct {
        const char* button;
        UI_LOBY page;
    } cases[] = {
        {"Loby/MyMoney", UI_LOBY::LUCKY_BOX},     {"Loby/FreeCharge", UI_LOBY::LUCKY_BOX},
        {"Loby/MyItem", UI_LOBY::STORE},          {"Loby/Store", UI_LOBY::STORE},
        {"Loby/MyCoffer", UI_LOBY::POPUP_COFFER}, {"Loby/Option", UI_LOBY::POPUP_OPTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        LobbyFixture f;
        // The first ten characters of the fixture's clock are its date. With the gift marked as
        // taken today, no gift panel lies over the buttons.
        f.save.setUp.gift_date = f.now.substr(0, 10);
        f.open();
        f.touch(c.button);
        EXPECT_TRUE(f.shown(c.page));
    }
}

TEST(LobbyBackKey, OpensTheExitPopupOnlyFromTheMainPanel) {
    LobbyFixture f;
    f.save.setUp.gift_date = "2025-03-10";
    f.open();
    f.t->pressBack();
    // The key press is followed by a frame, which gives the lobby the chance to act on it before
    // the state is checked.
    f.t->runFrames(1);
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_EXIT));
    f.t->pressBack();  // a second back key leaves it as it is
    f.t->runFrames(1);
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_EXIT));
    f.touch("PopupExit/bt_cancel");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_EXIT));

    f.touch("MyCoffer");
    // A panel opened from the main one moves loby_state to OTHER, and the back key must not ask in
    // that state. Closing the coffer has to restore LOBY, or the back key would stay dead for the
    // rest of the visit.
    EXPECT_EQ(f.lobby().loby_state, LS::OTHER);
    f.t->pressBack();
    f.t->runFrames(1);
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_EXIT));
    f.touch("PopupCoffer/bt_exit");
    EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
    f.t->pressBack();
    f.t->runFrames(1);
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_EXIT));
    f.touch("PopupExit/bt_ok");
    EXPECT_TRUE(f.t->quitting());
}

// Every pop-up of the lobby, reached the way a player reaches it.
struct PopupCase {
    const char* what;
    UI_LOBY page;
    // The touches that lead to the pop-up once the lobby is open. It is an empty function for the
    // refill and the daily gift, which the lobby's start shows by itself.
    std::function<void(LobbyFixture&)> open;
    // The three flags change the save before the lobby opens. The table fills them by position in
    // the order broke, giftDue, noDesign, so a new flag belongs after them or the rows change
    // meaning.
    bool broke = false;
    bool giftDue = false;
    bool noDesign = false;
};

const PopupCase kLobbyPopups[] = {
    {"item panel", UI_LOBY::STORE, [](LobbyFixture& f) { f.touch("Loby/MyItem"); }},
    {"free item confirmation", UI_LOBY::POPUP_AD_VIEW,
     [](LobbyFixture& f) {
         f.touch("Loby/MyItem");
         f.touch("FreeSlot");
     }},
    {"coffer", UI_LOBY::POPUP_COFFER, [](LobbyFixture& f) { f.touch("MyCoffer"); }},
    {"coffer deposit confirmation", UI_LOBY::POPUP_COFFER_AD,
     [](LobbyFixture& f) {
         f.touch("MyCoffer");
         f.touch("bt_1");
         f.touch("PopupCoffer/bt_yes");
     }},
    {"lucky box", UI_LOBY::LUCKY_BOX, [](LobbyFixture& f) { f.touch("FreeCharge"); }},
    {"lucky box confirmation", UI_LOBY::LUCKY_BOX_AD,
     [](LobbyFixture& f) {
         f.touch("FreeCharge");
         f.touch("Box0");
     }},
    {"options", UI_LOBY::POPUP_OPTION, [](LobbyFixture& f) { f.touch("Loby/Option"); }},
    {"sign-in prompt", UI_LOBY::POPUP_GOOGLE_LOGIN, [](LobbyFixture& f) { f.touch("Loby/Recommend"); }},
    {"refill", UI_LOBY::BANKRUPTCY, [](LobbyFixture&) {}, true},
    {"daily gift", UI_LOBY::POPUP_DAY_GIFT_ITEM, [](LobbyFixture&) {}, false, true},
    {"card design choice", UI_LOBY::POPUP_CARD_CHOICE, [](LobbyFixture& f) { f.touch("Room0"); }, false, false, true},
};

// Prepares the save, opens the lobby, then runs the row's touches; this order matters because the
// start steps read the save. The function returns void because ASSERT_TRUE needs that.
void openWith(LobbyFixture& f, const PopupCase& c) {
    f.save.setUp.gift_date = c.giftDue ? "" : "2025-03-10";
    // 5000 is below the 100000 that opens the cheapest room, so the start offers the refill.
    if (c.broke) f.save.game.gameMoney = "5000";
    if (c.noDesign) f.save.adTime.adTime1 = "";
    f.open();
    c.open(f);
    ASSERT_TRUE(f.shown(c.page));
}

TEST(LobbyBackKey, DoesNothingOverAnyPopup) {
    for (const PopupCase& c : kLobbyPopups) {
        SCOPED_TRACE(c.what);
        LobbyFixture f;
        openWith(f, c);
        f.t->pressBack();
        f.t->runFrames(2);
        // The exit pop-up must not be open at all. One opened behind the current pop-up would
        // surface later, when that one is closed.
        EXPECT_FALSE(f.shown(UI_LOBY::POPUP_EXIT)) << "no exit question, hidden or not";
        EXPECT_TRUE(f.shown(c.page));
        EXPECT_FALSE(f.t->quitting());
    }
}

// Unlike the back key, the close button works over any pop-up in the table. The first press shows
// the exit question and a second press while it is open quits.
TEST(LobbyCloseButton, AsksInFrontOfAnyPopupAndASecondCloseQuits) {
    for (const PopupCase& c : kLobbyPopups) {
        SCOPED_TRACE(c.what);
        LobbyFixture f;
        openWith(f, c);
        f.t->pressClose();
        f.t->runFrames(1);
        ASSERT_FALSE(f.t->quitting()) << "the close button asks first";
        ASSERT_TRUE(f.shown(UI_LOBY::POPUP_EXIT));
        // In front: a touch on its cancel button reaches it, not the pop-up below.
        f.touch("PopupExit/bt_cancel");
        EXPECT_FALSE(f.shown(UI_LOBY::POPUP_EXIT));
        EXPECT_TRUE(f.shown(c.page)) << "the pop-up below stays as it was";
        // After a cancel the count starts again: this press must ask once more, and only the one
        // after it, with the question still open, quits.
        f.t->pressClose();
        f.t->runFrames(1);
        ASSERT_TRUE(f.shown(UI_LOBY::POPUP_EXIT));
        f.t->pressClose();
        f.t->runFrames(1);
        EXPECT_TRUE(f.t->quitting());
    }
}

TEST(LobbyBroke, ARoomTouchedWhileBrokeOpensTheCofferOrTheRefill) {
    struct Case {
        const char* coffer;
        int lastRoom;
        UI_LOBY opened;
    };
    // The coffer is offered when its money would open the cheapest room: 100000 is just enough,
    // 99999 is one short and leads to the refill. The last room varies to show that it has no part
    // in this choice.
    const Case cases[] = {
        {"100000", 0, UI_LOBY::POPUP_COFFER},
        {"", 0, UI_LOBY::BANKRUPTCY},
        {"99999", 3, UI_LOBY::BANKRUPTCY},
        {"0", 6, UI_LOBY::BANKRUPTCY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coffer);
        LobbyFixture f;
        f.save.setUp.gift_date = "2025-03-10";
        f.save.game.gameMoney = "5000";
        // eventLog1 holds the coffer's money as text.
        f.save.eventLog.eventLog1 = c.coffer;
        f.open();
        LobyInfo::enter_room_number = c.lastRoom;
        // The start steps already offered it; close it and come back by a room.
        EXPECT_TRUE(f.shown(c.opened));
        LobyUIManager::Instance().hide(c.opened);
        // hide() is called directly instead of touching the panel's own close button, which would
        // also set the state back, so the test does that by hand. Otherwise the lobby would still
        // count as covered when the room is touched.
        f.lobby().loby_state = LS::LOBY;
        f.touch("Room2");
        EXPECT_TRUE(f.shown(c.opened));
        EXPECT_EQ(f.lobby().loby_state, LS::OTHER);
        EXPECT_EQ(f.t->sceneName(), "LobyScene");
        if (c.opened == UI_LOBY::POPUP_COFFER) {
            // The coffer must open on its withdrawal side, where the text asks for the amount to
            // take out: a broke player has no use for a deposit.
            EXPECT_EQ(f.text("moveMoneyText"), "출금할 금액");
        }
    }
}

TEST(LobbyBroke, TheRefillReplacesTheRemainderWithTheLastRoomsRefillAfterItsAdvertisement) {
    for (int room : {0, 3, 6}) {
        SCOPED_TRACE(room);
        LobbyFixture f;
        f.save.setUp.gift_date = "2025-03-10";
        f.save.game.gameMoney = "77777";
        // Set before open(), so the refill panel is built for this room. The number is static and
        // later picks the entry of CHARGE_MONEY.
        LobyInfo::enter_room_number = room;  // the room the player went broke in
        f.open();
        ASSERT_TRUE(f.shown(UI_LOBY::BANKRUPTCY));
        f.ads.fill = false;  // nothing ready: the panel stays, nothing is paid
        f.touch("Bankruptcy/ad_view");
        EXPECT_TRUE(f.shown(UI_LOBY::BANKRUPTCY));
        EXPECT_EQ(f.saved().game.gameMoney, "77777");
        f.ads.fill = true;
        f.touch("Bankruptcy/ad_view");
        EXPECT_TRUE(f.shown(UI_LOBY::BANKRUPTCY));  // open while the advertisement plays
        // Payment hangs on the granted reward, not on the touch. The frame after it lets the lobby
        // pay, save and close the panel.
        f.ads.grant();
        f.t->runFrames(1);
        const std::string refill = Money(LobyInfo::CHARGE_MONEY[static_cast<std::size_t>(room)]).str();
        // The refill replaces the money instead of adding to it: the 77777 left over is gone from
        // the saved sum.
        EXPECT_EQ(f.saved().game.gameMoney, refill);
        EXPECT_FALSE(f.shown(UI_LOBY::BANKRUPTCY));
        EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
        // The rooms the refill affords open at once.
        int open = 0;
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(f.lobby().lobby->roomOpen[r], LobyInfo::isRoomOpen(r, Money::parseOr(refill, 0))) << r;
            EXPECT_EQ(locked(f, r), !f.lobby().lobby->roomOpen[r]) << r;
            open += f.lobby().lobby->roomOpen[r];
        }
        // The loop above would also pass with every room closed, so this makes sure the refill
        // really ends the broke state.
        EXPECT_GT(open, 0);
        // Guards the size() - 2 below, which would wrap around to a huge index on a shorter log.
        // The refill must be logged right before the save that stores it.
        ASSERT_GE(f.log.size(), 2u);
        EXPECT_EQ(f.log[f.log.size() - 2]["ev"], "refill");
        EXPECT_EQ(f.log[f.log.size() - 2]["room"], room);
        EXPECT_EQ(f.log.back()["ev"], "save");
        EXPECT_EQ(f.log.back()["gameMoney"], refill);
    }
}

TEST(LobbyBroke, ClosingTheRefillLeavesThePlayerBrokeAndARoomOffersItAgain) {
    LobbyFixture f;
    f.save.setUp.gift_date = "2025-03-10";
    f.save.game.gameMoney = "0";
    f.open();
    ASSERT_TRUE(f.shown(UI_LOBY::BANKRUPTCY));
    // Closing the panel pays nothing, so the player is still broke and touching any room has to
    // lead back here instead of being ignored as a locked room.
    f.touch("Bankruptcy/bt_exit");
    EXPECT_FALSE(f.shown(UI_LOBY::BANKRUPTCY));
    EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
    f.touch("Room1");
    EXPECT_TRUE(f.shown(UI_LOBY::BANKRUPTCY));
    EXPECT_EQ(f.text("Bankruptcy/Money"), "10억 충전");
}

TEST(LobbyDailyGift, GivesFiveItemsOncePerCalendarDay) {
    struct Case {
        const char* giftDate;
        bool given;
        bool setAside = false;  // the saved date is damaged: kept aside (one more write) and read as none
    };
    // The saved date is compared for equality with today, not for order: 2025-03-10 alone blocks
    // the gift, while earlier and later dates both let it through.
    const Case cases[] = {{"", true},           {"2025-03-09", true},    {"2025-03-10", false},
                          {"2025-03-11", true},  // a day after today (the clock was set back) does not block it
                          {"2099-12-31", true}, {"2025-3-9", true, true}};  // not a date
    for (const Case& c : cases) {
        SCOPED_TRACE(c.giftDate);
        LobbyFixture f;
        f.save.setUp.gift_date = c.giftDate;
        f.open();
        EXPECT_EQ(f.shown(UI_LOBY::POPUP_DAY_GIFT_ITEM), c.given);
        // The items and the date go to the store in one transaction (after the fixture's own write),
        // so no kill can keep one without the other.
        EXPECT_EQ(f.store->writeCount(), 1 + (c.setAside ? 1 : 0) + (c.given ? 1 : 0));
        const GameData saved = f.saved();
        // Granted as the panel opens, not when it closes.
        EXPECT_EQ(saved.game.myItem, c.given ? 15 : 10);
        EXPECT_EQ(saved.setUp.gift_date, c.given ? std::string("2025-03-10") : std::string(c.giftDate));
        if (!c.given) continue;
        // The save already holds 15 while the lobby still shows 10. The display catches up when
        // the panel is closed, so the two may differ for as long as it is open.
        EXPECT_EQ(f.text("Loby/MyItem"), "10개");
        f.touch("DayGiftItem/bt_ok");
        EXPECT_EQ(f.text("Loby/MyItem"), "15개");
    }
}

TEST(LobbyDailyGift, ABrokePlayerGetsTheGiftAndTheRefillTogether) {
    LobbyFixture f;
    f.save.game.gameMoney = "10";
    f.open();
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_DAY_GIFT_ITEM));
    // Both panels come from the start steps, and neither may suppress the other.
    EXPECT_TRUE(f.shown(UI_LOBY::BANKRUPTCY));
}

TEST(LobbyStart, TheGreetingPlaysOnTheFirstVisitOfARunOnly) {
    for (bool first : {true, false}) {
        LobbyFixture f;
        // IS_PLAY marks that this run has already visited the lobby. It is static, so the test
        // sets it for both cases instead of relying on the tests before it.
        GameInfo::IS_PLAY = !first;
        auto audio = std::make_shared<RecordingAudio>([](const std::string&) { return true; });
        // The recorder must be in place before open(), since the greeting plays during the lobby's
        // start.
        SoundManager::Instance().setBackend(audio);
        f.open();
        bool greeted = false;
        for (const auto& e : audio->events())
            if (e.kind == RecordingAudio::Kind::Effect && e.path.find("lobby_enter_kr") != std::string::npos)
                greeted = true;
        EXPECT_EQ(greeted, first);
        EXPECT_TRUE(GameInfo::IS_PLAY);
        // SoundManager is a singleton, so a new recorder replaces this one before the next test,
        // dropping its events and its answer of true for each path.
        SoundManager::Instance().setBackend(std::make_shared<RecordingAudio>());
    }
}

}  // namespace
}  // namespace velmora
