// The play scene's panels at work: the betting buttons on the player's turn, the pop-ups, the card
// design, the room's name, the voices and the money charge after a heavy loss.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/betting_reason.hpp"
#include "core/language.hpp"
#include "data/sound_manager.hpp"
#include "data/store_utility.hpp"
#include "data/tables/analytics.hpp"
#include "engine/language_table.hpp"
#include "fx/notice_banner.hpp"
#include "engine/audio/audio.hpp"
#include "shop/ad_offer.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_anim.hpp"
#include "table/table_objects.hpp"
#include "table/table_popups.hpp"
#include "table/table_style.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_poker.hpp"
#include "support/fake_ads.hpp"
#include "table_fixture.hpp"

namespace velmora::testing_table {
namespace {

// A visit played by hand: nothing touches the buttons but the test.
struct ByHand : ::testing::Test {
    std::unique_ptr<TableVisit> visit;
    GameManager* gm = nullptr;

    void open(int room, const std::string& money = "1000000000", std::string design = "classic") {
        Visit v;
        v.room = room;
        v.policy = AutoplayPolicy::NONE;
        v.hands = 100;
        v.money = money;
        visit = std::make_unique<TableVisit>(v);
        GameData::Instance().adTime.adTime1 = std::move(design);
        visit->test().load("PlayScene");
        gm = GameManager::current();
        ASSERT_NE(gm, nullptr);
    }
    Engine& e() { return visit->engine(); }
    bool runUntil(const std::function<bool()>& f, double s = 300) { return e().runUntil(f, s); }
    GameUIManager& ui() { return GameUIManager::Instance(); }
};

TEST_F(ByHand, FirstTurnShowsCallAndDoubleAndAFoldIsSavedAtOnce) {
    open(0);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    UI_BettingButton* bt = gm->ui_BettingButton;
    ASSERT_NE(bt, nullptr);
    // The blinds have bet: the labels of "call" and "double", never "check".
    EXPECT_EQ(bt->callText->key(), "call");
    EXPECT_EQ(bt->bbingText->key(), "double");
    EXPECT_TRUE(bt->bt_die->interactable());
    EXPECT_TRUE(bt->bt_call->interactable());
    EXPECT_EQ(bt->dieText->color(), toColor(betting_colors::DIE_ON));

    const Money before = gm->pokerManager->getPlayerMoney(0);
    // The fold arrives (the buttons switch themselves off in its handler, which must not read as "disabled").
    EXPECT_EQ(e().touch("BettingButton/bt_die"), TouchResult::Clicked);
    EXPECT_FALSE(bt->bt_call->interactable());
    EXPECT_EQ(bt->callText->color(), toColor(betting_colors::LABEL_OFF));
    // A second touch in the same turn does nothing.
    e().touch("BettingButton/bt_call");
    e().runFrames(2);
    EXPECT_EQ(gm->pokerManager->getPlayerBettingState(0), BETTING_TYPE::DIE);
    EXPECT_EQ(GameData::Instance().game.gameMoney, before.str());
    EXPECT_TRUE(gm->playerUIObj[0]->dimmed());
    for (CardPicture* c : gm->pokerManager->getPlayerPoketCardList(0)) EXPECT_TRUE(c->shadowShown());
}

// A right click (the script's hold) or a long press on a computer seat that has decided shows its
// reason in a bubble, which closes itself; the option keeps it closed.
TEST_F(ByHand, ASeatsReasonShowsOnARightClickOrALongPressUnlessTurnedOff) {
    open(1);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    int seat = -1;
    for (int s = 1; s < PokerInfo::PLAYER_COUNT && seat < 0; ++s)
        if (gm->pokerManager->playerExist(s) &&
            gm->pokerManager->bettingAI.lastReason(s).path != ai::Reason::Path::NONE)
            seat = s;
    ASSERT_GE(seat, 1) << "a computer seat decides before the player's first turn";
    Node* bubble = gm->node().findDeep("ReasonBubble");
    ASSERT_NE(bubble, nullptr);
    const std::string face = "PlayerUI" + std::to_string(seat) + "/face";
    const std::string want = ai::reasonText(gm->pokerManager->bettingAI.lastReason(seat),
                                            textSource().locale() == "ko");

    ASSERT_EQ(e().hold(face), TouchResult::Clicked);
    e().runFrames(2);
    ASSERT_TRUE(bubble->activeInHierarchy());
    ASSERT_NE(textOf(bubble), nullptr);
    EXPECT_EQ(textOf(bubble)->text(), want);
    EXPECT_TRUE(runUntil([&] { return !bubble->activeInHierarchy(); }, 10));  // it closes itself

    const Vec3 at = gm->playerUIObj[static_cast<std::size_t>(seat)]->face->node().position();
    e().input().pressAt({at.x, at.y});
    EXPECT_TRUE(runUntil([&] { return bubble->activeInHierarchy(); }, 2));
    e().input().releaseAt({at.x, at.y});
    EXPECT_EQ(e().hold("PlayerUI0/face"), TouchResult::Clicked);  // the player's own seat has no bubble
    e().runFrames(2);
    EXPECT_TRUE(bubble->activeInHierarchy());  // the bubble of the seat stays; nothing new opened

    GameData::Instance().setUp.hideReasons = true;
    ASSERT_TRUE(runUntil([&] { return !bubble->activeInHierarchy(); }, 10));
    e().hold(face);
    e().runFrames(2);
    EXPECT_FALSE(bubble->activeInHierarchy());
}

// With the odds on, the player's turn shows its equity and what the call needs; acting puts it away.
TEST_F(ByHand, TheOddsShowAtThePlayersTurnWhenTurnedOn) {
    open(1);
    GameData::Instance().setUp.showOdds = true;
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    Node* odds = gm->node().findDeep("OddsText");
    ASSERT_NE(odds, nullptr);
    ASSERT_TRUE(runUntil([&] { return odds->activeInHierarchy(); }, 2));
    const std::string text = textOf(odds)->text();
    EXPECT_EQ(text.rfind(textSource().locale() == "ko" ? "승률 " : "Equity ", 0), 0u) << text;
    EXPECT_EQ(e().touch("BettingButton/bt_die"), TouchResult::Clicked);
    e().runFrames(2);
    EXPECT_FALSE(odds->activeInHierarchy());
}

TEST_F(ByHand, BackKeyAsksToQuitAndCancelGoesOn) {
    open(1);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    e().pressBack();
    e().runFrames(2);
    ASSERT_TRUE(ui().isShown(UI_GAME::POPUP_EXIT));
    auto* popup = ui().get_uipage<PopupExit>(UI_GAME::POPUP_EXIT);
    EXPECT_EQ(popup->exitKind, "exit");
    EXPECT_EQ(popup->text->text(), tr("game_exit"));
    EXPECT_FALSE(gm->ableToTouch);
    e().pressBack();  // a second back key while the question is open changes nothing
    e().runFrames(2);
    EXPECT_TRUE(ui().isShown(UI_GAME::POPUP_EXIT));
    EXPECT_EQ(e().touch("PopupExit/bt_cancel"), TouchResult::Clicked);
    e().runFrames(1);
    EXPECT_FALSE(ui().isShown(UI_GAME::POPUP_EXIT));
    EXPECT_TRUE(gm->ableToTouch);
    EXPECT_FALSE(e().quitting());
    EXPECT_TRUE(gm->waitingForHumanBet());  // the hand goes on
}

// Every pop-up of the table, opened the way the table opens it.
struct TablePopupCase {
    const char* what;
    UI_GAME page;
    std::function<void(GameManager&, Engine&)> open;
};
const TablePopupCase kTablePopups[] = {
    {"item panel", UI_GAME::STORE, [](GameManager&, Engine& e) { e.touch("PokerUI/MyItem"); }},
    {"free item confirmation", UI_GAME::POPUP_AD_VIEW,
     [](GameManager&, Engine& e) {
         e.touch("PokerUI/MyItem");
         e.touch("FreeSlot");
     }},
    {"hidden change", UI_GAME::POPUP_HIDEN_CHANGE, [](GameManager& gm, Engine&) { gm.popupHidenChange(); }},
    {"money charge", UI_GAME::RESULT_MONEY_CHARGE,
     [](GameManager& gm, Engine&) { gm.popupResultMoneyCharge(Money(500000)); }},
    {"leave question", UI_GAME::POPUP_EXIT, [](GameManager&, Engine& e) { e.touch("PokerUI/GameExit"); }},
};

TEST_F(ByHand, BackKeyDoesNothingOverAnyPopup) {
    for (const TablePopupCase& c : kTablePopups) {
        SCOPED_TRACE(c.what);
        visit.reset();
        open(1);
        ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
        c.open(*gm, e());
        e().runFrames(1);
        ASSERT_TRUE(ui().isShown(c.page));
        e().pressBack();
        e().runFrames(2);
        EXPECT_TRUE(ui().isShown(c.page));
        if (c.page != UI_GAME::POPUP_EXIT) {
            EXPECT_FALSE(ui().isShown(UI_GAME::POPUP_EXIT));
        }
        EXPECT_EQ(ui().get_uipage<PopupExit>(UI_GAME::POPUP_EXIT)->exitKind,
                  c.page == UI_GAME::POPUP_EXIT ? "loby" : "")
            << "the open question is not turned into another";
        EXPECT_FALSE(e().quitting());
    }
}

TEST_F(ByHand, AnItemPanelLeftOpenIntoTheNextHandStillHoldsTheTouchesAndTheBackKey) {
    open(1);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    ASSERT_EQ(e().touch("BettingButton/bt_die"), TouchResult::Clicked);
    ASSERT_EQ(e().touch("PokerUI/MyItem"), TouchResult::Clicked);
    ASSERT_TRUE(gm->storeOpen());
    // The hand plays out under the panel and the next one starts.
    ASSERT_TRUE(runUntil([&] { return gm->waitingForNext(); }));
    gm->on_poker_ui_touch("next", 0);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    ASSERT_TRUE(gm->storeOpen());
    EXPECT_FALSE(gm->ableToTouch);
    e().pressBack();
    e().runFrames(2);
    EXPECT_FALSE(ui().isShown(UI_GAME::POPUP_EXIT));
}

TEST_F(ByHand, TheWindowsCloseButtonAsksFirstEvenOverAPopupAndASecondCloseQuits) {
    open(1);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    ASSERT_EQ(e().touch("PokerUI/MyItem"), TouchResult::Clicked);
    e().pressClose();
    e().runFrames(1);
    ASSERT_FALSE(e().quitting()) << "mid-hand the close button asks first";
    ASSERT_TRUE(ui().isShown(UI_GAME::POPUP_EXIT));
    EXPECT_EQ(ui().get_uipage<PopupExit>(UI_GAME::POPUP_EXIT)->text->text(), tr("game_exit"));
    EXPECT_EQ(e().touch("PopupExit/bt_cancel"), TouchResult::Clicked);
    e().runFrames(1);
    EXPECT_TRUE(gm->storeOpen());
    EXPECT_FALSE(gm->ableToTouch) << "the item panel still holds the table's touches";
    e().pressClose();
    e().runFrames(1);
    ASSERT_TRUE(ui().isShown(UI_GAME::POPUP_EXIT));
    EXPECT_FALSE(e().quitting());
    e().pressClose();
    e().runFrames(1);
    EXPECT_TRUE(e().quitting());
}

TEST_F(ByHand, TheTablesOtherAdButtonsSayWhenNoAdvertisementIsAvailableAndKeepTrying) {
    const TablePopupCase offers[] = {kTablePopups[2], kTablePopups[3]};  // hidden change, money charge
    for (const TablePopupCase& c : offers) {
        SCOPED_TRACE(c.what);
        testing_ads::ScopedFakeAds ads(false, false);
        visit.reset();
        open(1);
        ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
        c.open(*gm, e());
        e().runFrames(1);
        const std::string panel(uiGameObjectName(c.page));
        ASSERT_EQ(e().touch(panel + "/ad_view"), TouchResult::Clicked);
        e().runFrames(1);
        Node* line = ui().get_uipage(c.page)->findDeep("AdNotice");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->activeInHierarchy());
        EXPECT_EQ(line->findDeep("Text")->getComponent<TextBase>()->key(), "ad_none_available");
        // The fallback network loads only when asked: one attempt starts its load, the next shows it.
        ads.fallback->fill = true;
        e().runFor(ad_offer::RETRY_SECONDS * 2 + 0.1);
        EXPECT_EQ(ads.fallback->shows.size(), 1u);
        EXPECT_FALSE(line->activeInHierarchy());
    }
}

TEST_F(ByHand, ExitButtonLeavesForTheLobby) {
    open(1);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    EXPECT_EQ(e().touch("PokerUI/GameExit"), TouchResult::Clicked);
    e().runFrames(1);
    auto* popup = ui().get_uipage<PopupExit>(UI_GAME::POPUP_EXIT);
    ASSERT_TRUE(ui().isShown(UI_GAME::POPUP_EXIT));
    EXPECT_EQ(popup->text->text(), tr("quit_game"));
    const std::string saved = GameData::Instance().game.gameMoney;
    EXPECT_EQ(e().touch("PopupExit/bt_ok"), TouchResult::Clicked);
    ASSERT_TRUE(runUntil([&] { return e().sceneName() == "LobyScene"; }, 5));
    EXPECT_EQ(GameData::Instance().game.gameMoney, saved);  // leaving saves nothing further
}

// What the store holds, read back as the next visit would read it.
std::string savedMoney() {
    GameData fresh(StoreUtility::deviceStorePtr());
    EXPECT_TRUE(fresh.loadAll().ok());
    return fresh.game.gameMoney;
}

// The ante and the blinds leave the player's money when the hand starts; the store follows at once,
// so a player who leaves (or quits) before acting does not get them back on the next visit. Room 0
// has three seats: the player pays only the ante in hand 1, the big blind in hand 2, the small blind
// in hand 3.
TEST_F(ByHand, LeavingBeforeActingKeepsTheAnteAndBlindsPaid) {
    open(0);
    Money start = Money::parse(savedMoney()).value();
    for (int hand = 1; hand <= 3; ++hand) {
        ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); })) << "hand " << hand;
        const Money now = gm->pokerManager->getPlayerMoney(0);
        const Money paid = start - now;
        const Money ante(PokerInfo::pan_money);
        EXPECT_EQ(paid, hand == 1 ? ante : hand == 2 ? ante + ante * Money(2) : ante + ante) << "hand " << hand;
        EXPECT_EQ(savedMoney(), now.str()) << "hand " << hand;
        if (hand == 3) break;
        EXPECT_EQ(e().touch("BettingButton/bt_die"), TouchResult::Clicked);
        ASSERT_TRUE(runUntil([&] { return gm->waitingForNext(); })) << "hand " << hand;
        start = gm->pokerManager->getPlayerMoney(0);
        EXPECT_EQ(e().touch("PokerUI/Next"), TouchResult::Clicked);
        ASSERT_TRUE(runUntil([&] { return gm->handNumber() == hand + 1; }));
    }
    const std::string onRecord = savedMoney();
    EXPECT_EQ(e().touch("PokerUI/GameExit"), TouchResult::Clicked);
    e().runFrames(1);
    EXPECT_EQ(e().touch("PopupExit/bt_ok"), TouchResult::Clicked);
    ASSERT_TRUE(runUntil([&] { return e().sceneName() == "LobyScene"; }, 5));
    EXPECT_EQ(savedMoney(), onRecord);
}

