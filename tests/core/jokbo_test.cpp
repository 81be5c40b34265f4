#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/card.hpp"
#include "core/card_text.hpp"
#include "core/card_list.hpp"
#include "core/jokbo.hpp"
#include "core/language.hpp"
#include "core/jokbo_reference.hpp"
#include "core/poker_manager.hpp"
#include "support/run_tool.hpp"

namespace velmora {
namespace {

// ---- Helpers: cards from short text ("As", "10h", "Td"; suits c h d s). ----

Card card(const std::string& text) { return parseCardText(text).value(); }

std::vector<Card> hand(const std::string& text) {
    std::istringstream in(text);
    std::vector<Card> cards;
    for (std::string word; in >> word;) cards.push_back(card(word));
    return cards;
}

std::string show(const Card& c) {
    static const char* suits = "chds";
    return std::string(JokBo::rankText(c.number)) + suits[static_cast<int>(c.pae_type)];
}

template <class Range>
std::string show(const Range& cards) {
    std::string out;
    for (const Card& c : cards) out += (out.empty() ? "" : " ") + show(c);
    return out;
}

using reference::Reference;
using reference::referenceCheck;
using reference::referenceKey;

// ---- The ladder's own cases. ----

struct Case {
    const char* given;
    JOKBO_TYPE type;
    const char* expected;  // the whole evaluated list
};

TEST(JokBoCheck, ClassesLeadingCardsAndOrder) {
    const Case cases[] = {
        // Two pocket cards: only a pair or a high card.
        {"Kd Kc", JOKBO_TYPE::ONEPAIR, "Kc Kd"},
        {"9h Ah", JOKBO_TYPE::HIGHCARD, "Ah 9h"},
        {"", JOKBO_TYPE::HIGHCARD, ""},
        // The wheel is the lowest straight, ace last.
        {"As 2d 3c 4h 5s 9d Kc", JOKBO_TYPE::STRAIGHT, "5s 4h 3c 2d As Kc 9d"},
        {"As 2d 3c 4h 5s 6d Kc", JOKBO_TYPE::STRAIGHT, "6d 5s 4h 3c 2d As Kc"},
        // 10-J-Q-K-A of mixed suits is a mountain, even with a nine beside it.
        {"10c Jd Qh Ks Ac", JOKBO_TYPE::MOUNTAIN, "Ac Ks Qh Jd 10c"},
        {"9s 10c Jd Qh Ks Ac Ad", JOKBO_TYPE::MOUNTAIN, "Ac Ks Qh Jd 10c Ad 9s"},
        // A run with doubled ranks takes the first of each rank; the others follow by rank.
        {"9h 9c 8d 7s 6c 5h 2d", JOKBO_TYPE::STRAIGHT, "9c 8d 7s 6c 5h 9h 2d"},
        {"Ks Qd Jc 10h 9s 8c 8d", JOKBO_TYPE::STRAIGHT, "Ks Qd Jc 10h 9s 8c 8d"},
        // Straight flushes: K high with an off-suit ace; the suited wheel; the royal.
        {"9h 10h Jh Qh Kh As", JOKBO_TYPE::STRAIGHTFLUSH, "Kh Qh Jh 10h 9h As"},
        {"Ah 2h 3h 4h 5h Kd 6c", JOKBO_TYPE::STRAIGHTFLUSH, "5h 4h 3h 2h Ah Kd 6c"},
        {"10h Jh Qh Kh Ah", JOKBO_TYPE::RSTRAIGHTFLUSH, "Ah Kh Qh Jh 10h"},
        {"9h 10h Jh Qh Kh Ah 8h", JOKBO_TYPE::RSTRAIGHTFLUSH, "Ah Kh Qh Jh 10h 9h 8h"},
        // A flush with a straight in other suits stays a flush; all its suit's cards lead.
        {"Ah Kh Qh Jh 9h 10s 2c", JOKBO_TYPE::FLUSH, "Ah Kh Qh Jh 9h 10s 2c"},
        {"2d 9d 4d Jd 7d Kd 5d", JOKBO_TYPE::FLUSH, "Kd Jd 9d 7d 5d 4d 2d"},
        {"2d 9d 4d Jd 7d Ac 5d", JOKBO_TYPE::FLUSH, "Jd 9d 7d 5d 4d 2d Ac"},
        // Four of a kind, the three beside it only kickers.
        {"9s 9h Kd 9c Kc 9d Kh", JOKBO_TYPE::FOURCARD, "9c 9h 9d 9s Kc Kh Kd"},
        // Full houses: two sets (the higher first), and a set with two pairs.
        {"8c 4d 8h Ks 4c 8s 4h", JOKBO_TYPE::FULLHOUSE, "8c 8h 8s 4c 4h 4d Ks"},
        {"3c 7d Qh 7h 3s Qc 7c", JOKBO_TYPE::FULLHOUSE, "7c 7h 7d Qc Qh 3c 3s"},
        {"2c 2d 2h Ac Kd", JOKBO_TYPE::THREEKIND, "2c 2h 2d Ac Kd"},
        // Three pairs: the two highest lead, the third pair's cards become kickers.
        {"4c Kh 9d 4s Ah Kc 9s", JOKBO_TYPE::TWOPAIR, "Kc Kh 9d 9s Ah 4c 4s"},
        {"5d 5c 2h 2s", JOKBO_TYPE::TWOPAIR, "5c 5d 2h 2s"},
        {"Qs 3d 8h 3c Jc 4s 9d", JOKBO_TYPE::ONEPAIR, "3c 3d Qs Jc 9d 8h 4s"},
        {"Qs 3d 8h 2c Jc 4s 9d", JOKBO_TYPE::HIGHCARD, "Qs Jc 9d 8h 4s 3d 2c"},
        // Nine cards (six held, three offered): three sets all lead.
        {"5c 5d 5h 9c 9d 9h Kc Kd Kh", JOKBO_TYPE::FULLHOUSE, "Kc Kh Kd 9c 9h 9d 5c 5h 5d"},
    };
    for (const Case& c : cases) {
        std::vector<Card> cards = hand(c.given);
        const JokboCardValue value = JokBo::evaluate(cards);
        EXPECT_EQ(toString(value.jokBo), toString(c.type)) << c.given;
        EXPECT_EQ(show(value.jokBoCardList), c.expected) << c.given;
        const Reference ref = referenceCheck(cards);
        EXPECT_EQ(toString(ref.type), toString(c.type)) << "reference: " << c.given;
        EXPECT_EQ(show(ref.cards), c.expected) << "reference: " << c.given;
    }
}

TEST(JokBoCheck, MountainSitsBetweenStraightAndFlush) {
    EXPECT_GT(JOKBO_TYPE::MOUNTAIN, JOKBO_TYPE::STRAIGHT);
    EXPECT_LT(JOKBO_TYPE::MOUNTAIN, JOKBO_TYPE::FLUSH);
    const auto mountain = JokBo::evaluate(hand("10c Jd Qh Ks Ac 2c 3d"));
    const auto kingHigh = JokBo::evaluate(hand("9c 10c Jd Qh Ks 2c 3d"));
    const auto flush = JokBo::evaluate(hand("2c 4c 6c 8c 9c Ad Kd"));
    EXPECT_GT(mountain.jokBo, kingHigh.jokBo);
    EXPECT_LT(mountain.jokBo, flush.jokBo);
}

// Random hands of every size: the fast evaluator must give exactly what the plain steps give.
// The cards by rank from the highest, equal ranks in suit order: how jokBoCheck leaves its list.
std::vector<Card> byRank(std::vector<Card> cards) {
    std::stable_sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return a.sortNumber != b.sortNumber ? a.sortNumber > b.sortNumber : a.pae_type < b.pae_type;
    });
    return cards;
}

