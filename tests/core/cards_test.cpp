#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <stack>
#include <vector>

#include "core/card.hpp"
#include "core/card_list.hpp"
#include "core/poker_info.hpp"
#include "core/whatoo_utility.hpp"

namespace velmora {
namespace {

// Answers every draw with `value` (clamped by getRandom) and records the limits asked for.
struct RecordingDraws {
    std::vector<int> limits;
    // A negative value stands for the highest answer, limit - 1; other values are returned as they
    // are.
    int value = 0;
    // The lambda keeps a pointer to this recorder, so the recorder must outlive its use. The tests
    // declare it before the ScopedDrawFunction, which is therefore destroyed first.
    WhaTooUtility::DrawFunction fn() {
        return [this](int limit) {
            limits.push_back(limit);
            return value < 0 ? limit - 1 : value;
        };
    }
};

TEST(CardList, HoldsEveryCardOnceWithAcesSortingHigh) {
    WhaTooUtility::seed(7);
    std::vector<Card> cards{Card(5, PAE_TYPE::HEART)};  // stale content is replaced
    initCardList(cards);
    ASSERT_EQ(cards.size(), 52u);
    std::set<std::pair<int, int>> seen;
    for (const Card& c : cards) {
        ASSERT_TRUE(c.isValid());
        // insert reports false in second for a pair already seen, so a duplicate card fails here.
        EXPECT_TRUE(seen.insert({c.number, static_cast<int>(c.pae_type)}).second) << int(c.number);
        // An ace keeps number 1 but sorts as 14, above the king's 13.
        EXPECT_EQ(c.sortNumber, c.number == 1 ? 14 : c.number);
    }
}

TEST(CardList, BuildsRankBySuitBeforeShuffling) {
    // Every draw answers limit - 1, so each Fisher-Yates step swaps an element with itself and the
    // shuffled list is the building order.
    RecordingDraws draws;
    draws.value = -1;
    ScopedDrawFunction scoped(draws.fn());
    std::vector<Card> cards;
    initCardList(cards);
    ASSERT_EQ(cards.size(), 52u);
    const PAE_TYPE suits[] = {PAE_TYPE::CLOVER, PAE_TYPE::HEART, PAE_TYPE::DIAMOND, PAE_TYPE::SPADE};
    // Four suits in turn for each number: i = 5 gives number 5 / 4 + 1 = 2 and suit 5 % 4 = 1, the
    // two of hearts.
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ(cards[i], Card(i / 4 + 1, suits[i % 4])) << i;
    }
    EXPECT_EQ(cards, orderedCardList());
    // Pass count draw (3 -> four passes), then four passes of 51 draws each.
    ASSERT_EQ(draws.limits.size(), 1u + 4u * 51u);
    // Entry 0 asks for the pass count, entries 1 to 51 are the first pass with limits 52 down to
    // 2, and entry 52 opens the second pass.
    EXPECT_EQ(draws.limits[0], 3);
    EXPECT_EQ(draws.limits[1], 52);
    EXPECT_EQ(draws.limits[51], 2);
    EXPECT_EQ(draws.limits[52], 52);
}

TEST(Shuffle, RunsFisherYatesPassesFromTheEnd) {
    RecordingDraws draws;  // every draw answers 0: two passes, each swapping from the front
    ScopedDrawFunction scoped(draws.fn());
    std::vector<int> list{0, 1, 2, 3};
    WhaTooUtility::Shuffle(list);
    // Pass 1: swap(0,3) swap(0,2) swap(0,1) -> 1 2 3 0; pass 2 -> 2 3 0 1.
    EXPECT_EQ(list, (std::vector<int>{2, 3, 0, 1}));
    // One draw with limit 3 picks the pass count, answer plus two; each pass over four elements
    // then draws with limits 4, 3 and 2.
    EXPECT_EQ(draws.limits, (std::vector<int>{3, 4, 3, 2, 4, 3, 2}));
}

// With fewer than two elements a pass has nothing to swap, so even the four passes chosen by
// answer 2 make no further draw.
TEST(Shuffle, ShortListsOnlyDrawThePassCount) {
    for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{42}}) {
        // A new recorder for each list, so limits left by the previous one are not counted.
        RecordingDraws draws;
        draws.value = 2;
        ScopedDrawFunction scoped(draws.fn());
        const std::vector<int> before = list;
        WhaTooUtility::Shuffle(list);
        EXPECT_EQ(list, before);
        EXPECT_EQ(draws.limits, std::vector<int>{3});
    }
}

