// The opponents' betting decision: the pocket level chart, the card counts, the decision tables
// (checked cell by cell by the distribution of many seeded draws), and the inputs read off a seat.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/betting_ai.hpp"
#include "core/betting_reason.hpp"
#include "core/card_choice_ai.hpp"
#include "core/card_list.hpp"
#include "core/jokbo.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/utility.hpp"

namespace velmora {
namespace {

using B = BETTING_TYPE;
using J = JOKBO_TYPE;
using ai::TopCard;

constexpr PAE_TYPE C = PAE_TYPE::CLOVER, H = PAE_TYPE::HEART, D = PAE_TYPE::DIAMOND, S = PAE_TYPE::SPADE;

// Draws from a distribution are compared with the expected odds within this tolerance: four
// standard deviations of a share near 1/2 at the sample size used, and less than the odds of
// neighbouring cells differ by.
constexpr int SAMPLES = 10000;
// One draw's share near 1/2 has a deviation of sqrt(0.5 * 0.5 / 10000) = 0.005, and four of those
// make 0.02. The two constants belong together: fewer samples need a wider tolerance, and a wider
// tolerance stops telling close odds apart.
constexpr double TOLERANCE = 0.02;

using Odds = std::map<B, double>;

// Installs a sink that drops each message, so thousands of sampled decisions do not fill the test
// output. SeatFixture::TearDown takes it out again with nullptr.
void quietDebugLog() {
    setDebugLogSink([](std::string_view) {});
}

// Turns a random decision into shares: it seeds the shared generator, calls draw n times and
// divides the tally of each betting type by n. The result depends only on the seed and on how many
// random numbers each call consumes.
template <class Draw>
Odds sample(Draw&& draw, std::uint64_t seed, int n = SAMPLES) {
    // Seeding here, not once per test program, keeps a sample independent of the tests that ran
    // before it and of their order.
    Utility::seedRandom(seed);
    // Indexed by the numeric value of BETTING_TYPE, so a drawn value must lie in 0 to 10. A
    // betting type added beyond that needs a larger array, since the index is not checked.
    std::array<int, 11> counts{};
    for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(draw())];
    Odds out;
    // Types that were never drawn are left out of the map, which is what lets expectOdds treat a
    // present key as something that really happened.
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (counts[k] != 0) out[static_cast<B>(k)] = static_cast<double>(counts[k]) / n;
    return out;
}

// Compares in both directions: each wanted type must come close to its odds, and no type outside
// the wanted ones may appear at all.
void expectOdds(const Odds& got, const Odds& want, const std::string& what) {
    for (auto [k, p] : want) {
        // A wanted type that was never drawn counts as share 0. The smallest odds in the cells are
        // 1/25 = 0.04, twice the tolerance, so a pick missing from a table still fails here. Odds
        // of 0.02 or less would slip through.
        const double g = got.count(k) ? got.at(k) : 0.0;
        EXPECT_NEAR(g, p, TOLERANCE) << what << ": " << toString(k);
    }
    // No tolerance applies here: a single draw in 10000 of an unlisted type fails, because a type
    // without odds must be impossible, not just rare.
    for (auto [k, g] : got)
        EXPECT_TRUE(want.count(k) != 0) << what << ": unexpected " << toString(k) << " with share " << g;
}

// ---------------------------------------------------------------------------------------------
// Pocket level chart

TEST(PocketLevel, NamedCellsAndEitherOrder) {
    struct Case {
        Card a, b;
        int level;
    };
    // clang-format off
    const std::vector<Case> cases{
        {{1, S}, {13, S}, 9},   // A-K of one suit
        {{1, S}, {13, H}, 8},   // A-K of two suits
        {{10, C}, {10, D}, 8},  // a pair of tens
        {{6, C}, {5, C}, 2},    // six-five suited
        {{6, C}, {5, H}, 2},    // six-five offsuit
        {{4, D}, {2, D}, 2},    // four-two suited
        {{4, D}, {2, S}, 1},
        {{1, H}, {1, C}, 9},    // aces
        {{2, H}, {2, C}, 4},    // deuces
        {{1, C}, {10, C}, 7},   // A-10 suited
        {{1, C}, {10, S}, 4},   // A-10 offsuit
        {{12, H}, {7, H}, 1},   // Q-7 suited
        {{13, H}, {7, H}, 3},   // K-7 suited
        {{9, D}, {8, D}, 6},    // 9-8 suited
        {{9, D}, {8, C}, 3},
        {{6, S}, {4, S}, 3},
        {{6, S}, {4, H}, 1},
        {{1, D}, {2, D}, 5},    // A-2 suited
        {{1, D}, {2, H}, 1},
        {{11, C}, {10, C}, 7},
        {{11, C}, {10, H}, 5},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The chart is asked in the order listed and, on the next line, reversed, so a lookup that
        // depends on which card comes first shows up with the ranks of the failing pair.
        EXPECT_EQ(ai::pocketLevel(c.a, c.b), c.level) << int(c.a.number) << "-" << int(c.b.number);
        EXPECT_EQ(ai::pocketLevel(c.b, c.a), c.level) << "reversed " << int(c.a.number) << "-" << int(c.b.number);
    }
}

// The suits {C, H} against {C, D} give one suited combination (C with C) and three of two suits
// for each pair of ranks, 13 * 13 * 4 = 676 calls. Equal ranks in clubs are the same card twice,
// which must also stay in range.
TEST(PocketLevel, EveryPairOfCardsIsSymmetricAndInRange) {
    for (int n1 = 1; n1 <= 13; ++n1)
        for (int n2 = 1; n2 <= 13; ++n2)
            for (PAE_TYPE s1 : {C, H})
                for (PAE_TYPE s2 : {C, D}) {
                    const Card a(n1, s1), b(n2, s2);
                    const int l = ai::pocketLevel(a, b);
                    // ASSERT, not EXPECT, in these loops: one broken rule in the chart would
                    // otherwise repeat itself over hundreds of pairs.
                    ASSERT_GE(l, 1);
                    ASSERT_LE(l, 9);
                    ASSERT_EQ(l, ai::pocketLevel(b, a));
                }
}

// ---------------------------------------------------------------------------------------------
// Card counts

TEST(CardCounts, StraightWindowCountsEachRankOnceAndTurnsTheAceAtTheFive) {
    // window is the number of different ranks in list among the five that end at sel.
    struct Case {
        std::vector<Card> list;
        Card sel;
        int window;
    };
    // For a king the window is 9 to 13, so 9 9 10 Q K gives 4. For a six it is 2 to 6, so A 3 4 6
    // gives 3. For a seven it is 3 to 7, so a two falls outside and only the seven itself is left.
    const std::vector<Case> cases{
        {{{1, C}, {2, H}, {3, D}, {4, S}, {5, C}}, {5, C}, 5},          // the ace counts low for a five
        {{{10, C}, {11, H}, {12, D}, {13, S}, {1, C}}, {1, C}, 5},      // and high for itself
        {{{1, C}, {2, H}, {3, D}, {4, S}, {5, C}, {6, D}}, {6, D}, 5},  // a six never looks at the ace
        {{{1, C}, {3, D}, {4, S}, {6, D}}, {6, D}, 3},
        {{{9, C}, {9, H}, {10, D}, {12, S}, {13, C}}, {13, C}, 4},  // the second nine counts once
        {{{2, C}, {1, H}}, {2, C}, 2},                              // a two with the ace
        {{{7, C}, {2, H}}, {7, C}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CardChoiceAI::matchingStraight(c.list, c.sel), c.window);
}

// On random lists (repeated cards and no-cards among them) the largest counts are the largest of
// every real card's own three counts, and the reported card is the first to reach the first count.
TEST(CardCounts, TheLargestCountsAreTheLargestOfEveryCardsOwnCounts) {
    // A fixed seed, and raw rng() values reduced with %, give the same lists on each run, as the
    // standard fixes the output of mt19937. A failure can therefore be repeated.
    std::mt19937 rng(5);
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<Card> list;
        // From 0 to 9 cards. The empty list is a real case: the counts must then be 0, 0, 0 and
        // the index -1.
        const int n = static_cast<int>(rng() % 10);
        const int ranks = 2 + static_cast<int>(rng() % 12);  // few ranks now and then, for pairs and runs
        for (int i = 0; i < n; ++i) {
            // About one entry in eleven is a default Card, which is not valid and must not count,
            // yet still takes up a position in the list.
            if (rng() % 11 == 0)
                list.emplace_back();  // no card
            else
                list.emplace_back(1 + static_cast<int>(rng() % static_cast<unsigned>(ranks)),
                                  static_cast<PAE_TYPE>(rng() % 4));
        }
        // The per-card counters get a list with the no-cards removed, while countCards below gets
        // the raw one. It has to skip the no-cards by itself to agree.
        std::vector<Card> real;
        for (const Card& c : list)
            if (c.isValid()) real.push_back(c);
        std::array<int, 3> expected{0, 0, 0};
        // Stays -1 when the list holds no real card, the value countCards must then report too.
        int first = -1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].isValid()) continue;
            // Counts in real but walks list, so the index kept in first is a position in the raw
            // list, with the no-cards included.
            const int same = CardChoiceAI::matchingNumber(real, list[i]);
            // Strictly greater keeps the earliest card on a tie: for 7 7 A A the sevens reach 2 at
            // index 0, and the aces, also 2, do not replace them.
            if (same > expected[0]) {
                expected[0] = same;
                first = static_cast<int>(i);
            }
            expected[1] = std::max(expected[1], CardChoiceAI::matchingType(real, list[i]));
            expected[2] = std::max(expected[2], CardChoiceAI::matchingStraight(real, list[i]));
        }
        // Writes the list as number/suit pairs, shown only when an assertion fails, so that the
        // failing hand can be rebuilt by hand.
        std::string text;
        for (const Card& c : list)
            text += std::to_string(c.number) + "/" + std::to_string(static_cast<int>(c.pae_type)) + " ";
        const CardCounts got = countCards(list);
        ASSERT_EQ(got.counts, expected) << text;
        ASSERT_EQ(got.sameNumberIndex, first) << text;
    }
}