// The pot is in the winners' money when the result is decided, and on record in the same frame:
// quitting during the count-up keeps the win.
TEST(TableSaves, TheWinIsOnRecordBeforeTheCountUp) {
    Visit v;
    v.room = 1;
    v.hands = 20;
    v.policy = AutoplayPolicy::AI;
    TableVisit visit(v);
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    // A weak handle: the table goes away when the visit's hands are played and it returns to the lobby.
    Ref<GameManager> table(GameManager::current());
    ASSERT_TRUE(table);
    auto over = [&] { return e.quitting() || !table; };
    int wins = 0;
    for (;;) {
        ASSERT_TRUE(
            e.runUntil([&] { return over() || table->poker_state == GameManager::POKER_STATUS::POKER_RESULT; }, 5000));
        if (over()) break;
        GameManager* gm = table.get();
        const Money now = gm->pokerManager->getPlayerMoney(0);
        EXPECT_EQ(savedMoney(), now.str()) << "hand " << gm->handNumber();
        if (now > gm->beforePlayerMoney) ++wins;
        ASSERT_TRUE(
            e.runUntil([&] { return over() || table->poker_state != GameManager::POKER_STATUS::POKER_RESULT; }, 5000));
        if (over()) break;
    }
    EXPECT_GE(wins, 1) << "the visit should win a hand";
}