TEST(Shuffle, ReachesEveryOrderEvenly) {
    // An off-by-one in the draw range (k from 0..n-2, or from 0..n) shows up as missing or
    // lopsided orders of three elements.
    WhaTooUtility::seed(12345);
    std::map<std::vector<int>, int> counts;
    const int trials = 6000;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> list{0, 1, 2};
        WhaTooUtility::Shuffle(list);
        ++counts[list];
    }
    // All 3! = 6 orders must turn up; an order that is never reached leaves the map short.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // Each order is expected 1,000 times with a standard deviation of about 29, so 150 leaves
        // room for chance but not for a lopsided shuffle.
        EXPECT_NEAR(count, trials / 6, 150) << order[0] << order[1] << order[2];
    }
}

TEST(WhaTooUtilityRandom, StaysInRangeAndRepeatsForOneSeed) {
    WhaTooUtility::seed(99);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        const int v = WhaTooUtility::getRandom(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        first.push_back(v);
    }
    WhaTooUtility::seed(99);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(WhaTooUtility::getRandom(7), first[i]);
    EXPECT_EQ(WhaTooUtility::getRandom(1), 0);
    // An empty or negative range has no valid answer and gives 0.
    EXPECT_EQ(WhaTooUtility::getRandom(0), 0);
    EXPECT_EQ(WhaTooUtility::getRandom(-5), 0);
    {
        ScopedDrawFunction wild([](int limit) { return limit + 10; });
        // The function answers 14 for limit 4, which is cut to the top of the range, 3.
        EXPECT_EQ(WhaTooUtility::getRandom(4), 3);  // a draw function is kept inside the range
    }
    {
        ScopedDrawFunction wild([](int) { return -3; });
        EXPECT_EQ(WhaTooUtility::getRandom(4), 0);
    }
}

// A seed gives the draws of the standard 64-bit Mersenne Twister, reduced by rejection and
// remainder, so saved seeds and recorded runs deal the same cards on every build. The run crosses
// several refills of the generator's state and mixes small and large limits.
TEST(WhaTooUtilityRandom, ASeedGivesTheStandardSixtyFourBitMersenneTwistersDraws) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 99ULL, 0x5DEECE66DULL ^ 7ULL, ~0ULL}) {
        WhaTooUtility::seed(seed);
        std::mt19937_64 reference(seed);
        for (int i = 0; i < 2000; ++i) {
            const int limit = 1 + (i * 37) % 120 + (i % 7 == 0 ? 1'000'000'007 : 0);
            const auto range = static_cast<std::uint64_t>(limit);
            const std::uint64_t threshold = (0 - range) % range;
            std::uint64_t r = reference();
            while (r < threshold) r = reference();
            ASSERT_EQ(WhaTooUtility::getRandom(limit), static_cast<int>(r % range))
                << "seed " << seed << ", draw " << i;
        }
    }
}

// A batch of descending draws gives the numbers the same draws one by one give: batches that
// cross refills of the generator's state, small and large starting limits, batches that run past
// limit 1 (whose draws are 0 and use no number), with single draws in between.
TEST(WhaTooUtilityRandom, DescendingDrawsAreTheDrawsOneByOne) {
    for (const std::uint64_t seed : {3ULL, 0xABCDEFULL}) {
        std::vector<int> batched, single;
        for (int pass = 0; pass < 2; ++pass) {
            WhaTooUtility::seed(seed);
            std::vector<int>& got = pass == 0 ? batched : single;
            for (int round = 0; round < 300; ++round) {
                const int from = 1 + (round * 13) % 70;  // up to 70: both paths
                const std::size_t count = static_cast<std::size_t>(1 +
                                                                   (round * 7) % (from + 3));  // now and then past 1
                if (pass == 0) {
                    std::vector<int> out(count, -1);
                    WhaTooUtility::getRandomDescending(from, out);
                    got.insert(got.end(), out.begin(), out.end());
                } else {
                    for (std::size_t i = 0; i < count; ++i)
                        got.push_back(WhaTooUtility::getRandom(from - static_cast<int>(i)));
                }
                got.push_back(WhaTooUtility::getRandom(1000));
            }
        }
        ASSERT_EQ(batched, single) << "seed " << seed;
    }
}