// One hand against the reference on every path: by values and by card objects, each with the list
// reordered in place and without; the objects must come back themselves.
void expectLikeTheReference(const std::vector<Card>& cards) {
    const Reference ref = referenceCheck(cards);
    const JokboCardValue fast = JokBo::evaluate(cards);
    ASSERT_EQ(toString(fast.jokBo), toString(ref.type)) << show(cards);
    ASSERT_EQ(show(fast.jokBoCardList), show(ref.cards)) << show(cards);
    ASSERT_EQ(JokBo::jokBoKey(cards), referenceKey(ref)) << show(cards);

    std::vector<Card> inPlace = cards;
    ASSERT_EQ(show(JokBo::jokBoCheck(inPlace).jokBoCardList), show(ref.cards)) << show(cards);
    ASSERT_EQ(show(inPlace), show(byRank(cards))) << show(cards);

    std::vector<CardPicture> objects(cards.begin(), cards.end());
    CardList list;
    for (CardPicture& o : objects) list.push_back(&o);
    const JokboCheckValue kept = JokBo::evaluate(list);
    const JokboCheckValue checked = JokBo::jokBoCheck(list);
    std::vector<Card> keptCards, checkedCards, listCards;
    for (const CardPicture* o : kept.jokBoCardList) keptCards.push_back(o->card);
    for (const CardPicture* o : checked.jokBoCardList) checkedCards.push_back(o->card);
    for (const CardPicture* o : list) listCards.push_back(o->card);
    ASSERT_EQ(show(keptCards), show(ref.cards)) << show(cards);
    ASSERT_EQ(show(checkedCards), show(ref.cards)) << show(cards);
    ASSERT_EQ(show(listCards), show(byRank(cards))) << show(cards);
    std::vector<CardPicture*> returned(checked.jokBoCardList.begin(), checked.jokBoCardList.end());
    std::sort(returned.begin(), returned.end());
    std::vector<CardPicture*> given;
    for (CardPicture& o : objects) given.push_back(&o);
    ASSERT_EQ(returned, given) << show(cards);
}

// Every ladder the processor has: the lists in vector lanes, by places with bit instructions, and
// the plain one.
template <class Body>
void onEveryLadder(Body body) {
    const struct {
        const char* name;
        bool bits, vector;
    } ladders[] = {{"vector lanes", true, true}, {"bit instructions", true, false}, {"plain ladder", false, false}};
    for (const auto& ladder : ladders) {
        SCOPED_TRACE(ladder.name);
        JokBo::useBitInstructions(ladder.bits);
        JokBo::useVectorKeys(ladder.vector);
        body();
    }
    JokBo::useBitInstructions(true);
    JokBo::useVectorKeys(true);
}

