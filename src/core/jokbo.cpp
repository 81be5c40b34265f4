// The hand ladder's evaluation. Hands of distinct cards (every dealt hand) take the fast path: the
// cards become bits of one 64-bit word, the class is found from rank counts and suit masks, and
// the ordered list is written without sorting and without branches on the cards. Anything else
// (a card given twice, something that is no card) takes the plain path, which checks its input.
#include "core/jokbo.hpp"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "core/language.hpp"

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

// Bit 3 of every rank nibble of `y` that is zero.
constexpr std::uint64_t zeroNibbles(std::uint64_t y) {
    const std::uint64_t t = (y & kNibbleLow3) + kNibbleLow3;
    return ~(t | y | kNibbleLow3) & kNibbleHigh;
}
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
    Card element(std::size_t i) const { return cards[i]; }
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

// The element of each card bit, left uninitialised (cards carry default values that would
// otherwise be written to all 64 slots on every evaluation).
template <class Elem>
class ElementOfBit {
    static_assert(std::is_trivially_copyable_v<Elem>);

public:
    void set(unsigned key, const Elem& e) { std::memcpy(bytes_ + key * sizeof(Elem), &e, sizeof(Elem)); }
    Elem operator[](unsigned key) const {
        Elem e;
        std::memcpy(&e, bytes_ + key * sizeof(Elem), sizeof(Elem));
        return e;
    }

private:
    alignas(Elem) unsigned char bytes_[64 * sizeof(Elem)];
};

// The evaluation of `count` cards from `source`: writes the evaluated order to `out` and, when
// `sortedOut` is not null, the order by rank to it (which may be the source's own storage: it is
// written only after every card has been read). FixedCount > 0 fixes the count at compile time, so
// that the loops over the cards of the common hand sizes unroll completely.
template <std::size_t FixedCount, class Source, class Elem>
JOKBO_TYPE evaluateMasks(const Source& source, std::size_t count, Elem* out, Elem* sortedOut) {
    const std::size_t n = FixedCount > 0 ? FixedCount : count;
    std::uint64_t all = 0;
    std::uint32_t suitCounts = 0;  // 8 bits per suit: cards of that suit
    unsigned numbersSeen = 0;
    unsigned suitsSeen = 0;
    ElementOfBit<Elem> elementOfBit;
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

    // How often each rank occurs, one count per nibble.
    std::uint64_t counts = all - ((all >> 1) & 0x5555555555555555ull);
    counts = (counts & 0x3333333333333333ull) + ((counts >> 2) & 0x3333333333333333ull);
    // A card given twice (or something that is no card) leaves fewer bits than cards.
    if (nibbleSum(counts) != n || ((numbersSeen >> 4) | (suitsSeen >> 2)) != 0) {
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
    const std::uint64_t pairs = zeroNibbles(counts ^ (kNibbleOnes * 2));
    const std::uint64_t sets = zeroNibbles(counts ^ (kNibbleOnes * 3));
    const std::uint64_t quads = zeroNibbles(counts ^ (kNibbleOnes * 4));
    // A suit with five or more cards (with at most nine cards there is at most one).
    const std::uint32_t flushLanes = (suitCounts + 0x0B0B0B0Bu) & 0x10101010u;

    // Step 2: the strongest class that holds, and which cards lead.
    JOKBO_TYPE type = JOKBO_TYPE::EMPTY;
    std::uint64_t lead = 0;    // cards leading, written first
    std::uint64_t second = 0;  // cards following them (the pairs of a full house)
    bool wheel = false;
    unsigned flushSuit = 0;
    if (flushLanes != 0) {
        flushSuit = static_cast<unsigned>(std::countr_zero(flushLanes)) / 8u;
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
    } else if (flushLanes != 0) {
        type = JOKBO_TYPE::FLUSH;
        lead = all & suitBits(flushSuit);
    } else if (const int bottom = runBottom(~zeroNibbles(counts) & kNibbleHigh); bottom >= 0) {
        type = bottom == 9 ? JOKBO_TYPE::MOUNTAIN : JOKBO_TYPE::STRAIGHT;
        lead = topBitPerNibble(all & runNibbles(bottom));
        wheel = bottom == 0;
    } else if (sets != 0) {
        type = JOKBO_TYPE::THREEKIND;
        lead = all & wholeNibbles(sets);
    } else if (moreThanOne(pairs)) {
        type = JOKBO_TYPE::TWOPAIR;
        const std::uint64_t top = highestBitOf(pairs);
        lead = all & wholeNibbles(top | highestBitOf(pairs & ~top));
    } else if (pairs != 0) {
        type = JOKBO_TYPE::ONEPAIR;
        lead = all & wholeNibbles(pairs);
    } else {
        type = JOKBO_TYPE::HIGHCARD;
    }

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

template <class Source, class Elem>
JOKBO_TYPE evaluateAny(const Source& source, std::size_t n, Elem* out, Elem* sortedOut) {
    switch (n) {
        case 2: return evaluateMasks<2>(source, n, out, sortedOut);
        case 5: return evaluateMasks<5>(source, n, out, sortedOut);
        case 6: return evaluateMasks<6>(source, n, out, sortedOut);
        case 7: return evaluateMasks<7>(source, n, out, sortedOut);
        default:
            if (n > JOKBO_MAX_CARDS) throw std::length_error("jokBoCheck: more cards than a hand can hold");
            return evaluateMasks<0>(source, n, out, sortedOut);
    }
}

}  // namespace

JOKBO_TYPE JokBo::evaluateOrder(const Card* cards, std::size_t n, std::uint8_t* order, std::uint8_t* sortedOut) {
    return evaluateAny(CardIndexes{cards}, n, order, sortedOut);
}

JokboCheckValue JokBo::jokBoCheck(std::span<CardPicture*> cardList) {
    JokboCheckValue result;
    result.jokBo = evaluateAny(CardObjects{cardList.data()}, cardList.size(), result.jokBoCardList.data(),
                               cardList.data());
    result.jokBoCardList.setSizeUnchecked(cardList.size());
    return result;
}

JokboCheckValue JokBo::evaluate(std::span<CardPicture* const> cardList) {
    JokboCheckValue result;
    result.jokBo = evaluateAny(CardObjects{cardList.data()}, cardList.size(), result.jokBoCardList.data(),
                               static_cast<CardPicture**>(nullptr));
    result.jokBoCardList.setSizeUnchecked(cardList.size());
    return result;
}

JokboCardValue JokBo::jokBoCheck(std::span<Card> cardList) {
    JokboCardValue result;
    result.jokBo = evaluateAny(CardValues{cardList.data()}, cardList.size(), result.jokBoCardList.data(),
                               cardList.data());
    result.jokBoCardList.setSizeUnchecked(cardList.size());
    return result;
}

JokboCardValue JokBo::evaluate(std::span<const Card> cards) {
    JokboCardValue result;
    result.jokBo = evaluateAny(CardValues{cards.data()}, cards.size(), result.jokBoCardList.data(),
                               static_cast<Card*>(nullptr));
    result.jokBoCardList.setSizeUnchecked(cards.size());
    return result;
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