// The key with its tally, in one pass, is the key and the counts of the cards; lists the pass does
// not take (a card twice, a no-card, more than seven cards) are refused and left to the others.
TEST(CardCounts, TheKeysTallyGivesTheCountsOfItsCards) {
    std::mt19937 rng(9);
    // The cards come from a shuffled deck, so a list has no repeats until one is put in on purpose
    // below.
    std::vector<Card> deck = orderedCardList();
    for (int trial = 0; trial < 20000; ++trial) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // 0 to 9 cards, so lists past the limit of seven turn up as well as the empty one. The
        // empty list counts as distinct here and must be accepted.
        const std::size_t n = rng() % 10;
        std::vector<Card> list(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
        const int spoil = static_cast<int>(rng() % 6);  // now and then a repeat or a no-card
        // Overwrites the last card with the first. It needs two cards, since a single card would
        // only be copied onto itself.
        if (n > 1 && spoil == 0) list[n - 1] = list[0];
        if (n > 0 && spoil == 1) list[rng() % n] = Card();
        // Whether the pass must accept the list is worked out from the list itself and not from
        // spoil, because a spoil of 0 or 1 changes nothing on a list too short for it, and eight
        // good cards must be refused too.
        bool distinct = n <= 7;
        for (std::size_t i = 0; i < n; ++i) {
            distinct = distinct && list[i].isValid();
            // Compares each card with those before it, so one equal pair anywhere is enough to
            // clear the flag.
            for (std::size_t j = 0; j < i; ++j) distinct = distinct && !(list[i] == list[j]);
        }
        JokboKey key = 0;
        HandTally tally;
        // Checks the refusal as strictly as the acceptance: taking a repeated card would be as
        // wrong as rejecting a good hand.
        ASSERT_EQ(JokBo::jokBoKeyAndTally(list, key, tally), distinct) << n << " cards, spoil " << spoil;
        // After a refusal the contents of key and tally are not looked at, so callers should not
        // rely on them either.
        if (!distinct) continue;
        ASSERT_EQ(key, JokBo::jokBoKey(list));
        // The tally carries counts but no card position, so only the three counts are compared and
        // not sameNumberIndex.
        ASSERT_EQ(countsOfTally(tally), countCards(list).counts);
    }
}

TEST(CardCounts, LargestCountsOverAListAndTheFirstSameNumberCard) {
    // 7 7 7 A A K Q: three sevens first, then the aces.
    const std::vector<Card> list{{7, C}, {7, H}, {7, D}, {1, S}, {1, D}, {13, D}, {12, D}};
    const CardCounts c = countCards(list);
    EXPECT_EQ(c.counts[0], 3);
    EXPECT_EQ(c.sameNumberIndex, 0);
    EXPECT_EQ(c.counts[1], 4);  // four diamonds
    EXPECT_EQ(c.counts[2], 3);  // A with Q, K
    const std::vector<Card> empty;
    EXPECT_EQ(countCards(empty).sameNumberIndex, -1);

    // The CardPicture overloads count the same way and include the selected card itself.
    std::vector<CardPicture> objects;
    // The pictures are all built before the loop below takes their addresses. Doing both in one
    // loop would leave pointers to moved objects whenever the vector grows.
    for (const Card& k : list) objects.emplace_back(k);
    CardList pictures;
    for (auto& o : objects) pictures.push_back(&o);
    CardChoiceAI counter;
    // pictures[0] is a seven, so 3 sevens including itself. pictures[5] is the king of diamonds, 4
    // diamonds. pictures[3] is an ace, whose window runs from ten to ace: Q, K and A make 3, with
    // the second ace not counted again.
    EXPECT_EQ(counter.findMatchingNumberCard(pictures, pictures[0]), 3);
    EXPECT_EQ(counter.findMatchingTypeCard(pictures, pictures[5]), 4);
    EXPECT_EQ(counter.findMatchingStraightCard(pictures, pictures[3]), 3);
}

// ---------------------------------------------------------------------------------------------
// Decision tables, cell by cell

enum class Table { FIRST, ANSWER };

// One situation with the odds its row must draw. CellsDrawTheirOdds samples it, and
// TheReasonRecordsTheRowAndTheDrawWithoutChangingTheDecision replays it with and without a reason.
struct Cell {
    const char* name;
    Table table;
    // Chooses the table: 2 for the pocket race, then 5, 6 or 7 cards.
    int stage;
    J jokbo;
    // The pocket level, 1 to 9, as the chart gives it. It is set freely here and need not fit the
    // class or the top card of the same row.
    int level;
    TopCard top;
    // Fact bits joined with |. A bit left out is a fact that does not hold, so 0 is a meaningful
    // situation and not a gap.
    std::uint32_t facts;
    // Some rows turn on this count when the facts do not settle the matter: an answer at pocket
    // level 3 without P calls 4/5 of the time at count 1 but always at count 2.
    int raceCount;
    // Final odds, after the all-in rule has had its say. At pocket level 4 with count 1 the row
    // draws 1/8, 1/8 and 3/4. Facing an all-in, 2/3 of the decisions become DIE and the rest
    // shrink to a third: 1/24, 1/24 and 1/4.
    Odds odds;
};

constexpr std::uint32_t PLAYS = ai::PLAYS, INVOLVED = ai::INVOLVED, FP = ai::FLUSH_POCKET, SUITED = ai::SUITED,
                        STRONG = ai::STRONG, DRAW3 = ai::DRAW3, P = ai::P, ALLIN = ai::ALLIN, HARD = ai::HARD;
constexpr TopCard TA = TopCard::ACE, TQK = TopCard::QUEEN_KING, TTJ = TopCard::TEN_JACK, T9 = TopCard::NINE_OR_LOWER;

