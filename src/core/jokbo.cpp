// The hand ladder's evaluation, in two parts:
// - the comparison key: up to seven distinct cards (every dealt hand) become one 64-bit sum of
//   card bits and suit counts; a perfect hash of the rank counts gives the key of the best hand
//   without a flush, and a table over a suit's 13-bit rank mask the key of a flush. Both tables
//   are built once, on first use, from the ladder below.
// - the ladder, which writes the ordered list: the cards become bits of one 64-bit word, the class
//   is found from rank counts and suit masks, and the list is written without sorting and without
//   branches on the cards. Anything else (a card given twice, something that is no card) takes the
//   plain path, which checks its input.
#include "core/jokbo.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <initializer_list>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/language.hpp"

// Batches of keys (eight hands at a time), the showdown's best fives (its seats side by side) and
// the lists of one hand of five to seven cards (a card per lane) are worked out in 512-bit
// registers where the processor has the instructions, and the ladder's lists are written with bit
// extracts and counts where it has those (and not the vector ones), both checked when the program
// runs; the browser build and other processors take the plain paths, with the same results.
// JokBo::useVectorKeys and JokBo::useBitInstructions turn them off for tests and benchmarks.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define VELMORA_VECTOR_KEYS 1
#include <immintrin.h>
#else
#define VELMORA_VECTOR_KEYS 0
#endif

namespace velmora {

namespace {

// Ranks are indexed 0..12 for 2..A (rank index = sortNumber - 2); rank masks use one bit each.
constexpr std::uint32_t kRoyalRanks = 0x1F00;  // 10, J, Q, K, A
constexpr std::uint32_t kAceRank = 12;

constexpr int rankIndex(std::uint8_t number) { return number == 1 ? 12 : number - 2; }

int highestBit(std::uint32_t mask) { return 31 - std::countl_zero(mask); }

// The highest run of five consecutive ranks in `ranks`, the ace counting as 1 only. Returns the
// run's rank mask (0 when there is none); `wheel` is set for 5-4-3-2-A.
std::uint32_t findRun(std::uint32_t ranks, bool& wheel) {
    // Position 0 is the ace as one, positions 1..12 the ranks 2..K; the ace never counts high.
    const std::uint32_t low = ((ranks << 1) | (ranks >> kAceRank)) & 0x1FFF;
    const std::uint32_t starts = low & (low >> 1) & (low >> 2) & (low >> 3) & (low >> 4);
    if (starts == 0) return 0;
    const int bottom = highestBit(starts);
    if (bottom == 0) {
        wheel = true;
        return 0xFu | (1u << kAceRank);
    }
    wheel = false;
    return 0x1Fu << (bottom - 1);
}

enum class Pick { NONE, RUN, GROUPS, SUIT };

// The plain evaluation over rank and suit masks and a sorted index list. Serves every input,
// including lists that hold the same card more than once, which the fast path leaves to it.
[[gnu::noinline, gnu::cold]] JOKBO_TYPE evaluateGeneric(const Card* cards, std::size_t n, std::uint8_t* order, std::uint8_t* sortedOut) {
    // Per-rank occurrence masks: bit r of m[k] is set when rank r occurs more than k times.
    std::uint32_t m1 = 0, m2 = 0, m3 = 0, m4 = 0, m5 = 0;
    std::uint32_t suitRanks[4] = {0, 0, 0, 0};
    std::uint8_t suitCount[4] = {0, 0, 0, 0};
    // Every card as one bit: rank * 4 + (3 - suit), so that scanning from the top bit gives rank
    // descending and, within a rank, CLOVER, HEART, DIAMOND, SPADE.
    std::uint64_t all = 0;
    std::uint64_t duplicate = 0;
    std::uint8_t indexOfBit[52];
    unsigned invalid = 0;

    for (std::size_t i = 0; i < n; ++i) {
        const Card& c = cards[i];
        const unsigned suit = static_cast<unsigned>(c.pae_type);
        invalid |= static_cast<unsigned>(c.number - 1u > 12u) | static_cast<unsigned>(suit > 3u);
        if (invalid) break;
        const int r = rankIndex(c.number);
        const std::uint32_t b = 1u << r;
        m5 |= m4 & b;
        m4 |= m3 & b;
        m3 |= m2 & b;
        m2 |= m1 & b;
        m1 |= b;
        suitRanks[suit] |= b;
        ++suitCount[suit];
        const unsigned key = static_cast<unsigned>(r) * 4u + (3u - suit);
        const std::uint64_t bit = std::uint64_t{1} << key;
        duplicate |= all & bit;
        all |= bit;
        indexOfBit[key] = static_cast<std::uint8_t>(i);
    }
    if (invalid) throw std::invalid_argument("jokBoCheck: not a playing card");

    // Step 1: the cards from the highest rank down.
    std::uint8_t sorted[JOKBO_MAX_CARDS];
    std::uint8_t rankAt[JOKBO_MAX_CARDS];
    std::uint8_t suitAt[JOKBO_MAX_CARDS];
    if (duplicate == 0) {
        std::size_t k = 0;
        while (all != 0) {
            const int key = 63 - std::countl_zero(all);
            all &= ~(std::uint64_t{1} << key);
            sorted[k] = indexOfBit[key];
            rankAt[k] = static_cast<std::uint8_t>(key >> 2);
            suitAt[k] = static_cast<std::uint8_t>(3 - (key & 3));
            ++k;
        }
    } else {
        // The same card given twice: rank each card by its key, equal keys by their place in the
        // input, so every given card still appears exactly once.
        unsigned keys[JOKBO_MAX_CARDS];
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned suit = static_cast<unsigned>(cards[i].pae_type);
            keys[i] = ((static_cast<unsigned>(rankIndex(cards[i].number)) * 4u + (3u - suit)) << 4) |
                      (15u - static_cast<unsigned>(i));
        }
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t pos = 0;
            for (std::size_t j = 0; j < n; ++j) pos += keys[j] > keys[i];
            sorted[pos] = static_cast<std::uint8_t>(i);
        }
        for (std::size_t k = 0; k < n; ++k) {
            rankAt[k] = static_cast<std::uint8_t>(rankIndex(cards[sorted[k]].number));
            suitAt[k] = static_cast<std::uint8_t>(cards[sorted[k]].pae_type);
        }
    }
    if (sortedOut != nullptr) {
        for (std::size_t k = 0; k < n; ++k) sortedOut[k] = sorted[k];
    }

    // Step 2: the strongest class that holds, and which cards lead.
    const std::uint32_t exact4 = m4 & ~m5;
    const std::uint32_t exact3 = m3 & ~m4;
    const std::uint32_t exact2 = m2 & ~m3;
    int flushSuit = -1;
    for (int s = 0; s < 4; ++s) {
        if (suitCount[s] >= 5) {
            flushSuit = s;
            break;
        }
    }

    JOKBO_TYPE type = JOKBO_TYPE::HIGHCARD;
    Pick pick = Pick::NONE;
    std::uint32_t first = 0;   // RUN: the run's ranks; GROUPS: ranks leading first
    std::uint32_t second = 0;  // GROUPS: ranks following them
    int suitFilter = -1;       // RUN and SUIT: the suit the leading cards must have
    bool wheel = false;

    std::uint32_t run = 0;
    if (flushSuit >= 0 && (suitRanks[flushSuit] & kRoyalRanks) == kRoyalRanks) {
        type = JOKBO_TYPE::RSTRAIGHTFLUSH;
        pick = Pick::RUN;
        first = kRoyalRanks;
        suitFilter = flushSuit;
    } else if (flushSuit >= 0 && (run = findRun(suitRanks[flushSuit], wheel)) != 0) {
        type = JOKBO_TYPE::STRAIGHTFLUSH;
        pick = Pick::RUN;
        first = run;
        suitFilter = flushSuit;
    } else if (exact4 != 0) {
        type = JOKBO_TYPE::FOURCARD;
        pick = Pick::GROUPS;
        first = 1u << highestBit(exact4);
    } else if (exact3 != 0 && (std::popcount(exact3) >= 2 || exact2 != 0)) {
        type = JOKBO_TYPE::FULLHOUSE;
        pick = Pick::GROUPS;
        first = exact3;
        second = std::popcount(exact3) == 1 ? exact2 : 0;
    } else if (flushSuit >= 0) {
        type = JOKBO_TYPE::FLUSH;
        pick = Pick::SUIT;
        suitFilter = flushSuit;
    } else if ((m1 & kRoyalRanks) == kRoyalRanks) {
        type = JOKBO_TYPE::MOUNTAIN;
        pick = Pick::RUN;
        first = kRoyalRanks;
    } else if ((run = findRun(m1, wheel)) != 0) {
        type = JOKBO_TYPE::STRAIGHT;
        pick = Pick::RUN;
        first = run;
    } else if (exact3 != 0) {
        type = JOKBO_TYPE::THREEKIND;
        pick = Pick::GROUPS;
        first = exact3;
    } else if (std::popcount(exact2) >= 2) {
        type = JOKBO_TYPE::TWOPAIR;
        pick = Pick::GROUPS;
        const std::uint32_t top = 1u << highestBit(exact2);
        first = top | (1u << highestBit(exact2 & ~top));
    } else if (exact2 != 0) {
        type = JOKBO_TYPE::ONEPAIR;
        pick = Pick::GROUPS;
        first = exact2;
    }

    // Step 3: leading cards, then the rest in sorted order.
    std::size_t lead = 0;
    std::uint8_t middle[JOKBO_MAX_CARDS];
    std::size_t mid = 0;
    std::uint8_t rest[JOKBO_MAX_CARDS];
    std::size_t other = 0;
    switch (pick) {
        case Pick::NONE:
            for (std::size_t k = 0; k < n; ++k) order[k] = sorted[k];
            return type;
        case Pick::RUN: {
            std::uint32_t taken = 0;
            for (std::size_t k = 0; k < n; ++k) {
                const std::uint32_t b = 1u << rankAt[k];
                if ((first & b) != 0 && (taken & b) == 0 && (suitFilter < 0 || suitAt[k] == suitFilter)) {
                    taken |= b;
                    order[lead++] = sorted[k];
                } else {
                    rest[other++] = sorted[k];
                }
            }
            if (wheel) {  // the ace is the low end: 5, 4, 3, 2, A
                const std::uint8_t ace = order[0];
                for (std::size_t k = 0; k < 4; ++k) order[k] = order[k + 1];
                order[4] = ace;
            }
            break;
        }
        case Pick::GROUPS:
            for (std::size_t k = 0; k < n; ++k) {
                const std::uint32_t b = 1u << rankAt[k];
                if ((first & b) != 0) {
                    order[lead++] = sorted[k];
                } else if ((second & b) != 0) {
                    middle[mid++] = sorted[k];
                } else {
                    rest[other++] = sorted[k];
                }
            }
            for (std::size_t k = 0; k < mid; ++k) order[lead++] = middle[k];
            break;
        case Pick::SUIT:
            for (std::size_t k = 0; k < n; ++k) {
                if (suitAt[k] == suitFilter) {
                    order[lead++] = sorted[k];
                } else {
                    rest[other++] = sorted[k];
                }
            }
            break;
    }
    for (std::size_t k = 0; k < other; ++k) order[lead++] = rest[k];
    return type;
}

// ---- The fast path: distinct cards, everything as bit masks. ----
//
// Each card is one bit of a 64-bit word, at rank * 4 + (3 - suit) (rank 0..12 for 2..A), so the
// word's set bits from the top run in the evaluation's sort order: rank descending, and within a
// rank CLOVER, HEART, DIAMOND, SPADE. A rank is one nibble; a suit is every fourth bit.

