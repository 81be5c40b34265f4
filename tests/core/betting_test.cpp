/*
 * Exercises the betting rules of a poker hand: what each action costs, when it turns into an
 * all-in, and who still has to act. A test seats players by number, sends actions through
 * bettingProcess, then reads back the seat's money, the pot and the amount to call. Some tests
 * write pm.bet and pm.bettingAI directly to start mid-race without playing up to that point. The
 * stage comes from the shared PokerInfo::receive_count, so it must be set before a race is
 * prepared, and the fixture restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/money.hpp"
#include "core/poker_info.hpp"
#include "core/poker_manager.hpp"

namespace velmora {
namespace {

// A table in the middle of a race: base stake 1,000, the deal stage set by receive_count.
class Race : public ::testing::Test {
protected:
    // The PokerInfo values outlive the fixture, so they are saved here and put back in TearDown;
    // otherwise later tests would inherit this stake and stage. They are changed before pm is
    // initialised, so its setup runs against the test's values.
    void SetUp() override {
        savedPan = PokerInfo::pan_money;
        savedReceive = PokerInfo::receive_count;
        PokerInfo::pan_money = 1000;
        PokerInfo::receive_count = 2;
        pm.initPokerData();
        pm.setBbingMoney(1000);
    }
    void TearDown() override {
        PokerInfo::pan_money = savedPan;
        PokerInfo::receive_count = savedReceive;
    }
    // A failed ASSERT in a helper returns only from the helper, so the test body would carry on
    // with the seat not filled.
    void seat(int who, std::int64_t money) { ASSERT_TRUE(pm.seatPlayer(who, std::to_string(money))); }
    // Opens a race as the hand flow does before every race after a community deal.
    void newRace(int receiveCount) {
        // The count must be stored before prepareNextRace, so that the race is prepared for the
        // new stage.
        PokerInfo::receive_count = static_cast<std::uint8_t>(receiveCount);
        pm.prepareNextRace();
    }
    // Race data is indexed from zero: the fixture's receive_count of 2 gives index 1, and
    // newRace(5) gives index 4.
    int stage() const { return PokerInfo::receive_count - 1; }

    PokerManager pm;
    std::int64_t savedPan = 0;
    std::uint8_t savedReceive = 0;
};

TEST_F(Race, TheBlindsOpenThePocketRace) {
    seat(1, 100'000);
    seat(2, 100'000);
    seat(3, 100'000);
    EXPECT_EQ(pm.bettingProcess(1, BETTING_TYPE::SB), Money(1000));
    EXPECT_EQ(pm.bettingProcess(2, BETTING_TYPE::BB), Money(2000));
    EXPECT_FALSE(pm.isFirstRace());
    EXPECT_EQ(pm.getCallTotalMoney(), Money(2000));
    // What a seat owes is the call total less its own bets in this race: seat 3 owes all 2,000,
    // seat 1 owes 2,000 - 1,000, and seat 2 owes nothing.
    EXPECT_EQ(pm.getCallMoney(3), Money(2000));
    EXPECT_EQ(pm.getCallMoney(1), Money(1000));
    EXPECT_EQ(pm.getCallMoney(2), Money(0));
    EXPECT_EQ(pm.getBettingMoney(BETTING_TYPE::CALL), Money(2000));
    // A double aims at twice the call total, here 2 x 2,000.
    EXPECT_EQ(pm.getBettingMoney(BETTING_TYPE::DDADANG), Money(4000));
    EXPECT_EQ(pm.bettingProcess(3, BETTING_TYPE::CALL), Money(2000));
    EXPECT_EQ(pm.getPlayMoney(), Money(5000));
    EXPECT_EQ(pm.getPlayerRaceData(1, stage()), 1);  // a blind counts as a raise
    // A call is stored as 99, while the raise counted above is stored as 1.
    EXPECT_EQ(pm.getPlayerRaceData(3, stage()), 99);
}

TEST_F(Race, PotRaisesCallFirstAndThenAddAShareOfThePot) {
    // Pot 10,000 with 2,000 to call: a quarter aims at 2,000 + 12,000 / 4, a half at 2,000 + 6,000;
    // a seat that has already bet 2,000 in the race pays the difference.
    seat(2, 100'000);
    // Marks the race as already opened, the state a real bet leaves behind, because the amounts
    // below are written in by hand.
    pm.bettingAI.isFirstRace = false;
    pm.bet.playMoney = Money(10'000);
    pm.bet.callTotalMoney = Money(2000);
    // Records the bet without charging the seat, so it still holds 100,000 and ends at 94,000
    // after paying 6,000.
    pm.setPlayerBettingMoney(2, Money(2000));
    EXPECT_EQ(pm.getBettingMoney(BETTING_TYPE::QUARTER), Money(5000));
    EXPECT_EQ(pm.getBettingMoney(BETTING_TYPE::HALF), Money(8000));
    EXPECT_EQ(pm.bettingProcess(2, BETTING_TYPE::HALF), Money(6000));
    EXPECT_EQ(pm.getPlayerMoney(2), Money(94'000));
    EXPECT_EQ(pm.getCallTotalMoney(), Money(8000));
    EXPECT_EQ(pm.getPlayMoney(), Money(16'000));
    // Division truncates toward zero: (10,002 + 2,001) / 4 = 3,000.
    pm.bet.callTotalMoney = Money(2001);
    pm.bet.playMoney = Money(10'002);
    EXPECT_EQ(pm.getBettingMoney(BETTING_TYPE::QUARTER), Money(5001));
    // The half truncates too: 12,003 / 2 gives 6,001, added to the 2,001 to call.
    EXPECT_EQ(pm.getBettingMoney(BETTING_TYPE::HALF), Money(2001 + 6001));
}

TEST_F(Race, ABetThatWouldLeaveLessThanTheBaseStakeBecomesAnAllIn) {
    struct Case {
        const char* what;
        // Money in hand when the tested action is made, after alreadyBet has been taken out.
        std::int64_t money;
        std::int64_t callTotal;   // amount to call before the bet
        std::int64_t alreadyBet;  // the seat's bet in this race
        BETTING_TYPE kind;
        std::int64_t paid;
        // The amount to call rises only when the seat's race total passes it through a raise or a
        // declared all-in. The short double brings 2,000 + 3,000 = 5,000 over 4,000 and lifts it,
        // but a call turned all-in leaves it alone: paying 5,000 against 4,500 keeps 4,500.
        std::int64_t callAfter;
        // The action stored for the seat, which can differ from the one requested. A call of 4,000
        // from 5,000 leaves exactly the base stake and stays a CALL; leaving 500 makes it an
        // ALL_IN.
        BETTING_TYPE recorded;
    };
    const std::vector<Case> cases{
        {"call leaving 500", 5000, 4500, 0, BETTING_TYPE::CALL, 5000, 4500, BETTING_TYPE::ALL_IN},
        {"short call", 3000, 4000, 0, BETTING_TYPE::CALL, 3000, 4000, BETTING_TYPE::ALL_IN},
        {"short call after a bet", 1500, 4000, 2000, BETTING_TYPE::CALL, 1500, 4000, BETTING_TYPE::ALL_IN},
        {"short double after a bet", 3000, 4000, 2000, BETTING_TYPE::DDADANG, 3000, 5000, BETTING_TYPE::ALL_IN},
        {"call leaving 500 after a bet", 2500, 4000, 2000, BETTING_TYPE::CALL, 2500, 4000, BETTING_TYPE::ALL_IN},
        {"all-in over the call", 10'000, 4000, 0, BETTING_TYPE::ALL_IN, 10'000, 10'000, BETTING_TYPE::ALL_IN},
        {"all-in under the call", 3000, 4000, 0, BETTING_TYPE::ALL_IN, 3000, 4000, BETTING_TYPE::ALL_IN},
        {"double it cannot pay", 6000, 4000, 0, BETTING_TYPE::DDADANG, 6000, 6000, BETTING_TYPE::ALL_IN},
        {"call leaving the base stake", 5000, 4000, 0, BETTING_TYPE::CALL, 4000, 4000, BETTING_TYPE::CALL},
        {"all-in with nothing left", 0, 4000, 0, BETTING_TYPE::ALL_IN, 0, 4000, BETTING_TYPE::ALL_IN},
        {"call with nothing left", 0, 4000, 0, BETTING_TYPE::CALL, 0, 4000, BETTING_TYPE::ALL_IN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty pot and fresh seats, since the pot is later expected to hold
        // this one payment only.
        pm.initPokerData();
        pm.setBbingMoney(1000);
        seat(4, c.money + c.alreadyBet);
        pm.initFirstRace();
        pm.bet.callTotalMoney = Money(c.callTotal);
        pm.bettingAI.isFirstRace = false;
        if (c.alreadyBet > 0) {
            // Takes the earlier bet from the seat but does not add it to the pot, which is why the
            // pot is compared with c.paid alone.
            pm.calculatePlayerMoney(4, false, Money(c.alreadyBet));
            pm.setPlayerBettingMoney(4, Money(c.alreadyBet));
        }
        const Money paid = pm.bettingProcess(4, c.kind);
        EXPECT_EQ(paid, Money(c.paid));
        EXPECT_EQ(pm.getPlayerMoney(4), Money(c.money - c.paid));
        EXPECT_EQ(pm.getCallTotalMoney(), Money(c.callAfter));
        EXPECT_EQ(pm.getPlayerBettingState(4), c.recorded);
        EXPECT_EQ(pm.getPlayMoney(), Money(c.paid));
        EXPECT_EQ(pm.getPlayerBettingMoney(4), Money(c.alreadyBet + c.paid));
        const bool allIn = c.recorded == BETTING_TYPE::ALL_IN;
        EXPECT_EQ(pm.getPlayerAllIn(4), allIn);
        EXPECT_EQ(pm.getPlayerState(4), allIn ? PLAY_STATUS::PLAYER_ALL_IN : PLAY_STATUS::PLAYER_LIVE);
        if (allIn) {
            EXPECT_EQ(pm.getRaceState(4), RACE_TYPE::ISBET_ISCALL);  // an all-in seat never has to act again
        }
    }
}

TEST_F(Race, ASeatAlreadyAllInPaysNothingMore) {
    seat(5, 3000);
    pm.bet.callTotalMoney = Money(4000);
    pm.bettingAI.isFirstRace = false;
    // Holding 3,000 against 4,000 to call, the seat pays everything and is all-in from here on.
    ASSERT_EQ(pm.bettingProcess(5, BETTING_TYPE::CALL), Money(3000));
    newRace(5);
    pm.bettingProcess(5, BETTING_TYPE::CHECK);
    pm.bet.callTotalMoney = Money(8000);
    // The new race and the higher call of 8,000 change nothing: the seat's total for the hand
    // stays at 3,000.
    EXPECT_EQ(pm.bettingProcess(5, BETTING_TYPE::CALL), Money(0));
    EXPECT_EQ(pm.getPlayerMoney(5), Money(0));
    EXPECT_EQ(pm.getTotalPlayerBettingMoney(5), Money(3000));
}

TEST_F(Race, FoldingPaysNothingAndFinishesEveryStage) {
    seat(1, 10'000);
    pm.bet.callTotalMoney = Money(2000);
    pm.bettingAI.isFirstRace = false;
    EXPECT_EQ(pm.bettingProcess(1, BETTING_TYPE::DIE), Money(0));
    EXPECT_EQ(pm.getPlayerState(1), PLAY_STATUS::PLAYER_DIE);
    EXPECT_EQ(pm.getCallTotalMoney(), Money(2000));
    EXPECT_EQ(pm.getPlayerMoney(1), Money(10'000));
    // A fold fills stages 0 to 6 with their limits, not just the current stage, so the seat has no
    // turn left in any of them.
    for (int s = 0; s < 7; ++s) EXPECT_EQ(pm.getPlayerRaceData(1, s), PokerInfo::RACE_LIMIT[s]) << s;
}

TEST_F(Race, ACheckNeverTakesMoneyBackOutOfThePot) {
    seat(1, 10'000);
    pm.bettingProcess(1, BETTING_TYPE::BBING);
    ASSERT_EQ(pm.getPlayerBettingMoney(1), Money(1000));
    EXPECT_EQ(pm.bettingProcess(1, BETTING_TYPE::CHECK), Money(0));
    EXPECT_EQ(pm.getPlayerMoney(1), Money(9000));
    EXPECT_EQ(pm.getPlayMoney(), Money(1000));
    pm.bet.callTotalMoney = Money(500);  // a call below what the seat has in already
    // The plain difference would be 500 - 1,000 = -500; it is held at zero, so no money flows back
    // to the seat.
    EXPECT_EQ(pm.bettingProcess(1, BETTING_TYPE::CALL), Money(0));
    EXPECT_EQ(pm.getCallMoney(1), Money(0));
}

TEST_F(Race, RaceStateFollowsWhoStillHasToAct) {
    seat(1, 100'000);
    seat(2, 100'000);
    newRace(5);
    EXPECT_EQ(pm.getRaceState(1), RACE_TYPE::NOTBET);  // nobody has bet yet
    pm.bettingProcess(1, BETTING_TYPE::CHECK);
    EXPECT_EQ(pm.getRaceState(1), RACE_TYPE::ISBET_ISCALL);
    EXPECT_EQ(pm.getRaceState(2), RACE_TYPE::NOTBET);
    pm.bettingProcess(2, BETTING_TYPE::BBING);
    EXPECT_EQ(pm.getRaceState(2), RACE_TYPE::ISBET_ISCALL);
    EXPECT_EQ(pm.getRaceState(1), RACE_TYPE::NOTBET);  // must answer the bet
    pm.bettingProcess(1, BETTING_TYPE::DDADANG);
    EXPECT_EQ(pm.getRaceState(2), RACE_TYPE::NOTBET);
    // The double reopened seat 2, whose earlier bet no longer covers the call; once it calls, both
    // seats are finished.
    pm.bettingProcess(2, BETTING_TYPE::CALL);
    EXPECT_EQ(pm.getRaceState(1), RACE_TYPE::ISBET_ISCALL);
    EXPECT_EQ(pm.getRaceState(2), RACE_TYPE::ISBET_ISCALL);
    EXPECT_EQ(pm.getPlayerRaceData(2, 4), 99);
}

TEST_F(Race, TheHighestActionIsKeptThroughTheHand) {
    seat(1, 100'000);
    seat(2, 100'000);
    newRace(5);
    pm.bettingProcess(1, BETTING_TYPE::BBING);
    pm.bettingProcess(2, BETTING_TYPE::HALF);
    EXPECT_EQ(pm.getPlayerBeforeBettingState(1), BETTING_TYPE::BBING);
    EXPECT_EQ(pm.getPlayerBeforeBettingState(2), BETTING_TYPE::HALF);
    pm.bettingProcess(1, BETTING_TYPE::CALL);
    EXPECT_EQ(pm.getPlayerBeforeBettingState(1), BETTING_TYPE::BBING);  // a lower action does not replace it
    newRace(6);
    pm.bettingProcess(2, BETTING_TYPE::CHECK);
    EXPECT_EQ(pm.getPlayerBeforeBettingState(2), BETTING_TYPE::HALF);  // carried into the next race
    // While the seat still has to act, its latest action is stored whatever it is.
    pm.bettingProcess(1, BETTING_TYPE::BBING);
    // Seat 1's bet has just put seat 2 back among those who must act, so SB replaces HALF here,
    // although a check left HALF in place a moment ago.
    pm.setPlayerBeforeBettingState(2, BETTING_TYPE::SB);
    EXPECT_EQ(pm.getPlayerBeforeBettingState(2), BETTING_TYPE::SB);
}

TEST_F(Race, AntesGoIntoThePotButNotIntoTheSeatsBets) {
    seat(0, 5000);
    seat(3, 600);
    EXPECT_EQ(pm.firstAddPlayMoney(0, Money(1000)), Money(1000));
    EXPECT_EQ(pm.firstAddPlayMoney(3, Money(1000)), Money(600));  // never more than the seat holds
    EXPECT_EQ(pm.getPlayerMoney(0), Money(4000));
    EXPECT_EQ(pm.getPlayerMoney(3), Money(0));
    // An ante is not counted as a bet, so it does not reduce what the seat must later pay to call.
    EXPECT_EQ(pm.getTotalPlayerBettingMoney(0), Money(0));
    EXPECT_EQ(pm.getPlayMoney(), Money(1600));
    EXPECT_EQ(pm.bet.getAnteMoney(), Money(1600));
    // A seat emptied by its ante is all-in for nothing at its first bet.
    EXPECT_EQ(pm.bettingProcess(3, BETTING_TYPE::SB), Money(0));
    EXPECT_EQ(pm.getPlayerBettingState(3), BETTING_TYPE::ALL_IN);
    EXPECT_EQ(pm.getPlayerMoney(3), Money(0));
    // Seat 0 pays the full 2,000 out of its remaining 4,000; the 1,000 ante earns no discount.
    EXPECT_EQ(pm.bettingProcess(0, BETTING_TYPE::BB), Money(2000));
    EXPECT_EQ(pm.getCallTotalMoney(), Money(2000));
}

TEST_F(Race, ANewRaceClearsActionsAndBetsButKeepsTheHandsTotals) {
    seat(1, 100'000);
    pm.bettingProcess(1, BETTING_TYPE::SB);
    newRace(5);
    EXPECT_EQ(pm.getPlayerBettingState(1), BETTING_TYPE::EMPTY);
    EXPECT_EQ(pm.getPlayerBettingMoney(1), Money(0));
    // Only the per-race bet is cleared; the hand total and the pot both still hold the 1,000 small
    // blind.
    EXPECT_EQ(pm.getTotalPlayerBettingMoney(1), Money(1000));
    EXPECT_EQ(pm.getCallTotalMoney(), Money(0));
    EXPECT_TRUE(pm.isFirstRace());
    EXPECT_EQ(pm.getPlayMoney(), Money(1000));
}

}  // namespace
}  // namespace velmora
