// The hand driver: the order of a hand's steps, who acts when, what follows each action, the
// payout and who leaves, and that whole hands played by the AI keep every card and every coin.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/hand_driver.hpp"
#include "core/poker_manager.hpp"
#include "core/whatoo_utility.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"

namespace velmora {
namespace {

using B = BETTING_TYPE;

class HandDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDebugLogSink([](std::string_view) {});
        savedRoom = LobyInfo::enter_room_number;
        PokerInfo::resetTableState();
        Utility::seedRandom(5);
        WhaTooUtility::seed(5);
    }
    void TearDown() override {
        LobyInfo::enter_room_number = savedRoom;
        setDebugLogSink(nullptr);
    }

    // A driver for the room, dealing straight unless asked, seat 0 bringing `humanMoney`.
    HandDriver& driverFor(int room, bool arrange = false, Money humanMoney = Money(1'000'000)) {
        LobyInfo::enter_room_number = room;
        PokerInfo::pan_money = 1000;
        HandDriver::Config config;
        config.room = room;
        config.arrange = arrange;
        config.humanMoney = [humanMoney] { return humanMoney; };
        driver = std::make_unique<HandDriver>(pm, config);
        return *driver;
    }

    // Runs next() until a step of `kind` (answering nothing); returns the steps passed.
    std::vector<HandStep> until(HandStep::Kind kind) {
        std::vector<HandStep> seen;
        for (int guard = 0; guard < 1000; ++guard) {
            const HandStep& s = driver->next();
            seen.push_back(s);
            if (s.kind == kind) return seen;
            if (s.kind == HandStep::ASK_ACTION) {
                ADD_FAILURE() << "asked seat " << s.seat << " before " << toString(kind);
                return seen;
            }
        }
        ADD_FAILURE() << "no " << toString(kind);
        return seen;
    }

    Money totalMoney() const {
        Money sum;
        for (int s = 0; s < 7; ++s)
            if (pm.playerExist(s)) sum += pm.getPlayerMoney(s);
        return sum;
    }

    int savedRoom = 0;
    PokerManager pm;
    std::unique_ptr<HandDriver> driver;
};

std::vector<HandStep::Kind> kinds(const std::vector<HandStep>& steps) {
    std::vector<HandStep::Kind> out;
    for (const auto& s : steps) out.push_back(s.kind);
    return out;
}