constexpr std::uint64_t kNibbleOnes = 0x0001111111111111ull;  // bit 0 of each of the 13 rank nibbles
constexpr std::uint64_t kNibbleLow3 = kNibbleOnes * 7;
constexpr std::uint64_t kNibbleHigh = kNibbleOnes << 3;
constexpr std::uint64_t kRoyalNibbles = 0xFFFFFull << 32;  // ranks 10, J, Q, K, A
constexpr std::uint64_t kAceNibble = 0xFull << 48;

constexpr std::uint64_t suitBits(unsigned suit) { return kNibbleOnes << (3 - suit); }

// Bit-3 flags widened to whole nibbles.
constexpr std::uint64_t wholeNibbles(std::uint64_t flags) { return (flags >> 3) * 0xF; }
// The highest set bit of every nibble: the first card of each rank in sort order.
constexpr std::uint64_t topBitPerNibble(std::uint64_t x) {
    std::uint64_t h = x | ((x >> 1) & kNibbleLow3);
    h |= (h >> 2) & (kNibbleOnes * 3);
    return h & ~((h >> 1) & kNibbleLow3);
}
// The lowest position of the highest five-rank run, from flags at bit 3 of each rank nibble:
// positions 0 (the ace as one) to 13 (the ace as fourteen), so 9 is 10-J-Q-K-A (the mountain or
// the royal flush), 0 is A-2-3-4-5, and -1 means no run. Below 9 the ace only ever counts as one.
int runBottom(std::uint64_t rankFlags) {
    const std::uint64_t at = (rankFlags << 4) | (rankFlags >> 48);  // nibble 0 repeats the ace
    const std::uint64_t starts = at & (at >> 4) & (at >> 8) & (at >> 12) & (at >> 16);
    return starts == 0 ? -1 : (63 - std::countl_zero(starts)) >> 2;
}
// The rank nibbles of the run starting at `bottom`.
constexpr std::uint64_t runNibbles(int bottom) {
    return bottom == 0 ? (0xFFFFull | kAceNibble) : 0xFFFFFull << (4 * (bottom - 1));
}

// Rank index by card number (1 = ace -> 12, 2 -> 0, ..., 13 -> 11).
constexpr std::uint8_t kRankOfNumber[16] = {0, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0};

// Per card (index number + 16 * suit): its bit (0 for a number that is no rank), the bit's
// position, and one count in its suit's 8-bit lane.
struct alignas(16) CardBits {
    std::uint64_t bit;
    std::uint32_t suitCount;
    std::uint32_t key;
};
constexpr std::array<CardBits, 64> makeCardBits() {
    std::array<CardBits, 64> table{};
    for (unsigned suit = 0; suit < 4; ++suit) {
        for (unsigned number = 0; number < 16; ++number) {
            const unsigned key = kRankOfNumber[number] * 4u + 3u - suit;
            const bool rank = number >= 1 && number <= 13;
            table[number + 16 * suit] = CardBits{rank ? std::uint64_t{1} << key : 0, 1u << (8u * suit), key};
        }
    }
    return table;
}
constexpr std::array<CardBits, 64> kCardBits = makeCardBits();

constexpr bool moreThanOne(std::uint64_t x) { return (x & (x - 1)) != 0; }
std::uint64_t highestBitOf(std::uint64_t x) { return std::uint64_t{1} << (63 - std::countl_zero(x)); }

// Index of the lowest set bit of a word that is not zero.
inline unsigned lowestBitIndex(std::uint64_t x) {
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctzll(x));
#else
    return static_cast<unsigned>(std::countr_zero(x));
#endif
}

// The rank counts of a bit word, one per nibble.
constexpr std::uint64_t rankCounts(std::uint64_t all) {
    const std::uint64_t pairs = all - ((all >> 1) & 0x5555555555555555ull);
    return (pairs & 0x3333333333333333ull) + ((pairs >> 2) & 0x3333333333333333ull);
}

// The sum of the 13 rank counts (nibbles of at most 4).
constexpr unsigned nibbleSum(std::uint64_t counts) {
    const std::uint64_t bytes = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((bytes * 0x0101010101010101ull) >> 56);
}

// Where the evaluation reads its cards and what it writes out for each: the card itself (a plain
// card list), its index (evaluateOrder) or its card object (a list of card objects).
struct CardValues {
    const Card* cards;
    const Card& card(std::size_t i) const { return cards[i]; }
    const Card& element(std::size_t i) const { return cards[i]; }
};
struct CardIndexes {
    const Card* cards;
    const Card& card(std::size_t i) const { return cards[i]; }
    std::uint8_t element(std::size_t i) const { return static_cast<std::uint8_t>(i); }
};
struct CardObjects {
    CardPicture* const* pictures;
    const Card& card(std::size_t i) const { return pictures[i]->card; }
    CardPicture* element(std::size_t i) const { return pictures[i]; }
};

// N elements left uninitialised and copied as bytes (cards carry default values that would
// otherwise be written to every slot on every evaluation, and a card copied field by field costs
// several instructions where its bytes take one move).
template <class Elem, std::size_t N>
class RawSlots {
    static_assert(std::is_trivially_copyable_v<Elem>);

public:
    void set(unsigned i, const Elem& e) { std::memcpy(bytes_ + i * sizeof(Elem), &e, sizeof(Elem)); }
    Elem operator[](unsigned i) const {
        Elem e;
        std::memcpy(&e, bytes_ + i * sizeof(Elem), sizeof(Elem));
        return e;
    }
    void copyTo(unsigned i, Elem* to) const { std::memcpy(to, bytes_ + i * sizeof(Elem), sizeof(Elem)); }

private:
    alignas(Elem) unsigned char bytes_[N * sizeof(Elem)];
};
// The element of each card bit.
template <class Elem>
using ElementOfBit = RawSlots<Elem, 64>;

// What the key needs of a hand, as one sum over the cards: below bit 52 each card's bit of the
// ladder's word, above it three bits per suit counting that suit's cards. Distinct cards never
// carry, so the sum is the word itself; a card given twice carries, and something that is no card
// adds nothing, so either leaves fewer bits than cards.
constexpr int kSuitCountShift = 52;
constexpr std::uint64_t kCardBitsMask = (std::uint64_t{1} << kSuitCountShift) - 1;

// A card's value by its code (0 for a code that is no card's).
constexpr std::array<std::uint64_t, 256> makeCardValues() {
    std::array<std::uint64_t, 256> t{};
    for (unsigned code = 0; code < 52; ++code) {
        const unsigned suit = 3 - (code & 3);
        t[code] = (std::uint64_t{1} << code) | (std::uint64_t{1} << (kSuitCountShift + 3 * suit));
    }
    return t;
}
constexpr std::array<std::uint64_t, 256> kCardValue = makeCardValues();

inline constexpr unsigned kNoFlush = 4;  // the flush suit of cards with no five of one suit

struct KeyScan {
    std::uint64_t sum = 0;

    // Adds a card and returns its value.
    std::uint64_t add(const Card& card) {
        const std::uint64_t value = kCardValue[card.code];
        sum += value;
        return value;
    }
    std::uint64_t all() const { return sum & kCardBitsMask; }
    // The suit counts spread to a byte each (byte k for suit k).
    std::uint32_t suitCountBytes() const {
        const auto x = static_cast<std::uint32_t>(sum >> kSuitCountShift);
        return (x & 7u) | ((x >> 3) & 7u) << 8 | ((x >> 6) & 7u) << 16 | ((x >> 9) & 7u) << 24;
    }
    // Bit 3k set when suit k has five cards or more (each count is at most seven).
    std::uint32_t flushFlags() const {
        const auto x = static_cast<std::uint32_t>(sum >> kSuitCountShift);
        return (x >> 2) & (x | (x >> 1)) & 0x249u;
    }
    // The suit with five cards or more, kNoFlush for none.
    unsigned flushSuit() const {
        const std::uint32_t flags = flushFlags();
        return flags != 0 ? static_cast<unsigned>(std::countr_zero(flags)) / 3u : kNoFlush;
    }
};

// The strongest class that distinct cards hold (their bit word, rank counts, and the suit with five
// cards or more, or none), and which of them lead and follow.
struct LadderClass {
    JOKBO_TYPE type;
    std::uint64_t lead;    // cards leading, written first
    std::uint64_t second;  // cards following them (the pairs of a full house)
    bool wheel;            // the lead is A-2-3-4-5, whose ace comes last

    std::uint64_t wheelAce() const { return wheel ? lead & kAceNibble : 0; }
};
[[gnu::always_inline]] inline LadderClass classOfCards(std::uint64_t all, std::uint64_t counts, unsigned flushSuit) {
    // The ranks held two, three and four times, flagged at bit 3 of their nibbles, read off the
    // count's bits (a count is at most four, so 2 is 010, 3 is 011 and 4 is 100).
    const std::uint64_t pairs = ((counts >> 1) & ~counts & kNibbleOnes) << 3;
    const std::uint64_t sets = ((counts >> 1) & counts & kNibbleOnes) << 3;
    const std::uint64_t quads = (counts << 1) & kNibbleHigh;
    const bool flush = flushSuit != kNoFlush;

    JOKBO_TYPE type = JOKBO_TYPE::EMPTY;
    std::uint64_t lead = 0;
    std::uint64_t second = 0;
    bool wheel = false;
    if (flush) {
        const std::uint64_t suited = all & suitBits(flushSuit);
        const int bottom = runBottom(suited << flushSuit);  // the suit's bit moved to bit 3
        if (bottom == 9) {
            type = JOKBO_TYPE::RSTRAIGHTFLUSH;
            lead = suited & kRoyalNibbles;
        } else if (bottom >= 0) {
            type = JOKBO_TYPE::STRAIGHTFLUSH;
            lead = suited & runNibbles(bottom);
            wheel = bottom == 0;
        }
    }
    if (type != JOKBO_TYPE::EMPTY) {
        // a straight flush, found above
    } else if (quads != 0) {
        type = JOKBO_TYPE::FOURCARD;
        lead = all & wholeNibbles(highestBitOf(quads));
    } else if (sets != 0 && (moreThanOne(sets) || pairs != 0)) {
        type = JOKBO_TYPE::FULLHOUSE;
        lead = all & wholeNibbles(sets);
        if (!moreThanOne(sets)) second = all & wholeNibbles(pairs);
    } else if (flush) {
        type = JOKBO_TYPE::FLUSH;
        lead = all & suitBits(flushSuit);
    } else if (const int bottom = runBottom((counts + kNibbleLow3) & kNibbleHigh); bottom >= 0) {  // the ranks held
        type = bottom == 9 ? JOKBO_TYPE::MOUNTAIN : JOKBO_TYPE::STRAIGHT;
        lead = topBitPerNibble(all & runNibbles(bottom));
        wheel = bottom == 0;
    } else if (sets != 0) {
        type = JOKBO_TYPE::THREEKIND;
        lead = all & wholeNibbles(sets);
    } else {
        // No card, one pair or two pairs: four hands in five, in no order a branch could learn, so
        // worked out without one. The two highest pairs lead; the lower ones (nine cards hold up to
        // four pairs) are among the rest.
        const int pairCount = std::popcount(pairs);
        const std::uint64_t lowOff = pairCount > 2 ? pairs & (pairs - 1) : pairs;
        const std::uint64_t leading = pairCount > 3 ? lowOff & (lowOff - 1) : lowOff;
        type = static_cast<JOKBO_TYPE>(static_cast<int>(JOKBO_TYPE::HIGHCARD) + std::min(pairCount, 2));
        lead = all & wholeNibbles(leading);
    }
    return LadderClass{type, lead, second, wheel};
}

