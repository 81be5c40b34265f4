// A logged hand watched again at the table: it plays from the log alone to the logged result, its
// controls hold, step, go back, change the speed and show the hidden cards, and nothing of the saved
// game, the history or the server is touched.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_autowatch.hpp"
#include "ads/ads.hpp"
#include "core/card_text.hpp"
#include "data/tables/loby_info.hpp"
#include "data/temp_folder.hpp"
#include "history/hand_record.hpp"
#include "history/hand_replay.hpp"
#include "shop/hand_history_panel.hpp"
#include "support/fake_ads.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_objects.hpp"
#include "table/table_replay.hpp"
#include "table_fixture.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing_table::TableVisit;
using testing_table::Visit;

// Hands of a short visit with items, played once for every test here: one with a pocket-card
// exchange and the cards opened at the end, and one that everyone but one folded.
struct LoggedHands {
    HandRecord exchanged, folded;
};
const LoggedHands& loggedHands() {
    static const LoggedHands hands = [] {
        testing_ads::ScopedDesktopAds ads(*parseAdsMode("fill"));
        Visit v;
        v.room = 1;
        v.hands = 40;
        v.policy = AutoplayPolicy::AI;
        v.items = ItemPolicy::RANDOM;
        v.money = "5000000000";
        v.seed = 31;
        TableVisit visit(v);
        GameData::Instance().game.myItem = 1000;
        AdAutoWatch::install(AdWatch::TO_END);
        EXPECT_TRUE(visit.play());
        LoggedHands out;
        for (const HandRecord& h : readHandRecords(TableRun::log().captured())) {
            if (!h.exchanges.empty() && !h.opens.empty() && out.exchanged.deals.empty()) out.exchanged = h;
            if (h.allDie && out.folded.deals.empty()) out.folded = h;
        }
        return out;
    }();
    return hands;
}

// A play scene opened with a replay request, over a saved game and a history of its own.
struct ReplayScene {
    TableVisit visit{Visit{}};
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    testing::TempFolder folder;
    fs::path history = folder.path() / "history";
    int writesBefore = 0;
    std::uintmax_t historyBefore = 0;
    std::map<std::string, std::string, std::less<>> savedBefore;

    explicit ReplayScene(const HandRecord& hand, std::string returnScene = "") {
        StoreUtility::setDeviceStore(store);
        GameData& gd = GameData::Instance();
        gd.init();
        gd.game.gameMoney = "123456789";
        gd.game.myItem = 7;
        EXPECT_TRUE(gd.saveAll().ok());
        fs::remove_all(history);
        EXPECT_TRUE(TableRun::history().open(history));
        TableRun::history().append("{\"t\":0,\"ev\":\"mark\"}\n");
        writesBefore = store->writeCount();
        historyBefore = historyBytes();
        savedBefore = store->values();
        TableReplayRequest::set({hand, std::move(returnScene), 0, 0});
        visit.test().load("PlayScene");
        e().runFrames(1);
    }
    ~ReplayScene() {
        TableRun::history().close();
        fs::remove_all(history);
    }
    Engine& e() { return visit.engine(); }
    GameManager& gm() { return *GameManager::current(); }
    const TableReplayState& state() { return *gm().replayState(); }
    void touch(const std::string& name) {
        ASSERT_EQ(e().touch(name), TouchResult::Clicked) << name;
        e().runFrames(1);
    }
    bool runToEnd(double seconds = 600) {
        return e().runUntil([this] { return state().ended; }, seconds);
    }
    bool runToHold(double seconds = 60) {
        return e().runUntil([this] { return state().holding; }, seconds);
    }
    std::uintmax_t historyBytes() const {
        std::uintmax_t n = 0;
        for (const auto& f : fs::directory_iterator(history)) n += fs::file_size(f.path());
        return n;
    }
    // The opponents' pocket cards as they show now: face up or not.
    std::vector<bool> opponentsFaceUp() {
        std::vector<bool> out;
        PokerManager& pm = *gm().pokerManager;
        for (int seat = 1; seat < PokerInfo::PLAYER_COUNT; ++seat)
            if (pm.playerExist(seat))
                for (CardPicture* c : pm.getPlayerPoketCardList(seat))
                    out.push_back(c->isSame_image(gm().get_card_sprite(c->card)));
        return out;
    }
};

TEST(TableReplayScene, AHandPlaysToItsLoggedResultAndTouchesNothingSaved) {
    for (const HandRecord* hand : {&loggedHands().exchanged, &loggedHands().folded}) {
        ASSERT_FALSE(hand->deals.empty()) << "the visit played no such hand";
        SCOPED_TRACE(hand->hand);
        ReplayScene s(*hand);
        ASSERT_TRUE(s.gm().replaying());
        EXPECT_TRUE(GameUIManager::Instance().isShown(UI_GAME::REPLAY_UI));
        EXPECT_FALSE(GameUIManager::Instance().isShown(UI_GAME::BETTING_BT));
        ASSERT_TRUE(s.runToEnd());
        EXPECT_TRUE(s.state().rules->ok()) << s.state().rules->error();
        // The seats end with the logged money, on the model and on their displays.
        for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
            const auto& after = hand->moneyAfter[static_cast<std::size_t>(seat)];
            ASSERT_EQ(after.has_value(), s.gm().pokerManager->playerExist(seat)) << seat;
            if (!after) continue;
            EXPECT_EQ(s.gm().pokerManager->getPlayerMoney(seat), *after) << seat;
            EXPECT_EQ(s.gm().playerUIObj[seat]->money->text(), WhaTooUtility::getMoneyTextBase(*after)) << seat;
        }
        // The exchanges leave the player with the cards it ended with.
        std::vector<std::string> pocket, logged;
        for (const CardPicture* c : s.gm().pokerManager->getPlayerPoketCardList(0)) pocket.push_back(cardText(c->card));
        for (const Card& c : hand->playerPocket()) logged.push_back(cardText(c));
        std::sort(pocket.begin(), pocket.end());
        std::sort(logged.begin(), logged.end());
        EXPECT_EQ(pocket, logged);
        // Nothing saved, nothing kept in the history, nothing asked of a server.
        EXPECT_EQ(s.store->writeCount(), s.writesBefore);
        EXPECT_EQ(s.store->values(), s.savedBefore);
        EXPECT_EQ(GameData::Instance().game.gameMoney, "123456789");
        EXPECT_EQ(s.historyBytes(), s.historyBefore);
        EXPECT_TRUE(s.visit.test().http().requests.empty());
        // Leaving a replay opened from the command line ends the game.
        s.touch("bt_replay_leave");
        EXPECT_TRUE(s.e().quitting());
    }
}

