// The coffer, the lucky box and the options played through their panels, with what they save and log.
#include <gtest/gtest.h>

#include <deque>

#include "data/sound_manager.hpp"
#include "engine/audio/audio.hpp"
#include "engine/platform/platform.hpp"
#include "lobby/lobby_fixture.hpp"
#include "lobby/lucky_box.hpp"
#include "lobby/popup_coffer.hpp"
#include "core/whatoo_utility.hpp"
#include "lobby/ui_loby.hpp"

namespace velmora {
namespace {

using testing_lobby::LobbyFixture;
using LS = LobyManager::LOBY_STATUS;

// A lobby past its daily gift.
void openQuiet(LobbyFixture& f) {
    // The gift date has to equal the day part of the fixture's clock, "2025-03-10" from
    // "2025-03-10 12:00:00", or the day's gift panel would come up over the lobby. It is set
    // before open(), which copies save into GameData and starts the clock.
    f.save.setUp.gift_date = f.now.substr(0, 10);
    f.open();
}

// Touches the keys in order, one frame apart. A key that cannot be clicked fails inside touch(),
// which ends that touch but not this loop, so the later keys are still pressed.
void pad(LobbyFixture& f, const std::vector<std::string>& keys) {
    for (const auto& k : keys) f.touch(k);
}

// Follows a deposit from keypad to result. Money in the store must stay untouched until grant()
// runs the held reward; after that the save, the result panel and the log must agree on one
// amount.
TEST(Coffer, TheDepositMovesOnlyOnceItsAdvertisementPays) {
    LobbyFixture f;
    openQuiet(f);
    f.touch("MyCoffer");
    // Typed digits count in units of 100,000: 3 then 5 makes 35, which is 3,500,000 or 350만.
    pad(f, {"bt_3", "bt_5"});
    EXPECT_EQ(f.text("moveMoney"), "350만냥");
    f.touch("PopupCoffer/bt_yes");
    ASSERT_TRUE(f.shown(UI_LOBY::POPUP_COFFER_AD));
    EXPECT_EQ(f.text("PopupCofferAD/money"), "350만냥");
    f.touch("PopupCofferAD/bt_ok");
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_COFFER_AD));  // it stays while the advertisement plays
    EXPECT_EQ(f.ads.asked, 1);
    EXPECT_EQ(f.saved().game.gameMoney, "1000000000");  // nothing before the reward
    f.ads.grant();
    f.t->runFrames(1);
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_COFFER_AD));
    GameData s = f.saved();
    // 1,000,000,000 less 3,500,000. The coffer's balance is kept in eventLog1, so a deposit
    // changes two records, GAME and EVENT_LOG.
    EXPECT_EQ(s.game.gameMoney, "996500000");
    EXPECT_EQ(s.eventLog.eventLog1, "3500000");
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_COFFER_RESULT));
    EXPECT_EQ(f.text("Text_1"), "350만냥");
    EXPECT_EQ(f.text("PopupCoffer/cofferMoney"), "350만냥");
    // The typed amount is gone after the move and the prompt is back, so a second confirm cannot
    // repeat the deposit by itself.
    EXPECT_EQ(f.text("moveMoney"), "금액을 입력하세요");
    // The lobby's money follows when the result is closed, and a deposit brings no interstitial.
    EXPECT_EQ(f.text("Loby/MyMoney"), "10억냥");
    f.touch("PopupCofferResult/bt_ok");
    EXPECT_EQ(f.text("Loby/MyMoney"), "9억 9650만냥");
    EXPECT_EQ(f.ads.interstitials, 0);
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_COFFER));
    // The run's log: the move, then GAME and EVENT_LOG saved with it.
    ASSERT_GE(f.log.size(), 3u);
    // The entries are read from the end because the lobby may have logged others earlier. The
    // check for three entries comes first, since n is unsigned and n - 3 would wrap on a shorter
    // log.
    const auto n = f.log.size();
    EXPECT_EQ(f.log[n - 3]["ev"], "coffer");
    EXPECT_EQ(f.log[n - 3]["side"], "deposit");
    EXPECT_EQ(f.log[n - 3]["amount"], "3500000");
    EXPECT_EQ(f.log[n - 3]["gameMoney"], "996500000");
    EXPECT_EQ(f.log[n - 3]["coffer"], "3500000");
    EXPECT_EQ(f.log[n - 2]["key"], "GAME");
    EXPECT_EQ(f.log[n - 1]["key"], "EVENT_LOG");
}