TEST(JokBoCheck, MatchesTheReferenceOnRandomHands) {
    onEveryLadder([] {
        std::mt19937 rng(20240611);
        std::vector<Card> deck = orderedCardList();
        for (int trial = 0; trial < 20000; ++trial) {
            std::shuffle(deck.begin(), deck.end(), rng);
            const std::size_t n = trial % 10;  // 0..9 cards
            expectLikeTheReference(std::vector<Card>(deck.begin(), deck.begin() + static_cast<long>(n)));
            if (testing::Test::HasFatalFailure()) return;
        }
    });
}

// Hands rich in the rarer classes: few ranks (sets, quads, full houses) or few suits (flushes,
// straight flushes) so that every branch meets many cases.
TEST(JokBoCheck, MatchesTheReferenceOnCrowdedHands) {
    std::mt19937 rng(77);
    std::vector<Card> pool;
    for (int trial = 0; trial < 12000; ++trial) {
        pool.clear();
        const bool fewRanks = trial % 2 == 0;
        const int low = 1 + static_cast<int>(rng() % 9);
        for (const Card& c : orderedCardList()) {
            if (fewRanks ? (c.number >= low && c.number < low + 4) || c.number == 1
                         : c.pae_type == PAE_TYPE::HEART || (c.pae_type == PAE_TYPE::SPADE && c.number > 8)) {
                pool.push_back(c);
            }
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        const std::size_t n = std::min<std::size_t>(pool.size(), 5 + trial % 5);
        const std::vector<Card> cards(pool.begin(), pool.begin() + static_cast<long>(n));
        onEveryLadder([&cards] { expectLikeTheReference(cards); });
        if (HasFatalFailure()) return;
    }
}

// The same card twice never happens in a dealt hand, but a caller's list may hold it: the result
// still accounts for every given card and agrees with the plain steps.
TEST(JokBoCheck, RepeatedCardsStillComeBackOnceEach) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 5000; ++trial) {
        std::vector<Card> cards;
        const std::size_t n = 2 + trial % 8;
        for (std::size_t i = 0; i < n; ++i) {
            cards.emplace_back(1 + static_cast<int>(rng() % 4), static_cast<PAE_TYPE>(rng() % 2));
        }
        const JokboCardValue fast = JokBo::evaluate(cards);
        const Reference ref = referenceCheck(cards);
        ASSERT_EQ(toString(fast.jokBo), toString(ref.type)) << show(cards);
        ASSERT_EQ(show(fast.jokBoCardList), show(ref.cards)) << show(cards);
        ASSERT_EQ(JokBo::jokBoKey(cards), referenceKey(ref)) << show(cards);
    }
}

TEST(JokBoCheck, ResultDoesNotDependOnTheGivenOrder) {
    std::vector<Card> cards = hand("7c 7d Qh 7h 3s Qc 3c");
    const std::string expected = show(JokBo::evaluate(cards).jokBoCardList);
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return a.number * 4 + static_cast<int>(a.pae_type) < b.number * 4 + static_cast<int>(b.pae_type);
    });
    do {
        ASSERT_EQ(show(JokBo::evaluate(cards).jokBoCardList), expected);
    } while (std::next_permutation(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return a.number * 4 + static_cast<int>(a.pae_type) < b.number * 4 + static_cast<int>(b.pae_type);
    }));
}

TEST(JokBoCheck, CardObjectsAreReturnedAndTheListSortedInPlace) {
    const std::vector<Card> cards = hand("As 2d 3c 4h 5s 9d Kc");
    std::vector<CardPicture> objects(cards.begin(), cards.end());
    CardList list;
    for (CardPicture& o : objects) list.push_back(&o);

    const JokboCheckValue value = JokBo::jokBoCheck(list);
    EXPECT_EQ(value.jokBo, JOKBO_TYPE::STRAIGHT);
    // The very objects, in the evaluated order: 5 4 3 2 A K 9.
    const std::vector<CardPicture*> expected{&objects[4], &objects[3], &objects[2], &objects[1],
                                             &objects[0], &objects[6], &objects[5]};
    EXPECT_EQ(std::vector<CardPicture*>(value.jokBoCardList.begin(), value.jokBoCardList.end()), expected);
    // The caller's list now runs from the highest card down.
    EXPECT_EQ(list,
              (CardList{&objects[0], &objects[6], &objects[5], &objects[4], &objects[3], &objects[2], &objects[1]}));

    std::vector<Card> values = cards;
    const JokboCardValue byValue = JokBo::jokBoCheck(values);
    EXPECT_EQ(show(byValue.jokBoCardList), "5s 4h 3c 2d As Kc 9d");
    EXPECT_EQ(show(values), "As Kc 9d 5s 4h 3c 2d");
}

