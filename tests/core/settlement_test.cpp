#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/card.hpp"
#include "core/card_text.hpp"
#include "core/jokbo_reference.hpp"
#include "core/money.hpp"
#include "core/poker_info.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"

namespace velmora {
namespace {

Card card(const std::string& text) { return parseCardText(text).value(); }

std::vector<Card> cards(const std::string& text) {
    std::istringstream in(text);
    std::vector<Card> out;
    for (std::string w; in >> w;) out.push_back(card(w));
    return out;
}

// A table at the showdown: one card object per card of the deck, shared by the seats that hold it
// (the board), as on the real table.
class Showdown : public ::testing::Test {
protected:
    void SetUp() override {
        savedPan = PokerInfo::pan_money;
        PokerInfo::pan_money = 100;
        pm.initPokerData();
        pm.setBbingMoney(100);
    }
    void TearDown() override { PokerInfo::pan_money = savedPan; }

    CardPicture* picture(const Card& c) {
        auto& slot = pictures[(c.number - 1) * 4 + static_cast<int>(c.pae_type)];
        slot.update_card(c);
        return &slot;
    }

    // Seats `who` with two pocket cards plus the board, the given hand total and state.
    void sit(int who, const std::string& pocket, std::int64_t total, PLAY_STATUS state = PLAY_STATUS::PLAYER_LIVE,
             const std::string& board = "") {
        pm.seatPlayer(who, "0");
        for (const Card& c : cards(pocket)) {
            pm.addPlayerPoketCard(who, picture(c));
            pm.addPlayerCard(who, picture(c));
        }
        for (const Card& c : cards(board.empty() ? this->board : board)) pm.addPlayerCard(who, picture(c));
        pm.setPlayerBettingMoney(who, Money(total));
        pm.setPlayerState(who, state);
    }

    std::map<int, int> rankings() const {
        std::map<int, int> out;
        for (const auto& e : pm.jokBo.jokboRankingList) out[e.who] = e.ranking;
        return out;
    }

    std::array<std::int64_t, 7> payout() {
        const auto result = pm.resultMoneyProcessNew();
        std::array<std::int64_t, 7> out{};
        for (int i = 0; i < 7; ++i) out[i] = result[i].toInt64Clamped();
        return out;
    }

    PokerManager pm;
    std::array<CardPicture, 52> pictures;
    std::string board = "2c 7d 9h Js Qc";
    std::int64_t savedPan = 0;
};

TEST_F(Showdown, TheBestHandTakesThePotAndFoldedStakes) {
    board = "2h 7h 9h Jc 3s";
    sit(0, "Ah Kh", 1000);                          // flush
    sit(1, "Jd 4c", 1000);                          // pair of jacks
    sit(2, "5c 6d", 200, PLAY_STATUS::PLAYER_DIE);  // folded after 200
    EXPECT_EQ(pm.getWinner(), std::vector<int>{0});
    EXPECT_EQ(rankings(), (std::map<int, int>{{0, 0}, {1, 1}, {2, 99}, {3, 99}, {4, 99}, {5, 99}, {6, 99}}));
    EXPECT_EQ(pm.getPlayerJokBo(0), JOKBO_TYPE::FLUSH);
    EXPECT_EQ(pm.getPlayerJokBoCard(0).size(), 5u);
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{2200, 0, 0, 0, 0, 0, 0}));
    // The settlement consumes the ranking's stakes: a second call pays nothing.
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{}));
}

TEST_F(Showdown, AnAllInSeatWinsFromEachSeatOnlyWhatItPutInItself) {
    sit(4, "9c 9d", 300, PLAY_STATUS::PLAYER_ALL_IN);  // three nines, all-in for 300
    sit(1, "Qd Kd", 1000);                             // pair of queens
    sit(2, "3c 4d", 1000);                             // queen high
    EXPECT_EQ(pm.getWinner(), std::vector<int>{4});
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{0, 1400, 0, 0, 900, 0, 0}));
}

TEST_F(Showdown, TiedHandsShareThePotAndTheDivisionRemainderIsLost) {
    sit(0, "Ah 3d", 1000);  // A Q J 9 7
    sit(3, "Ad 3h", 1000);  // the same five cards
    sit(5, "Kc 4s", 1000);
    EXPECT_EQ(pm.getWinner(), (std::vector<int>{0, 3}));
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{1500, 0, 0, 1500, 0, 0, 0}));

    pm.initPokerData();
    sit(0, "Ah 3d", 500);
    sit(3, "Ad 3h", 500);
    sit(5, "Kc 4s", 1, PLAY_STATUS::PLAYER_DIE);
    pm.getWinner();
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{500, 0, 0, 500, 0, 0, 0}));  // 1,001 / 2
}