// The evaluation of `count` cards from `source`: writes the evaluated order to `out` and, when
// `sortedOut` is not null, the order by rank to it (which may be the source's own storage: it is
// written only after every card has been read). FixedCount > 0 fixes the count at compile time, so
// that the loops over the cards of the common hand sizes unroll completely.
template <std::size_t FixedCount, class Source, class Elem>
JOKBO_TYPE evaluateLadder(const Source& source, std::size_t count, Elem* out, Elem* sortedOut) {
    const std::size_t n = FixedCount > 0 ? FixedCount : count;
    std::uint64_t all = 0;
    unsigned flushSuit = kNoFlush;  // the suit with five cards or more (nine cards hold one at most)
    bool cardsSeen = true;          // every card a playing card (by number and suit)
    ElementOfBit<Elem> elementOfBit;
    if constexpr (FixedCount >= 5 && FixedCount <= 7) {
        // The hands of a deal: one sum of the cards' values by their codes (see KeyScan).
        KeyScan scan;
        for (std::size_t i = 0; i < n; ++i) {
            const Card& card = source.card(i);
            scan.add(card);
            elementOfBit.set(card.code & 63u, source.element(i));
        }
        all = scan.all();
        flushSuit = scan.flushSuit();
    } else {
        unsigned numbersSeen = 0;
        unsigned suitsSeen = 0;
        std::uint32_t suitCounts = 0;  // 8 bits per suit: cards of that suit
        // Kept as a loop: unrolled, the cards' table entries outgrow the registers.
#pragma GCC unroll 1
        for (std::size_t i = 0; i < n; ++i) {
            const Card& card = source.card(i);
            const unsigned number = card.number;
            const unsigned suit = static_cast<unsigned>(card.pae_type);
            numbersSeen |= number;
            suitsSeen |= suit;
            const CardBits& c = kCardBits[(number + 16u * suit) & 63u];
            all |= c.bit;
            elementOfBit.set(c.key, source.element(i));
            suitCounts += c.suitCount;
        }
        cardsSeen = ((numbersSeen >> 4) | (suitsSeen >> 2)) == 0;
        const std::uint32_t flushLanes = (suitCounts + 0x0B0B0B0Bu) & 0x10101010u;  // a count of five or more
        if (flushLanes != 0) flushSuit = static_cast<unsigned>(std::countr_zero(flushLanes)) / 8u;
    }

    const std::uint64_t counts = rankCounts(all);
    // A card given twice (or something that is no card) leaves fewer bits than cards.
    if (nibbleSum(counts) != n || !cardsSeen) {
        Card copy[JOKBO_MAX_CARDS];
        Elem elements[JOKBO_MAX_CARDS];
        for (std::size_t i = 0; i < n; ++i) {
            copy[i] = source.card(i);
            elements[i] = source.element(i);
        }
        std::uint8_t order[JOKBO_MAX_CARDS];
        std::uint8_t sorted[JOKBO_MAX_CARDS];
        const JOKBO_TYPE type = evaluateGeneric(copy, n, order, sorted);
        for (std::size_t i = 0; i < n; ++i) out[i] = elements[order[i]];
        if (sortedOut != nullptr) {
            for (std::size_t i = 0; i < n; ++i) sortedOut[i] = elements[sorted[i]];
        }
        return type;
    }
    // Step 2: the strongest class that holds, and which cards lead.
    const LadderClass found = classOfCards(all, counts, flushSuit);
    const JOKBO_TYPE type = found.type;
    std::uint64_t lead = found.lead;
    std::uint64_t second = found.second;
    const bool wheel = found.wheel;

    // Steps 1 and 3 in one pass: the order is written from its end, taking the lowest card of the
    // other cards first, then of the following ones, then of the leading ones, so that every part
    // runs from its highest card down. No branch depends on the cards.
    std::uint64_t rest = all & ~(lead | second);
    if (second == 0) {
        for (std::size_t k = n; k-- > 0;) {
            const std::uint64_t from = rest != 0 ? rest : lead;
            const std::uint64_t low = from & (0 - from);
            out[k] = elementOfBit[lowestBitIndex(from)];
            rest &= ~low;
            lead &= ~low;
        }
    } else {
        for (std::size_t k = n; k-- > 0;) {
            const std::uint64_t from = rest != 0 ? rest : (second != 0 ? second : lead);
            const std::uint64_t low = from & (0 - from);
            out[k] = elementOfBit[lowestBitIndex(from)];
            rest &= ~low;
            second &= ~low;
            lead &= ~low;
        }
    }
    if (wheel) {  // the ace, first by rank, is the low end of 5-4-3-2-A
        const Elem ace = out[0];
        for (std::size_t k = 0; k < 4; ++k) out[k] = out[k + 1];
        out[4] = ace;
    }
    if (sortedOut != nullptr) {
        std::uint64_t left = all;
        for (std::size_t k = n; k-- > 0;) {
            sortedOut[k] = elementOfBit[lowestBitIndex(left)];
            left &= left - 1;
        }
    }
    return type;
}

// The key of an evaluated list, read through whatever the evaluation wrote out.
template <class Source>
int sortOf(const Source&, const Card& e) { return e.sortNumber; }
template <class Source>
int sortOf(const Source&, const CardPicture* e) { return e->card.sortNumber; }
template <class Source>
int sortOf(const Source& source, std::uint8_t index) { return source.card(index).sortNumber; }
template <class Source, class Elem>
JokboKey keyOfList(JOKBO_TYPE type, const Source& source, const Elem* list, std::size_t n) {
    JokboKey key = static_cast<JokboKey>(type) << 20;
    for (std::size_t i = 0; i < n && i < 5; ++i) key |= static_cast<JokboKey>(sortOf(source, list[i])) << (16 - 4 * i);
    return key;
}

template <class Source, class Elem>
JOKBO_TYPE evaluateByLadder(const Source& source, std::size_t n, Elem* out, Elem* sortedOut) {
    if (n > JOKBO_MAX_CARDS) throw std::length_error("jokBoCheck: more cards than a hand can hold");
    return evaluateLadder<0>(source, n, out, sortedOut);
}

// ---- The key. ----
//
// The cards are bits of the ladder's 64-bit word (rank * 4 + 3 - suit), so the rank counts are the
// word's nibble sums: one nibble per rank, which the perfect hash maps to the key of the best hand
// without a flush. With seven cards or fewer a flush rules out four of a kind and a full house,
// and every flush class is above every class without one, so a hand with five cards of one suit
// takes the key of that suit's 13-bit rank mask instead.

constexpr int kBucketBits = 13;
constexpr int kSlotBits = 17;

struct KeyTables {
    std::uint64_t bucketMultiplier = 0;
    std::array<std::uint16_t, std::size_t{1} << kBucketBits> displacement{};
    std::array<JokboKey, std::size_t{1} << kSlotBits> noFlush{};  // by the rank counts' slot
    std::array<JokboKey, std::size_t{1} << 13> flush{};           // by one suit's ranks; 0 below five
};

// Bucket and slot come from one product: its top bits are the bucket, the bits below them the slot.
inline std::uint32_t bucketOf(const KeyTables& t, std::uint64_t counts) {
    return static_cast<std::uint32_t>((counts * t.bucketMultiplier) >> (64 - kBucketBits));
}
inline std::uint32_t slotBaseOf(const KeyTables& t, std::uint64_t counts) {
    return static_cast<std::uint32_t>((counts * t.bucketMultiplier) >> (64 - kBucketBits - kSlotBits)) &
           ((std::uint32_t{1} << kSlotBits) - 1);
}

constexpr JokboKey packKey(JOKBO_TYPE type, std::initializer_list<int> sortNumbers) {
    JokboKey key = static_cast<JokboKey>(type) << 20;
    int shift = 16;
    for (int s : sortNumbers) {
        key |= static_cast<JokboKey>(s) << shift;
        shift -= 4;
    }
    return key;
}

// The key of a flush over one suit's 13-bit rank mask (five or more ranks): the royal flush, the
// highest straight flush (A-2-3-4-5 the lowest), or the five highest cards.
JokboKey flushKeyOf(std::uint32_t ranks) {
    if ((ranks & kRoyalRanks) == kRoyalRanks) return packKey(JOKBO_TYPE::RSTRAIGHTFLUSH, {14, 13, 12, 11, 10});
    bool wheel = false;
    if (const std::uint32_t run = findRun(ranks, wheel); run != 0) {
        if (wheel) return packKey(JOKBO_TYPE::STRAIGHTFLUSH, {5, 4, 3, 2, 14});
        const int top = highestBit(run) + 2;
        return packKey(JOKBO_TYPE::STRAIGHTFLUSH, {top, top - 1, top - 2, top - 3, top - 4});
    }
    JokboKey key = static_cast<JokboKey>(JOKBO_TYPE::FLUSH) << 20;
    for (int shift = 16; shift >= 0; shift -= 4) {
        const int r = highestBit(ranks);
        ranks &= ~(1u << r);
        key |= static_cast<JokboKey>(r + 2) << shift;
    }
    return key;
}

KeyTables* buildKeyTables() {
    auto* t = new KeyTables;
    for (std::uint32_t ranks = 0; ranks < t->flush.size(); ++ranks) {
        t->flush[ranks] = std::popcount(ranks) >= 5 ? flushKeyOf(ranks) : 0;
    }

    // Every multiset of at most seven ranks (four of each at most), with the key the ladder gives
    // it. Its cards take the suits in turn, so no suit gets more than two and no flush appears.
    std::vector<std::pair<std::uint64_t, JokboKey>> hands;
    hands.reserve(76155);
    std::array<int, 13> count{};
    auto visit = [&](auto&& self, int rank, int left) -> void {
        if (rank == 13) {
            Card cards[7];
            std::size_t n = 0;
            std::uint64_t counts = 0;
            for (int r = 0; r < 13; ++r) {
                counts |= static_cast<std::uint64_t>(count[r]) << (4 * r);
                for (int k = 0; k < count[r]; ++k, ++n) {
                    cards[n] = Card(r == 12 ? 1 : r + 2, static_cast<PAE_TYPE>(n % 4));
                }
            }
            Card ordered[7];
            const JOKBO_TYPE type = evaluateLadder<0>(CardValues{cards}, n, ordered, static_cast<Card*>(nullptr));
            hands.emplace_back(counts, JokBo::keyOf(type, std::span<const Card>(ordered, n)));
            return;
        }
        for (int c = 0; c <= std::min(4, left); ++c) {
            count[static_cast<std::size_t>(rank)] = c;
            self(self, rank + 1, left - c);
        }
        count[static_cast<std::size_t>(rank)] = 0;
    };
    visit(visit, 0, 7);

    // The perfect hash: a bucket and a slot from one multiplication; each bucket gets the
    // displacement (XORed into its slots) that puts all its hands into free slots, the largest
    // buckets first. The multiplier is tried from a fixed sequence, so the tables are the same on
    // every run.
    std::uint64_t seed = 0x243F6A8885A308D3ull;
    auto nextMultiplier = [&seed] {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return (z ^ (z >> 31)) | 1u;
    };
    std::vector<std::vector<std::uint32_t>> buckets(std::size_t{1} << kBucketBits);
    std::vector<std::uint8_t> used(t->noFlush.size());
    for (int attempt = 0; attempt < 64; ++attempt) {
        t->bucketMultiplier = nextMultiplier();
        for (auto& b : buckets) b.clear();
        for (std::uint32_t i = 0; i < hands.size(); ++i) buckets[bucketOf(*t, hands[i].first)].push_back(i);
        std::vector<std::uint32_t> order(buckets.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });
        std::fill(used.begin(), used.end(), 0);
        bool placedAll = true;
        for (std::uint32_t b : order) {
            const auto& members = buckets[b];
            if (members.empty()) break;
            bool placed = false;
            for (std::uint32_t d = 0; d < (std::uint32_t{1} << 16) && !placed; ++d) {
                placed = true;
                for (std::size_t k = 0; k < members.size() && placed; ++k) {
                    const std::uint32_t slot = slotBaseOf(*t, hands[members[k]].first) ^ d;
                    if (used[slot]) placed = false;
                    for (std::size_t j = 0; j < k && placed; ++j) {
                        placed = (slotBaseOf(*t, hands[members[j]].first) ^ d) != slot;
                    }
                }
                if (placed) {
                    t->displacement[b] = static_cast<std::uint16_t>(d);
                    for (std::uint32_t m : members) used[slotBaseOf(*t, hands[m].first) ^ d] = 1;
                }
            }
            if (!placed) {
                placedAll = false;
                break;
            }
        }
        if (!placedAll) continue;
        for (const auto& [counts, key] : hands) t->noFlush[slotBaseOf(*t, counts) ^ t->displacement[bucketOf(*t, counts)]] = key;
        return t;
    }
    throw std::logic_error("jokBoKey: no perfect hash found for the rank counts");
}