// The list sorted in place is written within its own places only: a hand held in the middle of a
// longer array leaves the neighbours alone, on every ladder and for every dealt length.
TEST(JokBoCheck, SortingInPlaceWritesNothingOutsideTheList) {
    onEveryLadder([] {
        const std::vector<Card> cards = hand("9d As 2d Kc 3c 4h 5s");
        std::vector<CardPicture> objects(cards.begin(), cards.end());
        CardPicture neighbour;
        for (std::size_t n = 5; n <= 7; ++n) {
            std::array<CardPicture*, 10> around{};
            around.fill(&neighbour);
            for (std::size_t i = 0; i < n; ++i) around[1 + i] = &objects[i];
            JokBo::jokBoCheck(std::span<CardPicture*>(around.data() + 1, n));
            EXPECT_EQ(around[0], &neighbour) << n;
            for (std::size_t i = 1 + n; i < around.size(); ++i) EXPECT_EQ(around[i], &neighbour) << n << " at " << i;

            std::array<Card, 10> values{};
            values.fill(Card(7, PAE_TYPE::HEART));
            std::copy(cards.begin(), cards.begin() + static_cast<long>(n), values.begin() + 1);
            JokBo::jokBoCheck(std::span<Card>(values.data() + 1, n));
            EXPECT_EQ(show(values[0]), "7h") << n;
            for (std::size_t i = 1 + n; i < values.size(); ++i) EXPECT_EQ(show(values[i]), "7h") << n << " at " << i;
        }
    });
}

TEST(JokBoCheck, RejectsWhatIsNotAHand) {
    std::vector<Card> ten = hand("2c 3c 4c 5c 6c 7c 8c 9c 10c Jc");
    EXPECT_THROW(JokBo::evaluate(ten), std::length_error);
    std::vector<Card> blank{Card(), Card(5, PAE_TYPE::HEART)};
    EXPECT_THROW(JokBo::evaluate(blank), std::invalid_argument);
    std::vector<Card> badSuit{Card(5, static_cast<PAE_TYPE>(7))};
    EXPECT_THROW(JokBo::evaluate(badSuit), std::invalid_argument);
    // The key takes the same input rules.
    EXPECT_THROW(JokBo::jokBoKey(ten), std::length_error);
    EXPECT_THROW(JokBo::jokBoKey(blank), std::invalid_argument);
    EXPECT_THROW(JokBo::jokBoKey(badSuit), std::invalid_argument);
    std::vector<Card> highNumber = hand("As Kd Qh Js");
    highNumber.push_back(Card(17, PAE_TYPE::CLOVER));  // would alias a real card's table entry
    EXPECT_THROW(JokBo::jokBoKey(highNumber), std::invalid_argument);
    EXPECT_THROW(JokBo::evaluate(highNumber), std::invalid_argument);
}

// ---- The comparison key. ----

// Every five-card hand: the key and the evaluated list agree with the plain steps. Under the
// sanitizers, which make the reference far slower, a fixed stride of the hands is checked.
TEST(JokBoKey, MatchesTheReferenceOnEveryFiveCardHand) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr std::uint64_t stride = 53;
#else
    constexpr std::uint64_t stride = 1;
#endif
    const std::vector<Card> deck = orderedCardList();
    std::vector<Card> cards(5);
    std::uint64_t index = 0, checked = 0;
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e, ++index) {
                        if (index % stride != 0) continue;
                        cards = {deck[a], deck[b], deck[c], deck[d], deck[e]};
                        const Reference ref = referenceCheck(cards);
                        ASSERT_EQ(JokBo::jokBoKey(cards), referenceKey(ref)) << show(cards);
                        const JokboCardValue value = JokBo::evaluate(cards);
                        ASSERT_EQ(value.jokBo, ref.type) << show(cards);
                        for (std::size_t k = 0; k < 5; ++k)
                            ASSERT_TRUE(value.jokBoCardList[k] == ref.cards[k]) << show(cards);
                        ++checked;
                    }
    EXPECT_EQ(index, 2598960u);
    EXPECT_EQ(checked, (index + stride - 1) / stride);
}

// The key orders hands as the showdown does: class first, then the first five cards of the
// evaluated list position by position; cards beyond the fifth never count.
TEST(JokBoKey, OrdersHandsAsTheShowdownCompares) {
    struct Order {
        const char* better;
        const char* worse;  // or equal
        bool equal;
    };
    const std::vector<Order> cases{
        {"2c 3d 4h 5s 6c Kd Kh", "Ac 2d 3h 4s 5c Kd Kh", false},  // 6-high straight over the wheel
        {"10c Jd Qh Ks Ac", "10d Jh Qs Kc Ad", true},             // every mountain is equal
        {"10c Jd Qh Ks Ac", "9c 10d Jh Qs Kc", false},            // the mountain above the best straight
        {"2c 4c 6c 8c 9c", "10c Jd Qh Ks Ac", false},             // and below the lowest flush
        {"Ah 9h 7h 5h 3h", "Kc Qc Jc 9c 7c", false},
        {"Ac Ad Kc Qd Js 3c 2d", "As Ah Kd Qh Jc 4s 2s", true},   // the sixth card does not count
        {"Kc Kd 9h 9s 4c 4d Ah", "Kh Ks 9c 9d Qc 3d 2h", false},  // third pair ignored, the ace kicks
        {"Kc Kd 9h 9s 4c 4d 3h", "Kh Ks 9c 9d 4h 2d 2h", true},   // the kicker is the third pair's rank
        {"8c 8d 8h 4s 4c 4d Kh", "4h 4s 8c 8d 8s 2c 2d", true},   // two sets: the higher three, then two
        {"8c 8d 8h 4s 4c", "4h 4s 4c 8d 8s", false},
        {"7c 7d 7h Qs Qc 3d 3h", "7s 7d 7h Qd Qh 2c 2d", true},   // set and two pairs: the higher pair
        {"9c 9d 9h 9s Ah", "9c 9d 9h 9s Kh 2c 3c", false},        // four of a kind by its kicker
        {"9c 9d 9h 9s 8c 8d 8h", "9c 9d 9h 9s 7c 7d 7h", false},  // ... a set's rank is the kicker
        {"9h 10h Jh Qh Kh As", "8h 9h 10h Jh Qh", false},
        {"2h 3h 4h 5h 6h", "Ah 2h 3h 4h 5h Ks", false},  // the steel wheel is the lowest
        {"Ac Kd", "Ah Qs", false},                       // two pocket cards
        {"2c 2d", "Ac Kd", false},
    };
    for (const Order& c : cases) {
        const JokboKey better = JokBo::jokBoKey(hand(c.better));
        const JokboKey worse = JokBo::jokBoKey(hand(c.worse));
        if (c.equal)
            EXPECT_EQ(better, worse) << c.better << " = " << c.worse;
        else
            EXPECT_GT(better, worse) << c.better << " > " << c.worse;
    }
}

