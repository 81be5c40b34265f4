// The coach's judgement of a hand's decisions and its line, on hand-built hands.
#include "core/coach.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"

namespace velmora {
namespace {

using B = BETTING_TYPE;
using coach::Decision;

TEST(Coach, ExpectedLossOfEachKindOfDecision) {
    struct Case {
        const char* name;
        Decision d;
        double loss;
    };
    const std::vector<Case> cases{
        // a call of 12 into 100 needs 12/112 = 10.7 %; with 38 % the fold gave up 0.38 × 112 − 12
        {"a fold with the odds to call", {6, B::DIE, 0.38, 12, 100}, 0.38 * 112 - 12},
        {"a fold without them", {6, B::DIE, 0.05, 12, 100}, 0},
        {"a call without the odds", {7, B::CALL, 0.08, 30, 100}, 30 - 0.08 * 130},
        {"a call with them", {7, B::CALL, 0.40, 30, 100}, 0},
        {"a raise judged by its call", {5, B::HALF, 0.10, 50, 100}, 50 - 0.10 * 150},
        {"a check", {5, B::CHECK, 0.02, 0, 100}, 0},
        {"a fold when checking was free", {5, B::DIE, 0.30, 0, 100}, 30},
    };
    for (const Case& c : cases) EXPECT_NEAR(coach::expectedLoss(c.d), c.loss, 1e-9) << c.name;
}

TEST(Coach, TheWorstDecisionIsNamedInBothLanguages) {
    const std::vector<Decision> hand{
        {2, B::CALL, 0.45, 10, 100},  // sound
        {5, B::CHECK, 0.62, 0, 120},  // free
        {6, B::CALL, 0.20, 40, 120},  // needed 25 %: loses 40 − 0.2 × 160 = 8
        {7, B::DIE, 0.38, 24, 200},   // needed 10.7 %: gave up 0.38 × 224 − 24 = 61.12
    };
    const coach::Verdict v = coach::judge(hand);
    EXPECT_EQ(v.worst, 3);
    EXPECT_NEAR(v.loss, 61.12, 1e-9);
    EXPECT_NEAR(v.totalLoss, 69.12, 1e-9);
    EXPECT_EQ(coach::line(hand, v, false),
              "Coach: 45\u00A0%/10\u00A0% → 62\u00A0% → 20\u00A0%/33\u00A0% → 38\u00A0%/12\u00A0%. Folding on the "
              "river gave up 38\u00A0% equity for a "
              "call of 12\u00A0% of the pot.");
    EXPECT_EQ(coach::line(hand, v, true),
              "코치: 45\u00A0%/10\u00A0% → 62\u00A0% → 20\u00A0%/33\u00A0% → 38\u00A0%/12\u00A0%. 리버에서 다이: 팟의 "
              "12\u00A0% 콜에 승률 38\u00A0%를 "
              "포기했습니다.");

    const std::vector<Decision> badCall{{7, B::CALL, 0.08, 30, 100}};
    EXPECT_EQ(coach::line(badCall, coach::judge(badCall), false),
              "Coach: 8\u00A0%/30\u00A0%. Calling on the river with 8\u00A0% equity paid 30\u00A0% of the pot (it "
              "needed 23\u00A0%).");
}

TEST(Coach, ASoundHandOrNoDecisionNamesNothing) {
    const std::vector<Decision> sound{{2, B::CALL, 0.55, 10, 30}, {5, B::DIE, 0.04, 50, 100}};
    const coach::Verdict v = coach::judge(sound);
    EXPECT_EQ(v.worst, -1);
    EXPECT_EQ(coach::line(sound, v, false),
              "Coach: 55\u00A0%/33\u00A0% → 4\u00A0%/50\u00A0%. Every decision matched its equity.");
    EXPECT_EQ(coach::line(sound, v, true),
              "코치: 55\u00A0%/33\u00A0% → 4\u00A0%/50\u00A0%. 모든 결정이 승률에 맞았습니다.");
    // A loss within a hundredth of the pot is the sampling's noise, not a mistake.
    const std::vector<Decision> close{{6, B::DIE, 0.115, 12, 100}};
    EXPECT_EQ(coach::judge(close).worst, -1);
    EXPECT_EQ(coach::line({}, coach::judge({}), false), "");
}

TEST(Coach, TheOddsAtADecision) {
    EXPECT_EQ(coach::oddsText(0.384, 12, 100, false), "Equity 38\u00A0% · the call needs 11\u00A0%");
    EXPECT_EQ(coach::oddsText(0.384, 12, 100, true), "승률 38\u00A0% · 콜에 필요한 승률 11\u00A0%");
    EXPECT_EQ(coach::oddsText(0.5, 0, 100, false), "Equity 50\u00A0% · checking is free");
}

// The question a seat's decision asks, read off a table: its pocket against the seats still in the
// hand over the community cards, a call capped at the seat's money, and a pot that takes from each
// other seat only what the seat can match (the side pots), with the antes whole.
TEST(Coach, TheDecisionIsReadOffTheTableWithTheSidePotsCap) {
    setDebugLogSink([](std::string_view) {});
    PokerInfo::resetTableState();
    PokerManager pm;
    pm.initPokerData();
    std::vector<std::unique_ptr<CardPicture>> objects;
    auto card = [&](int number, PAE_TYPE suit) {
        objects.push_back(std::make_unique<CardPicture>(Card(number, suit)));
        return objects.back().get();
    };
    std::vector<CardPicture*> board{card(13, PAE_TYPE::DIAMOND), card(7, PAE_TYPE::CLOVER), card(2, PAE_TYPE::SPADE)};
    for (int seat = 0; seat < 4; ++seat) pm.setPlayerExist(seat, seat < 3);
    for (CardPicture* p : {card(1, PAE_TYPE::SPADE), card(1, PAE_TYPE::HEART)}) {
        pm.addPlayerCard(0, p);
        pm.addPlayerPoketCard(0, p);
    }
    for (CardPicture* b : board) pm.addPlayerCard(0, b);
    pm.setPlayerState(2, PLAY_STATUS::PLAYER_DIE);
    PokerInfo::receive_count = 5;
    pm.seat(0).totalBettingMoney = Money(std::int64_t{100});
    pm.seat(0).bettingMoney = Money(std::int64_t{100});
    pm.seat(0).game_money = Money(std::int64_t{50});
    pm.seat(1).totalBettingMoney = Money(std::int64_t{400});
    pm.seat(2).totalBettingMoney = Money(std::int64_t{100});
    pm.bet.callTotalMoney = Money(std::int64_t{400});
    pm.bet.playMoney = Money(std::int64_t{630});  // the bets and 30 of antes

    const auto q = coach::seatQuery(pm, 0);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->hands.size(), 1u);
    EXPECT_EQ(q->hands[0][0], Card(1, PAE_TYPE::SPADE));
    EXPECT_EQ(q->board.size(), 3u);
    EXPECT_EQ(q->opponents, 1);  // seat 2 folded, seat 3 is empty

    const Decision d = coach::decisionNow(pm, 0, B::DIE, 0.9);
    EXPECT_EQ(d.stage, 5);
    EXPECT_DOUBLE_EQ(d.call, 50);                   // 300 to call, 50 held: all-in for 50
    EXPECT_DOUBLE_EQ(d.pot, 100 + 150 + 100 + 30);  // its own 100, 150 of seat 1's 400, seat 2's 100, the antes
    EXPECT_NEAR(coach::expectedLoss(d), 0.9 * 430 - 50, 1e-9);

    pm.setPlayerState(1, PLAY_STATUS::PLAYER_DIE);
    EXPECT_FALSE(coach::seatQuery(pm, 0));  // nobody left against it
    setDebugLogSink(nullptr);
}

}  // namespace
}  // namespace velmora