const KeyTables& keyTables() {
    static const KeyTables* const tables = buildKeyTables();
    return *tables;
}

// Flags at bit 0 of the rank nibbles as a 13-bit rank mask.
constexpr std::uint32_t ranksOfNibbleFlags(std::uint64_t x) {
    x = (x | (x >> 3)) & 0x0303030303030303ull;                     // two ranks per byte
    x = (x | (x >> 6)) & 0x000F000F000F000Full;                     // four per 16 bits
    x = (x | (x >> 12)) & 0x000000FF000000FFull;                    // eight per 32 bits
    return static_cast<std::uint32_t>((x | (x >> 24)) & 0x1FFF);
}
// One suit's cards of a bit word as a 13-bit rank mask.
constexpr std::uint32_t suitRanks(std::uint64_t all, unsigned suit) {
    return ranksOfNibbleFlags((all >> (3 - suit)) & kNibbleOnes);
}

struct KeyParts {
    JokboKey key;
    unsigned flushSuit;  // the suit of five or more cards, when there is one
};

// The key of seven distinct cards or fewer whose rank counts have the slot `slot`: the slot's key,
// or with five cards or more of one suit that suit's flush key. Callers that key several hands
// look all their slots up first, so the slots' loads are under way together.
inline KeyParts keyOfSlot(const KeyTables& t, std::uint32_t slot, const KeyScan& scan) {
    const std::uint32_t flushFlags = scan.flushFlags();
    if (flushFlags != 0) [[unlikely]] {
        const unsigned suit = static_cast<unsigned>(std::countr_zero(flushFlags)) / 3u;
        return KeyParts{t.flush[suitRanks(scan.all(), suit)], suit};
    }
    return KeyParts{t.noFlush[slot], 0};
}

// The key of seven distinct cards or fewer from their rank counts and suit counts.
inline KeyParts keyOfScan(const KeyTables& t, std::uint64_t counts, const KeyScan& scan) {
    return keyOfSlot(t, slotBaseOf(t, counts) ^ t.displacement[bucketOf(t, counts)], scan);
}

// The sum of the rank counts of at most seven cards: every partial sum of the nibbles stays below
// 16, so the product's nibble 12 is the sum of nibbles 0 to 12.
constexpr unsigned countOfCards(std::uint64_t counts) {
    return static_cast<unsigned>((counts * kNibbleOnes) >> 48) & 0xF;
}

// Seven cards or fewer, every one a playing card, none twice.
inline bool distinctHand(std::uint64_t counts, std::size_t n) { return countOfCards(counts) == n; }

// The key of cards the ladder has to take (more than seven, a repeat, something that is no card).
template <class Source>
[[gnu::noinline]] JokboKey keyByLadder(Source source, std::size_t n) {  // by value: one pointer, in a register
    if (n > JOKBO_MAX_CARDS) throw std::length_error("jokBoKey: more cards than a hand can hold");
    Card cards[JOKBO_MAX_CARDS];
    for (std::size_t i = 0; i < n; ++i) cards[i] = source.card(i);
    Card ordered[JOKBO_MAX_CARDS];
    const JOKBO_TYPE type = evaluateLadder<0>(CardValues{cards}, n, ordered, static_cast<Card*>(nullptr));
    return JokBo::keyOf(type, std::span<const Card>(ordered, n));
}

template <std::size_t FixedCount, class Source>
inline JokboKey keyOfCards(const KeyTables& t, const Source& source, std::size_t count) {
    const std::size_t n = FixedCount > 0 ? FixedCount : count;
    KeyScan scan;
    for (std::size_t i = 0; i < n; ++i) scan.add(source.card(i));
    const std::uint64_t counts = rankCounts(scan.all());
    if (!distinctHand(counts, n)) [[unlikely]] return keyByLadder(source, n);
    return keyOfScan(t, counts, scan).key;
}

template <class Source>
JokboKey keyOfAny(const Source& source, std::size_t n) {
    const KeyTables& t = keyTables();
    switch (n) {
        case 2: return keyOfCards<2>(t, source, n);
        case 5: return keyOfCards<5>(t, source, n);
        case 6: return keyOfCards<6>(t, source, n);
        case 7: return keyOfCards<7>(t, source, n);
        default:
            if (n > 7) return keyByLadder(source, n);
            return keyOfCards<0>(t, source, n);
    }
}

// How each class picks its leading cards from the key (see listFromKey).
constexpr std::uint32_t kLeadFirst = 1, kLeadThird = 2, kLeadRun = 4, kLeadAll = 8, kLeadSuit = 16, kLeadTop = 32,
                        kFollowFourth = 64;
constexpr std::array<std::uint32_t, 16> kLeadOf = [] {
    std::array<std::uint32_t, 16> t{};
    auto at = [&t](JOKBO_TYPE type) -> std::uint32_t& { return t[static_cast<std::size_t>(type)]; };
    at(JOKBO_TYPE::ONEPAIR) = kLeadFirst;
    at(JOKBO_TYPE::TWOPAIR) = kLeadFirst | kLeadThird;
    at(JOKBO_TYPE::THREEKIND) = kLeadFirst;
    at(JOKBO_TYPE::STRAIGHT) = kLeadRun | kLeadTop;
    at(JOKBO_TYPE::MOUNTAIN) = kLeadRun | kLeadTop;
    at(JOKBO_TYPE::FLUSH) = kLeadAll | kLeadSuit;
    at(JOKBO_TYPE::FULLHOUSE) = kLeadFirst | kFollowFourth;
    at(JOKBO_TYPE::FOURCARD) = kLeadFirst;
    at(JOKBO_TYPE::STRAIGHTFLUSH) = kLeadRun | kLeadSuit;
    at(JOKBO_TYPE::RSTRAIGHTFLUSH) = kLeadRun | kLeadSuit;
    return t;
}();

// The rank nibbles of a key's sortNumber (2..14) in the ladder's word; none for 0 (a place a hand
// of fewer than five cards leaves empty).
constexpr std::uint64_t nibbleOfSort(int sortNumber) {
    return (std::uint64_t{0xF} << (4 * sortNumber)) >> 8;
}

// The three bands of a hand's evaluated list, from its key, the suit of its flush (when the key is
// one) and its bit word: the leading cards, the following ones (a full house's pair or lower set),
// then the rest, each band from its highest card down, which is the order the ladder writes. Which
// cards lead is read off the key's five ranks: the ranks at places 0 and 2 (the groups), the run's
// five ranks, or every card of the flush's suit; of those only the suit's (a flush of either kind)
// or only the first of each rank (a straight).
struct KeyBands {
    std::uint64_t lead;
    std::uint64_t second;
    std::uint64_t wheelAce;  // the ace of A-2-3-4-5 (also leading), which comes after the 5; else 0
};
inline KeyBands bandsOfKey(JokboKey key, unsigned flushSuit, std::uint64_t all) {
    const JOKBO_TYPE type = JokBo::keyClass(key);
    const std::uint32_t how = kLeadOf[static_cast<std::size_t>(type) & 15u];
    auto when = [how](std::uint32_t flag) { return std::uint64_t{0} - static_cast<std::uint64_t>((how & flag) != 0); };
    const std::uint64_t n0 = nibbleOfSort(JokBo::keyRank(key, 0));
    const std::uint64_t n2 = nibbleOfSort(JokBo::keyRank(key, 2));
    const std::uint64_t n3 = nibbleOfSort(JokBo::keyRank(key, 3));
    const std::uint64_t run = n0 | nibbleOfSort(JokBo::keyRank(key, 1)) | n2 | n3 | nibbleOfSort(JokBo::keyRank(key, 4));
    std::uint64_t lead = all & ((n0 & when(kLeadFirst)) | (n2 & when(kLeadThird)) | (run & when(kLeadRun)) |
                                when(kLeadAll));
    lead &= suitBits(flushSuit) | ~when(kLeadSuit);
    const std::uint64_t top = when(kLeadTop);
    lead = (topBitPerNibble(lead) & top) | (lead & ~top);
    const std::uint64_t second = all & n3 & when(kFollowFourth);
    const bool wheel = (how & kLeadRun) != 0 && JokBo::keyRank(key, 0) == 5;
    return KeyBands{lead, second, wheel ? lead & kAceNibble : 0};
}

// The evaluated list of n distinct cards (n <= 7) from their key, the suit of their flush (when the
// key is one) and their bit word (see bandsOfKey), with the cards' objects by their bits. It is
// written in two passes without a branch on the cards: first the cards by rank (from the lowest bit
// up, so from the end of the sorted order), each marked in one of three bands of a word by its
// sorted place (leading cards in the lowest band, following ones in the next, the rest above); then
// the marks from the lowest up are the list. The wheel's ace is marked at place 7 of its band, after
// 5-4-3-2.
template <std::size_t N, class Elem, class Map>
void listFromKey(JokboKey key, unsigned flushSuit, std::uint64_t all, const Map& byBit, Elem* out) {
    constexpr std::size_t n = N;  // fixed, so that both passes unroll with no branch at their ends
    const KeyBands b = bandsOfKey(key, flushSuit, all);
    const std::uint64_t lead = b.lead, second = b.second, wheelAce = b.wheelAce;
    RawSlots<Elem, 8> sorted;
    std::uint64_t bands = 0;
    std::uint64_t left = all;
    for (std::size_t k = n; k-- > 0;) {
        const unsigned bit = lowestBitIndex(left);
        left &= left - 1;
        sorted.set(static_cast<unsigned>(k), byBit[bit]);
        const auto inLead = static_cast<unsigned>((lead >> bit) & 1u);
        const auto inSecond = static_cast<unsigned>((second >> bit) & 1u);
        const auto isWheelAce = static_cast<unsigned>((wheelAce >> bit) & 1u);
        const unsigned band = 2u - 2u * inLead - inSecond;
        const unsigned place = static_cast<unsigned>(k) | (7u * isWheelAce);
        bands |= std::uint64_t{1} << (8u * band + place);
    }
    if (wheelAce != 0) sorted.set(7, byBit[lowestBitIndex(wheelAce)]);  // place 7 is no sorted place (n <= 7)
    for (std::size_t k = 0; k < n; ++k) {
        sorted.copyTo(lowestBitIndex(bands) & 7u, out + k);
        bands &= bands - 1;
    }
}