// Built once on first use and shared by the tests that walk it. The odds of a row should add up to
// 1 and include the bluff. Take the river pair with level 9 and count 2: the row alone gives
// ALL_IN 0.1, CHECK 0.45, BBING 0.45. One decision in five is replaced by a bluff that goes 1/5
// ALL_IN and 4/5 HALF. So ALL_IN is 0.1 * 0.8 + 0.2 * 0.2 = 0.12, CHECK and BBING are 0.45 * 0.8 =
// 0.36 each, and HALF is 0.2 * 0.8 = 0.16.
const std::vector<Cell>& cells() {
    // One row a cell, as the decision tables read.
    // clang-format off
    static const std::vector<Cell> all{
        // First bet, three community cards
        {"first5 four", Table::FIRST, 5, J::FOURCARD, 3, T9, 0, 0, {{B::ALL_IN, 1. / 4}, {B::HALF, 3. / 4}}},
        {"first5 high top", Table::FIRST, 5, J::HIGHCARD, 9, TA, P, 0, {{B::QUARTER, 1. / 3}, {B::BBING, 2. / 3}}},
        {"first5 high top strong draw", Table::FIRST, 5, J::HIGHCARD, 9, TA, STRONG, 0, {{B::QUARTER, 1}}},
        {"first5 high low", Table::FIRST, 5, J::HIGHCARD, 2, T9, P, 0, {{B::CHECK, 1}}},
        {"first5 high low three-card draw", Table::FIRST, 5, J::HIGHCARD, 2, T9, DRAW3, 0, {{B::BBING, 1}}},
        {"first5 pair plays top", Table::FIRST, 5, J::ONEPAIR, 9, TA, PLAYS, 0,
         {{B::ALL_IN, 1. / 7}, {B::HALF, 2. / 7}, {B::QUARTER, 4. / 7}}},
        {"first5 pair plays low", Table::FIRST, 5, J::ONEPAIR, 4, T9, PLAYS, 0, {{B::CHECK, 2. / 3}, {B::BBING, 1. / 3}}},
        {"first5 pair plays low strong", Table::FIRST, 5, J::ONEPAIR, 4, T9, PLAYS | STRONG, 0, {{B::QUARTER, 1}}},
        {"first5 pair not playing mid", Table::FIRST, 5, J::ONEPAIR, 7, TQK, 0, 0, {{B::BBING, 1}}},
        {"first5 two pair involved top", Table::FIRST, 5, J::TWOPAIR, 9, TA, INVOLVED | PLAYS, 0,
         {{B::ALL_IN, 1. / 6}, {B::HALF, 5. / 12}, {B::QUARTER, 5. / 12}}},
        {"first5 two pair not involved low", Table::FIRST, 5, J::TWOPAIR, 3, T9, 0, 0, {{B::BBING, 1}}},
        {"first5 trips plays", Table::FIRST, 5, J::THREEKIND, 2, T9, PLAYS, 0,
         {{B::ALL_IN, 1. / 6}, {B::HALF, 5. / 9}, {B::QUARTER, 5. / 18}}},
        {"first5 trips on board low", Table::FIRST, 5, J::THREEKIND, 2, T9, 0, 0, {{B::BBING, 2. / 3}, {B::QUARTER, 1. / 3}}},
        {"first5 full not playing top", Table::FIRST, 5, J::FULLHOUSE, 9, TA, 0, 0, {{B::ALL_IN, 1. / 5}, {B::HALF, 4. / 5}}},
        {"first5 full not playing low", Table::FIRST, 5, J::FULLHOUSE, 1, T9, 0, 0, {{B::HALF, 1. / 3}, {B::QUARTER, 2. / 3}}},
        {"first5 straight ace", Table::FIRST, 5, J::STRAIGHT, 5, TA, 0, 0, {{B::ALL_IN, 1. / 5}, {B::HALF, 4. / 5}}},
        {"first5 mountain king", Table::FIRST, 5, J::MOUNTAIN, 9, TQK, 0, 0, {{B::HALF, 1}}},
        {"first5 flush nine", Table::FIRST, 5, J::FLUSH, 1, T9, 0, 0, {{B::BBING, 2. / 3}, {B::QUARTER, 1. / 3}}},
        {"first5 flush ten", Table::FIRST, 5, J::FLUSH, 6, TTJ, 0, 0, {{B::QUARTER, 1}}},

        // First bet, the sixth card
        {"first6 four", Table::FIRST, 6, J::FOURCARD, 1, T9, 0, 0, {{B::ALL_IN, 1. / 3}, {B::HALF, 2. / 3}}},
        {"first6 high mid", Table::FIRST, 6, J::HIGHCARD, 7, TA, 0, 0, {{B::CHECK, 2. / 3}, {B::BBING, 1. / 3}}},
        {"first6 pair plays top", Table::FIRST, 6, J::ONEPAIR, 9, TA, PLAYS, 0,
         {{B::ALL_IN, 1. / 6}, {B::BBING, 5. / 9}, {B::QUARTER, 5. / 18}}},
        {"first6 pair not playing mid", Table::FIRST, 6, J::ONEPAIR, 8, TA, STRONG, 0, {{B::CHECK, 1}}},
        {"first6 two pair involved mid", Table::FIRST, 6, J::TWOPAIR, 6, TQK, INVOLVED, 0,
         {{B::HALF, 1. / 3}, {B::BBING, 1. / 3}, {B::QUARTER, 1. / 3}}},
        {"first6 two pair not involved", Table::FIRST, 6, J::TWOPAIR, 9, TA, 0, 0, {{B::CHECK, 1}}},
        {"first6 flush pocket ace", Table::FIRST, 6, J::FLUSH, 5, TA, FP, 0, {{B::ALL_IN, 1. / 3}, {B::HALF, 2. / 3}}},
        {"first6 flush pocket nine suited", Table::FIRST, 6, J::FLUSH, 5, T9, FP | SUITED, 0,
         {{B::HALF, 1. / 3}, {B::QUARTER, 2. / 3}}},
        {"first6 flush on board", Table::FIRST, 6, J::FLUSH, 5, TA, 0, 0, {{B::BBING, 2. / 3}, {B::QUARTER, 1. / 3}}},
        {"first6 full plays low", Table::FIRST, 6, J::FULLHOUSE, 2, T9, PLAYS, 0, {{B::ALL_IN, 1. / 3}, {B::HALF, 2. / 3}}},
        {"first6 full low", Table::FIRST, 6, J::FULLHOUSE, 2, T9, 0, 0, {{B::BBING, 2. / 3}, {B::QUARTER, 1. / 3}}},
        {"first6 straight ace", Table::FIRST, 6, J::STRAIGHT, 2, TA, 0, 0, {{B::ALL_IN, 1. / 4}, {B::HALF, 3. / 4}}},

        // First bet, the river
        {"first7 four", Table::FIRST, 7, J::FOURCARD, 1, T9, 0, 0, {{B::ALL_IN, 1. / 2}, {B::HALF, 1. / 2}}},
        {"first7 high with P", Table::FIRST, 7, J::HIGHCARD, 5, T9, P, 3, {{B::CHECK, 1}}},
        {"first7 high with Q", Table::FIRST, 7, J::HIGHCARD, 5, T9, 0, 1, {{B::CHECK, 1}}},
        {"first7 high bluff", Table::FIRST, 7, J::HIGHCARD, 5, T9, 0, 2,
         {{B::CHECK, 4. / 5}, {B::ALL_IN, 1. / 25}, {B::HALF, 4. / 25}}},
        {"first7 pair plays top bluff", Table::FIRST, 7, J::ONEPAIR, 9, TA, PLAYS, 2,
         {{B::ALL_IN, 0.08 + 0.04}, {B::CHECK, 0.36}, {B::BBING, 0.36}, {B::HALF, 0.16}}},
        {"first7 pair plays top", Table::FIRST, 7, J::ONEPAIR, 9, TA, PLAYS | P, 2,
         {{B::ALL_IN, 1. / 10}, {B::CHECK, 9. / 20}, {B::BBING, 9. / 20}}},
        {"first7 two pair involved top", Table::FIRST, 7, J::TWOPAIR, 9, TA, INVOLVED, 0,
         {{B::ALL_IN, 1. / 10}, {B::HALF, 9. / 10}}},
        {"first7 flush on board", Table::FIRST, 7, J::FLUSH, 5, TA, 0, 0, {{B::QUARTER, 2. / 3}, {B::BBING, 1. / 3}}},
        {"first7 flush pocket king", Table::FIRST, 7, J::FLUSH, 5, TQK, FP, 0, {{B::HALF, 1}}},
        {"first7 full low", Table::FIRST, 7, J::FULLHOUSE, 3, T9, 0, 0, {{B::BBING, 1}}},
        {"first7 full plays", Table::FIRST, 7, J::FULLHOUSE, 3, T9, PLAYS, 0, {{B::ALL_IN, 1. / 2}, {B::HALF, 1. / 2}}},
        {"first7 straight nine", Table::FIRST, 7, J::STRAIGHT, 3, T9, 0, 0, {{B::QUARTER, 2. / 3}, {B::BBING, 1. / 3}}},

        // Answer, the pocket race
        {"answer2 aces facing the blind", Table::ANSWER, 2, J::ONEPAIR, 9, TA, PLAYS | P, 0,
         {{B::ALL_IN, 1. / 5}, {B::HALF, 4. / 5}}},
        {"answer2 level 9 never folds to an all-in", Table::ANSWER, 2, J::ONEPAIR, 9, TA, P | ALLIN, 0,
         {{B::ALL_IN, 1. / 5}, {B::HALF, 4. / 5}}},
        {"answer2 level 1", Table::ANSWER, 2, J::HIGHCARD, 1, T9, P, 0, {{B::CALL, 1. / 2}, {B::DDADANG, 1. / 2}}},
        {"answer2 level 1 facing an all-in", Table::ANSWER, 2, J::HIGHCARD, 1, T9, P | ALLIN, 0, {{B::DIE, 1}}},
        {"answer2 level 2", Table::ANSWER, 2, J::HIGHCARD, 2, T9, P, 0,
         {{B::QUARTER, 1. / 6}, {B::DDADANG, 1. / 2}, {B::CALL, 1. / 3}}},
        {"answer2 level 3 Q", Table::ANSWER, 2, J::HIGHCARD, 3, TQK, 0, 1, {{B::DDADANG, 1. / 5}, {B::CALL, 4. / 5}}},
        {"answer2 level 3 neither", Table::ANSWER, 2, J::HIGHCARD, 3, TQK, 0, 2, {{B::CALL, 1}}},
        {"answer2 level 4 Q", Table::ANSWER, 2, J::HIGHCARD, 4, TQK, 0, 1,
         {{B::QUARTER, 1. / 8}, {B::DDADANG, 1. / 8}, {B::CALL, 3. / 4}}},
        {"answer2 level 4 Q all-in", Table::ANSWER, 2, J::HIGHCARD, 4, TQK, ALLIN, 1,
         {{B::QUARTER, 1. / 24}, {B::DDADANG, 1. / 24}, {B::CALL, 1. / 4}, {B::DIE, 2. / 3}}},
        {"answer2 level 5 Q", Table::ANSWER, 2, J::HIGHCARD, 5, TA, 0, 0,
         {{B::CALL, 2. / 3}, {B::HALF, 1. / 21}, {B::QUARTER, 2. / 21}, {B::DDADANG, 4. / 21}}},
        {"answer2 level 6 P", Table::ANSWER, 2, J::HIGHCARD, 6, TA, P, 0,
         {{B::ALL_IN, 1. / 15}, {B::HALF, 7. / 15}, {B::QUARTER, 7. / 15}}},
        {"answer2 level 7 P all-in", Table::ANSWER, 2, J::HIGHCARD, 7, TA, P | ALLIN, 0,
         {{B::ALL_IN, 1. / 15}, {B::HALF, 4. / 15}, {B::QUARTER, 1. / 3}, {B::DIE, 1. / 3}}},
        {"answer2 level 8 third raise", Table::ANSWER, 2, J::ONEPAIR, 8, TTJ, ALLIN, 3, {{B::CALL, 3. / 4}, {B::DIE, 1. / 4}}},
        {"answer2 level 8 without P", Table::ANSWER, 2, J::ONEPAIR, 8, TTJ, 0, 2,
         {{B::CALL, 1. / 2}, {B::HALF, 1. / 10}, {B::QUARTER, 1. / 5}, {B::DDADANG, 1. / 5}}},
        {"answer2 level 9 without P", Table::ANSWER, 2, J::ONEPAIR, 9, TQK, 0, 1,
         {{B::CALL, 1. / 2}, {B::ALL_IN, 1. / 12}, {B::HALF, 1. / 12}, {B::QUARTER, 1. / 6}, {B::DDADANG, 1. / 6}}},

        // Answer, three community cards
        {"answer5 four", Table::ANSWER, 5, J::FOURCARD, 1, T9, 0, 0, {{B::ALL_IN, 1. / 3}, {B::HALF, 2. / 3}}},
        {"answer5 high P nothing", Table::ANSWER, 5, J::HIGHCARD, 3, T9, P, 1, {{B::DIE, 1}}},
        {"answer5 high P strong", Table::ANSWER, 5, J::HIGHCARD, 3, T9, P | STRONG, 1, {{B::QUARTER, 1}}},
        {"answer5 high first raise level 7", Table::ANSWER, 5, J::HIGHCARD, 7, T9, 0, 0, {{B::CALL, 1}}},
        {"answer5 high after raising", Table::ANSWER, 5, J::HIGHCARD, 3, T9, 0, 1, {{B::CALL, 1}}},
        {"answer5 high facing all-in", Table::ANSWER, 5, J::HIGHCARD, 9, TA, P | ALLIN | DRAW3, 0, {{B::DIE, 1}}},
        {"answer5 high facing all-in strong", Table::ANSWER, 5, J::HIGHCARD, 1, TA, ALLIN | STRONG, 0, {{B::CALL, 1}}},
        {"answer5 pair plays mid", Table::ANSWER, 5, J::ONEPAIR, 7, TA, PLAYS, 0,
         {{B::HALF, .25}, {B::QUARTER, .25}, {B::DDADANG, .25}, {B::CALL, .25}}},
        {"answer5 pair plays low all-in", Table::ANSWER, 5, J::ONEPAIR, 4, TA, PLAYS | ALLIN, 0, {{B::DIE, 1}}},
        {"answer5 pair board top", Table::ANSWER, 5, J::ONEPAIR, 9, TA, 0, 0, {{B::CALL, 2. / 3}, {B::QUARTER, 1. / 3}}},
        {"answer5 pair board top all-in strong", Table::ANSWER, 5, J::ONEPAIR, 9, TA, ALLIN | STRONG, 0,
         {{B::CALL, 2. / 3}, {B::QUARTER, 1. / 3}}},
        {"answer5 two pair not involved all-in", Table::ANSWER, 5, J::TWOPAIR, 9, TA, ALLIN | STRONG, 0, {{B::DIE, 1}}},
        {"answer5 two pair involved top", Table::ANSWER, 5, J::TWOPAIR, 9, TA, INVOLVED, 0,
         {{B::ALL_IN, 1. / 4}, {B::HALF, 1. / 2}, {B::QUARTER, 1. / 4}}},
        {"answer5 trips board top P", Table::ANSWER, 5, J::THREEKIND, 9, TA, P, 3, {{B::HALF, 1}}},
        {"answer5 trips board top neither", Table::ANSWER, 5, J::THREEKIND, 9, TA, 0, 2, {{B::CALL, 1}}},
        {"answer5 full board neither", Table::ANSWER, 5, J::FULLHOUSE, 9, TA, 0, 2, {{B::CALL, 2. / 3}, {B::DDADANG, 1. / 3}}},
        {"answer5 full board low Q", Table::ANSWER, 5, J::FULLHOUSE, 1, TA, 0, 1, {{B::HALF, 1. / 3}, {B::QUARTER, 2. / 3}}},
        {"answer5 flush ace P", Table::ANSWER, 5, J::FLUSH, 1, TA, P, 2, {{B::ALL_IN, 1. / 3}, {B::HALF, 2. / 3}}},
        {"answer5 straight ace P", Table::ANSWER, 5, J::STRAIGHT, 1, TA, P, 2, {{B::ALL_IN, 1. / 4}, {B::HALF, 3. / 4}}},
        {"answer5 straight ace neither", Table::ANSWER, 5, J::MOUNTAIN, 1, TA, 0, 2, {{B::CALL, 1}}},
        {"answer5 flush nine Q", Table::ANSWER, 5, J::FLUSH, 1, T9, 0, 1, {{B::QUARTER, 1. / 3}, {B::DDADANG, 2. / 3}}},

        // Answer, the sixth card
        {"answer6 high low", Table::ANSWER, 6, J::HIGHCARD, 2, TA, P, 0, {{B::DIE, 1}}},
        {"answer6 high top", Table::ANSWER, 6, J::HIGHCARD, 9, TA, P, 0, {{B::DIE, .5}, {B::CALL, .5}}},
        {"answer6 high strong", Table::ANSWER, 6, J::HIGHCARD, 2, TA, STRONG, 0, {{B::CALL, 2. / 3}, {B::DIE, 1. / 3}}},
        {"answer6 high strong all-in", Table::ANSWER, 6, J::HIGHCARD, 2, TA, STRONG | ALLIN, 0,
         {{B::DIE, 2. / 3}, {B::CALL, 1. / 3}}},
        {"answer6 pair plays top", Table::ANSWER, 6, J::ONEPAIR, 9, TA, PLAYS, 0,
         {{B::ALL_IN, .1}, {B::HALF, .3}, {B::QUARTER, .3}, {B::CALL, .3}}},
        {"answer6 pair plays mid", Table::ANSWER, 6, J::ONEPAIR, 6, TA, PLAYS, 0,
         {{B::HALF, 1. / 3}, {B::CALL, 4. / 9}, {B::QUARTER, 2. / 9}}},
        {"answer6 pair board top", Table::ANSWER, 6, J::ONEPAIR, 9, TA, 0, 0, {{B::CALL, 1. / 3}, {B::DIE, 2. / 3}}},
        {"answer6 pair board top strong", Table::ANSWER, 6, J::ONEPAIR, 9, TA, STRONG, 0,
         {{B::CALL, 7. / 9}, {B::DIE, 2. / 9}}},
        {"answer6 pair board low strong", Table::ANSWER, 6, J::ONEPAIR, 3, TA, STRONG, 0,
         {{B::CALL, 2. / 3}, {B::DIE, 1. / 3}}},
        {"answer6 two pair not involved mid", Table::ANSWER, 6, J::TWOPAIR, 7, TA, 0, 0,
         {{B::CALL, 2. / 3}, {B::QUARTER, 1. / 3}}},
        {"answer6 two pair not involved all-in strong", Table::ANSWER, 6, J::TWOPAIR, 7, TA, ALLIN | STRONG, 0,
         {{B::DIE, .5}, {B::CALL, .5}}},
        {"answer6 two pair involved top", Table::ANSWER, 6, J::TWOPAIR, 9, TA, INVOLVED, 0,
         {{B::ALL_IN, .1}, {B::HALF, .18}, {B::QUARTER, .36}, {B::CALL, .36}}},
        {"answer6 trips plays", Table::ANSWER, 6, J::THREEKIND, 2, TA, PLAYS, 0,
         {{B::ALL_IN, 1. / 5}, {B::HALF, 8. / 15}, {B::QUARTER, 4. / 15}}},
        {"answer6 trips board top Q", Table::ANSWER, 6, J::THREEKIND, 9, TA, 0, 0,
         {{B::HALF, .2}, {B::QUARTER, .2}, {B::CALL, .6}}},
        {"answer6 flush pocket ace neither", Table::ANSWER, 6, J::FLUSH, 9, TA, FP, 2, {{B::CALL, 1}}},
        {"answer6 flush pocket nine suited P", Table::ANSWER, 6, J::FLUSH, 5, T9, FP | SUITED | P, 2,
         {{B::HALF, 1. / 3}, {B::QUARTER, 2. / 3}}},
        {"answer6 flush on board P", Table::ANSWER, 6, J::FLUSH, 5, TA, P, 2, {{B::CALL, 1}}},
        {"answer6 full mid P", Table::ANSWER, 6, J::FULLHOUSE, 7, TA, P, 2,
         {{B::HALF, 1. / 6}, {B::QUARTER, 1. / 6}, {B::DDADANG, 1. / 3}, {B::CALL, 1. / 3}}},
        {"answer6 straight nine Q", Table::ANSWER, 6, J::STRAIGHT, 7, T9, 0, 1,
         {{B::QUARTER, .2}, {B::DDADANG, .2}, {B::CALL, .6}}},

        // Answer, the river
        {"answer7 four", Table::ANSWER, 7, J::FOURCARD, 1, T9, 0, 0,
         {{B::ALL_IN, 1. / 3}, {B::HALF, 2. / 3}}},
        {"answer7 high P hard raise", Table::ANSWER, 7, J::HIGHCARD, 5, TA, P | HARD, 0, {{B::DIE, 1}}},
        {"answer7 high P", Table::ANSWER, 7, J::HIGHCARD, 5, TA, P, 3, {{B::CALL, 1}}},
        {"answer7 high all-in", Table::ANSWER, 7, J::HIGHCARD, 5, TA, ALLIN, 3, {{B::CALL, 1}}},
        {"answer7 high bluff", Table::ANSWER, 7, J::HIGHCARD, 5, TA, 0, 2,
         {{B::CALL, .8}, {B::ALL_IN, .04}, {B::HALF, .16}}},
        {"answer7 high hard raise bluff", Table::ANSWER, 7, J::HIGHCARD, 5, TA, HARD, 2,
         {{B::DIE, .8}, {B::ALL_IN, .04}, {B::HALF, .16}}},
        {"answer7 pair hard raise", Table::ANSWER, 7, J::ONEPAIR, 9, TA, PLAYS | P | HARD, 0, {{B::DIE, 1}}},
        {"answer7 pair bluff", Table::ANSWER, 7, J::ONEPAIR, 9, TA, PLAYS, 2, {{B::CALL, .8}, {B::ALL_IN, .04}, {B::HALF, .16}}},
        {"answer7 two pair involved all-in top", Table::ANSWER, 7, J::TWOPAIR, 9, TA, INVOLVED | ALLIN | P, 0,
         {{B::DIE, .5}, {B::CALL, .5}}},
        {"answer7 two pair involved all-in low", Table::ANSWER, 7, J::TWOPAIR, 2, TA, INVOLVED | ALLIN | P, 0, {{B::DIE, 1}}},
        {"answer7 two pair involved P top", Table::ANSWER, 7, J::TWOPAIR, 9, TA, INVOLVED | P, 0,
         {{B::HALF, .2}, {B::QUARTER, .4}, {B::DDADANG, .2}, {B::CALL, .2}}},
        {"answer7 two pair board hard", Table::ANSWER, 7, J::TWOPAIR, 9, TA, P | HARD, 0, {{B::DIE, 1}}},
        {"answer7 trips board", Table::ANSWER, 7, J::THREEKIND, 9, TA, P, 0, {{B::CALL, 1}}},
        {"answer7 full plays", Table::ANSWER, 7, J::FULLHOUSE, 1, T9, PLAYS, 0, {{B::ALL_IN, 1. / 3}, {B::HALF, 2. / 3}}},
        {"answer7 flush pocket ten P", Table::ANSWER, 7, J::FLUSH, 1, TTJ, FP | P, 0, {{B::QUARTER, 1}}},
        {"answer7 straight king P", Table::ANSWER, 7, J::STRAIGHT, 1, TQK, P, 0, {{B::CALL, 2. / 3}, {B::HALF, 1. / 3}}},
        {"answer7 straight jack Q", Table::ANSWER, 7, J::MOUNTAIN, 1, TTJ, 0, 1, {{B::CALL, 2. / 3}, {B::DDADANG, 1. / 3}}},
        {"answer7 straight nine P", Table::ANSWER, 7, J::STRAIGHT, 1, T9, P, 0, {{B::CALL, 1}}},
    };
    // clang-format on
    return all;
}