// The amount is fixed when the player confirms, but the reward may arrive later. With
// 1,000,000,000 asked for and 1,200,000 left, 1,200,000 moves and the balance ends at 0, not
// below; with nothing left, 0 moves and the result panel still shows that amount.
TEST(Coffer, ADepositWhoseRewardComesAfterTheMoneyFellMovesOnlyWhatIsLeft) {
    for (const char* left : {"1200000", "0"}) {
        SCOPED_TRACE(left);
        LobbyFixture f;
        openQuiet(f);
        f.touch("MyCoffer");
        f.touch("bt_max");
        f.touch("PopupCoffer/bt_yes");
        f.touch("PopupCofferAD/bt_ok");
        // This writes to the live record, not to f.save, which is read once in open() and would
        // have no effect here.
        GameData::Instance().game.gameMoney = left;  // spent elsewhere before the reward
        f.ads.grant();
        f.t->runFrames(1);
        GameData s = f.saved();
        EXPECT_EQ(s.game.gameMoney, "0");
        EXPECT_EQ(s.eventLog.eventLog1, std::string(left));
        EXPECT_EQ(f.text("Text_1"), WhaTooUtility::getMoneyTextBase(left));
    }
}

// Two ways out without a reward: cancelling before an advertisement is asked for, and asking when
// none can be had. In both the typed amount survives, so the player can confirm again without
// retyping it.
TEST(Coffer, NoAdvertisementOrACancelMovesNothingAndKeepsTheAmount) {
    LobbyFixture f;
    openQuiet(f);
    f.touch("MyCoffer");
    // double_ten appends two zeros: 1 becomes 100 units of 100,000, which is 1000만.
    pad(f, {"bt_1", "double_ten"});
    f.touch("PopupCoffer/bt_yes");
    f.touch("PopupCofferAD/bt_cancel");
    EXPECT_EQ(f.ads.asked, 0);
    EXPECT_EQ(f.text("moveMoney"), "1000만냥");
    // With fill off the fixture still counts the request but holds no reward, so asked reaches 1
    // while nothing is left to grant.
    f.ads.fill = false;
    f.touch("PopupCoffer/bt_yes");
    f.touch("PopupCofferAD/bt_ok");
    EXPECT_EQ(f.ads.asked, 1);
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_COFFER_AD));  // with a line that none is available
    f.touch("PopupCofferAD/bt_cancel");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_COFFER_RESULT));
    EXPECT_EQ(f.saved().game.gameMoney, "1000000000");
    EXPECT_EQ(f.text("moveMoney"), "1000만냥");
}

// A withdrawal needs no advertisement first, so asked stays 0. The draw made when the result
// closes decides on the interstitial: 0 brings one, while 1 and 3 stand for the draws that do not.
TEST(Coffer, AWithdrawalMovesAtOnceAndOneInFourIsFollowedByAnInterstitial) {
    for (int draw : {0, 1, 3}) {
        SCOPED_TRACE(draw);
        LobbyFixture f;
        f.save.eventLog.eventLog1 = "12345";
        f.save.game.gameMoney = "100000";
        openQuiet(f);
        f.touch("MyCoffer");
        f.touch("OutputBT");
        f.touch("bt_max");
        // The maximum is the exact balance, including the part below the keypad's unit: 12,345 and
        // not 10,000. Added to 100,000 it gives the 112,345 checked below.
        EXPECT_EQ(f.text("moveMoney"), "1만 2345냥");
        f.touch("PopupCoffer/bt_yes");
        GameData s = f.saved();
        EXPECT_EQ(s.game.gameMoney, "112345");
        EXPECT_EQ(s.eventLog.eventLog1, "0");
        EXPECT_EQ(f.ads.asked, 0);
        ASSERT_TRUE(f.shown(UI_LOBY::POPUP_COFFER_RESULT));
        // Installed just before the result is closed, so draws made while the lobby opened or the
        // money moved do not see it. The fixture's destructor puts the default source back.
        Utility::setRandomSource([draw](int) { return draw; });
        f.touch("PopupCofferResult/bt_ok");
        for (auto p :
             {UI_LOBY::POPUP_COFFER, UI_LOBY::BANKRUPTCY, UI_LOBY::POPUP_COFFER_RESULT, UI_LOBY::POPUP_DAY_GIFT_ITEM})
            std::fprintf(stderr, "DBG %d %d\n", int(p), f.shown(p));
        EXPECT_EQ(f.ads.interstitials, draw == 0 ? 1 : 0);
        EXPECT_TRUE(f.shown(UI_LOBY::POPUP_COFFER));
    }
}