TEST_F(Showdown, EqualHandsShareAPlaceAndPlacesHaveNoGaps) {
    board = "Kc Kd 5h 5s 2c";
    sit(6, "Qh 3c", 1000);  // K K 5 5 Q
    sit(0, "Ah 3d", 1000);  // K K 5 5 A
    sit(2, "Qd 4h", 1000);  // K K 5 5 Q
    sit(3, "Ad 4c", 1000);  // K K 5 5 A
    sit(4, "7d 8d", 1000);  // K K 5 5 8
    EXPECT_EQ(pm.getWinner(), (std::vector<int>{0, 3}));
    const auto r = rankings();
    EXPECT_EQ(r.at(0), 0);
    EXPECT_EQ(r.at(3), 0);
    EXPECT_EQ(r.at(2), 1);
    EXPECT_EQ(r.at(6), 1);
    EXPECT_EQ(r.at(4), 2);
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{2500, 0, 0, 2500, 0, 0, 0}));
}

TEST_F(Showdown, WinnersComeInRankingListOrder) {
    board = "5c 6d 7h 8s 9c";  // every seat plays the nine-high straight
    sit(5, "2c 3d", 900);
    sit(1, "2d 3h", 300, PLAY_STATUS::PLAYER_ALL_IN);
    sit(2, "2h 4c", 600);
    // Equal hands are listed by their totals, smallest first.
    EXPECT_EQ(pm.getWinner(), (std::vector<int>{1, 2, 5}));
    // 900 shared by three, then 600 by two, then the unmatched 300 back to its owner.
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{0, 300, 600, 0, 0, 900, 0}));
}

TEST_F(Showdown, WhenAllButOneFoldedTheLastSeatWinsAndExcessStakesGoBack) {
    sit(0, "3c 4d", 400);                            // the only seat left
    sit(1, "Ac Ad", 1000, PLAY_STATUS::PLAYER_DIE);  // folded, bet more than the winner
    sit(2, "Kc Kd", 200, PLAY_STATUS::PLAYER_DIE);
    EXPECT_EQ(pm.getWinner(), std::vector<int>{0});
    EXPECT_EQ(rankings().at(1), 99);
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{1000, 600, 0, 0, 0, 0, 0}));
}

TEST_F(Showdown, AnEmptyTableHasNoWinnerAndPaysNothing) {
    sit(2, "Kc Kd", 200, PLAY_STATUS::PLAYER_DIE);
    EXPECT_TRUE(pm.getWinner().empty());
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{0, 0, 200, 0, 0, 0, 0}));  // its own stake back
}

TEST_F(Showdown, TheAntesGoWithTheFirstPot) {
    // Every seat paid an ante of 100 (the table shows it in the pot); the best hand is all-in short
    // and the antes reach it with the main pot.
    for (int who : {1, 2, 4}) {
        pm.seatPlayer(who, "10000");
        pm.firstAddPlayMoney(who, Money(100));
    }
    sit(4, "9c 9d", 300, PLAY_STATUS::PLAYER_ALL_IN);
    sit(1, "Qd Kd", 1000);
    sit(2, "3c 4d", 1000);
    pm.getWinner();
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{0, 1400, 0, 0, 1200, 0, 0}));
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{}));  // paid once

    // Only one seat left and it put nothing in beyond its ante: the folded seats take their bets
    // back and the antes still reach the hand that won.
    pm.initPokerData();
    for (int who : {1, 2, 4}) {
        pm.seatPlayer(who, "10000");
        pm.firstAddPlayMoney(who, Money(100));
    }
    sit(4, "3c 4d", 0, PLAY_STATUS::PLAYER_ALL_IN);
    sit(1, "Qd Kd", 100, PLAY_STATUS::PLAYER_DIE);
    sit(2, "Ac Ad", 200, PLAY_STATUS::PLAYER_DIE);
    EXPECT_EQ(pm.getWinner(), std::vector<int>{4});
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{0, 100, 200, 0, 300, 0, 0}));
}

