#pragma once
// The steps the bit-instruction and vector-lane paths share: a hand's lists written by places,
// each card's place counted in one word of the class's bands with bit extracts and counts. Every
// function here carries the instructions it needs as its own target, so only those two paths'
// files include this, and only the processors that have them run it.
#include "core/jokbo/paths.hpp"

#if VELMORA_VECTOR_KEYS
#include <immintrin.h>

namespace velmora::jokbo_impl {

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
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]] inline std::uint64_t bandsOfPlaces(std::uint64_t all,
                                                                                          const LadderClass& found) {
    const std::uint64_t wheelAce = found.wheelAce();
    const std::uint64_t lead = found.lead & ~wheelAce, second = found.second | wheelAce;
    return _pext_u64(all & ~(lead | second), all) | (_pext_u64(second, all) << 7) | (_pext_u64(lead, all) << 14);
}
// The place in the evaluated list of the card with `below` cards under it.
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]] inline unsigned listPlace(std::uint64_t bands, unsigned below) {
    const std::uint64_t own = bands & (std::uint64_t{0x4081} << below);  // the card's bit in its band
    return static_cast<unsigned>(__builtin_popcountll(bands & (0 - own))) - 1;
}

// The lists of N distinct cards (N <= 7) by places, the cards by their bits: they are taken from the
// lowest bit up, so the only step that waits on the one before is clearing a bit. `byBit` gives each
// card's element by its bit; `sortedOut` is written when Sorted.
template <std::size_t N, bool Sorted, class Elem, class Map>
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]] inline void listByPlaces(std::uint64_t all,
                                                                                const LadderClass& found,
                                                                                const Map& byBit, Elem* out,
                                                                                Elem* sortedOut) {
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
[[gnu::target("popcnt,bmi,bmi2"), gnu::always_inline]] inline bool classOfDealt(const std::uint64_t (&v)[7],
                                                                                std::size_t n, DealtClass& out) {
    KeyScan scan;
    scan.sum = sumAsTree(v);
    const std::uint64_t all = scan.all();
    if (__builtin_popcountll(all) != static_cast<int>(n)) return false;
    out.found = classOfCards(all, rankCounts(all), scan.flushSuit());
    out.all = all;
    out.bands = bandsOfPlaces(all, out.found);
    return true;
}

}  // namespace velmora::jokbo_impl
#endif
