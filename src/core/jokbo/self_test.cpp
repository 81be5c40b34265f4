// The evaluator's check of itself in debug builds (see self_test.hpp).
#include "core/jokbo/self_test.hpp"

#ifndef NDEBUG
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/jokbo/paths.hpp"

namespace velmora::jokbo_impl {

namespace {

using Hand = std::array<Card, 7>;

// Numbers run from 1 for the ace to 13 for the king, and the suit is the integer value of its
// PAE_TYPE.
Card c(int number, int suit) { return Card(number, static_cast<PAE_TYPE>(suit)); }

// Hands that take every branch of the class search, then hands dealt from a fixed generator.
std::vector<Hand> sampleHands() {
    // Card order within a hand matters to the list checks, which also take only its first five and
    // six cards: the two-sets hand is 9-9-9-4-4 at five cards and gains its third 4 at six.
    std::vector<Hand> hands = {
        {c(1, 3), c(13, 3), c(12, 3), c(11, 3), c(10, 3), c(2, 0), c(3, 2)},  // royal flush
        {c(1, 1), c(2, 1), c(3, 1), c(4, 1), c(5, 1), c(13, 0), c(13, 2)},    // the wheel, suited
        {c(9, 2), c(10, 2), c(11, 2), c(12, 2), c(13, 2), c(1, 0), c(8, 2)},  // straight flush, six suited
        {c(7, 0), c(7, 1), c(7, 2), c(7, 3), c(1, 0), c(1, 1), c(2, 2)},      // four of a kind
        {c(9, 0), c(9, 1), c(9, 2), c(4, 3), c(4, 0), c(4, 1), c(13, 3)},     // two sets
        {c(2, 0), c(5, 0), c(7, 0), c(9, 0), c(11, 0), c(13, 0), c(1, 0)},    // seven of one suit
        {c(1, 2), c(2, 0), c(3, 1), c(4, 3), c(5, 2), c(9, 0), c(9, 1)},      // the wheel
        {c(10, 0), c(11, 1), c(12, 2), c(13, 3), c(1, 0), c(6, 1), c(6, 2)},  // the mountain
        {c(13, 0), c(13, 1), c(9, 2), c(9, 3), c(4, 0), c(4, 1), c(1, 2)},    // three pairs
        {c(8, 0), c(8, 1), c(8, 2), c(3, 3), c(11, 0), c(1, 1), c(6, 2)},     // three of a kind
        {c(2, 0), c(4, 1), c(6, 2), c(8, 3), c(10, 0), c(12, 1), c(13, 2)},   // no pair
    };
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps at 32 bits, so each run deals the same hands. The low eight bits
    // are dropped because in a generator of this kind they repeat after short periods.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    // With the eleven hands above this makes 256, a multiple of eight, so the batch check covers
    // the whole set.
    for (int h = 0; h < 245; ++h) {
        std::array<int, 52> deck{};
        for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
        Hand hand;
        for (std::size_t k = 0; k < 7; ++k) {
            // A shuffle stopped after seven steps: places before k are settled and the pick comes
            // from k to 51, so no card is dealt twice. The paths under test take only distinct
            // cards.
            const std::size_t pick = k + next() % (52 - k);
            std::swap(deck[k], deck[pick]);
            // Values 0 to 51 map to one card each: 51 gives number 13 and suit 3.
            hand[k] = c(deck[k] / 4 + 1, deck[k] % 4);
        }
        hands.push_back(hand);
    }
    return hands;
}

// Prints the first n cards as number/suit, the ones the failing check used, so the hand can be
// rebuilt with c().
[[noreturn]] void disagree(const char* path, const Card* cards, std::size_t n) {
    std::fprintf(stderr, "hand ladder self-test: the %s path disagrees with the plain one on", path);
    for (std::size_t i = 0; i < n; ++i)
        std::fprintf(stderr, " %d/%d", cards[i].number, static_cast<int>(cards[i].pae_type));
    std::fprintf(stderr, "\n");
    std::abort();
}

// Compares position by position, so the same cards in another order count as a disagreement.
bool sameCards(const Card* a, const Card* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (a[i].code != b[i].code) return false;
    return true;
}

#if VELMORA_VECTOR_KEYS
template <std::size_t N>
void checkBits(const Hand& hand) {
    // The lists hold exactly N cards, the first N of the hand.
    Card plain[N], plainSorted[N], bits[N], bitsSorted[N];
    const JOKBO_TYPE expected = evaluateLadder<N>(CardValues{hand.data()}, N, plain, plainSorted);
    JOKBO_TYPE type = JOKBO_TYPE::EMPTY;
    // A refusal counts as a disagreement, since the sample cards are distinct. It is tested first
    // because a path that refuses writes nothing, leaving no lists to compare.
    if (!evaluateByPlaces<N, true>(CardValues{hand.data()}, bits, bitsSorted, type) || type != expected ||
        !sameCards(plain, bits, N) || !sameCards(plainSorted, bitsSorted, N))
        disagree("bit-instruction", hand.data(), N);
}

template <std::size_t N>
void checkLanes(const Hand& hand) {
    Card plain[N], plainSorted[N], laneSorted[N];
    const JOKBO_TYPE expected = evaluateLadder<N>(CardValues{hand.data()}, N, plain, plainSorted);
    // The evaluated order comes back inside the value and the order by rank through laneSorted.
    // The size is tested before the cards so that only filled slots are read.
    const JokboCardValue lanes = evaluateListByLanes<JokboCardValue>(CardValues{hand.data()}, N, laneSorted);
    if (lanes.jokBo != expected || lanes.jokBoCardList.size() != N ||
        !sameCards(plain, lanes.jokBoCardList.data(), N) || !sameCards(plainSorted, laneSorted, N))
        disagree("vector-lane", hand.data(), N);
}
#endif

}  // namespace

void checkListPaths() {
#if VELMORA_VECTOR_KEYS
    const ProcessorPaths& p = processorPaths();
    if (!p.bitInstructions) return;  // the lanes use the bit instructions too
    for (const Hand& hand : sampleHands()) {
        checkBits<5>(hand);
        checkBits<6>(hand);
        checkBits<7>(hand);
        // Without the vector instructions the lanes must not be called at all, but the bit checks
        // still go through every hand.
        if (!p.vectors) continue;
        checkLanes<5>(hand);
        checkLanes<6>(hand);
        checkLanes<7>(hand);
    }
#endif
}

void checkKeyPaths() {
#if VELMORA_VECTOR_KEYS
    if (!processorPaths().vectors) return;
    const KeyTables& t = keyTables();
    const std::vector<Hand> hands = sampleHands();
    // The batch, eight hands at a time, against each hand's key alone.
    const std::size_t batch = hands.size() / 8 * 8;
    std::vector<JokboKey> keys(batch);
    // The hands lie one after another in the vector, so the batch reads them as one run of cards
    // in which hand h starts at card 7 * h.
    keysEightAtATime(t, hands.front().data(), keys.data(), batch);
    for (std::size_t h = 0; h < batch; ++h)
        if (keys[h] != keyOfCards<7>(t, CardValues{hands[h].data()}, 7)) disagree("vector-batch", hands[h].data(), 7);
    // The best fives of seven hands at a time side by side (a seat per lane) against each alone,
    // over one object per card code as the table's deck has.
    std::array<CardPicture, 52> pictures;
    // Indexed by a card's bit number; the 64 places cover every bit of the word, and those from 52
    // up stay null.
    CardPicture* byBit[64] = {};
    for (unsigned code = 0; code < 52; ++code) {
        // Turns a code back into its card: code 0 is number 2 of suit 3, and code 51 has rank 12,
        // the ace, so number 1 of suit 0. This must agree with the codes cards carry, or byBit
        // would hand out the wrong object.
        pictures[code].update_card(
            c(static_cast<int>(code / 4 == 12 ? 1 : code / 4 + 2), static_cast<int>(3 - code % 4)));
        byBit[code] = &pictures[code];
    }
    // Only full groups of seven are run: 256 hands give 36 groups, and the last four hands are not
    // compared here.
    for (std::size_t first = 0; first + 7 <= hands.size(); first += 7) {
        std::array<JokboKey, 7> seatKeys;
        std::array<std::uint64_t, 7> seatCards;
        std::array<std::array<CardPicture*, 5>, 7> alone{};
        for (std::size_t i = 0; i < 7; ++i) {
            KeyScan scan;
            for (const Card& card : hands[first + i]) scan.add(card);
            const KeyParts parts = keyOfScan(t, rankCounts(scan.all()), scan);
            // Both placements get this same key and card word, so a difference between them can
            // come only from the placing itself.
            seatKeys[i] = parts.key;
            seatCards[i] = cardsOfFive(scan, parts.flushSuit);
            placeFive(byBit, seatCards[i], parts.key, alone[i].data());
        }
        // Starts as null pointers, so a place the vector path fails to write differs from the
        // object placed alone.
        std::array<std::array<CardPicture*, 5>, 7> sideBySide{};
        std::array<CardPicture**, 7> fiveOf{};
        for (std::size_t i = 0; i < 7; ++i) fiveOf[i] = sideBySide[i].data();
        placeFivesSideBySide(byBit, 7, seatKeys.data(), seatCards.data(), fiveOf.data());
        // Compares pointers, not card values: both paths must pick the very same objects in the
        // same order.
        for (std::size_t i = 0; i < 7; ++i)
            if (sideBySide[i] != alone[i]) disagree("side-by-side best-five", hands[first + i].data(), 7);
    }
#endif
}

}  // namespace velmora::jokbo_impl
#endif
