/*
 * Pins down the lobby's money thresholds, the agreement between its per-room tables, the reset of
 * per-run values and the opponent name lookup. Room checks pass decimal strings through Money, so
 * amounts beyond 64 bits can be tried as well. The per-run values are static and shared by the
 * whole process, so the test that changes them resets both before reading and after writing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/money.hpp"
#include "core/poker_info.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/loby_info.hpp"

namespace velmora {
namespace {

// Rooms are probed in ascending order, so the result compares directly with a sorted list. The
// string must be one that Money::parse accepts, because its result is dereferenced without a
// check.
std::vector<int> openRooms(const char* money) {
    std::vector<int> open;
    for (int room = 0; room < LobyInfo::ROOM_COUNT; ++room) {
        if (LobyInfo::isRoomOpen(room, *Money::parse(money))) open.push_back(room);
    }
    return open;
}

TEST(LobyInfo, RoomsOpenBetweenTheirEntryMoneyAndTheirUpperLimit) {
    struct Case {
        const char* money;
        std::vector<int> open;
    };
    // Neighbouring amounts straddle the limits. 99999 opens nothing and 100000 opens room 0, so
    // the entry money is inclusive; at 10^11 rooms 0 and 1 have closed, so the upper limit is
    // exclusive.
    const std::vector<Case> cases{
        {"99999", {}},
        {"100000", {0}},
        {"999999999", {0}},
        {"1000000000", {0, 1}},
        {"99999999999", {0, 1, 2}},
        {"100000000000", {2, 3}},  // rooms 0 and 1 share the upper limit 10^11
        {"999999999999", {2, 3, 4}},
        {"1000000000000", {3, 4, 5}},
        {"100000000000000", {4, 5, 6}},
        {"999999999999999", {4, 5, 6}},
        {"1000000000000000", {5, 6}},
        {"123456789012345678901234567890", {5, 6}},  // rooms 5 and 6 have no upper limit
    };
    for (const Case& c : cases) EXPECT_EQ(openRooms(c.money), c.open) << c.money;
    // This amount opens rooms 3 to 5 in the cases above, so a false result here comes from the
    // index, not from the money.
    EXPECT_FALSE(LobyInfo::isRoomOpen(-1, Money(1'000'000'000'000)));
    EXPECT_FALSE(LobyInfo::isRoomOpen(7, Money(1'000'000'000'000)));
    // Being broke starts one unit below the entry money of room 0, where no room is open.
    EXPECT_TRUE(LobyInfo::isBroke(Money(99'999)));
    EXPECT_FALSE(LobyInfo::isBroke(Money(100'000)));
}

TEST(LobyInfo, TheTablesAgreeWithEachOther) {
    for (std::size_t room = 0; room < LobyInfo::ROOM_COUNT; ++room) {
        // Every upper limit lies above the entry money, so every room can be entered at some money.
        const auto upper = LobyInfo::ROOM_ENTER_IMPOSSIBLE_MONEY[room];
        // An upper limit of 0 means that the room has none, so it is exempt from the comparison.
        EXPECT_TRUE(upper == 0 || upper > LobyInfo::ROOM_ENTER_MONEY[room]) << room;
        // From room 2 on the refill equals the room's entry money.
        if (room >= 2) {
            EXPECT_EQ(LobyInfo::CHARGE_MONEY[room], LobyInfo::ROOM_ENTER_MONEY[room]) << room;
        }
        // A room's opponents bring at least what it takes to enter.
        EXPECT_GE(LobyInfo::ROOM_PLAYER_MONEY[room], LobyInfo::ROOM_ENTER_MONEY[room]) << room;
        // Each table's seats match the room's player count.
        int seats = 0;
        for (int v : PokerInfo::ROOM_PLAYER_EXIST[room]) seats += v;
        EXPECT_EQ(seats, PokerInfo::ROOM_PLAYER_COUNT[room]) << room;
    }
    EXPECT_EQ(LobyInfo::VIP_CHOICE_COUNT, 3);
    for (std::size_t i = 0; i < LobyInfo::LUCKY_MONEY.size(); ++i) {
        // The LL suffix keeps the product in 64 bits: i = 2 gives 3,000,000,000, more than a
        // 32-bit int holds.
        EXPECT_EQ(LobyInfo::LUCKY_MONEY[i], 1'000'000'000LL * static_cast<long long>(i + 1));
    }
    EXPECT_EQ(LobyInfo::getItem.back(), 3);
}

TEST(GameInfo, PerRunValuesStartAtTheirLaunchValuesAndReset) {
    // An earlier test in the same process may have changed these statics, so the launch values are
    // only certain after a reset.
    GameInfo::resetRunState();
    EXPECT_EQ(GameInfo::userName, "포커왕");
    EXPECT_TRUE(GameInfo::userId.empty());
    EXPECT_TRUE(GameInfo::recommend_id.empty());
    EXPECT_FALSE(GameInfo::IS_PLAY);

    // Each value set here differs from its launch value, so a reset that skipped one would fail
    // the checks below.
    GameInfo::userName = "someone";
    GameInfo::userId = "g123";
    GameInfo::IS_PLAY = true;
    LobyInfo::enter_room_number = 5;
    LobyInfo::vip_money_number = 2;
    GameInfo::resetRunState();
    LobyInfo::resetRunState();
    EXPECT_EQ(GameInfo::userName, "포커왕");
    EXPECT_TRUE(GameInfo::userId.empty());
    EXPECT_FALSE(GameInfo::IS_PLAY);
    EXPECT_EQ(LobyInfo::enter_room_number, 0);
    EXPECT_EQ(LobyInfo::vip_money_number, 0);
}

TEST(GameInfo, OpponentNamesFollowTheSystemLanguage) {
    EXPECT_EQ(GameInfo::npcName(1, true), "사쿠라");
    EXPECT_EQ(GameInfo::npcName(1, false), "Sakura");
    EXPECT_EQ(GameInfo::npcName(9, false), "Lina");
    // Index 9 still has a name; 10 and -1 yield an empty string in place of a read outside the
    // names.
    EXPECT_TRUE(GameInfo::npcName(10, true).empty());
    EXPECT_TRUE(GameInfo::npcName(-1, false).empty());
    EXPECT_EQ(GameInfo::NPC_FLAG[6], "cn");
}

}  // namespace
}  // namespace velmora