#if VELMORA_VECTOR_KEYS
bool vectorKeysSupported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi2");
}
#else
bool vectorKeysSupported() { return false; }
#endif

// The switches are set when the program starts. Anything that runs before (another file's set-up)
// reads them as false and takes the plain paths, which give the same results, so nothing depends on
// the order the files are set up in.
bool vectorKeysOn = vectorKeysSupported();

// The ladder's list written by places (see evaluateByPlaces) takes bit extracts and counts.
#if VELMORA_VECTOR_KEYS
bool bitInstructionsSupported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
#else
bool bitInstructionsSupported() { return false; }
#endif

bool bitInstructionsOn = bitInstructionsSupported();

#if VELMORA_VECTOR_KEYS
// The sum of seven card values (zeros where a hand has fewer) as a tree of depth three: the
// empty statements keep the compiler from turning it back into a chain of seven additions, each
// waiting on the one before.
inline std::uint64_t sumAsTree(const std::uint64_t (&v)[7]) {
    std::uint64_t s01 = v[0] + v[1], s23 = v[2] + v[3], s45 = v[4] + v[5];
    asm("" : "+r"(s01), "+r"(s23), "+r"(s45));
    std::uint64_t s03 = s01 + s23, s46 = s45 + v[6];
    asm("" : "+r"(s03), "+r"(s46));
    return s03 + s46;
}

// The lists of distinct cards are written by places: a card's place by rank is the number of cards
// above it, its place in the evaluated list the number of cards listed before it, counted in one
// word of the class's bands. That word holds one bit per card, by its place among the cards from
// the lowest, in a 7-bit field per band: the rest in bits 0-6, the following cards in 7-13, the
// leading ones in 14-20, so that the cards listed after a card are the bits below its own. The
// wheel's ace is put in the band between the leading cards and the rest (empty for a run), so that
// it follows 5-4-3-2.
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]]
inline std::uint64_t bandsOfPlaces(std::uint64_t all, const LadderClass& found) {
    const std::uint64_t wheelAce = found.wheelAce();
    const std::uint64_t lead = found.lead & ~wheelAce, second = found.second | wheelAce;
    return _pext_u64(all & ~(lead | second), all) | (_pext_u64(second, all) << 7) | (_pext_u64(lead, all) << 14);
}
// The place in the evaluated list of the card with `below` cards under it.
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]]
inline unsigned listPlace(std::uint64_t bands, unsigned below) {
    const std::uint64_t own = bands & (std::uint64_t{0x4081} << below);  // the card's bit in its band
    return static_cast<unsigned>(__builtin_popcountll(bands & (0 - own))) - 1;
}

// The lists of N distinct cards (N <= 7) by places, the cards by their bits: they are taken from the
// lowest bit up, so the only step that waits on the one before is clearing a bit. `byBit` gives each
// card's element by its bit; `sortedOut` is written when Sorted.
template <std::size_t N, bool Sorted, class Elem, class Map>
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]]
inline void listByPlaces(std::uint64_t all, const LadderClass& found, const Map& byBit, Elem* out, Elem* sortedOut) {
    const std::uint64_t bands = bandsOfPlaces(all, found);
    std::uint64_t left = all;
#pragma GCC unroll 7
    for (unsigned below = 0; below < N; ++below) {
        const unsigned bit = lowestBitIndex(left);
        left &= left - 1;
        const Elem element = byBit[bit];
        out[listPlace(bands, below)] = element;
        if constexpr (Sorted) sortedOut[N - 1 - below] = element;
    }
}

// The class of n distinct cards (five to seven) from their values (see sumAsTree), with their bit
// word and their bands word. False for anything else: distinct cards add up without a carry, so
// they leave a bit each, and a card twice or something that is no card (value 0) leaves fewer.
struct DealtClass {
    LadderClass found;
    std::uint64_t all;
    std::uint64_t bands;
};
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]]
inline bool classOfDealt(const std::uint64_t (&v)[7], std::size_t n, DealtClass& out) {
    KeyScan scan;
    scan.sum = sumAsTree(v);
    const std::uint64_t all = scan.all();
    if (__builtin_popcountll(all) != static_cast<int>(n)) return false;
    out.found = classOfCards(all, rankCounts(all), scan.flushSuit());
    out.all = all;
    out.bands = bandsOfPlaces(all, out.found);
    return true;
}

// The ladder for N distinct cards (five to seven, every dealt hand) with its lists written by
// places, each card in the order given: the cards under it are a bit count of the word below its
// own bit, so no card waits on another and no table of the cards by their bits is written.
// False, with nothing written, for anything else (a card twice, something that is no card), which
// the plain ladder then takes. `sortedOut` may be the source's own storage: it is written only
// after every card has been read.
template <std::size_t N, bool Sorted, class Source, class Elem>
[[gnu::target("popcnt,bmi,bmi2")]]
bool evaluateByPlaces(const Source& source, Elem* out, Elem* sortedOut, JOKBO_TYPE& type) {
    RawSlots<Elem, N> elements;
    std::uint8_t codes[N];
    std::uint64_t v[7] = {};
    for (std::size_t i = 0; i < N; ++i) {
        const Card& card = source.card(i);
        v[i] = kCardValue[card.code];
        codes[i] = card.code;
        elements.set(static_cast<unsigned>(i), source.element(i));
    }
    DealtClass dealt;
    if (!classOfDealt(v, N, dealt)) [[unlikely]] return false;
    const std::uint64_t all = dealt.all, bands = dealt.bands;
#pragma GCC unroll 7
    for (unsigned i = 0; i < N; ++i) {
        const auto below = static_cast<unsigned>(__builtin_popcountll(_bzhi_u64(all, codes[i])));
        const Elem element = elements[i];
        out[listPlace(bands, below)] = element;
        if constexpr (Sorted) sortedOut[N - 1 - below] = element;
    }
    type = dealt.found.type;
    return true;
}

// GCC 12 warns about the placeholder value inside its own vector intrinsics (a known false alarm).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// For N cards: at bit 7 * band + below of the bands word, the place by rank of the card with
// `below` cards under it (N - 1 - below); and the bytes N - 1 down to 0, then none (0x80 gives 0).
template <std::size_t N>
inline constexpr std::array<std::uint8_t, 64> kPlaceOfBandBit = [] {
    std::array<std::uint8_t, 64> t{};
    for (std::size_t band = 0; band < 3; ++band)
        for (std::size_t below = 0; below < N; ++below) t[7 * band + below] = static_cast<std::uint8_t>(N - 1 - below);
    return t;
}();
template <std::size_t N>
inline constexpr std::array<std::uint8_t, 16> kBackwards = [] {
    std::array<std::uint8_t, 16> t{};
    for (std::size_t j = 0; j < 16; ++j) t[j] = j < N ? static_cast<std::uint8_t>(N - 1 - j) : 0x80;
    return t;
}();

// The ladder for N distinct cards (five to seven) given as card objects or plain cards, whose
// elements are 8-byte values in one array, with the lists written in 512-bit registers: card i in
// lane i. The class is found as in evaluateByPlaces; each lane counts the cards under its own, and
// the two lists are then permutes of the lanes, with nothing stored per card. False, with nothing
// written, for anything but distinct playing cards. `sortedOut` may be the source's own storage.
template <std::size_t N, bool Sorted, class Source, class Elem>
[[gnu::target("popcnt,bmi,bmi2,avx512f,avx512bw,avx512dq,avx512vl,avx512vpopcntdq,avx512vbmi2"), gnu::always_inline]]
inline bool evaluateByLanes(Source source, Elem* out, Elem* sortedOut, JOKBO_TYPE& type) {  // by value: in a register
    // The cards' values, and their codes one byte each.
    std::uint64_t v[7] = {};
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint8_t code = source.card(i).code;
        v[i] = kCardValue[code];
        packed |= std::uint64_t{code} << (8 * i);
    }
    DealtClass dealt;
    if (!classOfDealt(v, N, dealt)) [[unlikely]] return false;
    const std::uint64_t all = dealt.all, bands = dealt.bands;

    constexpr __mmask8 lanes = (1u << N) - 1;
    __m512i elements;
    if constexpr (std::is_same_v<Source, CardObjects>) {
        elements = _mm512_maskz_loadu_epi64(lanes, source.pictures);
    } else {
        elements = _mm512_maskz_loadu_epi64(lanes, source.cards);
    }
    // Lane i: the cards under card i, its place among the cards from the lowest.
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i codes = _mm512_cvtepu8_epi64(_mm_cvtsi64_si128(static_cast<long long>(packed)));
    const __m512i below = _mm512_popcnt_epi64(_mm512_and_si512(_mm512_set1_epi64(static_cast<long long>(all)),
                                                                _mm512_sub_epi64(_mm512_sllv_epi64(one, codes), one)));
    // The order by rank first, as it needs no class: lane i writes its number to nibble
    // N - 1 - below_i of a word; the OR of all lanes' words, in every lane, shifted right by four
    // bits per lane, has in lane s's lowest three bits the lane of the card at place s (the
    // permute reads only those bits).
    const __m512i iota = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    __m512i word = _mm512_maskz_sllv_epi64(lanes, iota, _mm512_sub_epi64(_mm512_set1_epi64(4 * (N - 1)), _mm512_slli_epi64(below, 2)));
    const __m256i half = _mm256_or_si256(_mm512_castsi512_si256(word), _mm512_extracti64x4_epi64(word, 1));
    __m128i quarter = _mm_or_si128(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
    quarter = _mm_or_si128(quarter, _mm_unpackhi_epi64(quarter, quarter));
    word = _mm512_broadcastq_epi64(quarter);
    const __m512i sorted = _mm512_permutexvar_epi64(_mm512_srlv_epi64(word, _mm512_slli_epi64(iota, 2)), elements);
    if constexpr (Sorted) {
        // Two stores of four lanes that overlap, so that nothing is written past the N places.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sortedOut), _mm512_castsi512_si256(sorted));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sortedOut + (N - 4)),
                            _mm512_castsi512_si256(_mm512_alignr_epi64(sorted, sorted, N - 4)));
    }
    // The evaluated list from the order by rank: the bands word has a bit per card (see
    // bandsOfPlaces), and taking from a table that holds each bit's place by rank only the bytes of
    // the set bits gives the places of the cards from the last listed to the first.
    const __m128i fromLast = _mm512_castsi512_si128(_mm512_maskz_compress_epi8(bands, _mm512_loadu_si512(kPlaceOfBandBit<N>.data())));
    const __m128i places = _mm_shuffle_epi8(fromLast, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBackwards<N>.data())));
    // The list has room for eight, so it takes all eight lanes.
    _mm512_storeu_si512(out, _mm512_permutexvar_epi64(_mm512_cvtepu8_epi64(places), sorted));
    type = dealt.found.type;
    return true;
}
#pragma GCC diagnostic pop
#endif