TEST(DecisionTables, CellsDrawTheirOdds) {
    // Cells take seeds 1, 2, 3 and so on in list order, so a row inserted in the middle gives each
    // later cell a new sample. A share that sat near the edge of the tolerance can then fail
    // without any change to the tables.
    std::uint64_t seed = 1;
    for (const Cell& c : cells()) {
        // Filled field by field from a default Situation. The tests below use the aggregate form,
        // whose order is class, level, top card, race count, facts, with the last two swapped
        // compared to Cell.
        ai::Situation s;
        s.jokbo = c.jokbo;
        s.level = c.level;
        s.top = c.top;
        s.facts = c.facts;
        s.raceCount = c.raceCount;
        const auto table = c.table == Table::FIRST ? ai::firstBetTable(c.stage) : ai::answerTable(c.stage);
        // The same situation is decided 10000 times, so the shares show the table row together
        // with the bluff and all-in rules that decide applies after it.
        expectOdds(sample([&] { return ai::decide(table, s); }, seed++), c.odds, c.name);
    }
}

// Every combination a seat can present finds a row in every table (no hand falls through). Levels
// matter to the later stages only as low (1-5), mid (6-8) and top (9); a seat is never on a strong
// and a three-card draw at once.
TEST(DecisionTables, EveryHandFindsARow) {
    // STRAIGHTFLUSH is left out because a seat's reading turns it into FOURCARD before the tables
    // are asked, as AStraightFlushPlaysLikeFourOfAKind checks.
    const std::vector<J> classes{J::HIGHCARD, J::ONEPAIR, J::TWOPAIR,   J::THREEKIND, J::STRAIGHT,
                                 J::MOUNTAIN, J::FLUSH,   J::FULLHOUSE, J::FOURCARD};
    struct Checked {
        const char* name;
        // A plain span of rows, without the index a DecisionTable carries, so the search in this
        // test goes through the rows themselves. The index is compared with that search in the
        // next test.
        std::span<const ai::Row> table;
        std::vector<J> classes;
        std::vector<int> levels;
    };
    // One level stands for each group. If a row of a later stage ever told two levels of a group
    // apart, say 4 from 5, these three would no longer cover it.
    const std::vector<int> groups{1, 6, 9};
    // Two cards cannot make more than a pair, so the pocket table gets only two classes, but with
    // each of the nine levels, because its rows do tell single levels apart.
    const std::vector<Checked> tables{
        {"first 5", ai::firstBetTable(5), classes, groups},
        {"first 6", ai::firstBetTable(6), classes, groups},
        {"first 7", ai::firstBetTable(7), classes, groups},
        {"answer 2", ai::answerTable(2), {J::HIGHCARD, J::ONEPAIR}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"answer 5", ai::answerTable(5), classes, groups},
        {"answer 6", ai::answerTable(6), classes, groups},
        {"answer 7", ai::answerTable(7), classes, groups}};
    for (const auto& t : tables)
        for (J j : t.classes)
            for (int level : t.levels)
                for (int top = 0; top < 4; ++top)
                    for (std::uint32_t facts = 0; facts < (1u << 9); ++facts) {
                        if ((facts & STRONG) && (facts & DRAW3)) continue;
                        for (int rc : {0, 1, 2, 3}) {
                            const ai::Situation s{j, level, static_cast<TopCard>(top), rc, facts};
                            // A situation without a row would make decide return EMPTY, which is
                            // no bet at all. The message spells out the combination so the gap can
                            // be found in the table.
                            ASSERT_NE(ai::findRow(t.table, s), nullptr)
                                << t.name << " " << toString(j) << " level " << level << " top " << top << " facts "
                                << facts << " rc " << rc;
                        }
                    }
}