TEST_F(Showdown, ATiedPlaceIsPaidUpToItsSmallestStakeWhateverTheListOrder) {
    // Two equal winners, listed with the larger stake first, and a loser: the main pot is three
    // times the smaller winner's stake; the rest is a side pot between the larger winner and the loser.
    pm.jokBo.jokboRankingList = {
        {3, 0, Money(600), JOKBO_TYPE::FLUSH},
        {1, 0, Money(500), JOKBO_TYPE::FLUSH},
        {5, 1, Money(600), JOKBO_TYPE::STRAIGHT},
    };
    EXPECT_EQ(payout(), (std::array<std::int64_t, 7>{0, 750, 0, 950, 0, 0, 0}));
}

// ---- Whole random hands through the betting and the settlement ----

struct RandomHand {
    std::array<Money, 7> total{};
    Money antes;
    Money pot;
};

// Whole hands with random seats, purses, actions and cards, at a given money scale (1 for the
// ordinary rooms, far beyond 64 bits for the VIP room's amounts).
class RandomHands : public Showdown, public ::testing::WithParamInterface<const char*> {
protected:
    Money scale() const { return *Money::parse(GetParam()); }

    RandomHand play(std::mt19937_64& rng) {
        RandomHand h;
        const Money unit = scale();
        pm.initPokerData();
        pm.setBbingMoney(Money(100) * unit);
        for (auto& s : pm.player) s.exist = false;
        std::vector<int> seats;
        for (int who = 0; who < 7; ++who) {
            if (rng() % 3 != 0 || (who == 6 && seats.size() < 2)) seats.push_back(who);
        }
        if (seats.size() < 2) seats = {0, 6};
        for (int who : seats) {
            // Small purses make short all-ins common; a few seats hold barely the ante.
            const std::int64_t base = rng() % 5 == 0 ? static_cast<std::int64_t>(100 + rng() % 150)
                                                     : static_cast<std::int64_t>(100 + rng() % 20'000);
            pm.seatPlayer(who, (Money(base) * unit).str());
            pm.firstAddPlayMoney(who, Money(100) * unit);
        }

        std::vector<Card> deck = orderedDeck();
        std::shuffle(deck.begin(), deck.end(), rng);
        std::size_t next = 0;
        for (int who : seats) {
            for (int k = 0; k < 2; ++k, ++next) {
                pm.addPlayerPoketCard(who, picture(deck[next]));
                pm.addPlayerCard(who, picture(deck[next]));
            }
        }

        PokerInfo::receive_count = 2;
        pm.bettingProcess(seats[0], BETTING_TYPE::SB);
        pm.bettingProcess(seats[1], BETTING_TYPE::BB);
        for (int stage : {2, 5, 6, 7}) {
            if (stage > 2) {
                const std::size_t dealt = stage == 5 ? 3 : 1;
                for (std::size_t k = 0; k < dealt; ++k, ++next) {
                    for (int who : seats) pm.addPlayerCard(who, picture(deck[next]));
                }
                PokerInfo::receive_count = static_cast<std::uint8_t>(stage);
                pm.prepareNextRace();
            }
            if (pm.isPlayerAllDie() || pm.showDownCheck()) continue;
            race(rng, seats);
        }
        for (int who : seats) h.total[who] = pm.getTotalPlayerBettingMoney(who);
        h.antes = pm.bet.getAnteMoney();
        h.pot = pm.getPlayMoney();
        return h;
    }

    void race(std::mt19937_64& rng, const std::vector<int>& seats) {
        for (int guard = 0; guard < 200; ++guard) {
            bool acted = false;
            for (int who : seats) {
                if (pm.isPlayerAllDie()) return;
                if (pm.getPlayerState(who) != PLAY_STATUS::PLAYER_LIVE) continue;
                if (pm.getRaceState(who) != RACE_TYPE::NOTBET) continue;
                pm.bettingProcess(who, pickAction(rng, who));
                acted = true;
            }
            if (!acted) return;
        }
    }

    BETTING_TYPE pickAction(std::mt19937_64& rng, int who) {
        const bool nothingToCall = pm.getCallMoney(who).isZero();
        const unsigned roll = static_cast<unsigned>(rng() % 100);
        if (roll < 12) return BETTING_TYPE::DIE;
        if (roll < 55) return nothingToCall ? BETTING_TYPE::CHECK : BETTING_TYPE::CALL;
        if (roll < 65) return pm.isFirstRace() ? BETTING_TYPE::BBING : BETTING_TYPE::DDADANG;
        if (roll < 77) return BETTING_TYPE::QUARTER;
        if (roll < 88) return BETTING_TYPE::HALF;
        return BETTING_TYPE::ALL_IN;
    }

    static std::vector<Card> orderedDeck() {
        std::vector<Card> deck;
        for (int n = 1; n <= 13; ++n)
            for (int s = 0; s < 4; ++s) deck.emplace_back(n, static_cast<PAE_TYPE>(s));
        return deck;
    }

    // Thousands of hands: their debug lines are dropped.
    void SetUp() override {
        Showdown::SetUp();
        setDebugLogSink([](std::string_view) {});
    }
    void TearDown() override {
        setDebugLogSink(nullptr);
        Showdown::TearDown();
        PokerInfo::receive_count = savedReceive;
    }
    std::uint8_t savedReceive = PokerInfo::receive_count;
};

TEST_P(RandomHands, EverythingPutInComesBackOutLessOnlyDivisionRemainders) {
    std::mt19937_64 rng(0x5EED);
    int handsWithoutSplit = 0, handsWithSidePots = 0;
    for (int hand = 0; hand < 2000; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        const RandomHand h = play(rng);
        Money staked;
        for (const Money& t : h.total) staked += t;
        // The pot on the table is the seats' bets plus the antes.
        ASSERT_EQ(h.pot, staked + h.antes);

        const std::vector<int> winners = pm.getWinner();
        ASSERT_FALSE(winners.empty());
        const auto& list = pm.jokBo.jokboRankingList;
        std::map<int, int> rankOf;
        std::map<int, int> perPlace;
        Money maxLive;
        std::set<Money> liveStakes;
        for (const auto& e : list) {
            rankOf[e.who] = e.ranking;
            if (e.ranking != 99) {
                ++perPlace[e.ranking];
                maxLive = std::max(maxLive, h.total[e.who]);
                liveStakes.insert(h.total[e.who]);
            }
        }
        const bool anyTie = std::any_of(perPlace.begin(), perPlace.end(), [](auto& p) { return p.second > 1; });
        if (liveStakes.size() > 1) ++handsWithSidePots;

        const auto result = pm.resultMoneyProcessNew();
        Money paid;
        for (int who = 0; who < 7; ++who) {
            const Money& got = result[who];
            ASSERT_GE(got.sign(), 0);
            paid += got;
            if (rankOf[who] == 99) {
                // A folded (or empty) seat only gets back what no remaining hand matched.
                EXPECT_EQ(got, std::max(Money(), h.total[who] - maxLive)) << "seat " << who;
            } else {
                // A hand wins from each seat at most what it put in itself, plus the antes.
                Money cap = h.antes;
                for (int j = 0; j < 7; ++j) cap += std::min(h.total[j], h.total[who]);
                EXPECT_LE(got, cap) << "seat " << who;
            }
        }
        const Money lost = staked + h.antes - paid;
        ASSERT_GE(lost.sign(), 0);
        ASSERT_LT(lost, Money(7 * 8));  // below 7 per pot (the division by the winners), at most 8 pots
        if (!anyTie) {
            ++handsWithoutSplit;
            EXPECT_TRUE(lost.isZero()) << lost;
        }
    }
    // The generator really exercises both kinds of hands.
    EXPECT_GT(handsWithoutSplit, 700);
    EXPECT_GT(handsWithSidePots, 200);
}

// The showdown ranks seats with five cards or more by their keys; ranking the same seats by their
// stored five cards, card by card, must give the very same list, and the stored cards are the
// first five of the plain ranking steps' list.
TEST_P(RandomHands, RankingByKeysIsTheRankingByTheStoredCards) {
    std::mt19937_64 rng(0xC0FFEE);
    int ties = 0;
    for (int hand = 0; hand < 2000; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        play(rng);
        // Every other hand the seats hold the table's own evaluation, as after the river (every
        // card, which the showdown cuts to the best five), the others nothing yet.
        if (hand % 2 == 0) pm.jokBo.jokBoCheckAll();
        const std::vector<int> winners = pm.getWinner();
        const auto byKeys = pm.jokBo.jokboRankingList;
        for (int who = 0; who < 7; ++who) {
            if (!pm.playerExist(who) || pm.getPlayerState(who) == PLAY_STATUS::PLAYER_DIE) continue;
            std::vector<Card> held;
            for (const CardPicture* c : pm.getPlayerCardList(who)) held.push_back(c->card);
            if (held.size() < 5) continue;
            const reference::Reference ref = reference::referenceCheck(held);
            const CardList& stored = pm.getPlayerJokBoCard(who);
            ASSERT_EQ(stored.size(), 5u) << "seat " << who;
            for (std::size_t k = 0; k < 5; ++k) ASSERT_TRUE(stored[k]->card == ref.cards[k]) << "seat " << who;
            EXPECT_EQ(pm.getPlayerJokBo(who), ref.type) << "seat " << who;
        }
        pm.jokBo.setJokBoRanking();
        const auto& byCards = pm.jokBo.jokboRankingList;
        ASSERT_EQ(byKeys.size(), byCards.size());
        std::map<int, int> perPlace;
        for (std::size_t i = 0; i < byKeys.size(); ++i) {
            EXPECT_EQ(byKeys[i].who, byCards[i].who) << "entry " << i;
            EXPECT_EQ(byKeys[i].ranking, byCards[i].ranking) << "entry " << i;
            EXPECT_EQ(byKeys[i].jokBo, byCards[i].jokBo) << "entry " << i;
            EXPECT_EQ(byKeys[i].playerTotalBettingMoney, byCards[i].playerTotalBettingMoney) << "entry " << i;
            if (byKeys[i].ranking != 99) ++perPlace[byKeys[i].ranking];
        }
        if (std::any_of(perPlace.begin(), perPlace.end(), [](auto& p) { return p.second > 1; })) ++ties;
        pm.resultMoneyProcessNew();
    }
    EXPECT_GT(ties, 50);  // shared boards make equal hands common enough to test the places
}

// The showdown reads the community cards once when the seats share their objects, as on the table;
// seats holding their own objects for the same cards take the per-seat path. Both must give the
// same ranking list and the same stored classes and five cards.
TEST_P(RandomHands, SeatsWithTheirOwnCardObjectsRankTheSame) {
    std::mt19937_64 rng(0xB0A2D);
    std::vector<CardPicture> own(7 * 7);
    for (int hand = 0; hand < 500; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        play(rng);
        const std::vector<int> shared = pm.getWinner();
        const auto sharedList = pm.jokBo.jokboRankingList;
        std::array<std::vector<Card>, 7> sharedFive;
        for (int who = 0; who < 7; ++who)
            for (const CardPicture* c : pm.getPlayerJokBoCard(who)) sharedFive[who].push_back(c->card);

        // Every seat's cards copied into objects of its own.
        for (int who = 0; who < 7; ++who) {
            CardList& list = pm.getPlayerCardList(who);
            for (std::size_t k = 0; k < list.size(); ++k) {
                CardPicture& copy = own[static_cast<std::size_t>(7 * who) + k];
                copy.update_card(list[k]->card);
                list[k] = &copy;
            }
        }
        EXPECT_EQ(pm.getWinner(), shared);
        const auto& ownList = pm.jokBo.jokboRankingList;
        ASSERT_EQ(ownList.size(), sharedList.size());
        for (std::size_t i = 0; i < ownList.size(); ++i) {
            EXPECT_EQ(ownList[i].who, sharedList[i].who) << "entry " << i;
            EXPECT_EQ(ownList[i].ranking, sharedList[i].ranking) << "entry " << i;
            EXPECT_EQ(ownList[i].jokBo, sharedList[i].jokBo) << "entry " << i;
        }
        for (int who = 0; who < 7; ++who) {
            std::vector<Card> five;
            for (const CardPicture* c : pm.getPlayerJokBoCard(who)) {
                five.push_back(c->card);
                if (!pm.getPlayerCardList(who).empty()) {  // the stored objects are the seat's own
                    EXPECT_TRUE(std::find(pm.getPlayerCardList(who).begin(), pm.getPlayerCardList(who).end(), c) !=
                                pm.getPlayerCardList(who).end())
                        << "seat " << who;
                }
            }
            EXPECT_EQ(five, sharedFive[who]) << "seat " << who;
        }
        pm.resultMoneyProcessNew();
    }
}

INSTANTIATE_TEST_SUITE_P(MoneyScales, RandomHands, ::testing::Values("1", "100000000000000000000"));

}  // namespace
}  // namespace velmora