TEST_F(ByHand, CardDesignFromTheSavedChoiceAtEveryPicture) {
    for (const char* design : {"simple", "classic", "2024-01-01"}) {
        open(0, "1000000000", design);
        ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
        e().runFor(1);  // the pocket cards have turned
        const std::string atlas = std::string(design) == "simple" ? "cards_simple" : "cards_classic";
        for (CardPicture* c : gm->pokerManager->getPlayerPoketCardList(0)) {
            auto* sr = gm->cardObject(c)->node().findDeep("sprite")->getComponent<SpriteRenderer>();
            ASSERT_TRUE(sr->sprite());
            EXPECT_EQ(sr->sprite()->atlas, atlas) << design;
            EXPECT_EQ(sr->spriteName(), c->pictureName());
            EXPECT_NE(c->pictureName(), "card_back");
        }
        // An opponent's cards stay face down.
        for (CardPicture* c : gm->pokerManager->getPlayerPoketCardList(2)) EXPECT_EQ(c->pictureName(), "card_back");
        visit.reset();
    }
}

TEST_F(ByHand, RoomNameStakesAndItemCount) {
    open(1);
    e().runFrames(1);
    UI_Poker* p = gm->ui_Poker;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->roomName->text(), tr("level2"));
    EXPECT_EQ(p->roomName->color(), toColor(table_style::roomNameColor(1)));
    EXPECT_EQ(p->roomInfo->text(), tr("blind") + " " + tr("sb_bb_2"));
    EXPECT_EQ(p->myItem->text(), std::to_string(GameData::Instance().game.myItem) + "개");
}