// The tables' indexes find the row that reading the rows one by one finds, on random situations
// over every class, level, top card class, fact and race count, including values no seat has.
TEST(DecisionTables, TheIndexFindsTheRowTheRowsFind) {
    std::mt19937 rng(3);
    for (int stage : {2, 5, 6, 7}) {
        for (const ai::DecisionTable& t : {ai::firstBetTable(stage), ai::answerTable(stage)}) {
            // Checked first, because without an index the comparison below would say nothing about
            // one.
            ASSERT_NE(t.index, nullptr);
            for (int i = 0; i < 40000; ++i) {
                // The ranges go past the valid ones on purpose: level runs from -1 to 10, the top
                // card class from 0 to 4 where four exist, and the facts fill 14 bits where nine
                // are named. Values in braces are evaluated left to right, so the draws fall in a
                // fixed order.
                const ai::Situation s{static_cast<J>(rng() % 16), static_cast<int>(rng() % 12) - 1,
                                      static_cast<TopCard>(rng() % 5), static_cast<int>(rng() % 5),
                                      static_cast<std::uint32_t>(rng() & 0x3FFFu)};
                // Pointers are compared, so both searches must give the very same row and not
                // merely one with equal picks. Two nulls agree as well, which matters for the
                // values no row covers.
                ASSERT_EQ(ai::findRow(t, s), ai::findRow(t.rows, s))
                    << "stage " << stage << " class " << static_cast<int>(s.jokbo) << " level " << s.level << " top "
                    << static_cast<int>(s.top) << " facts " << s.facts << " rc " << s.raceCount;
            }
        }
    }
}

// A class of EMPTY matches no row in either table, and decide answers with EMPTY instead of
// picking something. The reason must record NO_ROW, so that this can be told from a decision the
// table made.
TEST(DecisionTables, NothingEvaluatedFindsNoRow) {
    ai::Situation s;
    s.jokbo = J::EMPTY;
    EXPECT_EQ(ai::decide(ai::answerTable(2), s), B::EMPTY);
    EXPECT_EQ(ai::decide(ai::firstBetTable(5), s), B::EMPTY);
    ai::Reason why;
    ai::decide(ai::firstBetTable(5), s, &why);
    EXPECT_EQ(why.path, ai::Reason::Path::NO_ROW);
}