// Five to seven cards: by places where the processor has the instructions, else (and for anything
// but distinct playing cards) by the plain ladder.
template <std::size_t N, class Source, class Elem>
JOKBO_TYPE evaluateDealt(const Source& source, Elem* out, Elem* sortedOut) {
#if VELMORA_VECTOR_KEYS
    JOKBO_TYPE type;
    if (bitInstructionsOn && (sortedOut != nullptr ? evaluateByPlaces<N, true>(source, out, sortedOut, type)
                                                     : evaluateByPlaces<N, false>(source, out, sortedOut, type)))
        return type;
#endif
    return evaluateLadder<N>(source, N, out, sortedOut);
}

template <class Source, class Elem>
JOKBO_TYPE evaluateAny(const Source& source, std::size_t n, Elem* out, Elem* sortedOut, JokboKey* keyOut = nullptr) {
    JOKBO_TYPE type;
    switch (n) {
        case 2: type = evaluateLadder<2>(source, n, out, sortedOut); break;
        case 5: type = evaluateDealt<5>(source, out, sortedOut); break;
        case 6: type = evaluateDealt<6>(source, out, sortedOut); break;
        case 7: type = evaluateDealt<7>(source, out, sortedOut); break;
        default: type = evaluateByLadder(source, n, out, sortedOut); break;
    }
    if (keyOut != nullptr) *keyOut = keyOfList(type, source, out, n);
    return type;
}

}  // namespace

JOKBO_TYPE JokBo::evaluateOrder(const Card* cards, std::size_t n, std::uint8_t* order, std::uint8_t* sortedOut) {
    return evaluateAny(CardIndexes{cards}, n, order, sortedOut);
}

JokboKey JokBo::jokBoKey(std::span<const Card> cards) { return keyOfAny(CardValues{cards.data()}, cards.size()); }

namespace {

template <std::size_t FixedCount>
bool keyAndTallyOf(const Card* cards, std::size_t count, JokboKey& key, HandTally& tally) {
    const std::size_t n = FixedCount > 0 ? FixedCount : count;
    KeyScan scan;
    for (std::size_t i = 0; i < n; ++i) scan.add(cards[i]);
    const std::uint64_t counts = rankCounts(scan.all());
    if (!distinctHand(counts, n)) [[unlikely]] return false;
    key = keyOfScan(keyTables(), counts, scan).key;
    tally.ranks = counts;
    tally.suits = scan.suitCountBytes();
    return true;
}

}  // namespace

bool JokBo::jokBoKeyAndTally(std::span<const Card> cards, JokboKey& key, HandTally& tally) {
    switch (cards.size()) {
        case 2: return keyAndTallyOf<2>(cards.data(), 2, key, tally);
        case 5: return keyAndTallyOf<5>(cards.data(), 5, key, tally);
        case 6: return keyAndTallyOf<6>(cards.data(), 6, key, tally);
        case 7: return keyAndTallyOf<7>(cards.data(), 7, key, tally);
        default: return cards.size() < 7 && keyAndTallyOf<0>(cards.data(), cards.size(), key, tally);
    }
}

JokboKey JokBo::jokBoKey(std::span<CardPicture* const> cardList) {
    return keyOfAny(CardObjects{cardList.data()}, cardList.size());
}

namespace {

#if VELMORA_VECTOR_KEYS
// GCC 12 warns about the placeholder value inside its own vector intrinsics (a known false alarm).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
static_assert(sizeof(Card) == 8 && offsetof(Card, code) == 2, "the vector path reads a card's code as its byte 2");

// The byte indexes that take the codes (byte 2) of sixteen cards in two registers to bytes j, j+16,
// j+32 and j+48 for card j (so that each pair of registers fills its own sixteen places).
constexpr std::array<std::uint8_t, 64> kCodesOfCards = [] {
    std::array<std::uint8_t, 64> t{};
    for (unsigned b = 0; b < 64; ++b) t[b] = static_cast<std::uint8_t>(8 * (b % 16) + 2);
    return t;
}();

// The byte indexes that take card k of each of eight hands (hand h's cards are bytes 7h..7h+6 of
// the hands' codes) into the low byte of 64-bit lane h, the other bytes from byte 63, which is 0.
constexpr std::array<std::array<std::uint8_t, 64>, 7> kCardOfLane = [] {
    std::array<std::array<std::uint8_t, 64>, 7> t{};
    for (unsigned k = 0; k < 7; ++k)
        for (unsigned b = 0; b < 64; ++b) t[k][b] = b % 8 == 0 ? static_cast<std::uint8_t>(7 * (b / 8) + k) : 63;
    return t;
}();

// The keys of hands [0, count) with count a multiple of eight, eight at a time: hand h in 64-bit
// lane h of each register. The cards' codes of eight hands are packed into one register and spread
// to lanes by card; each card is its bit of the word, the word's rank counts are hashed in the
// lanes and a suit of five or more is found in them; the table look-ups are plain loads. A group
// with a flush (about one in five) takes the flush table for those hands, and hands that are not
// seven distinct playing cards take the one-by-one path, each on its own.
[[gnu::target("avx512f,avx512bw,avx512dq,avx512vbmi,avx512vpopcntdq")]]
void keysEightAtATime(const KeyTables& t, const Card* cards, JokboKey* keys, std::size_t count) {
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i multiplier = _mm512_set1_epi64(static_cast<long long>(t.bucketMultiplier));
    const __m512i cardBits = _mm512_set1_epi64(static_cast<long long>(kCardBitsMask));
    const __m512i fives = _mm512_set1_epi64(5);
    const __m512i pack = _mm512_loadu_si512(kCodesOfCards.data());
    // A group's table look-ups wait for memory, so they are made two groups later, after the vector
    // steps of the groups between, which the processor works on while the loads are under way (the
    // last two groups' come after the loop); what a group leaves for them is kept in a ring of four.
    // Flushes (about one group in five has one) and hands of other kinds are set for a block of
    // eight groups at a time, once the block's look-ups are made, so that a block without any takes
    // one branch where each group would take a branch no predictor can learn. The flush cards of the
    // groups wait in a ring of sixteen.
    constexpr std::size_t kBehind = 2, kRing = 4, kFlushRing = 16;
    alignas(32) std::uint32_t bucketAndSlot[kRing][8];
    alignas(64) std::uint64_t flushCardsOf[kFlushRing][8];
    std::uint64_t blockFlushes[2] = {}, blockOthers[2] = {};  // a bit per hand, by block parity
    const std::size_t groups = count / 8;
    auto lookUp = [&](std::size_t group) {
        const std::uint32_t* at = bucketAndSlot[group % kRing];
        JokboKey* out = keys + 8 * group;
        for (std::size_t h = 0; h < 8; ++h)
            out[h] = t.noFlush[(at[h] & ((std::uint32_t{1} << kSlotBits) - 1)) ^ t.displacement[at[h] >> kSlotBits]];
        if (group % 8 != 7 && group + 1 != groups) return;
        // The block's look-ups are all made: its flushes and other hands.
        const std::size_t block = group / 8;
        std::uint64_t& flushBits = blockFlushes[block & 1];
        std::uint64_t& otherBits = blockOthers[block & 1];
        if ((flushBits | otherBits) == 0) return;
        for (std::uint64_t m = flushBits; m != 0; m &= m - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(m));
            const std::size_t hand = 64 * block + bit;
            const std::uint64_t suited = flushCardsOf[(hand / 8) % kFlushRing][hand % 8];
            keys[hand] = t.flush[ranksOfNibbleFlags((suited | (suited >> 1) | (suited >> 2) | (suited >> 3)) & kNibbleOnes)];
        }
        for (std::uint64_t m = otherBits; m != 0; m &= m - 1) {
            const std::size_t hand = 64 * block + static_cast<unsigned>(std::countr_zero(m));
            keys[hand] = keyOfCards<7>(t, CardValues{cards + 7 * hand}, 7);
        }
        flushBits = 0;
        otherBits = 0;
    };
    for (std::size_t group = 0; group < groups; ++group) {
        const std::size_t first = 8 * group;
        const Card* c = cards + 7 * first;
        // The codes of the 56 cards, byte i for card i (a card's code is its byte 2): two registers
        // of cards at a time give sixteen codes in their place, which are then put together.
        const auto* r = reinterpret_cast<const __m512i*>(c);
        __m512i codes = _mm512_permutex2var_epi8(_mm512_loadu_si512(r), pack, _mm512_loadu_si512(r + 1));
        codes = _mm512_mask_mov_epi8(codes, 0x00000000FFFF0000ull,
                                     _mm512_permutex2var_epi8(_mm512_loadu_si512(r + 2), pack, _mm512_loadu_si512(r + 3)));
        codes = _mm512_mask_mov_epi8(codes, 0x0000FFFF00000000ull,
                                     _mm512_permutex2var_epi8(_mm512_loadu_si512(r + 4), pack, _mm512_loadu_si512(r + 5)));
        codes = _mm512_maskz_mov_epi8(0x00FFFFFFFFFFFFFFull,
                                      _mm512_mask_mov_epi8(codes, 0x00FF000000000000ull,
                                                           _mm512_permutexvar_epi8(pack, _mm512_loadu_si512(r + 6))));
        __m512i all = _mm512_setzero_si512();
        for (int k = 0; k < 7; ++k) {
            const __m512i code = _mm512_permutexvar_epi8(_mm512_loadu_si512(kCardOfLane[static_cast<std::size_t>(k)].data()), codes);
            all = _mm512_or_si512(all, _mm512_sllv_epi64(one, code));
        }
        // Seven distinct playing cards leave seven bits, none above the cards' 52.
        const __mmask8 plain = _mm512_cmpeq_epi64_mask(_mm512_popcnt_epi64(all), _mm512_set1_epi64(7)) &
                               _mm512_cmpeq_epi64_mask(_mm512_andnot_si512(cardBits, all), _mm512_setzero_si512());
        // The lanes with five cards or more of a suit, and those cards.
        __m512i flushCards = _mm512_setzero_si512();
        __mmask8 flushes = 0;
        for (unsigned suit = 0; suit < 4; ++suit) {
            const __m512i suited = _mm512_and_si512(all, _mm512_set1_epi64(static_cast<long long>(suitBits(suit))));
            const __mmask8 five = _mm512_cmpge_epu64_mask(_mm512_popcnt_epi64(suited), fives);
            flushCards = _mm512_mask_mov_epi64(flushCards, five, suited);
            flushes |= five;
        }
        const __m512i pairs = _mm512_sub_epi64(all, _mm512_and_si512(_mm512_srli_epi64(all, 1), _mm512_set1_epi64(0x5555555555555555ll)));
        const __m512i quads = _mm512_set1_epi64(0x3333333333333333ll);
        const __m512i counts = _mm512_add_epi64(_mm512_and_si512(pairs, quads), _mm512_and_si512(_mm512_srli_epi64(pairs, 2), quads));
        const __m512i product = _mm512_mullo_epi64(counts, multiplier);
        // Bucket and slot of each hand in one 32-bit value: the product's top bits as they stand.
        _mm256_store_si256(reinterpret_cast<__m256i*>(bucketAndSlot[group % kRing]),
                           _mm512_cvtepi64_epi32(_mm512_srli_epi64(product, 64 - kBucketBits - kSlotBits)));
        _mm512_store_si512(flushCardsOf[group % kFlushRing], flushCards);
        const unsigned shift = 8 * (group % 8);
        blockFlushes[(group / 8) & 1] |= std::uint64_t{static_cast<unsigned>(flushes & plain)} << shift;
        blockOthers[(group / 8) & 1] |= std::uint64_t{static_cast<unsigned>(~plain) & 0xFFu} << shift;
        if (group >= kBehind) lookUp(group - kBehind);
    }
    for (std::size_t group = groups >= kBehind ? groups - kBehind : 0; group < groups; ++group) lookUp(group);
}
#pragma GCC diagnostic pop
#endif

}  // namespace