// The keys of a batch are the keys one by one, whichever path the batch takes (eight hands at a
// time where the processor can, or one by one): batches of every length around the groups of
// eight, decks that make flushes often, and hands that give a card twice (which the batch hands to
// the one-by-one path). A no-card in a batch is refused as it is for one hand.
TEST(JokBoKey, KeysInABatchAreTheKeysOneByOne) {
    std::mt19937 rng(31);
    std::vector<Card> deck = orderedCardList();
    for (const bool vector : {true, false}) {
        JokBo::useVectorKeys(vector);
        for (std::size_t count : {0, 1, 7, 8, 9, 16, 63, 64, 65, 500}) {
            std::vector<Card> cards;
            for (std::size_t h = 0; h < count; ++h) {
                std::shuffle(deck.begin(), deck.end(), rng);
                if (h % 3 == 0)
                    std::stable_partition(deck.begin(), deck.end(),
                                          [](const Card& c) { return c.pae_type == PAE_TYPE::HEART; });
                cards.insert(cards.end(), deck.begin(), deck.begin() + 7);
                if (h % 11 == 5) cards[cards.size() - 1] = cards[cards.size() - 4];  // a card twice
            }
            std::vector<JokboKey> keys(count);
            JokBo::jokBoKeys(cards, keys);
            for (std::size_t h = 0; h < count; ++h) {
                const std::span<const Card> one(cards.data() + 7 * h, 7);
                ASSERT_EQ(keys[h], JokBo::jokBoKey(one))
                    << "hand " << h << " of " << count << (vector ? " (vector)" : "");
                EXPECT_EQ(JokBo::keyClass(keys[h]), JokBo::evaluate(one).jokBo) << h;
            }
            std::vector<JokboKey> tooMany(count + 1);
            EXPECT_THROW(JokBo::jokBoKeys(cards, tooMany), std::invalid_argument);
            if (count >= 8) {
                cards[7 * (count / 2) + 3] = Card();
                EXPECT_THROW(JokBo::jokBoKeys(cards, keys), std::invalid_argument);
            }
        }
    }
    JokBo::useVectorKeys(true);
}

TEST(JokBoKey, CardObjectsGiveTheKeyOfTheirCardsAndStayInPlace) {
    const std::vector<Card> cards = hand("9h 10h Jh Qh Kh As 2c");
    std::vector<CardPicture> objects(cards.begin(), cards.end());
    CardList list;
    for (CardPicture& o : objects) list.push_back(&o);
    const CardList before = list;
    EXPECT_EQ(JokBo::jokBoKey(list), JokBo::jokBoKey(cards));
    EXPECT_EQ(JokBo::keyClass(JokBo::jokBoKey(list)), JOKBO_TYPE::STRAIGHTFLUSH);
    EXPECT_EQ(JokBo::keyRank(JokBo::jokBoKey(list), 0), 13);
    EXPECT_EQ(list, before);

    JokboCheckValue value;
    const JokboKey key = JokBo::evaluateWithKey(list, value);
    EXPECT_EQ(key, JokBo::jokBoKey(cards));
    EXPECT_EQ(key, JokBo::keyOf(value.jokBo, value.jokBoCardList));
    EXPECT_EQ(list, before);
}

