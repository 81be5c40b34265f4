// The dealer's arrangement in the low rooms: which candidate deal is chosen, that the chosen group
// really comes next off the deck, and that no card is ever added or lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/betting_ai.hpp"
#include "core/card_list.hpp"
#include "core/poker_manager.hpp"
#include "core/poker_manager_arrangement.hpp"
#include "core/whatoo_utility.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/loby_info.hpp"

namespace velmora {
namespace {

using arrangement::Moment;
constexpr PAE_TYPE C = PAE_TYPE::CLOVER, H = PAE_TYPE::HEART, D = PAE_TYPE::DIAMOND, S = PAE_TYPE::SPADE;

// A deck of the 52 card objects whose top cards are the given ones: top[0] is dealt first, so
// group g of size k is top[g*k .. g*k+k-1]. The other cards lie below in building order.
struct TestDeck {
    std::vector<std::unique_ptr<CardPicture>> objects;
    DeckCardsClass deck;

    explicit TestDeck(const std::vector<Card>& top) {
        std::vector<Card> rest;
        for (const Card& c : orderedCardList())
            if (std::find(top.begin(), top.end(), c) == top.end()) rest.push_back(c);
        std::vector<Card> bottomFirst = rest;
        for (auto it = top.rbegin(); it != top.rend(); ++it) bottomFirst.push_back(*it);
        for (const Card& c : bottomFirst) {
            objects.push_back(std::make_unique<CardPicture>(c));
            deck.addDeckCard(objects.back().get());
        }
    }
    // The next n cards the deck would deal.
    std::vector<Card> topCards(int n) const {
        std::vector<Card> out;
        for (int i = 1; i <= n; ++i) out.push_back(deck.getDeckCard(deck.getDeckCardCount() - i)->card);
        return out;
    }
    std::vector<Card> all() const {
        std::vector<Card> out;
        for (const CardPicture* p : deck.deckCards) out.push_back(p->card);
        return out;
    }
};

void expectEveryCardOnce(const std::vector<Card>& cards) {
    ASSERT_EQ(cards.size(), 52u);
    std::set<int> seen;
    for (const Card& c : cards) {
        ASSERT_TRUE(c.isValid());
        seen.insert(c.number * 4 + static_cast<int>(c.pae_type));
    }
    EXPECT_EQ(seen.size(), 52u);
}

class ArrangementTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDebugLogSink([](std::string_view) {});
        savedRoom = LobyInfo::enter_room_number;
        WhaTooUtility::seed(99);
    }
    void TearDown() override {
        LobyInfo::enter_room_number = savedRoom;
        setDebugLogSink(nullptr);
    }
    // Gives seat 0 these cards as its pocket (and all its) cards.
    void giveHuman(const std::vector<Card>& cards) {
        for (const Card& c : cards) {
            humanCards.push_back(std::make_unique<CardPicture>(c));
            pm.addPlayerCard(0, humanCards.back().get());
            if (pm.getPlayerPoketCardList(0).size() < 2) pm.addPlayerPoketCard(0, humanCards.back().get());
        }
    }

    int savedRoom = 0;
    PokerManager pm;
    std::vector<std::unique_ptr<CardPicture>> humanCards;
};

TEST(ArrangementCounts, CandidatesByRoomAndMoment) {
    const std::vector<std::pair<Moment, std::vector<int>>> table{
        {Moment::POCKET_CHOICE, {3, 3, 2, 2, 0, 0, 0}},
        {Moment::FIRST_COMMUNITY, {3, 3, 2, 2, 0, 0, 0}},
        {Moment::SIXTH_CHOICE, {3, 3, 2, 2, 0, 0, 0}},
        {Moment::CARD_CHANGE, {3, 3, 3, 2, 2, 0, 0}},
    };
    for (const auto& [moment, counts] : table)
        for (int room = 0; room < 7; ++room) EXPECT_EQ(arrangement::candidateCount(moment, room), counts[room]);
    EXPECT_EQ(arrangement::candidateCount(Moment::POCKET_CHOICE, 7), 0);
    EXPECT_EQ(arrangement::candidateCount(Moment::POCKET_CHOICE, -1), 0);
}

