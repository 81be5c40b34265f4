// The lobby: the rooms the player's money opens, and entering a table from it.
#include <gtest/gtest.h>

#include "core/poker_info.hpp"
#include "data/game_data.hpp"
#include "data/store_utility.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/testing.hpp"
#include "fx/fx_components.hpp"
#include "lobby/loby_manager.hpp"
#include "table/table_run.hpp"

namespace velmora {
namespace {

// Loads the lobby scene for a player with a given sum and checks which rooms are open and what
// touching one does. Each test calls open first, since it prepares the process-wide game data,
// store and run options that the lobby works from, then loads the scene and finds the manager.
// Room state is read twice, from the manager's flags and from the lock objects on screen. Entering
// a table shows in the static room and stake values, then in the scene change.
struct Lobby : ::testing::Test {
    TestEngine t;
    LobyManager* lobby = nullptr;
    void open(const std::string& money) {
        registerFxComponents();
        StoreUtility::setDeviceStore(std::make_shared<MemoryKeyValueStore>());
        TableRun::reset();
        GameData::Instance().init();
        // Set after init and before the scene loads, so the lobby starts with this sum and not the
        // one init leaves.
        GameData::Instance().game.gameMoney = money;
        Scene& s = t.load("LobyScene");
        t->runFrames(1);
        lobby = s.root().getComponent<LobyManager>();
        ASSERT_NE(lobby, nullptr);
    }
    bool locked(int room) {
        Node* lock = t->scene()->find("Room" + std::to_string(room))->findDeep("Lock");
        return lock->activeSelf();
    }
};

TEST_F(Lobby, ANewPlayerSeesTheTwoLowestRoomsOpen) {
    open("1000000000");
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(lobby->roomOpen[r], r <= 1) << r;
        EXPECT_EQ(locked(r), r > 1) << r;
    }
}

// Rooms have an upper limit as well as a lower one: 100000 opens room 0, while 100000000000 closes
// rooms 0 and 1 and opens 2 and 3.
TEST_F(Lobby, LocksFollowTheEntryLimits) {
    struct Case {
        const char* money;
        std::array<bool, 7> open;
    };
    const Case cases[] = {
        {"99999", {false, false, false, false, false, false, false}},   // broke
        {"100000", {true, false, false, false, false, false, false}},
        {"100000000000", {false, false, true, true, false, false, false}},  // too rich for rooms 0 and 1
        {"1000000000000000", {false, false, false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        // Loads the lobby afresh for each sum, so no lock state carries over from the previous
        // case.
        open(c.money);
        for (int r = 0; r < 7; ++r) EXPECT_EQ(lobby->roomOpen[r], c.open[r]) << c.money << " room " << r;
    }
}

TEST_F(Lobby, AnOpenRoomEntersItsTableAndALockedOneDoesNothing) {
    open("1000000000");
    // Clicked reports that the touch landed on a button, not that the room let the player in; the
    // scene check below proves that.
    EXPECT_EQ(t->touch("Room3"), TouchResult::Clicked);  // locked: no feedback
    t->runFrames(3);
    EXPECT_EQ(t->sceneName(), "LobyScene");
    EXPECT_EQ(t->touch("Room1"), TouchResult::Clicked);
    // The room and stake are set by the touch itself, before another frame runs; the scene change
    // may take up to 2 seconds.
    EXPECT_EQ(LobyInfo::enter_room_number, 1);
    EXPECT_EQ(PokerInfo::pan_money, LobyInfo::ROOM_GAME_MONEY[1]);
    ASSERT_TRUE(t->runUntil([&] { return t->sceneName() == "PlayScene"; }, 2));
}

TEST_F(Lobby, TheVipRoomIsEnteredWithTheChosenStake) {
    open("200000000000000");
    // The touched button picks the stake: Vip2 gives room 6 with index 2, and the money comes from
    // the VIP table instead of the per-room one.
    EXPECT_EQ(t->touch("Vip2"), TouchResult::Clicked);
    EXPECT_EQ(LobyInfo::enter_room_number, 6);
    EXPECT_EQ(LobyInfo::vip_money_number, 2);
    EXPECT_EQ(PokerInfo::pan_money, LobyInfo::VIP_ROOM_GAME_MONEY[2]);
}

}  // namespace
}  // namespace velmora