// The showdown's shortcut: the key and the first five of the evaluated list, the very objects and
// in the same order as evaluate() gives them, on random hands and on hands crowded with sets,
// flushes and straights (where the suit chosen among cards of one rank matters).
TEST(JokBoKey, BestFiveAreTheFirstFiveObjectsOfTheEvaluatedList) {
    std::mt19937 rng(909);
    std::vector<CardPicture> objects;
    for (const Card& c : orderedCardList()) objects.emplace_back(c);
    std::vector<CardPicture*> deck;
    for (CardPicture& o : objects) deck.push_back(&o);
    struct Expected {
        bool taken;
        JokboKey key;
        std::array<CardPicture*, 5> five;
    };
    std::vector<JokBo::HandOfFive> batch;
    std::vector<Expected> expected;
    for (int trial = 0; trial < 30000; ++trial) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const int kind = trial % 3;  // 0 any cards, 1 four ranks and the aces, 2 hearts and high spades
        const int low = 1 + static_cast<int>(rng() % 9);
        CardList cards;
        for (CardPicture* o : deck) {
            const Card& c = o->card;
            const bool take = kind == 0 ? true
                              : kind == 1
                                  ? (c.number >= low && c.number < low + 4) || c.number == 1
                                  : c.pae_type == PAE_TYPE::HEART || (c.pae_type == PAE_TYPE::SPADE && c.number > 8);
            if (take) cards.push_back(o);
            if (cards.size() == 5u + static_cast<unsigned>(trial % 3)) break;
        }
        JokboKey key = 0;
        CardPicture* five[5] = {};
        ASSERT_TRUE(JokBo::keyAndBestFive(cards, key, five));
        const JokboCheckValue full = JokBo::evaluate(cards);
        std::vector<Card> values;
        for (const CardPicture* o : cards) values.push_back(o->card);
        ASSERT_EQ(key, JokBo::jokBoKey(values)) << show(values);
        for (std::size_t k = 0; k < 5; ++k) ASSERT_EQ(five[k], full.jokBoCardList[k]) << show(values) << " place " << k;

        // Several hands at once give each hand's own result; now and then one it does not take.
        JokBo::HandOfFive one;
        one.count = trial % 13 == 0 ? 4 : cards.size();
        std::copy(cards.begin(), cards.begin() + static_cast<long>(one.count), one.cards.begin());
        batch.push_back(one);
        expected.push_back({one.count >= 5, key, std::to_array(five)});
        if (batch.size() == 11) {
            JokBo::keysAndBestFives(batch);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                ASSERT_EQ(batch[i].taken, expected[i].taken) << "trial " << trial << " hand " << i;
                if (!batch[i].taken) continue;
                EXPECT_EQ(batch[i].key, expected[i].key) << "trial " << trial << " hand " << i;
                EXPECT_EQ(batch[i].five, expected[i].five) << "trial " << trial << " hand " << i;
            }
            batch.clear();
            expected.clear();
        }
    }
}

// What the shortcut does not take is left to the full evaluation, untouched.
TEST(JokBoKey, BestFiveRefusesWhatItDoesNotTake) {
    const std::vector<Card> values = hand("As Ks Qs Js 10s 9s 8s 7s");
    std::vector<CardPicture> objects(values.begin(), values.end());
    objects.emplace_back(values[0]);  // the ace of spades a second time
    objects.emplace_back(Card());     // no card
    auto list = [&](std::initializer_list<std::size_t> at) {
        CardList l;
        for (std::size_t i : at) l.push_back(&objects[i]);
        return l;
    };
    const std::vector<std::pair<const char*, CardList>> cases = {
        {"four cards", list({0, 1, 2, 3})},
        {"eight cards", list({0, 1, 2, 3, 4, 5, 6, 7})},
        {"a card twice", list({0, 1, 2, 3, 8})},
        {"no card among them", list({0, 1, 2, 3, 9})},
    };
    for (const auto& [name, cards] : cases) {
        JokboKey key = 12345;
        CardPicture* five[5] = {};
        EXPECT_FALSE(JokBo::keyAndBestFive(cards, key, five)) << name;
        EXPECT_EQ(key, 12345u) << name;
        EXPECT_EQ(five[0], nullptr) << name;
    }
}

// ---- Hand text. ----

// Shows which key each text asked for.
struct KeyEcho : TextSource {
    std::string text(std::string_view key) const override { return "[" + std::string(key) + "]"; }
    std::string locale() const override { return "xx"; }
    bool isSystemLanguageKorean() const override { return false; }
};

TEST(JokBoText, NamesTheHandFromItsLeadingRanks) {
    struct TextCase {
        const char* given;
        const char* text;
    };
    const TextCase cases[] = {
        {"Ah 9h", "A [jokbo_1]"},
        {"Qs 3d 8h 3c Jc 4s 9d", "3 [jokbo_2]"},
        {"Kc 5h Kd 5s 2c", "K,5 [jokbo_3]"},
        {"2c 2d 2h Ac Kd", "2 [jokbo_4]"},
        {"As 2d 3c 4h 5s 9d Kc", "5 [jokbo_5]"},
        {"10c Jd Qh Ks Ac", "A [jokbo_5]"},
        {"2d 9d 4d Jd 7d", "J [jokbo_6]"},
        {"3c 3d 3h Qc Qh", "3,Q [jokbo_7]"},
        {"10s 10h 10d 10c 4h", "10 [jokbo_8]"},
        {"9h 10h Jh Qh Kh As", "K [jokbo_9]"},
        {"10h Jh Qh Kh Ah", "[jokbo_10]"},
    };
    const KeyEcho keys;
    for (const TextCase& c : cases) {
        const std::vector<Card> cards = hand(c.given);
        std::vector<CardPicture> objects(cards.begin(), cards.end());
        CardList list;
        for (CardPicture& o : objects) list.push_back(&o);
        const JokboCheckValue value = JokBo::jokBoCheck(list);
        std::vector<const CardPicture*> shown(value.jokBoCardList.begin(), value.jokBoCardList.end());
        EXPECT_EQ(JokBo::jokBoText(value.jokBo, shown, keys), c.text) << c.given;
    }
    EXPECT_EQ(JokBo::jokBoText(JOKBO_TYPE::EMPTY, {}, keys), "");
}