// The table's card objects and a deck built from a card list the way the hand flow builds it.
struct DealingDeck : ::testing::Test {
    std::vector<Card> cards = orderedCardList();
    // Sized once and not resized afterwards, because the deck keeps pointers into this vector.
    std::vector<CardPicture> objects = std::vector<CardPicture>(52);
    DeckCardsClass deck;

    void SetUp() override {
        std::reverse(cards.begin(), cards.end());  // any order other than the objects' own
        std::stack<Card> stack;
        // The stack ends with cards[51] on top, so popping it fills the deck from the bottom with
        // the list's end. Deck index i therefore holds cards[51 - i], and cards[0] lies on top to
        // be dealt first.
        fill_to(cards, stack);
        deck.initDeckCard();
        for (int i = 0; i < 52; ++i) {
            objects[i].update_card(stack.top());
            stack.pop();
            deck.addDeckCard(&objects[i]);
        }
    }
};

TEST_F(DealingDeck, DealsTheListInOrder) {
    ASSERT_EQ(deck.getDeckCardCount(), 52);
    EXPECT_EQ(deck.getDeckCard(0)->card, cards[51]);  // bottom
    EXPECT_EQ(deck.getDeckCard(51)->card, cards[0]);  // top
    for (int p = 0; p < 3; ++p) {
        CardPicture* dealt = deck.popDeckCard();
        ASSERT_NE(dealt, nullptr);
        EXPECT_EQ(dealt->card, cards[p]);
    }
    EXPECT_EQ(deck.getDeckCardCount(), 49);
}

TEST_F(DealingDeck, ChangeDeckCardSwapsCardsNotObjects) {
    const std::vector<CardPicture*> objectsBefore = deck.deckCards;
    // Swapping an index with itself must keep the card: index 10 still holds cards[51 - 10].
    deck.changeDeckCard(10, 10);
    EXPECT_EQ(deck.getDeckCard(10)->card, cards[41]);

    const Card atTen = deck.getDeckCard(10)->card;
    const Card atForty = deck.getDeckCard(40)->card;
    deck.changeDeckCard(10, 40);
    // The pointers stay in place and only the card values move between the two objects.
    EXPECT_EQ(deck.deckCards, objectsBefore);
    EXPECT_EQ(deck.getDeckCard(40)->card, atTen);
    EXPECT_EQ(deck.getDeckCard(10)->card, atForty);
    // Dealing down to index 40 now yields the card that sat at index 10.
    CardPicture* dealt = nullptr;
    while (deck.getDeckCardCount() > 40) dealt = deck.popDeckCard();
    EXPECT_EQ(dealt->card, atTen);

    // Indexes outside the deck change nothing.
    const std::vector<Card> snapshot = [&] {
        std::vector<Card> v;
        for (CardPicture* p : deck.deckCards) v.push_back(p->card);
        return v;
    }();
    // With 40 cards left the valid indexes are 0 to 39. Index 40 was valid before the deal, so the
    // bounds have to follow the current count.
    deck.changeDeckCard(-1, 3);
    deck.changeDeckCard(3, 40);
    for (int i = 0; i < deck.getDeckCardCount(); ++i) EXPECT_EQ(deck.getDeckCard(i)->card, snapshot[i]);
    EXPECT_EQ(deck.getDeckCard(40), nullptr);
    EXPECT_EQ(deck.getDeckCard(-1), nullptr);
}

TEST(Deck, EmptyDeckPopsNothing) {
    DeckCardsClass deck;
    EXPECT_EQ(deck.popDeckCard(), nullptr);
    CardPicture one(Card(1, PAE_TYPE::SPADE));
    deck.addDeckCard(&one);
    EXPECT_EQ(deck.popDeckCard(), &one);
    EXPECT_EQ(deck.popDeckCard(), nullptr);
    // Emptying the deck drops the pointer only; the picture belongs to the test.
    deck.addDeckCard(&one);
    deck.initDeckCard();
    EXPECT_EQ(deck.getDeckCardCount(), 0);
}