// A decision taken with its reason is the decision taken without one (same seed, same draws), and
// the reason tells how it fell: the row is the one findRow finds, the roll lies in the row's
// weights and lands in the chosen pick's share, and without the bluff or the all-in rule the kind
// is the pick.
TEST(DecisionTables, TheReasonRecordsTheRowAndTheDrawWithoutChangingTheDecision) {
    // Runs on across cells and repetitions, so no two decisions checked in this test start from
    // the same seed.
    std::uint64_t seed = 100;
    for (const Cell& c : cells()) {
        // Each cell is played as written and once more with ALLIN added, which brings the all-in
        // rule into rows whose cell does not have it. For a cell that already has the bit, the
        // second round only adds more seeds.
        for (std::uint32_t extra : {0u, ALLIN}) {
            ai::Situation s{c.jokbo, c.level, c.top, c.raceCount, c.facts | extra};
            const auto table = c.table == Table::FIRST ? ai::firstBetTable(c.stage) : ai::answerTable(c.stage);
            // Looked up once per situation, since the row depends on the situation alone. Only the
            // pick within the row is random.
            const ai::Row* row = ai::findRow(table, s);
            ASSERT_NE(row, nullptr) << c.name;
            for (int i = 0; i < 200; ++i, ++seed) {
                Utility::seedRandom(seed);
                const B plain = ai::decide(table, s);
                // The generator is put back to the same seed, so both calls see the same numbers.
                // If asking for a reason took a number of its own before the choice, the two
                // decisions would part.
                Utility::seedRandom(seed);
                ai::Reason why;
                const B reasoned = ai::decide(table, s, &why);
                ASSERT_EQ(plain, reasoned) << c.name << " seed " << seed;
                EXPECT_EQ(why.kind, reasoned) << c.name;
                EXPECT_EQ(why.path, ai::Reason::Path::TABLE) << c.name;
                // why.row is a position in table.rows, and comparing addresses proves it names
                // this row and not another one with the same picks.
                EXPECT_EQ(&table.rows[why.row], row) << c.name;
                EXPECT_EQ(why.total, row->total()) << c.name;
                // A row with one pick needs no draw, and roll is then -1. That keeps it apart from
                // 0, which is a real roll.
                if (row->nPicks == 1) {
                    EXPECT_EQ(why.roll, -1) << c.name;
                    EXPECT_EQ(why.pickWeight, row->picks[0].weight) << c.name;
                } else {
                    // A roll runs from 0 to total - 1. These two are ASSERTs because the loop
                    // below would run past the picks with a roll of total or more.
                    ASSERT_GE(why.roll, 0) << c.name;
                    ASSERT_LT(why.roll, why.total) << c.name;
                    // Walks the weights until the roll falls inside one. With weights 1 and 3,
                    // roll 0 lands in the first pick and rolls 1 to 3 in the second: for roll 2, 2
                    // >= 1 moves on, then 2 >= 1 + 3 is false and k stays 1.
                    int upTo = 0;
                    std::size_t k = 0;
                    while (why.roll >= upTo + row->picks[k].weight) upTo += row->picks[k++].weight;
                    EXPECT_EQ(why.pickWeight, row->picks[k].weight) << c.name << " roll " << why.roll;
                }
                // picked is what the row gave and kind is what the seat does. They may differ only
                // when the bluff or the all-in rule stepped in.
                if (!why.bluffed && !why.foldedToAllIn) {
                    EXPECT_EQ(why.kind, why.picked) << c.name;
                }
                if (why.foldedToAllIn) {
                    EXPECT_EQ(why.kind, B::DIE) << c.name;
                }
                // The bluff is a property of the row, so one recorded on a row without the mark
                // would mean the rule leaked into other hands.
                if (why.bluffed) {
                    EXPECT_TRUE(row->bluff) << c.name;
                }
            }
        }
    }
}

// On the flop with four cards of one suit and no pair the first bet is QUARTER at every level.
TEST(DecisionTables, FourFlushOnTheFlopBetsAQuarterAtEveryLevel) {
    Utility::seedRandom(7);
    for (int level = 1; level <= 9; ++level)
        for (int i = 0; i < 200; ++i) {
            // A fresh Situation per decision with the strong draw set and no pair. The level is
            // the only thing that changes, so a row that split by level before looking at the draw
            // would fail here.
            ai::Situation s{J::HIGHCARD, level, TopCard::ACE, 0, STRONG | P};
            ASSERT_EQ(ai::decide(ai::firstBetTable(5), s), B::QUARTER) << "level " << level;
        }
}

// ---------------------------------------------------------------------------------------------
// The decision by race state, and the inputs read off a real seat

class SeatFixture : public ::testing::Test {
protected:
    // Builds a table with four players and no cards. Two tests call it again in the middle of a
    // loop to start each hand afresh, so it must not rely on being run only once.
    void SetUp() override {
        quietDebugLog();
        // PokerInfo keeps its values in static members, which outlive a test. Without the reset a
        // receive count or pot from the previous test would carry over.
        PokerInfo::resetTableState();
        PokerInfo::pan_money = 1000;
        pm.initPokerData();
        pm.setBbingMoney(std::int64_t{1000});
        for (int seat = 0; seat < 7; ++seat) {
            // Seats 0 to 3 are taken and 4 to 6 are empty.
            // SomeoneAllInAndHardRaisesAreReadFromThisRaceOnly needs seat 6 to be empty.
            pm.setPlayerExist(seat, seat <= 3);
            pm.setPlayerMoney(seat, "1000000");
        }
    }
    // Removes the silent sink, so it does not stay in force for tests outside this fixture.
    void TearDown() override { setDebugLogSink(nullptr); }

    // Gives `seat` these cards (the first two are its pocket cards).
    void give(int seat, std::vector<Card> cards) {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Each picture has its own allocation, owned by objects, and the seat gets a raw
            // pointer. The vector may grow without moving the pictures, and a test can later
            // change a card through objects[i] while the seat still points to it.
            objects.push_back(std::make_unique<CardPicture>(cards[i]));
            pm.addPlayerCard(seat, objects.back().get());
            // A pocket card goes into both lists: the seat's whole hand and its pocket cards. The
            // order of cards therefore matters to callers, who must put the pocket first.
            if (i < 2) pm.addPlayerPoketCard(seat, objects.back().get());
        }
    }
    // Lets a test see what the seat reads off the table without making a decision.
    BettingAI::Inputs inputs(int seat) { return pm.bettingAI.gatherInputs(seat); }

    PokerManager pm;
    std::vector<std::unique_ptr<CardPicture>> objects;
};

TEST_F(SeatFixture, AcesFacingTheBigBlindShoveAFifth) {
    // Two cards received means the pocket race, so the answer table of stage 2 is the one asked.
    PokerInfo::receive_count = 2;
    give(1, {{1, S}, {1, H}});
    give(2, {{9, S}, {4, H}});
    give(3, {{8, C}, {3, D}});
    pm.bettingProcess(2, B::SB);
    pm.bettingProcess(3, B::BB);
    // Asking for a decision must not play it, or the second draw would already meet another
    // situation. With 6000 draws a share of 1/5 has a deviation of sqrt(0.2 * 0.8 / 6000), about
    // 0.005, so the tolerance is still close to four deviations.
    expectOdds(sample([&] { return pm.getBettingAI(1); }, 11, 6000), {{B::ALL_IN, 1. / 5}, {B::HALF, 4. / 5}},
               "A-A facing the blind");
    EXPECT_EQ(pm.getPlayerPoketCard(1), 9);  // the level stays on the seat
}

TEST_F(SeatFixture, AWeakHandFacingAnAllInAlwaysFolds) {
    PokerInfo::receive_count = 2;
    give(1, {{7, S}, {2, H}});
    give(2, {{9, S}, {4, H}});
    give(3, {{8, C}, {3, D}});
    pm.bettingProcess(2, B::SB);
    pm.bettingProcess(3, B::ALL_IN);
    // No seed is set, because a certain fold must not depend on the draw.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(pm.getBettingAI(1), B::DIE);
}

TEST_F(SeatFixture, AStraightFlushPlaysLikeFourOfAKind) {
    PokerInfo::receive_count = 5;
    // Nobody has bet, so the first bet table is asked. The expected odds below are those of four
    // of a kind at this stage, 1/4 and 3/4.
    give(1, {{9, H}, {10, H}, {11, H}, {12, H}, {13, H}});  // K-high straight flush
    expectOdds(sample([&] { return pm.getBettingAI(1); }, 12, 6000), {{B::ALL_IN, 1. / 4}, {B::HALF, 3. / 4}},
               "straight flush, first bet on the flop");
    // The change of class happens while the inputs are gathered, which is why the tables need no
    // row for a straight flush.
    EXPECT_EQ(inputs(1).situation.jokbo, J::FOURCARD);
}

TEST_F(SeatFixture, ASeatWithoutCardsFolds) {
    PokerInfo::receive_count = 5;
    // Together with the bet of seat 2 this leaves seat 1 with something to answer. Only the cards
    // are missing.
    pm.bettingAI.setFirstRace(false);
    pm.bettingProcess(2, B::BBING);
    // decide returns EMPTY where no row fits, but a seat has to give the game a playable answer,
    // so without cards it must be DIE.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(pm.getBettingAI(1), B::DIE);
}

