// The path of processors with 512-bit vectors (AVX-512) for many seven-card hands stored one after
// the other: their keys eight hands at a time. The dispatch takes it only where the processor has
// the instructions; the keys are the plain path's.
#include <cstddef>
#include "core/jokbo/paths.hpp"

#if VELMORA_VECTOR_KEYS
#include <immintrin.h>

namespace velmora::jokbo_impl {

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
[[JOKBO_BATCHES]] void keysEightAtATime(const KeyTables& t, const Card* cards, JokboKey* keys, std::size_t count) {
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
            keys[hand] =
                t.flush[ranksOfNibbleFlags((suited | (suited >> 1) | (suited >> 2) | (suited >> 3)) & kNibbleOnes)];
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
        codes = _mm512_mask_mov_epi8(
            codes, 0x00000000FFFF0000ull,
            _mm512_permutex2var_epi8(_mm512_loadu_si512(r + 2), pack, _mm512_loadu_si512(r + 3)));
        codes = _mm512_mask_mov_epi8(
            codes, 0x0000FFFF00000000ull,
            _mm512_permutex2var_epi8(_mm512_loadu_si512(r + 4), pack, _mm512_loadu_si512(r + 5)));
        codes = _mm512_maskz_mov_epi8(0x00FFFFFFFFFFFFFFull,
                                      _mm512_mask_mov_epi8(codes, 0x00FF000000000000ull,
                                                           _mm512_permutexvar_epi8(pack, _mm512_loadu_si512(r + 6))));
        __m512i all = _mm512_setzero_si512();
        for (int k = 0; k < 7; ++k) {
            const __m512i code = _mm512_permutexvar_epi8(
                _mm512_loadu_si512(kCardOfLane[static_cast<std::size_t>(k)].data()), codes);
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
        const __m512i pairs = _mm512_sub_epi64(
            all, _mm512_and_si512(_mm512_srli_epi64(all, 1), _mm512_set1_epi64(0x5555555555555555ll)));
        const __m512i quads = _mm512_set1_epi64(0x3333333333333333ll);
        const __m512i counts = _mm512_add_epi64(_mm512_and_si512(pairs, quads),
                                                _mm512_and_si512(_mm512_srli_epi64(pairs, 2), quads));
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

}  // namespace velmora::jokbo_impl
#endif