// Having too little in hand does not lead to the refill when the coffer can cover it. The side is
// checked by its effect: OutputBT is not touched here, yet confirming makes the money in hand go
// up.
TEST(Coffer, ABrokePlayerWithEnoughInTheCofferIsSentToItsWithdrawSide) {
    LobbyFixture f;
    f.save.eventLog.eventLog1 = "250000000";
    f.save.game.gameMoney = "5";
    // Written out instead of calling openQuiet(), so it must stay the same day as the fixture's
    // default clock.
    f.save.setUp.gift_date = "2025-03-10";
    f.open();
    ASSERT_TRUE(f.shown(UI_LOBY::POPUP_COFFER));
    EXPECT_FALSE(f.shown(UI_LOBY::BANKRUPTCY));
    // 200 units of 100,000 is 20,000,000, and with the 5 already held the save reads 20000005.
    pad(f, {"bt_2", "bt_0", "bt_0"});
    f.touch("PopupCoffer/bt_yes");
    EXPECT_EQ(f.saved().game.gameMoney, "20000005");
    f.touch("PopupCofferResult/bt_ok");
    f.touch("PopupCoffer/bt_exit");
    // The room state is read after the coffer closes: the withdrawn money must have opened the
    // first room without a restart of the lobby.
    EXPECT_TRUE(f.lobby().lobby->roomOpen[0]);
}

// 1,234 is smaller than one keypad unit, so no typed digit can name it; bt_max has to take the odd
// amount whole or it would stay stuck in the coffer.
TEST(Coffer, ACofferOfLessThanTenThousandCanBeEmptied) {
    LobbyFixture f;
    f.save.eventLog.eventLog1 = "1234";
    openQuiet(f);
    f.touch("MyCoffer");
    f.touch("OutputBT");
    f.touch("bt_max");
    EXPECT_EQ(f.text("moveMoney"), "1234냥");
    f.touch("PopupCoffer/bt_yes");
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_COFFER_RESULT));
    EXPECT_EQ(f.saved().eventLog.eventLog1, "0");
    EXPECT_EQ(f.saved().game.gameMoney, "1000001234");
}

// The panel keeps one typed amount for both sides, with kind 0 for deposit and 1 for withdrawal. A
// 7 typed for a deposit must not carry over into a withdrawal.
TEST(Coffer, SwitchingSidesClearsTheAmountAndShowsTheOtherSide) {
    LobbyFixture f;
    openQuiet(f);
    f.touch("MyCoffer");
    f.touch("bt_7");
    f.touch("OutputBT");
    auto* coffer = LobyUIManager::Instance().get_uipage<PopupCoffer>(UI_LOBY::POPUP_COFFER);
    EXPECT_EQ(coffer->kind, 1);
    EXPECT_EQ(coffer->moveMoneyText, "");
    EXPECT_EQ(f.text("moveMoneyText"), "출금할 금액");
    // The advertisement mark goes with the deposit side, as a withdrawal does not ask for one; it
    // has to return when the player switches back.
    EXPECT_FALSE(f.t->scene()->find("ad_image")->activeSelf());
    EXPECT_TRUE(f.t->scene()->find("output_arrow")->activeSelf());
    f.touch("bt_7");
    EXPECT_EQ(f.text("moveMoney"), "출금할 돈이 없습니다");  // an empty coffer
    f.touch("InputBT");
    EXPECT_EQ(coffer->kind, 0);
    EXPECT_TRUE(f.t->scene()->find("ad_image")->activeSelf());
}