void JokBo::jokBoKeys(std::span<const Card> cards, std::span<JokboKey> keys) {
    if (cards.size() != 7 * keys.size()) throw std::invalid_argument("jokBoKeys: seven cards per key");
    const KeyTables& t = keyTables();
    std::size_t h = 0;
#if VELMORA_VECTOR_KEYS
    if (vectorKeysOn) {
        h = keys.size() / 8 * 8;
        keysEightAtATime(t, cards.data(), keys.data(), h);
    }
#endif
    for (; h < keys.size(); ++h) keys[h] = keyOfCards<7>(t, CardValues{cards.data() + 7 * h}, 7);
}

bool JokBo::useVectorKeys(bool on) {
    vectorKeysOn = on && vectorKeysSupported();
    return vectorKeysOn;
}

bool JokBo::useBitInstructions(bool on) {
    bitInstructionsOn = on && bitInstructionsSupported();
    return bitInstructionsOn;
}

JokboKey JokBo::evaluateWithKey(std::span<CardPicture* const> cardList, JokboCheckValue& out) {
    JokboKey key = 0;
    out.jokBo = evaluateAny(CardObjects{cardList.data()}, cardList.size(), out.jokBoCardList.data(),
                            static_cast<CardPicture**>(nullptr), &key);
    out.jokBoCardList.setSizeUnchecked(cardList.size());
    return key;
}

namespace {

// A hand of five to seven card objects on its way to its key and its best five.
struct FiveScan {
    CardPicture* byBit[64];  // the objects by their bit of the word; only this hand's bits are read
    KeyScan scan;
    std::uint64_t counts = 0;
    bool taken = false;
};

// Sums the cards; false for what the shortcut does not take (too few or too many cards, a card
// twice, something that is no card).
inline bool scanFive(std::span<CardPicture* const> cardList, FiveScan& f) {
    const std::size_t n = cardList.size();
    if (n < 5 || n > 7) return false;
    // The sum is kept in a local: held in the structure beside byBit, every card's add would go
    // through memory after the store before it.
    KeyScan scan;
    for (std::size_t i = 0; i < n; ++i) {
        // Something that is no card has code NO_CODE, an unused bit.
        const Card& card = cardList[i]->card;
        scan.add(card);
        f.byBit[card.code & 63] = cardList[i];
    }
    f.scan = scan;
    f.counts = rankCounts(scan.all());
    return distinctHand(f.counts, n);
}

// How many places before each of the five places of a key hold the same rank, two bits per place,
// by class: a pair's second card is the second of its rank, a set's third the third, and so on.
// Only the group classes repeat a rank.
constexpr std::array<std::uint16_t, 16> kRepeatsOf = [] {
    std::array<std::uint16_t, 16> t{};
    auto pack = [](std::initializer_list<unsigned> repeats) {
        std::uint16_t v = 0;
        unsigned place = 0;
        for (unsigned r : repeats) v = static_cast<std::uint16_t>(v | (r << (2 * place++)));
        return v;
    };
    t[static_cast<std::size_t>(JOKBO_TYPE::ONEPAIR)] = pack({0, 1, 0, 0, 0});
    t[static_cast<std::size_t>(JOKBO_TYPE::TWOPAIR)] = pack({0, 1, 0, 1, 0});
    t[static_cast<std::size_t>(JOKBO_TYPE::THREEKIND)] = pack({0, 1, 2, 0, 0});
    t[static_cast<std::size_t>(JOKBO_TYPE::FULLHOUSE)] = pack({0, 1, 2, 0, 1});
    t[static_cast<std::size_t>(JOKBO_TYPE::FOURCARD)] = pack({0, 1, 2, 3, 0});
    return t;
}();

// The bit (0..3) of the k-th highest set bit of a nibble (k = 0..3), by nibble * 4 + k.
constexpr std::array<std::uint8_t, 64> kNthHighestBit = [] {
    std::array<std::uint8_t, 64> t{};
    for (unsigned nibble = 0; nibble < 16; ++nibble) {
        unsigned k = 0;
        for (int bit = 3; bit >= 0; --bit) {
            if ((nibble >> bit) & 1u) t[nibble * 4 + k++] = static_cast<std::uint8_t>(bit);
        }
    }
    return t;
}();

// The cards a hand's five are taken from: with five cards or more of one suit (with seven cards or
// fewer, a flush of either kind) only that suit's, else all of them.
inline std::uint64_t cardsOfFive(const KeyScan& scan, unsigned flushSuit) {
    return scan.all() & (scan.flushFlags() != 0 ? suitBits(flushSuit) : kCardBitsMask);
}

// The key names the rank of each of the five places; of that rank's cards (`cards`, see
// cardsOfFive) the list takes them in suit order, the highest bits of the rank's nibble first.
// A place's card is the n-th highest bit of its rank's nibble, n the places before it with the
// same rank, so the five places are found independently of each other.
inline void placeFive(CardPicture* const* byBit, std::uint64_t cards, JokboKey key, CardPicture** five) {
    const JOKBO_TYPE type = JokBo::keyClass(key);
    const unsigned repeats = kRepeatsOf[static_cast<std::size_t>(type) & 15u];
    for (int p = 0; p < 5; ++p) {
        const unsigned shift = 4u * static_cast<unsigned>(JokBo::keyRank(key, p) - 2);
        const auto nibble = static_cast<unsigned>((cards >> shift) & 0xF);
        const unsigned nth = (repeats >> (2 * p)) & 3u;
        five[p] = byBit[shift + kNthHighestBit[nibble * 4 + nth]];
    }
}

}  // namespace

bool JokBo::keyAndBestFive(std::span<CardPicture* const> cardList, JokboKey& keyOut, CardPicture** five) {
    FiveScan f;
    if (!scanFive(cardList, f)) [[unlikely]] return false;
    const KeyParts parts = keyOfScan(keyTables(), f.counts, f.scan);
    placeFive(f.byBit, cardsOfFive(f.scan, parts.flushSuit), parts.key, five);
    keyOut = parts.key;
    return true;
}

void JokBo::keysAndBestFives(std::span<HandOfFive> hands) {
    constexpr std::size_t kAtOnce = 8;
    const KeyTables& t = keyTables();
    for (std::size_t first = 0; first < hands.size(); first += kAtOnce) {
        const std::size_t m = std::min(kAtOnce, hands.size() - first);
        HandOfFive* h = hands.data() + first;
        FiveScan f[kAtOnce];
        std::uint32_t slot[kAtOnce] = {};
        for (std::size_t i = 0; i < m; ++i) {
            f[i].taken = scanFive(std::span<CardPicture* const>(h[i].cards.data(), h[i].count), f[i]);
            slot[i] = bucketOf(t, f[i].counts);
        }
        // The displacements of every hand, then their slots: the loads of all hands are in flight together.
        for (std::size_t i = 0; i < m; ++i) slot[i] = slotBaseOf(t, f[i].counts) ^ t.displacement[slot[i]];
        KeyParts parts[kAtOnce];
        for (std::size_t i = 0; i < m; ++i) parts[i] = keyOfSlot(t, slot[i], f[i].scan);
        for (std::size_t i = 0; i < m; ++i) {
            if (!f[i].taken) [[unlikely]] continue;
            placeFive(f[i].byBit, cardsOfFive(f[i].scan, parts[i].flushSuit), parts[i].key, h[i].five.data());
            h[i].key = parts[i].key;
            h[i].taken = true;
        }
    }
}

namespace {

// The seats of one table whose lists are their two pocket cards followed by the same community
// card objects, summed with the community cards read once: each seat's sum and rank counts, and
// one map from card code to object for the whole table (the community cards once, then each seat's
// own cards). False for seats that are not like that (lists of different lengths or other community
// objects, fewer than `fewest` or more than seven cards, a card twice in a hand, something that is
// no card, one code shown by two different objects, which no deal makes).
struct SeatsOverBoard {
    CardPicture* byBit[64];  // only the slots of the seats' cards are ever read
    std::uint64_t sums[7];
    std::uint64_t counts[7];
    std::size_t cards = 0;   // in every seat's hand