TEST(FillTo, LastCardEndsOnTop) {
    const std::vector<Card> cards{Card(2, PAE_TYPE::HEART), Card(9, PAE_TYPE::CLOVER), Card(1, PAE_TYPE::SPADE)};
    std::vector<Card> asStack{Card(13, PAE_TYPE::DIAMOND)};
    fill_to(cards, asStack);
    // The cards are added behind what the container already holds, so the old king stays first.
    EXPECT_EQ(asStack, (std::vector<Card>{Card(13, PAE_TYPE::DIAMOND), cards[0], cards[1], cards[2]}));
}

TEST(PokerInfoTables, RoomsSeatTheHumanAndMatchTheirCounts) {
    for (int room = 0; room < PokerInfo::PLAYER_COUNT; ++room) {
        int occupied = 0;
        // The table's entries are summed as 0 or 1, so the sum is the number of occupied seats.
        for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) occupied += PokerInfo::ROOM_PLAYER_EXIST[room][seat];
        EXPECT_EQ(occupied, PokerInfo::ROOM_PLAYER_COUNT[room]) << room;
        EXPECT_TRUE(PokerInfo::roomSeatExists(room, 0)) << room;
    }
    EXPECT_FALSE(PokerInfo::roomSeatExists(0, 1));
    // Room 7 is one past the last room, and a negative seat is refused as well.
    EXPECT_FALSE(PokerInfo::roomSeatExists(7, 0));
    EXPECT_FALSE(PokerInfo::roomSeatExists(0, -1));
    EXPECT_EQ(PokerInfo::nextSeat(5), 6);
    // Seats run from 0 to 6 and wrap round.
    EXPECT_EQ(PokerInfo::nextSeat(6), 0);
}

// Keeps the notifications in the order they arrive, so a missing, extra or misplaced one shows up.
struct RecordingView : CardPictureView {
    std::vector<Change> changes;
    void onCardPictureChanged(CardPicture&, Change what) override { changes.push_back(what); }
};

TEST(CardPictureModel, MarksTintAndViewHook) {
    CardPicture picture(Card(12, PAE_TYPE::DIAMOND));
    EXPECT_EQ(picture.view(), nullptr);
    picture.update_image("card_back");  // no view: nothing to tell
    RecordingView view;
    picture.setView(&view);

    EXPECT_EQ(picture.tint(), CardPicture::PLAIN_TINT);
    picture.set_shadow_card(true);
    EXPECT_FLOAT_EQ(picture.tint().r, 0.47058824f);
    // Alpha stays at 1: the shadow darkens the card without making it transparent.
    EXPECT_FLOAT_EQ(picture.tint().a, 1.0f);
    picture.set_shadow_card(false);
    EXPECT_EQ(picture.tint(), (CardTint{1, 1, 1, 1}));

    EXPECT_TRUE(picture.isSame_image("card_back"));
    picture.update_image("d_12");
    EXPECT_FALSE(picture.isSame_image("card_back"));
    picture.enable_collider(true);
    picture.set_cancel(true);
    picture.set_change(true);
    EXPECT_TRUE(picture.colliderEnabled() && picture.cancelShown() && picture.changeShown());

    using C = CardPictureView::Change;
    // Both shadow calls report, on and off. The first image is absent because it was set before
    // the view was attached, and the queries in between report nothing.
    EXPECT_EQ(view.changes,
              (std::vector<C>{C::SHADOW, C::SHADOW, C::IMAGE, C::COLLIDER, C::CANCEL_MARK, C::CHANGE_MARK}));
    EXPECT_TRUE(picture.is_same(12, PAE_TYPE::DIAMOND));
    EXPECT_FALSE(picture.is_same(12, PAE_TYPE::HEART));
    EXPECT_TRUE(picture.is_same_number(12) && picture.is_same_type(PAE_TYPE::DIAMOND));
}

}  // namespace
}  // namespace velmora