// A tie between seats that alone put money in splits the pot back into what each put in: such a
// winner gained nothing, and reads "Even" rather than "+0". The amount over the pot is the latest
// winner's, even while an earlier winner's amount is still counting up.
TEST_F(ByHand, AWinnerThatGainedNothingReadsEvenAtItsSeatAndOverThePot) {
    open(1);
    e().runFrames(1);
    UI_Poker* p = gm->ui_Poker;
    ASSERT_NE(p, nullptr);
    auto seatText = [&](int seat) {
        Node* n = p->node().find("WinnerMoney" + std::to_string(seat));
        return n ? textOf(n->find("Money"))->text() : std::string("(none)");
    };
    struct Case {
        int seat;
        long long gain;
        std::string shown;
    };
    const Case cases[] = {{2, 1500, "+" + WhaTooUtility::getMoneyTextBase(Money(1500))},
                          {4, -10, "-" + WhaTooUtility::getMoneyTextBase(Money(10))},
                          {0, 0, tr("history_even")}};
    for (const Case& c : cases) p->visibleResultUI(c.seat, Money(c.gain));
    e().runFor(1.5);  // every count has ended
    for (const Case& c : cases) EXPECT_EQ(seatText(c.seat), c.shown) << "seat " << c.seat;
    EXPECT_EQ(p->resultMoneyText->text(), tr("history_even"));
    EXPECT_EQ(tr("history_even"), "본전");
}

