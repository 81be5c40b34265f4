/*
 * Drives PokerManager through the life of a table: seating, betting, cards, the reset between
 * hands, the check whether a hand is decided, the money opponents bring, and the rules for
 * leaving. Each test builds its own manager, but the base stake and the room choice are table-wide
 * values, so the TableState fixture restores them around every test. Opponents' money may depend
 * on random draws, which a scripted source replaces while setNpcPlayerMoney runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/card.hpp"
#include "core/money.hpp"
#include "core/poker_info.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"

namespace velmora {
namespace {

// The text has to be a decimal integer, because the parsed result is dereferenced without a check.
Money M(const char* text) { return *Money::parse(text); }

// Restores the table-wide values the tests change.
struct TableState : ::testing::Test {
    void SetUp() override {
        savedPan = PokerInfo::pan_money;
        LobyInfo::resetRunState();
    }
    // Runs even when an ASSERT ends the test early, so a failing test does not hand its stake or
    // room to the next one.
    void TearDown() override {
        PokerInfo::pan_money = savedPan;
        LobyInfo::resetRunState();
    }
    std::int64_t savedPan = 0;
};

using Seats = TableState;

// Despite its name the setter adds to what the seat has already bet: 100 and 100 make 200. The
// race reset clears that sum but leaves the total for the hand.
TEST_F(Seats, BetsAccumulateAndARaceResetClearsOnlyTheRaceBet) {
    PokerManager pm;
    pm.setPlayerBettingMoney(3, Money(100));
    pm.setPlayerBettingMoney(3, Money(100));
    EXPECT_EQ(pm.getPlayerBettingMoney(3), Money(200));
    EXPECT_EQ(pm.getTotalPlayerBettingMoney(3), Money(200));
    pm.initPlayerBettingMoney(3);
    EXPECT_EQ(pm.getPlayerBettingMoney(3), Money(0));
    EXPECT_EQ(pm.getTotalPlayerBettingMoney(3), Money(200));
}

// The comparison is strict, so exactly 10000 still covers a stake of 10000. Once the check has
// answered true the seat's 9999 reads as 0, so a caller who needs the remainder has to read it
// first.
TEST_F(Seats, BankruptcyIsBelowTheBaseStakeAndEmptiesTheSeat) {
    PokerInfo::pan_money = 10'000;
    PokerManager pm;
    pm.setPlayerMoney(1, "10000");
    EXPECT_FALSE(pm.isBankruptcy(1));
    EXPECT_EQ(pm.getPlayerMoney(1), Money(10'000));
    pm.setPlayerMoney(1, "9999");
    EXPECT_TRUE(pm.isBankruptcy(1));
    EXPECT_EQ(pm.getPlayerMoney(1), Money(0));
}

// Refused text is reported by a false return and changes nothing, which is why both amounts are
// still 500 and 800 after the loop.
TEST_F(Seats, MoneyTextThatIsNotADecimalIntegerLeavesTheSeatAsItWas) {
    PokerManager pm;
    ASSERT_TRUE(pm.setPlayerMoney(2, "500"));
    ASSERT_TRUE(pm.setFirstGameMoney(2, "800"));
    for (const char* bad : {"", "12a", "1,000", " 5", "+5", "0x10"}) {
        EXPECT_FALSE(pm.setPlayerMoney(2, bad)) << bad;
        EXPECT_FALSE(pm.setFirstGameMoney(2, bad)) << bad;
        EXPECT_FALSE(pm.calculatePlayerMoney(2, true, bad)) << bad;
    }
    EXPECT_EQ(pm.getPlayerMoney(2), Money(500));
    EXPECT_EQ(pm.getFirstPlayerMoney(2), Money(800));
    // The flag chooses the direction: false subtracts and true adds. A loss may take the seat
    // below zero, here 500 - 700 = -200.
    EXPECT_TRUE(pm.calculatePlayerMoney(2, false, "700"));
    EXPECT_EQ(pm.getPlayerMoney(2), Money(-200));
    EXPECT_TRUE(pm.calculatePlayerMoney(2, true, "123456789012345678901234567890"));
    EXPECT_EQ(pm.getPlayerMoney(2), M("123456789012345678901234567690"));
    // A refused amount also leaves the seat unoccupied.
    EXPECT_FALSE(pm.seatPlayer(4, "lots"));
    EXPECT_FALSE(pm.playerExist(4));
}

// Seats hold pointers to cards, not cards, so the comparisons below are by address and the
// pictures must outlive their use by the manager.
TEST_F(Seats, CardsAndStoredHandsBelongToTheSeat) {
    PokerManager pm;
    CardPicture a(Card(1, PAE_TYPE::SPADE)), b(Card(13, PAE_TYPE::HEART)), c(Card(2, PAE_TYPE::CLOVER));
    pm.addPlayerCard(0, &a);
    pm.addPlayerCard(0, &b);
    pm.removePlayerCard(0, &c);  // not held: nothing changes
    EXPECT_EQ(pm.getPlayerCardCount(0), 2);
    pm.removePlayerCard(0, &a);
    EXPECT_EQ(pm.getPlayerCardCount(0), 1);
    // Removing the first card moves the second down to index 0. An index outside the hand,
    // negative ones included, gives nullptr.
    EXPECT_EQ(pm.getPlayerCard(0, 0), &b);
    EXPECT_EQ(pm.getPlayerCard(0, 1), nullptr);
    EXPECT_EQ(pm.getPlayerCard(0, -1), nullptr);

    CardList mine{&a, &b};
    pm.setPlayerJokBoCard(0, mine);
    mine.clear();  // the seat keeps its own copy
    EXPECT_EQ(pm.getPlayerJokBoCard(0), (CardList{&a, &b}));
    // A seat number out of range throws, unlike a card index out of range.
    EXPECT_THROW(pm.playerExist(7), std::out_of_range);
}

// Nearly every field is first moved off its starting value, so that the checks after the reset can
// tell a cleared field from one that was never touched.
TEST_F(Seats, ANewHandResetsEverySeatButKeepsMoneyAndOccupancy) {
    PokerInfo::pan_money = 1000;
    PokerManager pm;
    CardPicture a(Card(5, PAE_TYPE::DIAMOND));
    pm.seatPlayer(2, "5000");
    pm.plusMoneyCheckCount(2);
    pm.addPlayerCard(2, &a);
    pm.addPlayerPoketCard(2, &a);
    pm.setPlayerPoketCard(2, 7);
    pm.setPlayerState(2, PLAY_STATUS::PLAYER_ALL_IN);
    pm.setPlayerAllIn(2, true);
    pm.setSideMoney(2, Money(300));
    pm.setPlayerRaceData(2, 4, 99);
    pm.setPlayerJokBo(2, JOKBO_TYPE::FLUSH);
    pm.setBbingMoney(1000);
    pm.firstAddPlayMoney(2, Money(1000));
    pm.bettingProcess(2, BETTING_TYPE::SB);
    // Without this the later check that the first race is back would prove nothing.
    ASSERT_FALSE(pm.isFirstRace());

    pm.initPokerData();
    const PlayerData& s = pm.seat(2);
    EXPECT_TRUE(s.exist);
    // The two payments above took 2000 of the 5000. The reset does not refund them, and the amount
    // the seat started with stays as the yardstick for leaving.
    EXPECT_EQ(s.game_money, Money(3000));
    EXPECT_EQ(s.first_game_money, Money(5000));
    EXPECT_EQ(s.moneyCheckCount, 1);
    EXPECT_TRUE(s.cards.empty());
    EXPECT_TRUE(s.poketCards.empty());
    EXPECT_EQ(s.receiveCard_count, 0);
    EXPECT_EQ(s.poketCardLevel, 0);
    EXPECT_EQ(s.state, PLAY_STATUS::PLAYER_LIVE);
    EXPECT_FALSE(s.isAllIn);
    EXPECT_EQ(s.sideMoney, Money(0));
    EXPECT_EQ(s.myJokBo, JOKBO_TYPE::EMPTY);
    EXPECT_EQ(s.bettingState, BETTING_TYPE::EMPTY);
    EXPECT_EQ(s.beforeBettingState, BETTING_TYPE::EMPTY);
    EXPECT_EQ(s.totalBettingMoney, Money(0));
    for (int v : s.race_count) EXPECT_EQ(v, 0);
    EXPECT_EQ(pm.getPlayMoney(), Money(0));
    EXPECT_EQ(pm.getCallTotalMoney(), Money(0));
    EXPECT_EQ(pm.getBbingMoney(), Money(0));
    EXPECT_EQ(pm.bet.getAnteMoney(), Money(0));
    EXPECT_TRUE(pm.isFirstRace());

    ASSERT_EQ(pm.cards.size(), 52u);
    // A set drops duplicates, so 52 entries from 52 cards mean that no combination of number and
    // suit occurs twice.
    std::set<std::pair<int, int>> distinct;
    for (const Card& c : pm.cards) distinct.insert({c.number, static_cast<int>(c.pae_type)});
    EXPECT_EQ(distinct.size(), 52u);
    std::stack<Card> stack;
    pm.fill_to(stack);
    ASSERT_EQ(stack.size(), 52u);
    // The cards are pushed in deck order, so the deck's last card is the first to be drawn.
    EXPECT_EQ(stack.top(), pm.cards.back());
}

// Two different counts are at work. isPlayerAllDie is true when at most one occupied seat has not
// folded, so one survivor is enough despite the name. showDownCheck is true when at most one
// occupied seat is still live, all-in seats not counting as live.
TEST_F(Seats, TheHandIsDecidedWhenFewerThanTwoSeatsAreStillIn) {
    struct Case {
        std::vector<std::pair<int, PLAY_STATUS>> seats;  // occupied seats and their states
        bool allDie;
        bool showDown;
    };
    const PLAY_STATUS L = PLAY_STATUS::PLAYER_LIVE, A = PLAY_STATUS::PLAYER_ALL_IN, D = PLAY_STATUS::PLAYER_DIE;
    const std::vector<Case> cases{
        {{{0, L}, {2, D}, {4, D}}, true, true},
        {{{0, D}, {2, A}, {4, D}}, true, true},
        {{{0, L}, {2, A}, {4, D}}, false, true},  // one live seat and one all-in: no more betting
        {{{0, A}, {2, A}}, false, true},
        {{{0, L}, {2, L}, {4, A}}, false, false},
        {{{3, L}}, true, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A fresh manager for each case keeps seats of the previous one from being counted.
        PokerManager pm;
        // An unoccupied seat counts for nothing, whatever its state says.
        pm.setPlayerState(6, L);
        for (auto [who, state] : cases[i].seats) {
            pm.setPlayerExist(who, true);
            pm.setPlayerState(who, state);
        }
        EXPECT_EQ(pm.isPlayerAllDie(), cases[i].allDie) << i;
        EXPECT_EQ(pm.showDownCheck(), cases[i].showDown) << i;
    }
}

// Scripted random draws: every draw answers `pick(limit)`, and the limits asked for are recorded.
struct Draws {
    // Grows by one entry per draw, so an empty list proves that no draw was made.
    std::vector<int> limits;
    bool highest = false;
    // The returned function refers to this object, which therefore has to outlive every use of it.
    Utility::RandomSource fn() {
        return [this](int limit) {
            limits.push_back(limit);
            // A draw runs from 0 to limit - 1, so the two settings reach both ends of the range.
            return highest ? limit - 1 : 0;
        };
    }
};

using OpponentMoney = TableState;

// The player's huge amount has no influence here: the money comes from the table by room number,
// without a draw.
TEST_F(OpponentMoney, TheFirstFiveRoomsSeatEveryOpponentWithTheRoomsMoney) {
    PokerManager pm;
    Draws draws;
    ScopedRandomSource scoped(draws.fn());
    for (int room = 0; room <= 4; ++room) {
        LobyInfo::enter_room_number = room;
        EXPECT_EQ(pm.setNpcPlayerMoney(1, "999999999999999999999"),
                  std::to_string(LobyInfo::ROOM_PLAYER_MONEY[static_cast<std::size_t>(room)]));
    }
    EXPECT_TRUE(draws.limits.empty());
}

// One amount of the player's money with both ends of the range an opponent may get for it.
struct MoneyRow {
    const char* playerMoney;
    std::int64_t lowest;   // amount with every draw 0
    std::int64_t highest;  // amount with every draw at its top
    int limit;             // the one draw the row makes (0: none)
};

// Tries every row twice, with the lowest and the highest draw, and also checks the limit asked
// for, so a changed range is noticed even if one end stays the same. The room settings it leaves
// behind are cleared by the fixture.
void expectRows(int room, int vip, const std::vector<MoneyRow>& rows) {
    LobyInfo::enter_room_number = room;
    LobyInfo::vip_money_number = vip;
    PokerManager pm;
    for (const MoneyRow& row : rows) {
        for (bool top : {false, true}) {
            Draws draws;
            draws.highest = top;
            // Declared after draws and so destroyed before it: the source is uninstalled while the
            // object it refers to still exists.
            ScopedRandomSource scoped(draws.fn());
            EXPECT_EQ(pm.setNpcPlayerMoney(3, row.playerMoney), std::to_string(top ? row.highest : row.lowest))
                << "room " << room << " money " << row.playerMoney << (top ? " top draw" : " zero draw");
            EXPECT_EQ(draws.limits, row.limit ? std::vector<int>{row.limit} : std::vector<int>{}) << row.playerMoney;
        }
    }
}

// Each row's amount is the last one that belongs to it: 5000000000000 is still in the first band
// and one more moves to the next. The limit alone does not give the spread, as the 200000000000000
// row shows: draws 0 and 7 give 100 * T and 310 * T. Above 5000000000000000 the amount is fixed
// and nothing is drawn.
TEST_F(OpponentMoney, RoomFiveScalesWithThePlayersMoney) {
    constexpr std::int64_t T = 1'000'000'000'000, P = 3 * T;
    expectRows(5, 0,
               {
                   {"0", P, 2 * P, 2},
                   {"5000000000000", P, 2 * P, 2},
                   {"5000000000001", 2 * P, 4 * P, 3},
                   {"50000000000000", 4 * T * 2, 4 * T * 8, 7},
                   {"100000000000000", 8 * T * 7, 8 * T * 14, 8},
                   {"200000000000000", 10 * T * 10, 10 * T * 31, 8},
                   {"500000000000000", 10 * T * 30, 10 * T * 66, 7},
                   {"1000000000000000", 20 * T * 30, 20 * T * 60, 7},
                   {"2000000000000000", 20 * T * 50, 20 * T * 140, 7},
                   {"5000000000000000", 50 * T * 40, 50 * T * 100, 4},
                   {"5000000000000001", 5000 * T, 5000 * T, 0},
                   {"99999999999999999999999999999999", 5000 * T, 5000 * T, 0},
               });
}

// Same scheme with P = 100 * T as the unit. A player with 30000000000000000, which is 300 * P,
// meets opponents with 100 * P to 350 * P, so they can be poorer or somewhat richer.
TEST_F(OpponentMoney, TheVipRoomScalesUpToEightQuintillionInSixtyFourBits) {
    constexpr std::int64_t T = 1'000'000'000'000, P = 100 * T, Q = 1000 * T;
    const std::vector<MoneyRow> rows{
        {"200000000000000", P, 3 * P, 3},
        {"500000000000000", 2 * P, 6 * P, 5},
        {"1000000000000000", 5 * P, 11 * P, 7},
        {"2000000000000000", 3 * P * 3, 3 * P * 8, 6},
        {"5000000000000000", 20 * P, 50 * P, 4},
        {"10000000000000000", 45 * P, 120 * P, 6},
        {"30000000000000000", 100 * P, 350 * P, 6},
        {"50000000000000000", 300 * P, 550 * P, 6},
        {"100000000000000000", 500 * P, 1100 * P, 7},
        {"500000000000000000", 1000 * P, 6000 * P, 6},
        {"1000000000000000000", 5000 * P, 10000 * P, 6},
        {"5000000000000000000", 10000 * P, 50000 * P, 5},
        {"5000000000000000001", 50000 * P, 80000 * P, 4},  // 8 * 10^18 still fits in 64 bits
    };
    (void)Q;
    // The two lower stakes of this room share one table, so both have to pass the same rows.
    expectRows(6, 0, rows);
    expectRows(6, 1, rows);
}

// The opponent gets exactly the player's amount, without a draw. The cap itself is kept and one
// more is cut back to it. These amounts go far beyond 64 bits, so they must stay text or Money all
// the way.
TEST_F(OpponentMoney, TheVipRoomsTopStakeMatchesThePlayersMoneyUpToTheCap) {
    LobyInfo::enter_room_number = 6;
    LobyInfo::vip_money_number = 2;
    PokerManager pm;
    Draws draws;
    ScopedRandomSource scoped(draws.fn());
    EXPECT_EQ(pm.setNpcPlayerMoney(1, "123"), "123");
    EXPECT_EQ(pm.setNpcPlayerMoney(1, "10000000000000000000000000000"), "10000000000000000000000000000");
    EXPECT_EQ(pm.setNpcPlayerMoney(1, "10000000000000000000000000001"), "10000000000000000000000000000");
    EXPECT_EQ(pm.setNpcPlayerMoney(1, "98765432109876543210987654321098765"), "10000000000000000000000000000");
    // Nothing to match (never the case at a table the player could enter): the room's usual money.
    EXPECT_EQ(pm.setNpcPlayerMoney(1, "0"), "100000000000000");
    // Text that cannot be read is treated like an amount of zero.
    EXPECT_EQ(pm.setNpcPlayerMoney(1, "garbage"), "100000000000000");
    EXPECT_TRUE(draws.limits.empty());
}

using Leaving = TableState;

// The return value lists only the seats filled by this call, in ascending order. Seat 0 gets the
// amount passed in, and the others get the room's opponent money.
TEST_F(Leaving, SeatingFillsTheRoomsSeatsWithThePlayerAndFreshOpponents) {
    LobyInfo::enter_room_number = 0;  // seats 0, 2 and 4
    PokerManager pm;
    EXPECT_EQ(pm.seatEmptySeats("777000"), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(pm.getPlayerMoney(0), Money(777'000));
    EXPECT_EQ(pm.getFirstPlayerMoney(2), Money(LobyInfo::ROOM_PLAYER_MONEY[0]));
    EXPECT_FALSE(pm.playerExist(1));
    pm.setPlayerExist(2, false);
    pm.setPlayerMoney(4, "5");
    // Seats 0 and 4 are occupied and so are passed over; seat 4 keeps its 5 instead of being
    // topped up.
    EXPECT_EQ(pm.seatEmptySeats("777000"), (std::vector<int>{2}));  // only the empty seat is seated again
    EXPECT_EQ(pm.getPlayerMoney(4), Money(5));
}

// The 30 % is measured against the money a seat started with, here 300 of 1000, and every call of
// the rule stands for one finished hand. Only opponents are counted; seat 0 leaves solely when it
// cannot pay the base stake.
TEST_F(Leaving, BrokeSeatsLeaveAndOpponentsLeaveAfterThreeHandsBelowThirtyPercent) {
    PokerInfo::pan_money = 100;
    PokerManager pm;
    pm.seatPlayer(0, "1000");
    pm.seatPlayer(1, "1000");
    pm.seatPlayer(2, "1000");

    pm.setPlayerMoney(0, "99");   // the human player: broke, leaves
    pm.setPlayerMoney(1, "299");  // below 30 % (300): counts
    pm.setPlayerMoney(2, "300");  // exactly 30 %: does not count
    // Only seats that left are returned, so seat 1 is missing although its count went up.
    EXPECT_EQ(pm.applyLeavingRules(), (std::vector<int>{0}));
    EXPECT_EQ(pm.getMoneyCheckCount(1), 1);
    EXPECT_EQ(pm.getMoneyCheckCount(2), 0);

    // The second low hand in a row for 299, one short of leaving.
    EXPECT_FALSE(pm.applyLeavingRule(1));
    pm.setPlayerMoney(1, "300");  // a good hand clears the count
    // Had the count stayed at 2, the first hand at 150 below would already empty the seat.
    EXPECT_FALSE(pm.applyLeavingRule(1));
    EXPECT_EQ(pm.getMoneyCheckCount(1), 0);
    pm.setPlayerMoney(1, "150");
    EXPECT_FALSE(pm.applyLeavingRule(1));
    EXPECT_FALSE(pm.applyLeavingRule(1));
    EXPECT_TRUE(pm.applyLeavingRule(1));  // third hand in a row
    EXPECT_FALSE(pm.playerExist(1));
    EXPECT_FALSE(pm.applyLeavingRule(1));  // an empty seat has nothing to leave

    // The human player stays however low the money falls, as long as it covers the base stake.
    pm.seatPlayer(0, "100000");
    // 100 is far below 30 % of 100000 but exactly the base stake, and five hands are more than the
    // three that would remove an opponent.
    pm.setPlayerMoney(0, "100");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(pm.applyLeavingRule(0));
    EXPECT_TRUE(pm.playerExist(0));
}

}  // namespace
}  // namespace velmora
