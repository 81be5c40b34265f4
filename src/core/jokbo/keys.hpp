#pragma once
// The comparison key of up to seven distinct cards: one sum of the cards' values (their bits of
// the ladder's word and their suit counts), a perfect hash of the rank counts for the best hand
// without a flush, and a table over one suit's 13-bit rank mask for a flush. Only the evaluator's
// own files include this.
#include <array>
#include <cstdint>
#include <span>

#include "core/jokbo/ladder.hpp"

namespace velmora::jokbo_impl {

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

// The tables, built on first use (about twenty milliseconds) and kept for the program's life.
KeyTables* buildKeyTables();
[[gnu::always_inline]] inline const KeyTables& keyTables() {
    static const KeyTables* const tables = buildKeyTables();
    return *tables;
}

// Flags at bit 0 of the rank nibbles as a 13-bit rank mask.
constexpr std::uint32_t ranksOfNibbleFlags(std::uint64_t x) {
    x = (x | (x >> 3)) & 0x0303030303030303ull;   // two ranks per byte
    x = (x | (x >> 6)) & 0x000F000F000F000Full;   // four per 16 bits
    x = (x | (x >> 12)) & 0x000000FF000000FFull;  // eight per 32 bits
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
[[gnu::noinline]] inline JokboKey keyByLadder(Source source, std::size_t n) {  // by value: one pointer, in a register
    if (n > JOKBO_MAX_CARDS) throw std::length_error("jokBoKey: more cards than a hand can hold");
    Card cards[JOKBO_MAX_CARDS];
    for (std::size_t i = 0; i < n; ++i) cards[i] = source.card(i);
    Card ordered[JOKBO_MAX_CARDS];
    const JOKBO_TYPE type = evaluateLadder<0>(CardValues{cards}, n, ordered, static_cast<Card*>(nullptr));
    return JokBoLadder::keyOf(type, std::span<const Card>(ordered, n));
}

template <std::size_t FixedCount, class Source>
inline JokboKey keyOfCards(const KeyTables& t, const Source& source, std::size_t count) {
    const std::size_t n = FixedCount > 0 ? FixedCount : count;
    KeyScan scan;
    for (std::size_t i = 0; i < n; ++i) scan.add(source.card(i));
    const std::uint64_t counts = rankCounts(scan.all());
    if (!distinctHand(counts, n)) [[unlikely]]
        return keyByLadder(source, n);
    return keyOfScan(t, counts, scan).key;
}

template <class Source>
[[gnu::always_inline]] inline JokboKey keyOfAny(const Source& source, std::size_t n) {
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

}  // namespace velmora::jokbo_impl