// The lucky box with the draws of the prize given by the test.
struct LuckyBoxFixture : LobbyFixture {
    // Draws are taken from the front, and once the queue is empty each further draw is 0. The
    // source is installed in the constructor, so tests fill the queue after opening the lobby;
    // otherwise draws made during opening could use up the scripted ones.
    std::deque<int> draws;
    LuckyBoxFixture() {
        Utility::setRandomSource([this](int) {
            if (draws.empty()) return 0;
            int v = draws.front();
            draws.pop_front();
            return v;
        });
    }
    // Plays one box from the lobby to its result panel, so the lobby must be showing with nothing
    // over it. The assertions here return from this helper alone; the calling test goes on after a
    // failure.
    void openBox(int box) {
        touch("FreeCharge");
        touch("Box" + std::to_string(box));
        ASSERT_TRUE(shown(UI_LOBY::LUCKY_BOX_AD));
        touch("LuckyBoxAD/bt_ok");
        ads.grant();
        ASSERT_TRUE(shown(UI_LOBY::LOADING));
        // The extra tenth of a second carries the clock past the end of the spinner, so the result
        // does not depend on which frame lands exactly on it.
        t->runFor(lucky_timing::SPINNER + 0.1);
        ASSERT_TRUE(shown(UI_LOBY::LUCKY_BOX_RESULT));
    }
};

// The prize is paid and saved before the result panel finishes counting, so the store is checked
// first and the animated total afterwards.
TEST(LuckyBox, TheMoneyBoxPaysItsDrawAndCoolsDownForAnHour) {
    LuckyBoxFixture f;
    openQuiet(f);
    f.draws = {9, 0};  // a >= 8 and c = 0: the top prize
    f.openBox(0);
    EXPECT_FALSE(f.shown(UI_LOBY::LUCKY_BOX));
    EXPECT_EQ(f.text("LuckyBoxResult/count"), "+100억냥");
    EXPECT_FALSE(f.t->scene()->find("itemImg")->activeSelf());
    GameData s = f.saved();
    EXPECT_EQ(s.game.gameMoney, "11000000000");
    // The spinner's two seconds have passed since the prize was paid.
    EXPECT_EQ(s.adTime.adTime2, "2025-03-10 13:00:02");
    // Each box has its own time: adTime2 for the money box and adTime3 for the item box. Opening
    // one must leave the other at its default, which is why Box1 can still be opened below.
    EXPECT_EQ(s.adTime.adTime3, "2024-01-01");
    // Counted up over two seconds.
    f.t->runFor(lucky_timing::COUNT_UP + 0.1);
    EXPECT_EQ(f.text("LuckyBoxResult/myMoney"), "110억냥");
    f.touch("LuckyBoxResult/bt_exit");
    EXPECT_TRUE(f.shown(UI_LOBY::LUCKY_BOX));
    EXPECT_EQ(f.lobby().loby_state, LS::OTHER);
    // The stored time is the end of the wait. 13:00:02 less a clock slightly past 12:00:04, after
    // the count-up, leaves a little under 59:58, so the label reads 59:57.
    EXPECT_EQ(f.text("money_bt"), "59:57");
    EXPECT_EQ(f.text("itme_bt"), "광고 보기");
    EXPECT_EQ(f.text("Loby/MyMoney"), "110억냥");
    // A box still cooling down takes no touch.
    f.touch("Box0");
    EXPECT_FALSE(f.shown(UI_LOBY::LUCKY_BOX_AD));
    f.touch("Box1");
    EXPECT_TRUE(f.shown(UI_LOBY::LUCKY_BOX_AD));
    const auto lucky = std::find_if(f.log.begin(), f.log.end(), [](const auto& l) { return l["ev"] == "lucky_box"; });
    ASSERT_NE(lucky, f.log.end());
    EXPECT_EQ((*lucky)["box"], 0);
    EXPECT_EQ((*lucky)["prize"], "10000000000");
    // The two saves must directly follow the prize's own entry, money first and then the cooldown.
    EXPECT_EQ((*(lucky + 1))["key"], "GAME");
    EXPECT_EQ((*(lucky + 2))["key"], "AD_TIME");
}