TEST(TableReplayScene, PauseHoldsStepShowsOneStepAndBackHoldsAtTheStepBefore) {
    ReplayScene s(loggedHands().exchanged);
    s.e().runFor(4);
    s.touch("bt_replay_pause");
    ASSERT_TRUE(s.runToHold());
    const int held = s.state().step;
    s.e().runFor(60);
    EXPECT_EQ(s.state().step, held) << "a paused replay stays where it is";
    EXPECT_TRUE(s.state().holding);

    s.touch("bt_replay_step");
    ASSERT_TRUE(s.e().runUntil([&] { return s.state().step == held + 1 && s.state().holding; }, 60));
    s.e().runFor(30);
    EXPECT_EQ(s.state().step, held + 1) << "one step, then held again";

    // Back: the hand is built again up to the step before the one shown last, laid out, and held.
    const Money potAtHeld = s.gm().pokerManager->getPlayMoney();
    s.touch("bt_replay_back");
    EXPECT_EQ(s.state().step, held);
    EXPECT_TRUE(s.state().holding);
    EXPECT_TRUE(s.state().paused);
    EXPECT_LE(s.gm().pokerManager->getPlayMoney(), potAtHeld);
    for (const CardPicture* c : s.gm().pokerManager->getPlayerPoketCardList(0))
        EXPECT_TRUE(c->isSame_image(s.gm().get_card_sprite(c->card))) << "the player's cards lie face up";
    // Back again and again stops at the first step.
    for (int i = 0; i < held + 3; ++i) s.touch("bt_replay_back");
    EXPECT_EQ(s.state().step, 1);
    EXPECT_TRUE(s.state().holding);

    // Played on from there, the hand still ends as logged.
    s.touch("bt_replay_pause");  // it reads "play" while held
    EXPECT_FALSE(s.state().paused);
    ASSERT_TRUE(s.runToEnd());
    EXPECT_TRUE(s.state().rules->ok()) << s.state().rules->error();
}

TEST(TableReplayScene, TheSpeedScalesTheHandAndShowAllTurnsTheHiddenCards) {
    ReplayScene s(loggedHands().exchanged);
    double t0 = s.e().time();
    ASSERT_TRUE(s.runToEnd());
    const double normal = s.e().time() - t0;
    // Play at the end starts the hand again; at ×4 it takes about a quarter of the time.
    s.touch("bt_speed_4");
    t0 = s.e().time();
    s.touch("bt_replay_pause");
    ASSERT_FALSE(s.state().ended);
    ASSERT_TRUE(s.runToEnd());
    const double fast = s.e().time() - t0;
    EXPECT_LT(fast, normal * 0.4) << normal << " s at ×1, " << fast << " s at ×4";
    s.touch("bt_speed_0_5");
    EXPECT_EQ(s.state().speed, 0.5);

    // Held during the pocket deal, the opponents' cards lie face down until "show all cards".
    s.touch("bt_replay_pause");  // from the start again
    ASSERT_TRUE(s.e().runUntil([&] { return s.state().step >= 12; }, 120));
    s.touch("bt_replay_pause");
    ASSERT_TRUE(s.runToHold());
    auto faceUp = s.opponentsFaceUp();
    ASSERT_FALSE(faceUp.empty());
    EXPECT_EQ(std::count(faceUp.begin(), faceUp.end(), true), 0);
    s.touch("ShowAll");
    EXPECT_TRUE(s.state().showAll);
    faceUp = s.opponentsFaceUp();
    EXPECT_EQ(std::count(faceUp.begin(), faceUp.end(), false), 0);
    s.touch("ShowAll");
    faceUp = s.opponentsFaceUp();
    EXPECT_EQ(std::count(faceUp.begin(), faceUp.end(), true), 0);
}

TEST(TableReplayScene, LeavingAReplayOpenedAtTheTableStartsAVisitToThatTableAgain) {
    // The logged hand is of room 1; the replay was opened at the table of room 0.
    ReplayScene s(loggedHands().folded, "PlayScene");
    EXPECT_EQ(LobyInfo::enter_room_number, 1) << "the replay shows the logged room";
    s.touch("bt_replay_leave");
    ASSERT_TRUE(s.e().runUntil(
        [] {
            return GameManager::current() && !GameManager::current()->replaying() &&
                   Engine::current().sceneName() == "PlayScene";
        },
        30));
    EXPECT_EQ(LobyInfo::enter_room_number, 0);
    EXPECT_EQ(PokerInfo::pan_money, LobyInfo::ROOM_GAME_MONEY[0]) << "the visit plays at its own room's stake";
    EXPECT_FALSE(GameUIManager::Instance().isShown(UI_GAME::REPLAY_UI));
}

}  // namespace
}  // namespace velmora
