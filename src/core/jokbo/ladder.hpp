#pragma once
// The hand ladder's plain path, shared by every other path: each card is one bit of a 64-bit word
// (see below), the class is found from rank counts and suit masks, and the ordered list is written
// without sorting and without branches on the cards. Anything that is not distinct playing cards
// (a card given twice, something that is no card) goes to evaluateGeneric, which checks its input.
// Only the evaluator's own files include this.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "core/jokbo_ladder.hpp"

namespace velmora::jokbo_impl {

// Ranks are indexed 0..12 for 2..A (rank index = sortNumber - 2); rank masks use one bit each.
constexpr std::uint32_t kRoyalRanks = 0x1F00;  // 10, J, Q, K, A
constexpr std::uint32_t kAceRank = 12;

constexpr int rankIndex(std::uint8_t number) { return number == 1 ? 12 : number - 2; }

inline int highestBit(std::uint32_t mask) { return 31 - std::countl_zero(mask); }

// The highest run of five consecutive ranks in `ranks`, the ace counting as 1 only. Returns the
// run's rank mask (0 when there is none); `wheel` is set for 5-4-3-2-A.
inline std::uint32_t findRun(std::uint32_t ranks, bool& wheel) {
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

// The plain evaluation over rank and suit masks and a sorted index list. Serves every input,
// including lists that hold the same card more than once, which the fast path leaves to it: writes
// the evaluated order as indexes into `cards` to `order` and, when `sortedOut` is not null, the
// order by rank. A card that is not a playing card throws std::invalid_argument.
[[gnu::noinline, gnu::cold]] JOKBO_TYPE evaluateGeneric(const Card* cards, std::size_t n, std::uint8_t* order,
                                                        std::uint8_t* sortedOut);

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
inline int runBottom(std::uint64_t rankFlags) {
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
inline std::uint64_t highestBitOf(std::uint64_t x) { return std::uint64_t{1} << (63 - std::countl_zero(x)); }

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
// card list) or its card object (a list of card objects).
struct CardValues {
    const Card* cards;
    const Card& card(std::size_t i) const { return cards[i]; }
    const Card& element(std::size_t i) const { return cards[i]; }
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
inline int sortOf(const Source&, const Card& e) {
    return e.sortNumber;
}
template <class Source>
inline int sortOf(const Source&, const CardPicture* e) {
    return e->card.sortNumber;
}
template <class Source, class Elem>
inline JokboKey keyOfList(JOKBO_TYPE type, const Source& source, const Elem* list, std::size_t n) {
    JokboKey key = static_cast<JokboKey>(type) << 20;
    for (std::size_t i = 0; i < n && i < 5; ++i) key |= static_cast<JokboKey>(sortOf(source, list[i])) << (16 - 4 * i);
    return key;
}

template <class Source, class Elem>
inline JOKBO_TYPE evaluateByLadder(const Source& source, std::size_t n, Elem* out, Elem* sortedOut) {
    if (n > JOKBO_MAX_CARDS) throw std::length_error("jokBoCheck: more cards than a hand can hold");
    return evaluateLadder<0>(source, n, out, sortedOut);
}

}  // namespace velmora::jokbo_impl