TEST(ArrangementCounts, HumansPlaceInThePocketDeal) {
    struct Case {
        int room, boss, m;
    };
    const std::vector<Case> cases{
        {0, 4, 0},                                              // seats 0, 2, 4: after the dealer at 4 comes seat 0
        {0, 0, 2},                                              // after seat 0: 2, 4, then 0
        {0, 2, 1}, {5, 6, 0}, {5, 0, 6}, {5, 3, 3}, {2, 1, 3},  // seats 0, 1, 3, 4, 6: after 1 come 3, 4, 6, then 0
        {2, 6, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arrangement::humanDealPosition(c.room, c.boss), c.m) << "room " << c.room << " boss " << c.boss;
}

TEST(ArrangementGroups, MovingAGroupExchangesItWithTheTopGroupOnly) {
    const std::vector<Card> top{{2, C}, {3, C}, {4, C}, {5, H}, {6, H}, {7, H}, {8, D}, {9, D}, {10, D}};
    TestDeck t(top);
    const auto before = t.all();
    arrangement::moveGroupToTop(t.deck, 0, 3);
    EXPECT_EQ(t.all(), before);  // group 0 stays where it is

    arrangement::moveGroupToTop(t.deck, 2, 3);
    EXPECT_EQ(t.topCards(9),
              (std::vector<Card>{{8, D}, {9, D}, {10, D}, {5, H}, {6, H}, {7, H}, {2, C}, {3, C}, {4, C}}));
    auto after = t.all();
    for (std::size_t i = 0; i + 9 < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
    expectEveryCardOnce(after);

    arrangement::moveGroupToTop(t.deck, 30, 2);  // a group beyond the deck changes nothing
    EXPECT_EQ(t.all(), after);
    EXPECT_EQ(arrangement::groupCards(t.deck, 1, 2), (std::vector<Card>{{10, D}, {5, H}}));
}

TEST(ArrangementChoice, PocketListWithTheBestLevelTheLaterOnATie) {
    // Three lists for a room of three seats with the human dealt first (m = 0): positions 0 and 3.
    auto list = [](Card a, Card b) {
        std::vector<Card> l(52, Card{2, C});
        l[0] = a;
        l[3] = b;
        return l;
    };
    std::vector<std::vector<Card>> lists{list({1, S}, {1, H}), list({7, S}, {2, H}), list({13, S}, {13, H})};
    EXPECT_EQ(arrangement::choosePocketList(lists, 0, 3), 2);  // A-A and K-K are both 9: the later
    lists[2] = list({13, S}, {12, H});                         // K-Q offsuit is 6
    EXPECT_EQ(arrangement::choosePocketList(lists, 0, 3), 0);
    EXPECT_EQ(arrangement::choosePocketList(lists, 2, 3), 2);  // positions 2 and 5: all equal
}

TEST(ArrangementChoice, FirstThreeCommunityCards) {
    struct Case {
        const char* name;
        std::vector<Card> human;
        std::vector<Card> groups;  // three groups of three, group 0 first
        int choice;
    };
    const std::vector<Case> cases{
        {"two pair beats everything, the first of equal classes",
         {{9, S}, {4, H}},
         {{2, D}, {2, C}, {7, H}, {9, D}, {4, C}, {12, S}, {9, H}, {4, D}, {13, S}},
         1},
        {"four of a suit beats a pair",
         {{9, H}, {4, H}},
         {{9, D}, {2, C}, {7, S}, {2, H}, {12, H}, {13, S}, {3, C}, {8, D}, {13, C}},
         1},
        {"the last group with four of a suit",
         {{9, H}, {4, H}},
         {{2, H}, {6, H}, {7, S}, {3, H}, {12, H}, {13, S}, {3, C}, {8, D}, {13, C}},
         1},
        {"a straight window of four beats a pair",
         {{9, H}, {8, C}},
         {{7, D}, {6, S}, {13, C}, {9, D}, {2, C}, {3, S}, {1, S}, {12, D}, {3, D}},
         0},
        {"a pair beats three of a suit",
         {{9, H}, {4, H}},
         {{2, H}, {6, S}, {13, S}, {4, D}, {12, C}, {1, S}, {2, C}, {7, D}, {11, S}},
         1},
        {"nothing: the first group with the strictly highest card",
         {{7, H}, {2, C}},
         {{10, D}, {4, S}, {12, C}, {1, S}, {9, D}, {13, C}, {1, D}, {9, S}, {13, S}},
         1},
    };
    for (const auto& c : cases) {
        TestDeck t(c.groups);
        EXPECT_EQ(arrangement::chooseFirstCommunityGroup(c.human, t.deck, 3), c.choice) << c.name;
    }
}

TEST(ArrangementChoice, SixthCardChoiceAndCardChangeBreakTiesOppositeWays) {
    const std::vector<Card> human{{9, S}, {4, H}, {9, D}, {13, C}, {2, S}, {7, D}};  // a pair of nines
    {
        // Groups of two: group 0 and 1 both make two pair; the earlier is kept.
        TestDeck t({{4, C}, {12, H}, {2, D}, {3, C}, {5, S}, {6, C}});
        EXPECT_EQ(arrangement::chooseBestClassGroup(human, t.deck, 3, 2), 0);
        TestDeck u({{3, H}, {12, H}, {2, D}, {3, C}, {9, H}, {6, C}});
        EXPECT_EQ(arrangement::chooseBestClassGroup(human, u.deck, 3, 2), 2);  // trips
    }
    {
        // One card changed, the ace of spades kept: A-K suited (9) in group 1 and A-A (9) in
        // group 2; the later wins the tie.
        const std::vector<Card> kept{{1, S}};
        TestDeck t({{7, C}, {13, S}, {1, H}});
        EXPECT_EQ(arrangement::chooseChangeGroup(kept, t.deck, 3, 1), 2);
        TestDeck u({{7, C}, {13, S}, {2, H}});
        EXPECT_EQ(arrangement::chooseChangeGroup(kept, u.deck, 3, 1), 1);
    }
}

TEST_F(ArrangementTest, PocketChoiceGivesTheHumanTheBestOfTheCandidateLists) {
    for (int room = 0; room < 7; ++room)
        for (int boss : {0, 4, 6}) {
            LobyInfo::enter_room_number = room;
            WhaTooUtility::seed(1000 + room * 10 + boss);
            // The same candidate lists, made again from the same seed.
            const int c = arrangement::candidateCount(Moment::POCKET_CHOICE, room);
            std::vector<std::vector<Card>> lists(static_cast<std::size_t>(c));
            for (auto& l : lists) initCardList(l);
            const int m = arrangement::humanDealPosition(room, boss);
            const int n = PokerInfo::ROOM_PLAYER_COUNT[static_cast<std::size_t>(room)];

            WhaTooUtility::seed(1000 + room * 10 + boss);
            pm.cards = orderedCardList();
            pm.poketCardChoice(boss);
            if (c == 0) {
                EXPECT_EQ(pm.cards, orderedCardList()) << "room " << room;
                continue;
            }
            expectEveryCardOnce(pm.cards);
            int best = 0;
            for (const auto& l : lists) best = std::max(best, ai::pocketLevel(l[m], l[m + n]));
            EXPECT_EQ(ai::pocketLevel(pm.cards[m], pm.cards[m + n]), best) << "room " << room << " boss " << boss;
            // the later of equal lists
            int last = -1;
            for (int i = 0; i < c; ++i)
                if (ai::pocketLevel(lists[i][m], lists[i][m + n]) == best) last = i;
            EXPECT_EQ(pm.cards, lists[static_cast<std::size_t>(last)]);
        }
}

TEST_F(ArrangementTest, DeckOperationsOnlyInTheirRoomsAndNeverLoseACard) {
    const std::vector<Card> human{{9, H}, {4, H}};
    const std::vector<Card> groups{{9, D}, {2, C}, {7, S}, {2, H}, {12, H}, {13, S}, {3, C}, {8, D}, {13, H}};
    giveHuman(human);
    for (int room = 0; room < 7; ++room) {
        LobyInfo::enter_room_number = room;
        {
            TestDeck t(groups);
            const auto before = t.all();
            pm.firstCommunityCardChange(t.deck);
            expectEveryCardOnce(t.all());
            if (room >= 4) {
                EXPECT_EQ(t.all(), before) << "room " << room;
            } else {
                // group 1 gives four hearts with the pocket (rooms 0 to 3 look at it)
                EXPECT_EQ(t.topCards(3), (std::vector<Card>{{2, H}, {12, H}, {13, S}})) << "room " << room;
            }
        }
        {
            TestDeck t(groups);
            const auto before = t.all();
            pm.Community6CardChange(t.deck);
            expectEveryCardOnce(t.all());
            if (room >= 4) {
                EXPECT_EQ(t.all(), before) << "room " << room;
            }
        }
        {
            TestDeck t({{2, S}, {7, H}, {1, H}, {13, D}});
            const auto before = t.all();
            pm.poketCardChange(t.deck, {{4, H}}, "myCardChange1");  // keeps the nine of hearts
            expectEveryCardOnce(t.all());
            if (room >= 5) {
                EXPECT_EQ(t.all(), before) << "room " << room;
            } else if (room <= 2) {
                // three candidates: 9-2 (1), 9-7 suited (5), A-9 suited (5): the later of equals
                EXPECT_EQ(t.topCards(1), (std::vector<Card>{{1, H}})) << "room " << room;
            } else {
                EXPECT_EQ(t.topCards(1), (std::vector<Card>{{7, H}})) << "room " << room;  // two candidates
            }
            TestDeck u({{7, C}, {2, S}, {1, H}});
            const auto ub = u.all();
            pm.poketCardChange(u.deck, {{4, H}}, "something else");
            EXPECT_EQ(u.all(), ub);
        }
    }
}

TEST_F(ArrangementTest, SixthCardChoiceGroupSizeFollowsTheRoom) {
    // Human: a pair of nines over four community cards.
    giveHuman({{9, S}, {4, H}, {9, D}, {13, C}, {2, S}, {7, D}});
    // In rooms 0 and 1 three groups of three: only group 2 makes trips.
    LobyInfo::enter_room_number = 0;
    TestDeck t({{3, H}, {12, H}, {5, C}, {3, C}, {6, S}, {8, C}, {9, H}, {6, D}, {10, S}});
    pm.Community6CardChange(t.deck);
    EXPECT_EQ(t.topCards(3), (std::vector<Card>{{9, H}, {6, D}, {10, S}}));
    expectEveryCardOnce(t.all());
    // In rooms 2 and 3 two groups of two: the same cards, grouped differently.
    LobyInfo::enter_room_number = 3;
    TestDeck u({{3, H}, {12, H}, {5, C}, {9, H}, {6, S}, {8, C}});
    pm.Community6CardChange(u.deck);
    EXPECT_EQ(u.topCards(2), (std::vector<Card>{{5, C}, {9, H}}));
    expectEveryCardOnce(u.all());
}

}  // namespace
}  // namespace velmora
