// The checking path of the hand ladder: any input, including a card given twice, by rank and suit
// masks and a sorted index list. Slow next to the bit-word paths, and only ever taken for what they
// refuse.
#include "core/jokbo/ladder.hpp"

namespace velmora::jokbo_impl {

namespace {
enum class Pick { NONE, RUN, GROUPS, SUIT };
}  // namespace

JOKBO_TYPE evaluateGeneric(const Card* cards, std::size_t n, std::uint8_t* order, std::uint8_t* sortedOut) {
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

}  // namespace velmora::jokbo_impl