TEST_F(ByHand, CardTouchesCountOnlyInASelectionMode) {
    open(0);
    ASSERT_TRUE(runUntil([&] { return gm->waitingForHumanBet(); }));
    e().runFor(1);
    CardPicture* mine = gm->pokerManager->getPlayerPoketCardList(0).front();
    CardPicture* theirs = gm->pokerManager->getPlayerPoketCardList(2).front();
    auto touchCard = [&](CardPicture* c) {
        e().touchAt(gm->cardNode(c)->position().xy());
        e().runFrames(1);
    };
    touchCard(mine);  // betting: cards are not for touching
    EXPECT_TRUE(gm->changeCards.empty());
    gm->poker_state = GameManager::POKER_STATUS::POKET_CARD_CHANGE;
    touchCard(mine);
    ASSERT_EQ(gm->changeCards.size(), 1u);
    EXPECT_TRUE(mine->changeShown());
    EXPECT_TRUE(mine->shadowShown());
    touchCard(theirs);  // an opponent's card has no touch area
    EXPECT_EQ(gm->changeCards.size(), 1u);
    touchCard(mine);  // a second touch deselects
    EXPECT_TRUE(gm->changeCards.empty());
    EXPECT_FALSE(mine->changeShown());
    gm->poker_state = GameManager::POKER_STATUS::BETTING;
}