// Money stops at the ceiling, so the next start reads back what the box saved: below the ceiling the
// whole prize is paid, at it nothing more.
TEST(LuckyBox, ThePrizeStopsAtTheCeilingSoTheSavedMoneyReadsBack) {
    // The largest balance that still takes the whole 10,000,000,000. The cases step around it: one
    // less ends one short of the ceiling, the exact value lands on it, one more loses 1 of the
    // prize, and a full balance gains nothing.
    const Money below = Money::ceiling() - Money(10'000'000'000);
    struct Case {
        Money held, after;
    };
    const Case cases[] = {{below - Money(1), Money::ceiling() - Money(1)},
                          {below, Money::ceiling()},
                          {below + Money(1), Money::ceiling()},
                          {Money::ceiling(), Money::ceiling()}};
    for (const Case& c : cases) {
        // The amounts are about a thousand digits long and differ near the end, so the trace shows
        // just the tail. substr throws if the text is shorter than 990 characters, which ties this
        // line to the size of the ceiling.
        SCOPED_TRACE(c.held.str().substr(990));
        LuckyBoxFixture f;
        f.save.game.gameMoney = c.held.str();
        openQuiet(f);
        f.draws = {9, 0};  // the top prize, 100억
        f.openBox(0);
        GameData s = f.saved();
        EXPECT_EQ(s.game.gameMoney, c.after.str());
        EXPECT_TRUE(s.setAside().empty());
    }
}

// The draw is counted from zero, so draw d pays d + 1 items: 0, 1 and 2 take the starting 10 to
// 11, 12 and 13.
TEST(LuckyBox, TheItemBoxPaysOneToThreeItemsAndCoolsDownForHalfAnHour) {
    for (int draw : {0, 1, 2}) {
        LuckyBoxFixture f;
        openQuiet(f);
        f.draws = {draw};
        f.openBox(1);
        EXPECT_EQ(f.saved().game.myItem, 10 + 1 + draw);
        EXPECT_EQ(f.text("LuckyBoxResult/count"), "+" + std::to_string(1 + draw) + "개");
        EXPECT_TRUE(f.t->scene()->find("itemImg")->activeSelf());
        f.touch("LuckyBoxResult/bt_exit");
        EXPECT_EQ(f.text("itme_bt"), "29:59");
        // The label follows the clock while the panel is open.
        f.t->runFor(60);
        EXPECT_EQ(f.text("itme_bt"), "28:59");
        // Together with the 60 seconds before it this passes the half hour, so the label must go
        // back to offering the advertisement while the panel stays open.
        f.t->runFor(1800);
        EXPECT_EQ(f.text("itme_bt"), "광고 보기");
    }
}

TEST(LuckyBox, ItsItemCounterLeadsToTheItemPanelAndExitReturnsToTheLobby) {
    LobbyFixture f;
    openQuiet(f);
    f.touch("FreeCharge");
    EXPECT_EQ(f.lobby().loby_state, LS::OTHER);
    // The labels under the boxes say what the most is, not what a box pays.
    EXPECT_EQ(f.text("lucky_money"), "최대 100억냥");
    EXPECT_EQ(f.text("lucky_item"), "최대 3개");
    f.touch("LuckyBox/bt_exit");
    EXPECT_FALSE(f.shown(UI_LOBY::LUCKY_BOX));
    EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
    f.touch("FreeCharge");
    f.touch("LuckyBox/MyItem");
    EXPECT_FALSE(f.shown(UI_LOBY::LUCKY_BOX));
    // Leaving for the item panel puts the state back to LOBY, as the exit button does; the box's
    // OTHER must not be left behind.
    EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
}

TEST(LuckyBox, ItsMoneyCounterAsksForTheMoneyBoxUnlessItIsCoolingDown) {
    LuckyBoxFixture f;
    openQuiet(f);
    f.touch("FreeCharge");
    f.touch("LuckyBox/money_plate");
    ASSERT_TRUE(f.shown(UI_LOBY::LUCKY_BOX_AD));
    f.touch("LuckyBoxAD/bt_ok");
    f.ads.grant();
    f.t->runFor(lucky_timing::SPINNER + 0.1);
    ASSERT_TRUE(f.shown(UI_LOBY::LUCKY_BOX_RESULT));
    f.touch("LuckyBoxResult/bt_exit");
    ASSERT_TRUE(f.shown(UI_LOBY::LUCKY_BOX));
    // touch() asserts that the click landed, so what is tested is that the counter takes the touch
    // and still opens no offer.
    f.touch("LuckyBox/money_plate");
    EXPECT_FALSE(f.shown(UI_LOBY::LUCKY_BOX_AD)) << "the money box is cooling down";
}

TEST(FreeItem, TheItemPanelPaysOneItemForAnAdvertisementAndCoolsDownForTenMinutes) {
    LobbyFixture f;
    openQuiet(f);
    f.touch("Loby/MyItem");
    ASSERT_TRUE(f.shown(UI_LOBY::STORE));  // a Korean system's panel
    EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
    f.touch("FreeSlot");
    ASSERT_TRUE(f.shown(UI_LOBY::POPUP_AD_VIEW));
    f.touch("PopupADView/bt_ok");
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_AD_VIEW));  // until the reward
    EXPECT_EQ(f.saved().game.myItem, 10);
    f.ads.grant();
    f.t->runFrames(1);
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_AD_VIEW));
    GameData s = f.saved();
    EXPECT_EQ(s.game.myItem, 11);
    // The first 14 characters cover the day and the hour, leaving out the minutes and seconds.
    EXPECT_EQ(s.adTime.adTime4.substr(0, 14), "2025-03-10 12:");
    EXPECT_EQ(f.text("Loby/MyItem"), "11개");
    EXPECT_EQ(f.text("NewStore/adBtTexts"), "09:59");  // from the payment's frame on
    f.t->runFor(1);
    EXPECT_EQ(f.text("NewStore/adBtTexts"), "09:58");
    // Cooling down, the slot offers nothing.
    f.touch("FreeSlot");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_AD_VIEW));
    f.touch("NewStore/bt_exit");
    EXPECT_FALSE(f.shown(UI_LOBY::STORE));
    const std::vector<std::string> expected = {"free_item", "save", "save"};
    // This compares the whole log since the lobby opened, so the refused touch on the cooling slot
    // must not have logged anything either.
    EXPECT_EQ(f.events(), expected);
}