TEST_F(HandDriverTest, SeatingAnteDealAndBlindsInOrder) {
    driverFor(0);  // seats 0, 2, 4; dealer at seat 0 on the first hand
    const auto steps = until(HandStep::ASK_ACTION);
    using K = HandStep;
    EXPECT_EQ(kinds(steps), (std::vector<HandStep::Kind>{K::HAND_START, K::SEAT, K::SEAT, K::SEAT, K::ANTE, K::ANTE,
                                                         K::ANTE, K::DEAL_POCKET, K::DEAL_POCKET, K::DEAL_POCKET,
                                                         K::DEAL_POCKET, K::DEAL_POCKET, K::DEAL_POCKET, K::BLIND,
                                                         K::BLIND, K::RACE_START, K::ASK_ACTION}));
    // Seat 0 brings the player's money, the opponents the room's money.
    EXPECT_EQ(steps[1].seat, 0);
    EXPECT_EQ(steps[1].amount, Money(1'000'000));
    EXPECT_EQ(steps[2].seat, 2);
    EXPECT_EQ(steps[2].amount, Money(LobyInfo::ROOM_PLAYER_MONEY[0]));
    EXPECT_EQ(steps[4].amount, Money(1000));
    // Two passes from the first seat after the dealer, in the order of the hand's card list.
    const std::vector<int> order{2, 4, 0, 2, 4, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(steps[7 + i].seat, order[i]);
        EXPECT_EQ(steps[7 + i].cards[0]->card, pm.cards[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(pm.getPlayerPoketCardList(0).size(), 2u);
    // Small blind after the dealer, big blind after it, first to act after the big blind.
    EXPECT_EQ(steps[13].seat, 2);
    EXPECT_EQ(steps[13].action, B::SB);
    EXPECT_EQ(steps[13].amount, Money(1000));
    EXPECT_EQ(steps[14].seat, 4);
    EXPECT_EQ(steps[14].amount, Money(2000));
    EXPECT_FALSE(steps[15].first);
    EXPECT_EQ(steps[16].seat, 0);
    EXPECT_EQ(pm.getPlayMoney(), Money(3000 + 3000));
    EXPECT_EQ(driver->beforePlayerMoney(), Money(1'000'000));
    EXPECT_EQ(PokerInfo::betting_player, 2);
    EXPECT_EQ(PokerInfo::receive_count, 2);
}

TEST_F(HandDriverTest, AnUnansweredTurnRepeatsAndIllegalActionsAreRefused) {
    driverFor(0);
    until(HandStep::ASK_ACTION);
    EXPECT_EQ(driver->pendingSeat(), 0);
    EXPECT_EQ(driver->next().kind, HandStep::ASK_ACTION);  // nothing moves until the seat acts
    EXPECT_FALSE(driver->act(2, B::CALL));                 // not seat 2's turn
    EXPECT_FALSE(driver->act(0, B::CHECK));                // the big blind is to be called
    EXPECT_FALSE(driver->act(0, B::BBING));                // would lower the amount to call
    EXPECT_FALSE(driver->act(0, B::SB));
    const Money before = pm.getPlayerMoney(0);
    auto r = driver->act(0, B::CALL);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->paid, Money(2000));
    EXPECT_EQ(pm.getPlayerMoney(0), before - Money(2000));
    EXPECT_FALSE(driver->act(0, B::CALL));  // one turn, one action
    EXPECT_EQ(driver->next().seat, 2);      // the small blind is next
}

TEST_F(HandDriverTest, AllButOneFoldingEndsTheHandAtOnce) {
    driverFor(0);
    until(HandStep::ASK_ACTION);
    ASSERT_TRUE(driver->act(0, B::DIE));
    ASSERT_EQ(driver->next().seat, 2);
    ASSERT_TRUE(driver->act(2, B::DIE));
    const HandStep& r = driver->next();
    ASSERT_EQ(r.kind, HandStep::RESULT);
    EXPECT_TRUE(r.allDie);
    EXPECT_EQ(r.winners, (std::vector<int>{4}));
    EXPECT_EQ(PokerInfo::winner, (std::vector<int>{4}));
    // The big blind takes its own blind back, the small blind and the three antes.
    EXPECT_EQ(r.payout[4], Money(2000 + 1000 + 3000));
    EXPECT_EQ(r.amount, Money(6000));
    EXPECT_EQ(PokerInfo::receive_count, 2);  // no community card was dealt
    const auto rest = until(HandStep::HAND_END);
    EXPECT_EQ(rest.back().seat, 2);  // the dealer moves on to the next seat the room marks
    EXPECT_EQ(PokerInfo::boss, 2);
}

TEST_F(HandDriverTest, RacesAfterTheFlopStartAfterTheDealerAndResetTheRace) {
    driverFor(0);
    until(HandStep::ASK_ACTION);
    driver->act(0, B::CALL);
    driver->next();
    driver->act(2, B::CALL);  // the small blind completes; the big blind has already matched
    const auto steps = until(HandStep::ASK_ACTION);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, HandStep::DEAL_BOARD);
    EXPECT_EQ(steps[0].cardCount, 3);
    EXPECT_EQ(steps[1].kind, HandStep::RACE_START);
    EXPECT_TRUE(steps[1].first);
    EXPECT_EQ(steps.back().seat, 2);  // betting_player: the first occupied seat after the dealer
    EXPECT_EQ(PokerInfo::receive_count, 5);
    for (int s : {0, 2, 4}) {
        EXPECT_EQ(pm.getPlayerBettingState(s), B::EMPTY);
        EXPECT_TRUE(pm.getPlayerBettingMoney(s).isZero());
        EXPECT_EQ(pm.getPlayerCardList(s).size(), 5u);
    }
    EXPECT_TRUE(pm.getCallTotalMoney().isZero());
    EXPECT_FALSE(driver->act(2, B::DDADANG));  // nothing to double yet
    ASSERT_TRUE(driver->act(2, B::CHECK));
    EXPECT_EQ(driver->next().seat, 4);
    ASSERT_TRUE(driver->act(4, B::BBING));
    EXPECT_EQ(driver->next().seat, 0);
    ASSERT_TRUE(driver->act(0, B::CALL));
    EXPECT_EQ(driver->next().seat, 2);  // the check has to answer the bet
    ASSERT_TRUE(driver->act(2, B::CALL));
    const HandStep& turn = driver->next();
    EXPECT_EQ(turn.kind, HandStep::DEAL_BOARD);
    EXPECT_EQ(turn.cardCount, 1);
    EXPECT_EQ(PokerInfo::receive_count, 6);
}

TEST_F(HandDriverTest, CheckedDownToTheRiverOpensTheCards) {
    driverFor(0);
    until(HandStep::ASK_ACTION);
    driver->act(0, B::CALL);
    driver->next();
    driver->act(2, B::CALL);
    std::vector<HandStep::Kind> after;
    for (int guard = 0; guard < 100; ++guard) {
        const HandStep& s = driver->next();
        after.push_back(s.kind);
        if (s.kind == HandStep::ASK_ACTION) {
            ASSERT_TRUE(driver->act(s.seat, B::CHECK));
        }
        if (s.kind == HandStep::RESULT) {
            EXPECT_FALSE(s.allDie);
            EXPECT_FALSE(s.winners.empty());
            Money paid;
            for (const Money& m : s.payout) paid += m;
            EXPECT_LE(paid, s.amount);
            EXPECT_GT(paid + Money(3), s.amount);  // at most the remainders of a three-way split
        }
        if (s.kind == HandStep::HAND_END) break;
    }
    const auto count = [&](HandStep::Kind k) { return std::count(after.begin(), after.end(), k); };
    EXPECT_EQ(count(HandStep::DEAL_BOARD), 3);
    EXPECT_EQ(count(HandStep::RACE_START), 3);
    EXPECT_EQ(count(HandStep::ASK_ACTION), 9);
    EXPECT_EQ(count(HandStep::OPEN_CARDS), 1);
    EXPECT_EQ(PokerInfo::receive_count, 7);
}

TEST_F(HandDriverTest, WithFewerThanTwoSeatsAbleToBetTheRestIsDealtWithoutBetting) {
    driverFor(0);
    until(HandStep::ASK_ACTION);
    ASSERT_TRUE(driver->act(0, B::ALL_IN));
    driver->next();
    ASSERT_TRUE(driver->act(2, B::DIE));
    driver->next();
    ASSERT_TRUE(driver->act(4, B::CALL));
    const auto steps = until(HandStep::HAND_END);
    std::vector<HandStep::Kind> expected{HandStep::SHOWDOWN_BEGIN, HandStep::DEAL_BOARD, HandStep::DEAL_BOARD,
                                         HandStep::DEAL_BOARD,     HandStep::OPEN_CARDS, HandStep::RESULT};
    std::vector<HandStep::Kind> got = kinds(steps);
    got.resize(std::min(got.size(), expected.size()));
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(PokerInfo::isShowDown);
    EXPECT_EQ(steps[1].cardCount, 3);
    EXPECT_EQ(pm.getPlayerCardList(0).size(), 7u);
    EXPECT_EQ(pm.getPlayerCardList(2).size(), 2u);  // a folded seat gets no community card
}

TEST_F(HandDriverTest, BrokeSeatsLeaveAndAreRefilledAndTheDealerMoves) {
    driverFor(0, false, Money(10'000));
    // Seat 0 shoves, seat 2 calls, seat 4 folds: whoever loses the showdown is broke.
    until(HandStep::ASK_ACTION);
    driver->act(0, B::ALL_IN);
    driver->next();
    driver->act(2, B::CALL);
    driver->next();
    driver->act(4, B::DIE);
    const auto steps = until(HandStep::HAND_END);
    bool humanLeft = false;
    for (const auto& s : steps)
        if (s.kind == HandStep::LEAVE) {
            EXPECT_EQ(s.seat, 0);
            EXPECT_TRUE(s.bankrupt);
            humanLeft = true;
        }
    EXPECT_EQ(steps.back().humanLeft, humanLeft);
    EXPECT_EQ(pm.playerExist(0), !humanLeft);
    // A seat that left is seated again at the next hand with fresh money.
    const auto next = until(HandStep::ANTE);
    int seated = 0;
    for (const auto& s : next)
        if (s.kind == HandStep::SEAT) {
            EXPECT_EQ(s.seat, 0);
            EXPECT_EQ(s.amount, Money(10'000));
            ++seated;
        }
    EXPECT_EQ(seated, humanLeft ? 1 : 0);
    EXPECT_EQ(PokerInfo::boss, 2);
}

TEST_F(HandDriverTest, AnOpponentBelowThirtyPercentLeavesAfterTheThirdHandRunning) {
    driverFor(0);
    // Seat 2 ends each hand below 30 % of what it sat down with; everyone folds to the blinds so
    // its money hardly moves.
    until(HandStep::ANTE);  // seated
    std::vector<int> leftAt;
    for (int hand = 0; hand < 4; ++hand) {
        if (hand == 0) pm.setPlayerMoney(2, Money(LobyInfo::ROOM_PLAYER_MONEY[0] / 4));
        std::vector<int> left;
        driver->playHand([](HandDriver& d, int seat) { return d.isLegal(seat, B::CHECK) ? B::CHECK : B::DIE; },
                         [&](const HandStep& s) {
                             if (s.kind == HandStep::LEAVE) left.push_back(s.seat);
                         });
        if (!left.empty()) leftAt.push_back(hand);
        if (hand < 2) {
            EXPECT_TRUE(left.empty()) << "hand " << hand;
        }
        if (hand == 2) {
            EXPECT_EQ(left, (std::vector<int>{2}));
            EXPECT_FALSE(pm.playerExist(2));
        }
    }
    ASSERT_FALSE(leftAt.empty());
    EXPECT_EQ(leftAt.front(), 2);
}

TEST_F(HandDriverTest, WholeHandsByTheAIKeepEveryCardAndEveryCoin) {
    for (int room : {0, 3, 5}) {
        driverFor(room, true);
        std::set<int> refusals;
        for (int hand = 0; hand < 60; ++hand) {
            Money start;
            bool started = false;
            Money pot;
            Money paid;
            const auto summary = driver->playHand(HandDriver::aiPolicy, [&](const HandStep& s) {
                if (s.kind == HandStep::BLIND && !started) {
                    // every seat is seated: the money outside the pot and the pot
                    started = true;
                    start = totalMoney() + pm.getPlayMoney();
                }
                if (s.kind == HandStep::DEAL_BOARD || s.kind == HandStep::OPEN_CARDS) {
                    // every card is in exactly one place: the deck or a seat's hand or the board
                    std::set<int> seen;
                    for (const CardPicture* p : driver->deck().deckCards)
                        ASSERT_TRUE(seen.insert(p->card.number * 4 + static_cast<int>(p->card.pae_type)).second);
                    std::set<const CardPicture*> dealt;
                    for (int seat = 0; seat < 7; ++seat)
                        for (const CardPicture* p : pm.getPlayerCardList(seat)) dealt.insert(p);
                    for (const CardPicture* p : dealt)
                        ASSERT_TRUE(seen.insert(p->card.number * 4 + static_cast<int>(p->card.pae_type)).second);
                }
                if (s.kind == HandStep::RESULT) {
                    pot = s.amount;
                    for (const Money& m : s.payout) paid += m;
                    // nothing but the remainders of split pots goes missing
                    EXPECT_LE(totalMoney(), start);
                    EXPECT_GT(totalMoney() + Money(50), start);
                }
            });
            EXPECT_EQ(summary.refused, 0) << "room " << room << " hand " << hand;
            EXPECT_LE(paid, pot);
            for (int seat = 0; seat < 7; ++seat)
                if (pm.playerExist(seat)) {
                    EXPECT_GE(pm.getPlayerMoney(seat).sign(), 0);
                }
        }
    }
}

TEST_F(HandDriverTest, TheArrangementFavoursTheHumanInTheLowRooms) {
    // The mean pocket level the human is dealt, over the same number of hands with and without the
    // arrangement (room 0 judges three candidate deals).
    auto meanLevel = [&](bool arrange) {
        driverFor(0, arrange, Money(1'000'000'000'000));
        WhaTooUtility::seed(21);
        double sum = 0;
        const int hands = 200;
        for (int h = 0; h < hands; ++h) {
            driver->playHand([](HandDriver& d, int seat) { return d.isLegal(seat, B::CHECK) ? B::CHECK : B::DIE; },
                             [&](const HandStep& s) {
                                 if (s.kind == HandStep::RACE_START && !s.first) {  // the pocket race
                                     const auto& pocket = pm.getPlayerPoketCardList(0);
                                     sum += BettingAI::getPoketLevel(pocket[0], pocket[1]);
                                 }
                             });
        }
        return sum / hands;
    };
    const double straight = meanLevel(false);
    const double arranged = meanLevel(true);
    EXPECT_GT(arranged, straight + 1.0) << "straight " << straight << ", arranged " << arranged;
}

}  // namespace
}  // namespace velmora