TEST(TableVoices, EveryActionIsSpokenInTheSeatsVoice) {
    auto audio = std::make_shared<RecordingAudio>();
    Visit v;
    v.room = 5;
    v.hands = 2;
    v.policy = AutoplayPolicy::AI;
    TableVisit visit(v);
    SoundManager::Instance().setBackend(audio);
    GameData::Instance().setUp.soundOn = true;
    GameData::Instance().setUp.voice = 2;
    ASSERT_TRUE(visit.play());
    std::vector<std::string> played;
    for (const auto& ev : audio->events())
        if (ev.kind == RecordingAudio::Kind::Effect) played.push_back(ev.path);
    SoundManager::Instance().setBackend(std::make_shared<RecordingAudio>());

    const auto lines = visit.lines();
    std::map<int, int> character;
    for (const auto& l : ofEvent(lines, "seat")) character[l["seat"]] = l["char"];
    const int voiceOf[10] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 3};
    const std::map<std::string, int> kindValue{{"DIE", 3},     {"CHECK", 4},   {"CALL", 5}, {"BBING", 6},
                                               {"DDADANG", 7}, {"QUARTER", 8}, {"HALF", 9}, {"ALL_IN", 10}};
    std::size_t from = 0;
    int spoken = 0;
    for (const auto& l : ofEvent(lines, "action")) {
        const std::string kind = l["kind"];
        if (kind == "SB" || kind == "BB") continue;
        const int seat = l["seat"];
        // The player with the voice setting 2 speaks with the woman's voice 3.
        const int voice = seat == 0 ? 3 : voiceOf[character[seat]];
        const std::string clip = "Audio/woman/bet_" + std::to_string(voice) + "_" + std::to_string(kindValue.at(kind));
        auto it = std::find(played.begin() + static_cast<long>(from), played.end(), clip);
        ASSERT_NE(it, played.end()) << clip;
        from = static_cast<std::size_t>(it - played.begin()) + 1;
        ++spoken;
    }
    EXPECT_GT(spoken, 0);
    for (const char* s : {"Audio/room_enter", "Audio/game_start", "Audio/card_push", "Audio/my_turn"})
        EXPECT_NE(std::find(played.begin(), played.end(), s), played.end()) << s;
}

TEST(TableMoneyCharge, HalfTheLossBackAfterTheAdvertisement) {
    testing_ads::ScopedFakeAds ads(true, false);
    RecordingAnalyticsSink analytics;
    ScopedAnalyticsSink scoped(analytics);
    Visit v;
    v.room = 1;
    v.hands = 30;
    v.policy = AutoplayPolicy::CALL;
    v.money = "3000000";
    TableVisit visit(v);
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    GameManager* gm = GameManager::current();
    // The autoplay would close the offer on the next frame; the test watches the ad instead.
    ASSERT_TRUE(e.runUntil([&] { return gm->moneyChargeOpen() || e.quitting(); }, 5000));
    ASSERT_TRUE(gm->moneyChargeOpen()) << "the visit should lose more than half of the money once";
    const Money before = gm->beforePlayerMoney;
    const Money now = gm->pokerManager->getPlayerMoney(0);
    const Money charge = (before - now) / Money(2);
    EXPECT_EQ(gm->chargePlayerMoney, charge);
    EXPECT_FALSE(gm->ableToTouch);
    auto* panel = GameUIManager::Instance().get_uipage<ResultMoneyCharge>(UI_GAME::RESULT_MONEY_CHARGE);
    EXPECT_EQ(panel->money->text(), WhaTooUtility::getMoneyTextBase(charge) + " " + tr("charge"));
    EXPECT_EQ(e.touch("ResultMoneyCharge/ad_view"), TouchResult::Clicked);
    ASSERT_EQ(ads.primary->shows.size(), 1u);
    ads.primary->reward();
    e.runFor(0.2);
    EXPECT_TRUE(gm->moneyChargeOpen());  // open until the advertisement has closed with its reward
    ads.primary->close();
    e.runFor(0.2);
    EXPECT_FALSE(gm->moneyChargeOpen());
    EXPECT_TRUE(gm->ableToTouch);
    EXPECT_EQ(gm->pokerManager->getPlayerMoney(0), now + charge);
    EXPECT_EQ(GameData::Instance().game.gameMoney, (now + charge).str());
    const auto names = analytics.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "rAD_money_50"), names.end());
    // Paid once: a second reward event from the network pays nothing more.
    ads.primary->reward();
    e.runFor(0.2);
    EXPECT_EQ(gm->pokerManager->getPlayerMoney(0), now + charge);
    const auto paid = ofEvent(visit.lines(), "money_charge");
    ASSERT_EQ(paid.size(), 2u);  // the offer, then the payment
    EXPECT_EQ(paid[1]["paid"], charge.str());
}