// Every item count of the lobby reads as its language counts: the number and the counter word in
// Korean, "items" (one "item") in English, never the bare abbreviation.
TEST(ItemCounts, ReadInThePlayersLanguageOnEveryLobbyPanel) {
    // The lobby count is the starting items plus the gift of 5: 1 gives 6 and 0 gives 5. The prize
    // of 1 covers the English singular.
    struct Case {
        const char* lang;
        int items;
        const char* lobby;
        const char* gift;
        const char* luckyPrize;
    };
    const Case cases[] = {
        {"ko", 1, "6개", "5개", "+1개"},
        {"en", 1, "6 items", "5 items", "+1 item"},
        {"en", 0, "5 items", "5 items", "+1 item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.items));
        LuckyBoxFixture f;
        f.t->language().setLocale(c.lang);
        // The system language, set apart from the text's locale, decides which item panel opens:
        // NewStore for Korean, StoreEn otherwise. Both are set before open() so that the first
        // panels already use them.
        f.t->language().setSystemLanguageKorean(std::string(c.lang) == "ko");
        f.save.game.myItem = c.items;
        f.open();  // with the day's gift
        ASSERT_TRUE(f.shown(UI_LOBY::POPUP_DAY_GIFT_ITEM));
        EXPECT_EQ(f.text("DayGiftItem/item"), c.gift);
        f.touch("DayGiftItem/bt_ok");
        EXPECT_EQ(f.text("Loby/MyItem"), c.lobby);
        f.touch("Loby/MyItem");
        const char* panel = std::string(c.lang) == "ko" ? "NewStore" : "StoreEn";
        EXPECT_EQ(f.text(std::string(panel) + "/myItem"), c.lobby);
        f.touch(std::string(panel) + "/bt_exit");
        f.draws = {0};
        f.openBox(1);
        EXPECT_EQ(f.text("LuckyBoxResult/count"), c.luckyPrize);
    }
}

TEST(Options, EveryChoiceIsSavedAtOnce) {
    LobbyFixture f;
    openQuiet(f);
    f.touch("Option");
    EXPECT_EQ(f.lobby().loby_state, LS::OTHER);
    // The speed buttons run against the saved value: the first saves 2 and the third saves 0. The
    // voice buttons run with it, the third saving 2.
    f.touch("bt_speed_1");
    EXPECT_EQ(f.saved().setUp.speed, 2);
    f.touch("bt_speed_3");
    EXPECT_EQ(f.saved().setUp.speed, 0);
    f.touch("bt_voice_3");
    EXPECT_EQ(f.saved().setUp.voice, 2);
    f.touch("toggle2");
    // The card design is kept as a word in adTime1, inside the record that otherwise holds the
    // boxes' times.
    EXPECT_EQ(f.saved().adTime.adTime1, "simple");
    f.touch("toggle3");
    EXPECT_EQ(f.saved().adTime.adTime1, "four-colour");
    f.touch("bt_sound_off");
    EXPECT_FALSE(f.saved().setUp.soundOn);
    f.touch("bt_sound_on");
    EXPECT_TRUE(f.saved().setUp.soundOn);
    // The woman's voice shows the woman's face once the options close.
    f.touch("PopupOption/bt_exit");
    EXPECT_EQ(f.lobby().loby_state, LS::LOBY);
    EXPECT_EQ(f.lobby().lobby->myFace->spriteName(), "player_face_1");
    const std::vector<std::string> expected = {"option", "save",   "option", "save",   "option", "save",   "option",
                                               "save",   "option", "save",   "option", "save",   "option", "save"};
    // Seven choices give seven pairs. Each touch must log its option and then one save, with no
    // saving put off until the panel closes.
    EXPECT_EQ(f.events(), expected);
    EXPECT_EQ(f.log[0]["name"], "speed");
    EXPECT_EQ(f.log[0]["value"], 2);
}

TEST(Options, TheCardDesignTogglesShowTheSavedDesign) {
    struct Case {
        const char* saved;
        const char* on;  // the one toggle that is on
    };
    const Case cases[] = {
        {"classic", "toggle1"},
        {"simple", "toggle2"},
        {"four-colour", "toggle3"},
        {"2024-01-01", "toggle1"},  // not chosen yet: the table would draw the classic cards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        LobbyFixture f;
        f.save.adTime.adTime1 = c.saved;
        openQuiet(f);
        f.touch("Option");
        // The search starts from the options panel because names such as toggle1 are used for the
        // play limit's choices too.
        Node* panel = f.t->scene()->root().findDeep("PopupOption");
        ASSERT_NE(panel, nullptr);
        for (const char* name : {"toggle1", "toggle2", "toggle3"}) {
            Node* n = panel->findDeep(name);
            ASSERT_NE(n, nullptr) << name;
            // Comparing each toggle with the expected name checks both that the right one is on
            // and that the other two are off.
            EXPECT_EQ(n->getComponent<Toggle>()->isOn(), std::string_view(name) == c.on) << name;
        }
    }
}

// The chosen button of each row carries a check mark, not only the chosen colour.
TEST(Options, TheChosenButtonOfEachRowCarriesACheckMark) {
    struct Case {
        const char* touched;
        std::vector<const char*> row;  // the row's buttons; only the touched one is marked after
    };
    const Case cases[] = {
        {"bt_sound_off", {"bt_sound_on", "bt_sound_off"}},
        {"bt_voice_3", {"bt_voice_1", "bt_voice_2", "bt_voice_3"}},
        {"bt_speed_1", {"bt_speed_1", "bt_speed_2", "bt_speed_3"}},
        {"bt_lang_en", {"bt_lang_system", "bt_lang_ko", "bt_lang_en"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touched);
        LobbyFixture f;
        f.save.setUp.language = "en";  // choosing it again does not bring the lobby back
        openQuiet(f);
        f.touch("Option");
        f.touch(c.touched);
        Node* panel = f.t->scene()->root().findDeep("PopupOption");
        ASSERT_NE(panel, nullptr);
        for (const char* name : c.row) {
            Node* bt = panel->findDeep(name);
            ASSERT_NE(bt, nullptr) << name;
            // Each button owns a mark, and choosing switches which one is active. The mark is
            // therefore looked for under every button, the unchosen ones included.
            Node* mark = bt->find("chosen_mark");
            ASSERT_NE(mark, nullptr) << name;
            EXPECT_EQ(mark->activeSelf(), std::string_view(name) == c.touched) << name;
        }
    }
}

TEST(Options, SoundOffStopsAndClearsAllSoundAndOnRestartsTheLobbyMusic) {
    LobbyFixture f;
    auto audio = std::make_shared<RecordingAudio>([](const std::string&) { return true; });
    // The recorder goes in before the lobby opens, and its events are cleared before each touch,
    // so a stop or a start found afterwards comes from that touch and not from the opening.
    SoundManager::Instance().setBackend(audio);
    openQuiet(f);
    f.touch("Option");
    audio->clearEvents();
    f.touch("bt_sound_off");
    bool stopped = false;
    for (const auto& e : audio->events()) stopped |= e.kind == RecordingAudio::Kind::StopMusic;
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(SoundManager::Instance().effectClips.empty());
    audio->clearEvents();
    f.touch("bt_sound_on");
    bool music = false;
    for (const auto& e : audio->events())
        music |= e.kind == RecordingAudio::Kind::Music && e.path.find("BGM_loby") != std::string::npos;
    EXPECT_TRUE(music);
    // The sound manager outlives this test, so it is given a fresh recorder instead of keeping
    // this one for the tests that follow.
    SoundManager::Instance().setBackend(std::make_shared<RecordingAudio>());
}

TEST(Options, APlayLimitStoresTheFirstDayOfPlayAndQuitsOnlyWhenConfirmed) {
    struct Case {
        const char* toggle;
        const char* stored;
    };
    // Counted from 2024-01-31, the first choice is 3 days on and the fourth 30 days on. The start
    // is picked to cross a month's end and a leap February: 29 days reach February 29, and the
    // 30th is March 1.
    const Case cases[] = {{"toggle1", "2024-02-03"}, {"toggle4", "2024-03-01"}};
    for (const Case& c : cases) {
        LobbyFixture f;
        // Set before openQuiet(), which takes both the gift's day and the clock's start from it.
        f.now = "2024-01-31 22:00:00";
        openQuiet(f);
        f.touch("Option");
        f.touch("bt_play_limit");
        f.touch(std::string("play_limit/") + c.toggle);
        f.touch("PlayLimit/bt_yes");
        ASSERT_TRUE(f.shown(UI_LOBY::POPUP_PLAY_LIMIT_CONFIRM));
        EXPECT_EQ(f.text("limit_day"), c.stored);
        // Refusing must leave no trace: no date in the store, no quitting, and the options still
        // open. The whole path is then walked again to show that the confirming touch is what
        // saves and quits.
        f.touch("PlayLimitConfirm/bt_no");
        EXPECT_EQ(f.saved().setUp.restrictions_date, "");
        EXPECT_FALSE(f.t->quitting());
        EXPECT_TRUE(f.shown(UI_LOBY::POPUP_OPTION));
        f.touch("bt_play_limit");
        f.touch(std::string("play_limit/") + c.toggle);
        f.touch("PlayLimit/bt_yes");
        f.touch("PlayLimitConfirm/bt_yes");
        EXPECT_EQ(f.saved().setUp.restrictions_date, c.stored);
        EXPECT_TRUE(f.t->quitting());
    }
}

TEST(Options, LinksOpenOutsideTheGameAndBackupAsksToSignIn) {
    LobbyFixture f;
    openQuiet(f);
    f.touch("Option");
    // With a server the pages come from its site; without one, from the copies shipped with the game.
    const std::string site = GameInfo::siteUrl;
    GameInfo::siteUrl = "http://127.0.0.1:8080/";
    GameInfo::localSiteUrl = "file:///game/site/";
    allowLocalPages(GameInfo::localSiteUrl);
    f.touch("bt_privacy");
    f.touch("bt_terms");
    f.touch("bt_share");
    GameInfo::siteUrl.clear();
    f.touch("bt_privacy");
    GameInfo::siteUrl = site;
    allowLocalPages({});
    const std::vector<std::string> opened = {"http://127.0.0.1:8080/policy.html",
                                             "http://127.0.0.1:8080/provision.html",
                                             "http://127.0.0.1:8080/download.html", "file:///game/site/policy.html"};
    // The list is compared in full and in order, so each touch must open exactly one page. The
    // privacy page appears twice, once from each source.
    EXPECT_EQ(f.t.platform().opened, opened);
    EXPECT_EQ(f.text("version"), "v 1.2.1");
    f.touch("bt_rating");
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_RATING));
    f.touch("Rating/Button");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_RATING));
    f.touch("bt_data_backup");
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_GOOGLE_LOGIN));
    f.touch("PopupGoogleLogin/bt_cancel");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_GOOGLE_LOGIN));
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_OPTION));
}

}  // namespace
}  // namespace velmora