TEST(JokBoText, UsesTheInstalledLanguage) {
    const std::vector<Card> cards = hand("Kc 5h Kd 5s 2c");
    std::vector<CardPicture> objects(cards.begin(), cards.end());
    CardList list{&objects[0], &objects[1], &objects[2], &objects[3], &objects[4]};
    const JokboCheckValue value = JokBo::jokBoCheck(list);
    std::vector<const CardPicture*> shown(value.jokBoCardList.begin(), value.jokBoCardList.end());

    const BuiltinTextSource english("en", false);
    const BuiltinTextSource korean("ko", true);
    {
        ScopedTextSource scoped(english);
        EXPECT_EQ(JokBo::jokBoText(value.jokBo, shown), "K,5 Two Pair");
    }
    {
        ScopedTextSource scoped(korean);
        EXPECT_EQ(JokBo::jokBoText(value.jokBo, shown), "K,5 투페어");
    }
    EXPECT_EQ(korean.text("no_such_key"), "no_such_key");
}

// ---- The ladder on the table's seats. ----

// A table with a few seats dealt: card objects owned here, seats holding pointers to them.
struct JokBoSeats : ::testing::Test {
    PokerManager pm;
    std::vector<CardPicture> objects = std::vector<CardPicture>(64);
    std::size_t used = 0;
    const BuiltinTextSource english{"en", false};

    void deal(int who, const std::string& text) {
        pm.setPlayerExist(who, true);
        for (const Card& c : hand(text)) {
            objects[used].update_card(c);
            pm.addPlayerCard(who, &objects[used++]);
        }
    }
    std::string stored(int who) {
        std::vector<Card> cards;
        for (const CardPicture* p : pm.getPlayerJokBoCard(who)) cards.push_back(p->card);
        return show(cards);
    }
};

TEST_F(JokBoSeats, CheckAllEvaluatesLiveSeatsOnly) {
    deal(0, "As 2d 3c 4h 5s 9d Kc");
    deal(2, "Kd Kc 9h 9s 4c 4d Ah");
    deal(4, "2h 7c");
    pm.setPlayerState(4, PLAY_STATUS::PLAYER_DIE);
    pm.setPlayerJokBo(4, JOKBO_TYPE::ONEPAIR);  // a folded seat keeps what it had
    const CardList seatZeroBefore = pm.getPlayerCardList(0);

    pm.jokBoCheckAll();
    EXPECT_EQ(pm.getPlayerJokBo(0), JOKBO_TYPE::STRAIGHT);
    EXPECT_EQ(stored(0), "5s 4h 3c 2d As Kc 9d");
    EXPECT_EQ(pm.getPlayerCardList(0), seatZeroBefore);  // the seat's own cards keep their order
    EXPECT_EQ(pm.getPlayerJokBo(2), JOKBO_TYPE::TWOPAIR);
    EXPECT_EQ(stored(2), "Kc Kd 9h 9s Ah 4c 4d");
    EXPECT_EQ(pm.getPlayerJokBo(4), JOKBO_TYPE::ONEPAIR);
    EXPECT_TRUE(pm.getPlayerJokBoCard(4).empty());
    EXPECT_EQ(pm.getPlayerJokBo(1), JOKBO_TYPE::EMPTY);  // empty seat untouched

    // One seat on request, folded or not.
    pm.userJokBoCheck(4);
    EXPECT_EQ(pm.getPlayerJokBo(4), JOKBO_TYPE::HIGHCARD);
    EXPECT_EQ(stored(4), "7c 2h");

    ScopedTextSource scoped(english);
    EXPECT_EQ(pm.getPlayerJokBoText(0), "5 Straight");
    EXPECT_EQ(pm.getPlayerJokBoText(2), "K,9 Two Pair");
    EXPECT_EQ(pm.getPlayerJokBoText(4), "7 High");
    EXPECT_EQ(pm.getPlayerJokBoText(1), "");
}