TEST(TableShowDown, BannerClosesItselfAfterThreeSeconds) {
    Visit v;
    v.room = 5;
    v.hands = 40;
    v.policy = AutoplayPolicy::RANDOM;
    v.money = "100000000000000";
    TableVisit visit(v);
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    GameUIManager& ui = GameUIManager::Instance();
    ASSERT_TRUE(e.runUntil([&] { return ui.isShown(UI_GAME::SHOW_DOWN) || e.quitting(); }, 20000));
    ASSERT_TRUE(ui.isShown(UI_GAME::SHOW_DOWN)) << "the visit should reach a showdown";
    const double shown = e.time();
    ASSERT_TRUE(e.runUntil([&] { return !ui.isShown(UI_GAME::SHOW_DOWN); }, 10));
    EXPECT_NEAR(e.time() - shown, 3.0, 2.0 / 60);
}

}  // namespace
}  // namespace velmora::testing_table

namespace velmora::testing_table {
namespace {

// Every object the table's code looks for by name is in its layouts, through a whole hand.
TEST(TableLayout, EveryNameTheTableLooksUpExists) {
    LookupLog::clear();
    LookupLog::setEnabled(true);
    {
        Visit v;
        v.room = 5;
        v.hands = 2;
        v.policy = AutoplayPolicy::RANDOM;
        TableVisit visit(v);
        ASSERT_TRUE(visit.play());
        visit.engine().loadSceneNow("LobyScene");
        visit.engine().runFrames(2);
    }
    for (const auto& m : LookupLog::misses()) ADD_FAILURE() << "layout " << m.origin << " has no '" << m.name << "'";
    LookupLog::clear();
}

}  // namespace
}  // namespace velmora::testing_table

namespace velmora::testing_table {
namespace {

// A damaged saved value was set aside at start: the table tells the player once, and a touch on the
// notice closes it; the table plays on.
TEST(SetAsideNotice, TheTableTellsThePlayerOnceAndKeepsPlaying) {
    Visit v;
    v.room = 0;
    v.hands = 2;
    TableVisit visit(v);
    StoreUtility::deviceStore().write(GameData::GAME, R"({"myItem":3,"gameMoney":"-5000000000"})");
    ASSERT_TRUE(GameData::Instance().init());
    ASSERT_EQ(GameData::Instance().game.gameMoney, "0");
    GameData::Instance().game.gameMoney = v.money;  // enough to sit down

    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    e.runFrames(1);
    Node* notice = e.find("Notice");
    ASSERT_NE(notice, nullptr);
    Node* text = notice->find("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getComponent<TextBase>()->text(), tr("save_set_aside"));
    EXPECT_EQ(e.touch("Notice"), TouchResult::Clicked);
    e.runFrames(2);
    EXPECT_EQ(e.find("Notice"), nullptr);
    ASSERT_TRUE(e.runUntil([&] { return TableRun::handLimitReached() || e.quitting(); }, 20000));

    visit.test().load("PlayScene");  // told once per start
    e.runFrames(1);
    EXPECT_EQ(e.find("Notice"), nullptr);
}

}  // namespace
}  // namespace velmora::testing_table