TEST_F(SeatFixture, TheRaceStateDecidesBeforeTheTables) {
    PokerInfo::receive_count = 5;
    // Four aces, with which the tables would choose ALL_IN or HALF. The DIE, CALL and CHECK
    // expected below can therefore only come from the checks made before the tables.
    give(1, {{1, S}, {1, H}, {1, D}, {1, C}, {13, H}});
    BettingAI::Inputs in = inputs(1);
    // A seat that has matched the bet while another raise is pending folds unless it is all-in.
    in.raceState = RACE_TYPE::ISBET_ISCALL;
    pm.bettingAI.setFirstRace(false);
    EXPECT_EQ(pm.bettingAI.decideFor(in), B::DIE);
    // From here to the end of the test the seat stays all-in. Only the race state and the first
    // race flag change.
    in.state = PLAY_STATUS::PLAYER_ALL_IN;
    EXPECT_EQ(pm.bettingAI.decideFor(in), B::CALL);
    // In the first race the answer is CHECK in both race states tried here, even for an all-in
    // seat.
    pm.bettingAI.setFirstRace(true);
    EXPECT_EQ(pm.bettingAI.decideFor(in), B::CHECK);
    in.raceState = RACE_TYPE::NOTBET;
    EXPECT_EQ(pm.bettingAI.decideFor(in), B::CHECK);
    // With the first race over, the same all-in seat calls although nobody has bet, so it stays in
    // the hand instead of folding.
    pm.bettingAI.setFirstRace(false);
    EXPECT_EQ(pm.bettingAI.decideFor(in), B::CALL);
}

TEST_F(SeatFixture, WhichCardsMakeTheHand) {
    PokerInfo::receive_count = 5;
    struct Case {
        const char* name;
        std::vector<Card> cards;  // pocket first
        J jokbo;
        // Bits in set must all be on and bits in clear must all be off. A bit in neither is not
        // checked, so each case names only the facts it is about.
        std::uint32_t set, clear;
    };
    // Three pairs show the difference between two facts. Pocket 3 3 with K K 9 9 on the board
    // plays as kings and nines, so PLAYS is off, but INVOLVED is on because of the pocket pair.
    // Pocket 9 4 with K K 9 has neither, as its nine only makes the lower pair. Pocket K 4 with K
    // 9 9 has both.
    const std::vector<Case> cases{
        {"pocket pair makes a set", {{8, S}, {8, H}, {8, D}, {2, C}, {13, H}}, J::THREEKIND, PLAYS, 0},
        {"set on the board", {{1, S}, {4, H}, {9, D}, {9, C}, {9, H}}, J::THREEKIND, 0, PLAYS},
        {"top pair with the pocket", {{13, S}, {4, H}, {13, D}, {7, C}, {2, H}}, J::ONEPAIR, PLAYS, 0},
        {"two pair, the pocket pair below both board pairs",
         {{3, S}, {3, H}, {13, D}, {13, C}, {9, H}, {9, S}},
         J::TWOPAIR,
         INVOLVED,
         PLAYS},
        {"two pair on the board", {{1, S}, {4, H}, {13, D}, {13, C}, {9, H}, {9, S}}, J::TWOPAIR, 0, PLAYS | INVOLVED},
        // For two pair only the higher pair counts: a pocket card in the lower pair does not play.
        {"two pair, the pocket makes the lower pair",
         {{9, S}, {4, H}, {13, D}, {13, C}, {9, H}},
         J::TWOPAIR,
         0,
         PLAYS | INVOLVED},
        {"two pair, the pocket makes the higher pair",
         {{13, S}, {4, H}, {13, D}, {9, C}, {9, H}},
         J::TWOPAIR,
         PLAYS | INVOLVED,
         0},
        {"four to a flush", {{2, H}, {7, H}, {9, H}, {13, H}, {4, S}}, J::HIGHCARD, STRONG | SUITED, DRAW3},
        {"three to a straight", {{5, C}, {6, D}, {7, H}, {12, S}, {1, H}}, J::HIGHCARD, DRAW3, STRONG},
        {"flush with one pocket card of the suit",
         {{2, H}, {7, S}, {9, H}, {13, H}, {4, H}, {11, H}},
         J::FLUSH,
         FP,
         SUITED},
        {"flush on the board", {{2, C}, {7, S}, {9, H}, {13, H}, {4, H}, {11, H}, {3, H}}, J::FLUSH, 0, FP | SUITED},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, or the cards of the previous one would still be in the
        // seat. It comes before objects.clear(), because the seats hold raw pointers to those
        // pictures.
        SetUp();
        objects.clear();
        give(1, c.cards);
        // Five, six or seven, following the number of cards in the case, so that the stage matches
        // the hand.
        PokerInfo::receive_count = static_cast<std::uint8_t>(c.cards.size());
        const auto in = inputs(1);
        EXPECT_EQ(in.situation.jokbo, c.jokbo) << c.name;
        // Comparing with c.set asks for all of its bits. Testing only for a result other than 0
        // would pass with one of two.
        EXPECT_EQ(in.situation.facts & c.set, c.set) << c.name;
        EXPECT_EQ(in.situation.facts & c.clear, 0u) << c.name;
    }
}

// The hand is read from its comparison key and its cards, not from the evaluated list; on random
// hands of every size the facts agree with reading that list: the same-number card is the list's
// first card of the largest number count, and the flush suit is the fifth card's.
TEST_F(SeatFixture, ReadingTheHandFromItsKeyAgreesWithTheEvaluatedList) {
    std::mt19937 rng(99);
    std::vector<Card> deck = orderedCardList();
    for (int trial = 0; trial < 6000; ++trial) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Few ranks now and then, so that pairs and sets meet straights and flushes.
        if (trial % 3 == 0)
            std::stable_partition(deck.begin(), deck.end(),
                                  [](const Card& c) { return c.number >= 9 || c.number == 1; });
        // Brings the hearts to the front, so hands of five or more cards become flushes. When
        // trial is a multiple of 15 both sorts apply and the six hearts from nine to ace lead: a
        // hand of six is then 9 10 J Q K A of one suit, a straight flush that chance would hardly
        // deal.
        if (trial % 5 == 0)
            std::stable_partition(deck.begin(), deck.end(), [](const Card& c) { return c.pae_type == H; });
        // The size repeats every 4 trials and the two sorts every 3 and 5. These share no factor,
        // so each size meets each mix of sorts within 60 trials.
        const std::size_t n = std::array<std::size_t, 4>{2, 5, 6, 7}[static_cast<std::size_t>(trial % 4)];
        std::vector<Card> cards(deck.begin(), deck.begin() + static_cast<long>(n));
        // Mixes the chosen cards again, since the first two become the pocket. After both sorts a
        // low heart would otherwise sit last and never be a pocket card.
        std::shuffle(cards.begin(), cards.end(), rng);
        SetUp();
        objects.clear();
        give(1, cards);
        PokerInfo::receive_count = static_cast<std::uint8_t>(n);
        const auto in = inputs(1);

        // The reference answer: the full evaluation with its ordered card list, which the seat's
        // own reading does without.
        const JokboCardValue value = JokBo::evaluate(cards);
        const std::vector<Card> ordered(value.jokBoCardList.begin(), value.jokBoCardList.end());
        const CardCounts counts = countCards(ordered);
        // The index cannot be -1 here, because a hand has at least two real cards.
        const int same = ordered[static_cast<std::size_t>(counts.sameNumberIndex)].number;
        const bool plays = cards[0].number == same || cards[1].number == same;
        std::string text;
        for (const Card& c : cards)
            text += std::to_string(c.number) + "/" + std::to_string(static_cast<int>(c.pae_type)) + " ";
        ASSERT_EQ((in.situation.facts & PLAYS) != 0, plays) << text;
        // Taken from the evaluated class and not from the seat's, which reports a straight flush
        // as FOURCARD and would hide that the hand is also a flush.
        const bool flushClass = value.jokBo == J::FLUSH || value.jokBo == J::STRAIGHTFLUSH ||
                                value.jokBo == J::RSTRAIGHTFLUSH;
        // flushClass comes first so that ordered[4] is read only for a flush, which has at least
        // five cards. A pocket of two cards has no fifth entry.
        const bool flushPocket = flushClass &&
                                 (cards[0].pae_type == ordered[4].pae_type || cards[1].pae_type == ordered[4].pae_type);
        ASSERT_EQ((in.situation.facts & FP) != 0, flushPocket) << text;
        ASSERT_EQ(in.counts, counts.counts) << text;
    }
}

// A seat's hand is read once and kept while its cards stay the same; every change of the cards
// the seat holds is read again: a card object that comes to show another card (an item), a card
// dealt, a pocket card changed.
TEST_F(SeatFixture, TheKeptReadingFollowsTheSeatsCards) {
    PokerInfo::receive_count = 5;
    // No pair, no flush and no straight, so each change of class below comes from the one card
    // that was changed.
    give(1, {{2, S}, {7, H}, {9, D}, {12, C}, {4, H}});
    EXPECT_EQ(inputs(1).situation.jokbo, J::HIGHCARD);
    EXPECT_EQ(inputs(1).situation.jokbo, J::HIGHCARD);  // kept
    // The picture is changed in place and the manager is not told, so a kept reading has to be
    // checked against the cards themselves and not against the number of cards or the pointers.
    objects[2]->update_card(Card(7, D));                // the board's nine becomes a seven: a pair with the pocket
    auto in = inputs(1);
    EXPECT_EQ(in.situation.jokbo, J::ONEPAIR);
    EXPECT_NE(in.situation.facts & PLAYS, 0u);
    objects.push_back(std::make_unique<CardPicture>(Card(7, C)));  // a third seven dealt
    // Dealt to the hand but not to the pocket. 7 7 7 now stands with one seven from the pocket.
    pm.addPlayerCard(1, objects.back().get());
    EXPECT_EQ(inputs(1).situation.jokbo, J::THREEKIND);
    // The hand is now 2 2 7 7 Q 4. The pointers and the number of cards are as before, so only the
    // changed rank can tell that the reading is out of date.
    objects[1]->update_card(Card(2, H));  // the pocket seven becomes a two: two pair, the pocket plays
    in = inputs(1);
    EXPECT_EQ(in.situation.jokbo, J::TWOPAIR);
    // A queen lies on the board, yet the top card class is the lowest: it follows the pocket,
    // which is two deuces here.
    EXPECT_EQ(in.situation.top, TopCard::NINE_OR_LOWER);
    objects[0]->update_card(Card(1, S));  // the pocket two of spades becomes an ace
    in = inputs(1);
    EXPECT_EQ(in.situation.jokbo, J::ONEPAIR);
    // The pair is one of sevens and the ace is only a pocket card, which again shows that the top
    // card class does not come from the rank of the pair.
    EXPECT_EQ(in.situation.top, TopCard::ACE);
}