// After each deal the table's seats share the community card objects; their stored hands must be
// exactly what evaluating each seat's cards alone gives (class, and the same objects in the same
// order), at every stage of the hand, also when one card is shown by two objects or a seat holds a
// card twice (which no deal makes, and which the shared evaluation leaves to the plain one).
TEST(JokBoSeatsSharingTheBoard, StoredHandsAreEachSeatsOwnEvaluation) {
    onEveryLadder([] {
        std::mt19937 rng(77);
        std::vector<Card> deck = orderedCardList();
        std::vector<CardPicture> objects(64);
        for (int round = 0; round < 3000 && !testing::Test::HasFatalFailure(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            std::shuffle(deck.begin(), deck.end(), rng);
            for (std::size_t i = 0; i < 52; ++i) objects[i].update_card(deck[i]);
            PokerManager pm;
            pm.initPokerData();
            const int seats = 2 + static_cast<int>(rng() % 6);
            for (int who = 0; who < seats; ++who) {
                pm.setPlayerExist(who, true);
                pm.addPlayerCard(who, &objects[static_cast<std::size_t>(2 * who)]);
                pm.addPlayerCard(who, &objects[static_cast<std::size_t>(2 * who + 1)]);
            }
            const unsigned oddity = static_cast<unsigned>(rng() % 8);
            if (oddity == 0) {  // seat 1's pocket card shows seat 0's card through another object
                objects[60].update_card(objects[0].card);
                pm.getPlayerCardList(1)[0] = &objects[60];
            } else if (oddity == 1) {  // seat 0 holds its first card twice
                pm.getPlayerCardList(0)[1] = &objects[0];
            }
            const int stages[] = {0, 3, 4, 5};
            std::size_t next = 20;
            for (int dealt : stages) {
                for (int k = 0; k < (dealt == 3 ? 3 : dealt == 0 ? 0 : 1); ++k, ++next) {
                    for (int who = 0; who < seats; ++who) pm.addPlayerCard(who, &objects[next]);
                }
                pm.jokBoCheckAll();
                for (int who = 0; who < seats; ++who) {
                    const JokboCheckValue alone = JokBo::evaluate(pm.getPlayerCardList(who));
                    ASSERT_EQ(pm.getPlayerJokBo(who), alone.jokBo) << "seat " << who << " after " << dealt;
                    const CardList& stored = pm.getPlayerJokBoCard(who);
                    ASSERT_EQ(stored.size(), alone.jokBoCardList.size());
                    for (std::size_t k = 0; k < stored.size(); ++k)
                        ASSERT_EQ(stored[k], alone.jokBoCardList[k]) << "seat " << who << " place " << k;
                }
            }
        }
    });
}

// The showdown's keys and best fives over a shared board are each seat's own (what the one-seat
// path gives), whichever way they are worked out (seats side by side where the processor can, or
// one after the other): tables of one to seven seats, five to seven cards a seat, decks that make
// flushes often.
TEST(JokBoSeatsSharingTheBoard, ShowdownKeysAndFivesAreEachSeatsOwn) {
    std::mt19937 rng(78);
    std::vector<Card> deck = orderedCardList();
    std::vector<CardPicture> objects(52);
    for (int round = 0; round < 4000; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        if (round % 4 == 0)
            std::stable_partition(deck.begin(), deck.end(),
                                  [](const Card& c) { return c.pae_type == PAE_TYPE::SPADE; });
        if (round % 4 == 1)
            std::stable_partition(deck.begin(), deck.end(),
                                  [](const Card& c) { return c.number >= 10 || c.number == 1; });
        for (std::size_t i = 0; i < 52; ++i) objects[i].update_card(deck[i]);
        const std::size_t seats = 1 + rng() % 7;
        const std::size_t board = 3 + rng() % 3;
        std::vector<CardList> lists(seats);
        std::vector<const CardList*> views;
        for (std::size_t i = 0; i < seats; ++i) {
            lists[i] = {&objects[20 + 2 * i], &objects[21 + 2 * i]};
            for (std::size_t b = 0; b < board; ++b) lists[i].push_back(&objects[b]);
            views.push_back(&lists[i]);
        }
        for (const bool vector : {true, false}) {
            JokBo::useVectorKeys(vector);
            std::array<JokboKey, 7> keys{};
            std::array<std::array<CardPicture*, 5>, 7> fives{};
            ASSERT_TRUE(JokBo::keysAndBestFivesOverBoard(views, keys.data(), fives.data()));
            for (std::size_t i = 0; i < seats; ++i) {
                JokboKey key = 0;
                std::array<CardPicture*, 5> five{};
                ASSERT_TRUE(JokBo::keyAndBestFive(lists[i], key, five.data()));
                ASSERT_EQ(keys[i], key) << "round " << round << " seat " << i << (vector ? " (side by side)" : "");
                ASSERT_EQ(fives[i], five) << "round " << round << " seat " << i << (vector ? " (side by side)" : "");
            }
        }
    }
    JokBo::useVectorKeys(true);
}

// ---- The command line tool (skipped when it has not been built). ----

using testing_tool::runTool;

TEST(ToolEval, PrintsTheClassAndTheEvaluatedCards) {
    struct Line {
        const char* args;
        const char* out;
    };
    const Line lines[] = {
        {"eval As 2d 3c 4h 5s 9d Kc", "STRAIGHT 5s 4h 3c 2d As Kc 9d\n"},
        {"eval Th Jh Qh Kh Ah", "RSTRAIGHTFLUSH Ah Kh Qh Jh 10h\n"},
        {"eval 10d 10c", "ONEPAIR 10c 10d\n"},
    };
    for (const Line& line : lines) {
        const auto run = runTool(line.args);
        if (!run) GTEST_SKIP() << "velmora-tool not built";
        EXPECT_EQ(run->status, 0) << line.args;
        EXPECT_EQ(run->out, line.out) << line.args;
        EXPECT_EQ(run->err, "") << line.args;
    }
}

TEST(ToolEval, BadInputIsOneErrorLineAndStatusTwo) {
    for (const char* args :
         {"eval As", "eval", "eval As Xs", "eval As 1s", "eval as 2d", "eval As As", "eval 2c 3c 4c 5c 6c 7c 8c 9c"}) {
        const auto run = runTool(args);
        if (!run) GTEST_SKIP() << "velmora-tool not built";
        EXPECT_EQ(run->status, 2) << args;
        EXPECT_EQ(run->out, "") << args;
        EXPECT_EQ(std::count(run->err.begin(), run->err.end(), '\n'), 1) << args << ": " << run->err;
        EXPECT_EQ(run->err.rfind("velmora-tool: ", 0), 0u) << args << ": " << run->err;
    }
}

}  // namespace
}  // namespace velmora