    [[gnu::always_inline]] bool scan(std::span<const CardList* const> seats, std::size_t fewest) {
        constexpr std::size_t kOwn = 2;  // the pocket cards, first in every seat's list
        if (seats.empty() || seats.size() > 7) return false;
        const CardList& first = *seats[0];
        const std::size_t n = first.size();
        if (n < fewest || n < kOwn || n > 7) return false;
        for (const CardList* seat : seats) {
            if (seat->size() != n) return false;
            for (std::size_t k = kOwn; k < n; ++k)
                if ((*seat)[k] != first[k]) return false;
        }
        std::uint64_t mapped = 0;  // the codes byBit holds
        KeyScan board;
        for (std::size_t k = kOwn; k < n; ++k) {
            CardPicture* c = first[k];
            if (c == nullptr) return false;
            board.add(c->card);
            byBit[c->card.code & 63] = c;
            mapped |= std::uint64_t{1} << (c->card.code & 63);
        }
        unsigned refused = 0;
        for (std::size_t i = 0; i < seats.size(); ++i) {
            KeyScan scan = board;
            for (std::size_t k = 0; k < kOwn; ++k) {
                CardPicture* c = (*seats[i])[k];
                if (c == nullptr) return false;
                scan.add(c->card);
                const unsigned code = c->card.code & 63u;
                refused |= static_cast<unsigned>(((mapped >> code) & 1u) != 0 && byBit[code] != c);
                byBit[code] = c;
                mapped |= std::uint64_t{1} << code;
            }
            sums[i] = scan.sum;
            counts[i] = rankCounts(scan.all());
            refused |= static_cast<unsigned>(!distinctHand(counts[i], n));
        }
        cards = n;
        return refused == 0;
    }
};

#if VELMORA_VECTOR_KEYS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The same as 64-bit entries, for the vector path's table look-up.
constexpr std::array<std::uint64_t, 16> kRepeatsWide = [] {
    std::array<std::uint64_t, 16> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = kRepeatsOf[i];
    return t;
}();

// placeFive for up to seven seats at once, seat i in 64-bit lane i: each place's rank names a
// nibble of the seat's cards (`cards`, see cardsOfFive), the repeats before it which of the
// nibble's bits; then the objects are read by the bit each place names.
[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")]]
void placeFivesSideBySide(CardPicture* const* byBit, std::size_t seats, const JokboKey* keys,
                          const std::uint64_t* cards, CardPicture** const* fiveOf) {
    const auto lanes = static_cast<__mmask8>((1u << seats) - 1u);
    const __m512i key = _mm512_cvtepu32_epi64(_mm256_maskz_loadu_epi32(lanes, keys));
    const __m512i held = _mm512_maskz_loadu_epi64(lanes, cards);
    const __m512i repeats = _mm512_permutex2var_epi64(_mm512_loadu_si512(kRepeatsWide.data()), _mm512_srli_epi64(key, 20),
                                                      _mm512_loadu_si512(kRepeatsWide.data() + 8));
    const __m512i nthBit = _mm512_loadu_si512(kNthHighestBit.data());
    const __m512i nibbleMask = _mm512_set1_epi64(0xF);
    alignas(16) std::uint8_t bitOf[5][16];
#pragma GCC unroll 5
    for (unsigned p = 0; p < 5; ++p) {
        const __m512i rank = _mm512_and_si512(_mm512_srli_epi64(key, 16 - 4 * p), nibbleMask);
        const __m512i shift = _mm512_sub_epi64(_mm512_slli_epi64(rank, 2), _mm512_set1_epi64(8));
        const __m512i nibble = _mm512_and_si512(_mm512_srlv_epi64(held, shift), nibbleMask);
        const __m512i nth = _mm512_and_si512(_mm512_srli_epi64(repeats, 2 * p), _mm512_set1_epi64(3));
        const __m512i bit = _mm512_and_si512(_mm512_permutexvar_epi8(_mm512_or_si512(_mm512_slli_epi64(nibble, 2), nth), nthBit),
                                             _mm512_set1_epi64(0xFF));
        _mm_store_si128(reinterpret_cast<__m128i*>(bitOf[p]), _mm512_cvtepi64_epi8(_mm512_add_epi64(shift, bit)));
    }
    for (std::size_t i = 0; i < seats; ++i)
        for (unsigned p = 0; p < 5; ++p) fiveOf[i][p] = byBit[bitOf[p][i]];
}
#pragma GCC diagnostic pop
#endif

}  // namespace

bool JokBo::keysAndBestFivesOverBoard(std::span<const CardList* const> seats, JokboKey* keys,
                                     CardPicture** const* fiveOf) {
    SeatsOverBoard s;
    if (!s.scan(seats, 5)) return false;
    const KeyTables& t = keyTables();
    // Every seat's look-ups at once: the displacements, then the slots.
    std::uint32_t slot[7];
    for (std::size_t i = 0; i < seats.size(); ++i) slot[i] = bucketOf(t, s.counts[i]);
    for (std::size_t i = 0; i < seats.size(); ++i) slot[i] = slotBaseOf(t, s.counts[i]) ^ t.displacement[slot[i]];
#if VELMORA_VECTOR_KEYS
    if (vectorKeysOn) {
        // The keys one by one (plain loads), the five places of every seat side by side.
        std::uint64_t cards[7];
        for (std::size_t i = 0; i < seats.size(); ++i) {
            KeyScan scan;
            scan.sum = s.sums[i];
            const KeyParts parts = keyOfSlot(t, slot[i], scan);
            keys[i] = parts.key;
            cards[i] = cardsOfFive(scan, parts.flushSuit);
        }
        placeFivesSideBySide(s.byBit, seats.size(), keys, cards, fiveOf);
        return true;
    }
#endif
    for (std::size_t i = 0; i < seats.size(); ++i) {
        KeyScan scan;
        scan.sum = s.sums[i];
        const KeyParts parts = keyOfSlot(t, slot[i], scan);
        keys[i] = parts.key;
        placeFive(s.byBit, cardsOfFive(scan, parts.flushSuit), parts.key, fiveOf[i]);
    }
    return true;
}

namespace {

// The evaluations of scanned seats of N cards each (see JokBo::evaluateOverBoard).
template <std::size_t N>
void evaluateSeatsOf(const SeatsOverBoard& s, std::size_t seats, JokboCheckValue* out) {
    const KeyTables& t = keyTables();
    // Every seat's key first, so that their table look-ups are under way together, then the lists.
    KeyParts parts[7];
    for (std::size_t i = 0; i < seats; ++i) {
        KeyScan scan;
        scan.sum = s.sums[i];
        parts[i] = keyOfScan(t, s.counts[i], scan);
    }
    for (std::size_t i = 0; i < seats; ++i) {
        out[i].jokBo = JokBo::keyClass(parts[i].key);
        listFromKey<N>(parts[i].key, parts[i].flushSuit, s.sums[i] & kCardBitsMask, s.byBit, out[i].jokBoCardList.data());
        out[i].jokBoCardList.setSizeUnchecked(N);
    }
}

#if VELMORA_VECTOR_KEYS
// The same with each seat's class from the ladder (no table look-up) and its list written by
// listByPlaces.
template <std::size_t N>
[[gnu::target("popcnt,bmi,bmi2")]]
void evaluateSeatsByPlaces(const SeatsOverBoard& s, std::size_t seats, JokboCheckValue* out) {
    for (std::size_t i = 0; i < seats; ++i) {
        KeyScan scan;
        scan.sum = s.sums[i];
        const std::uint64_t all = scan.all();
        const LadderClass found = classOfCards(all, s.counts[i], scan.flushSuit());
        out[i].jokBo = found.type;
        listByPlaces<N, false>(all, found, s.byBit, out[i].jokBoCardList.data(), static_cast<CardPicture**>(nullptr));
        out[i].jokBoCardList.setSizeUnchecked(N);
    }
}
#endif

template <std::size_t N>
void evaluateSeatsOfAny(const SeatsOverBoard& s, std::size_t seats, JokboCheckValue* out) {
#if VELMORA_VECTOR_KEYS
    if (bitInstructionsOn) return evaluateSeatsByPlaces<N>(s, seats, out);
#endif
    evaluateSeatsOf<N>(s, seats, out);
}

}  // namespace

bool JokBo::evaluateOverBoard(std::span<const CardList* const> seats, JokboCheckValue* out) {
    SeatsOverBoard s;
    if (!s.scan(seats, 2)) return false;
    switch (s.cards) {
        case 2: evaluateSeatsOfAny<2>(s, seats.size(), out); break;
        case 3: evaluateSeatsOfAny<3>(s, seats.size(), out); break;
        case 4: evaluateSeatsOfAny<4>(s, seats.size(), out); break;
        case 5: evaluateSeatsOfAny<5>(s, seats.size(), out); break;
        case 6: evaluateSeatsOfAny<6>(s, seats.size(), out); break;
        default: evaluateSeatsOfAny<7>(s, seats.size(), out); break;  // the scan takes two to seven cards
    }
    return true;
}

namespace {

// The class and whole list of n cards (sortedOut as in evaluateAny).
template <class Value, class Source, class Elem>
[[gnu::noinline]] Value evaluateList(Source source, std::size_t n, Elem* sortedOut) {
    Value result;
    result.jokBo = evaluateAny(source, n, result.jokBoCardList.data(), sortedOut);
    result.jokBoCardList.setSizeUnchecked(n);
    return result;
}

#if VELMORA_VECTOR_KEYS
bool lanesOn() { return vectorKeysOn && bitInstructionsOn; }

// Everything the lanes do not take, out of line, so that the source stays in a register there.
template <class Source, class Elem>
[[gnu::noinline]] JOKBO_TYPE evaluateOther(Source source, std::size_t n, Elem* out, Elem* sortedOut) {
    return evaluateAny(source, n, out, sortedOut);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The same in lanes for five to seven distinct playing cards; anything else as evaluateList.
template <class Value, class Source, class Elem>
[[gnu::target("popcnt,bmi,bmi2,avx512f,avx512bw,avx512dq,avx512vl,avx512vpopcntdq,avx512vbmi2")]]
Value evaluateListByLanes(Source source, std::size_t n, Elem* sortedOut) {
    Value result;
    Elem* out = result.jokBoCardList.data();
    JOKBO_TYPE type = JOKBO_TYPE::EMPTY;
    bool done = false;
    switch (n) {
        case 5: done = sortedOut != nullptr ? evaluateByLanes<5, true>(source, out, sortedOut, type)
                                            : evaluateByLanes<5, false>(source, out, sortedOut, type); break;
        case 6: done = sortedOut != nullptr ? evaluateByLanes<6, true>(source, out, sortedOut, type)
                                            : evaluateByLanes<6, false>(source, out, sortedOut, type); break;
        case 7: done = sortedOut != nullptr ? evaluateByLanes<7, true>(source, out, sortedOut, type)
                                            : evaluateByLanes<7, false>(source, out, sortedOut, type); break;
        default: break;
    }
    result.jokBo = done ? type : evaluateOther(source, n, out, sortedOut);
    result.jokBoCardList.setSizeUnchecked(n);
    return result;
}
#pragma GCC diagnostic pop
#endif

}  // namespace

namespace {

// The class and whole list of n cards: in lanes where they are on, else as evaluateList.
template <class Value, class Source, class Elem>
[[gnu::always_inline]] inline Value evaluateWhole(Source source, std::size_t n, Elem* sortedOut) {
#if VELMORA_VECTOR_KEYS
    if (lanesOn()) return evaluateListByLanes<Value>(source, n, sortedOut);
#endif
    return evaluateList<Value>(source, n, sortedOut);
}

}  // namespace

JokboCheckValue JokBo::jokBoCheck(std::span<CardPicture*> cardList) {
    return evaluateWhole<JokboCheckValue>(CardObjects{cardList.data()}, cardList.size(), cardList.data());
}

JokboCheckValue JokBo::evaluate(std::span<CardPicture* const> cardList) {
    return evaluateWhole<JokboCheckValue>(CardObjects{cardList.data()}, cardList.size(), static_cast<CardPicture**>(nullptr));
}

JokboCardValue JokBo::jokBoCheck(std::span<Card> cardList) {
    return evaluateWhole<JokboCardValue>(CardValues{cardList.data()}, cardList.size(), cardList.data());
}

JokboCardValue JokBo::evaluate(std::span<const Card> cards) {
    return evaluateWhole<JokboCardValue>(CardValues{cards.data()}, cards.size(), static_cast<Card*>(nullptr));
}

std::string_view JokBo::rankText(int number) {
    static constexpr std::string_view names[] = {"A", "2", "3", "4", "5", "6", "7",
                                                 "8", "9", "10", "J", "Q", "K"};
    if (number < 1 || number > 13) return {};
    return names[number - 1];
}

std::string JokBo::jokBoText(JOKBO_TYPE jokBo, std::span<const CardPicture* const> cards) {
    return jokBoText(jokBo, cards, textSource());
}

std::string JokBo::jokBoText(JOKBO_TYPE jokBo, std::span<const CardPicture* const> cards,
                             const TextSource& language) {
    auto rank = [&](std::size_t position) -> std::string {
        if (position >= cards.size() || cards[position] == nullptr) return {};
        return std::string(rankText(cards[position]->card.number));
    };
    auto single = [&](const char* key) { return rank(0) + " " + language.text(key); };
    switch (jokBo) {
        case JOKBO_TYPE::EMPTY: return {};
        case JOKBO_TYPE::HIGHCARD: return single("jokbo_1");
        case JOKBO_TYPE::ONEPAIR: return single("jokbo_2");
        case JOKBO_TYPE::TWOPAIR: return rank(0) + "," + rank(2) + " " + language.text("jokbo_3");
        case JOKBO_TYPE::THREEKIND: return single("jokbo_4");
        case JOKBO_TYPE::STRAIGHT:
        case JOKBO_TYPE::MOUNTAIN: return single("jokbo_5");
        case JOKBO_TYPE::FLUSH: return single("jokbo_6");
        case JOKBO_TYPE::FULLHOUSE: return rank(0) + "," + rank(3) + " " + language.text("jokbo_7");
        case JOKBO_TYPE::FOURCARD: return single("jokbo_8");
        case JOKBO_TYPE::STRAIGHTFLUSH: return single("jokbo_9");
        case JOKBO_TYPE::RSTRAIGHTFLUSH: return language.text("jokbo_10");
    }
    return {};
}

}  // namespace velmora