TEST_F(SeatFixture, SomeoneAllInAndHardRaisesAreReadFromThisRaceOnly) {
    PokerInfo::receive_count = 5;
    give(1, {{1, S}, {5, H}, {9, D}, {9, C}, {2, H}});
    // The starting point: with no bet recorded in the race, neither bit is on, so what appears
    // below comes from the states set by hand.
    EXPECT_EQ(inputs(1).situation.facts & (ALLIN | HARD), 0u);
    // Set directly on the seat, without bettingProcess, so that only this one input changes.
    pm.setPlayerBettingState(2, B::DDADANG);
    EXPECT_EQ(inputs(1).situation.facts & (ALLIN | HARD), HARD);
    pm.setPlayerBettingState(3, B::ALL_IN);
    // Seat 2 still shows its DDADANG, so HARD stays on beside the new ALLIN. The check does not
    // tell whether an all-in alone would count as a hard raise.
    EXPECT_EQ(inputs(1).situation.facts & (ALLIN | HARD), ALLIN | HARD);
    // an empty seat's leftovers do not count
    pm.setPlayerBettingState(2, B::EMPTY);
    pm.setPlayerBettingState(3, B::EMPTY);
    // SetUp left seat 6 without a player, so its state must be skipped even though it says ALL_IN.
    pm.setPlayerBettingState(6, B::ALL_IN);
    EXPECT_EQ(inputs(1).situation.facts & (ALLIN | HARD), 0u);
    // P holds until the seat itself has recorded a BBING or more
    EXPECT_NE(inputs(1).situation.facts & P, 0u);
    pm.setPlayerBeforeBettingState(1, B::BBING);
    EXPECT_EQ(inputs(1).situation.facts & P, 0u);
}

// What a seat's reason reads off the table: its stage and table, pocket level, class and leading
// rank, its draw, and the path when the tables are not asked.
TEST_F(SeatFixture, TheSeatsReasonCarriesWhatItReadAndHowItChose) {
    PokerInfo::receive_count = 5;
    give(1, {{13, S}, {13, H}, {2, D}, {7, C}, {9, H}});   // a pair of kings on the flop
    give(2, {{10, H}, {11, H}, {12, H}, {3, H}, {4, C}});  // four hearts
    // Fixes the draw for repeatable runs. The test does not name the kind expected, only that the
    // reason agrees with the one returned.
    Utility::seedRandom(5);
    const B kings = pm.getBettingAI(1);
    // A reference to the record of this seat, which a later decision of seat 1 replaces. The
    // checks on k are therefore made before seat 1 is asked again.
    const ai::Reason& k = pm.bettingAI.lastReason(1);
    EXPECT_EQ(k.path, ai::Reason::Path::TABLE);
    // False because nobody has bet yet: this was a first bet and not an answer.
    EXPECT_FALSE(k.answer);
    EXPECT_EQ(k.stage, 5);
    EXPECT_EQ(k.level, 9);
    EXPECT_EQ(k.jokbo, J::ONEPAIR);
    EXPECT_EQ(k.rank, 13);
    EXPECT_EQ(k.kind, kings);
    EXPECT_EQ(ai::reasonHandText(k, false), "pair of kings");
    EXPECT_EQ(ai::reasonHandText(k, true), "K 원페어");

    pm.getBettingAI(2);
    const ai::Reason& d = pm.bettingAI.lastReason(2);
    EXPECT_EQ(d.draw, ai::Reason::Draw::STRONG);
    // The strong draw stands for four to a flush and for four to a straight alike, so the text
    // names both although the seat holds four hearts.
    EXPECT_EQ(ai::reasonHandText(d, false), "queen high with four to a flush or straight");
    // Seat 2 has decided since, and the record of seat 1 must not have been touched by it.
    EXPECT_EQ(pm.bettingAI.lastReason(1).kind, kings);  // each seat keeps its own

    // An all-in seat has no choice.
    pm.setPlayerState(1, PLAY_STATUS::PLAYER_ALL_IN);
    // The new decision replaces the reason of seat 1. The path tells that the tables were not
    // asked, although the seat still holds its kings.
    pm.getBettingAI(1);
    EXPECT_EQ(pm.bettingAI.lastReason(1).path, ai::Reason::Path::ALL_IN_SEAT);
    EXPECT_EQ(pm.bettingAI.lastReason(3).path, ai::Reason::Path::NONE);  // never decided
}

TEST(ReasonText, SentencesInBothLanguages) {
    // Builds the reason of an ordinary table decision, with pocket level 6 throughout. kind starts
    // equal to picked, and the special cases below change kind afterwards.
    auto reason = [](int stage, J jokbo, int rank, B picked, int weight, int total, int roll) {
        ai::Reason r;
        r.path = ai::Reason::Path::TABLE;
        r.stage = static_cast<std::uint8_t>(stage);
        r.level = 6;
        r.jokbo = jokbo;
        r.rank = static_cast<std::uint8_t>(rank);
        r.picked = r.kind = picked;
        r.pickWeight = static_cast<std::uint8_t>(weight);
        r.total = static_cast<std::uint8_t>(total);
        // Signed, unlike the other numbers, because -1 marks a row with a single pick where
        // nothing was rolled.
        r.roll = static_cast<std::int16_t>(roll);
        return r;
    };
    ai::Reason bluff = reason(7, J::HIGHCARD, 9, B::CHECK, 1, 1, -1);
    bluff.bluffed = true;
    // picked stays CHECK while kind becomes HALF. The text needs both: what the seat did, and what
    // the row had chosen before the bluff.
    bluff.kind = B::HALF;
    ai::Reason gaveUp = reason(2, J::HIGHCARD, 11, B::CALL, 1, 1, -1);
    gaveUp.foldedToAllIn = true;
    gaveUp.kind = B::DIE;
    // Only the path, stage, hand and kind are filled in. A seat that is already all-in has no row,
    // weight or roll to report.
    ai::Reason allIn;
    allIn.path = ai::Reason::Path::ALL_IN_SEAT;
    allIn.stage = 6;
    allIn.jokbo = J::STRAIGHT;
    allIn.rank = 5;  // the wheel
    allIn.kind = B::CALL;
    struct Case {
        const char* name;
        ai::Reason why;
        const char* en;
        const char* ko;
    };
    // The percentage is pickWeight / total: 7 of 10 gives 70 and 4 of 5 gives 80. The roll is
    // printed as it was drawn, counted from 0. A non-breaking space stands before the percent
    // sign, so an ordinary space in the expected text would fail. A default Reason, with path
    // NONE, gives an empty text.
    const std::vector<Case> cases{
        {"a drawn call", reason(6, J::ONEPAIR, 13, B::CALL, 7, 10, 4),
         "pair of kings, called: 70\u00A0% call in this row, rolled 4 of 10",
         "K 원페어, 콜: 이 줄에서 콜 70\u00A0%, 주사위 4/10"},
        // before the community cards only the pocket level counts, whatever the class
        {"the pocket race", reason(2, J::ONEPAIR, 14, B::HALF, 4, 5, 1),
         "pocket level 6 of 9, bet half the pot: 80\u00A0% half in this row, rolled 1 of 5",
         "포켓 레벨 6, 하프: 이 줄에서 하프 80\u00A0%, 주사위 1/5"},
        {"a single pick", reason(5, J::MOUNTAIN, 14, B::QUARTER, 1, 1, -1),
         "the mountain, bet a quarter of the pot: the only choice in this row",
         "마운틴, 쿼터: 이 줄의 유일한 선택 쿼터"},
        {"the river bluff", bluff, "nine high, bet half the pot: the only choice in this row, then the river bluff",
         "9 탑, 하프: 이 줄의 유일한 선택 체크, 리버 블러핑"},
        {"folding to an all-in", gaveUp,
         "pocket level 6 of 9, folded: the only choice in this row, then it gave up facing the all-in",
         "포켓 레벨 6, 다이: 이 줄의 유일한 선택 콜, 올인 앞에서 포기"},
        {"an all-in seat", allIn, "straight to the five, called: already all-in, no choice",
         "5 스트레이트, 콜: 이미 올인이라 선택 없음"},
        {"no decision yet", ai::Reason{}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ai::reasonText(c.why, false), c.en) << c.name;
        EXPECT_EQ(ai::reasonText(c.why, true), c.ko) << c.name;
    }
}

}  // namespace
}  // namespace velmora
