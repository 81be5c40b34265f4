// The path of processors with 512-bit vectors (AVX-512): the ladder's lists of one hand of five to
// seven distinct cards worked out with a card per lane, and the best fives of a showdown's seats
// with a seat per lane. The dispatch takes it only where the processor has the instructions; the
// results are the plain ladder's.
#include "core/jokbo/places.hpp"

#if VELMORA_VECTOR_KEYS
namespace velmora::jokbo_impl {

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
[[JOKBO_LANES, gnu::always_inline]] inline bool evaluateByLanes(Source source, Elem* out, Elem* sortedOut,
                                                                JOKBO_TYPE& type) {  // by value: in a register
    // The cards' values, and their codes one byte each.
    std::uint64_t v[7] = {};
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint8_t code = source.card(i).code;
        v[i] = kCardValue[code];
        packed |= std::uint64_t{code} << (8 * i);
    }
    DealtClass dealt;
    if (!classOfDealt(v, N, dealt)) [[unlikely]]
        return false;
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
    __m512i word = _mm512_maskz_sllv_epi64(
        lanes, iota, _mm512_sub_epi64(_mm512_set1_epi64(4 * (N - 1)), _mm512_slli_epi64(below, 2)));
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
    const __m128i fromLast = _mm512_castsi512_si128(
        _mm512_maskz_compress_epi8(bands, _mm512_loadu_si512(kPlaceOfBandBit<N>.data())));
    const __m128i places = _mm_shuffle_epi8(fromLast,
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBackwards<N>.data())));
    // The list has room for eight, so it takes all eight lanes.
    _mm512_storeu_si512(out, _mm512_permutexvar_epi64(_mm512_cvtepu8_epi64(places), sorted));
    type = dealt.found.type;
    return true;
}

// The same in lanes for five to seven distinct playing cards; anything else as evaluateList.
template <class Value, class Source, class Elem>
[[JOKBO_LANES]] Value evaluateListByLanes(Source source, std::size_t n, Elem* sortedOut) {
    Value result;
    Elem* out = result.jokBoCardList.data();
    JOKBO_TYPE type = JOKBO_TYPE::EMPTY;
    bool done = false;
    switch (n) {
        case 5:
            done = sortedOut != nullptr ? evaluateByLanes<5, true>(source, out, sortedOut, type)
                                        : evaluateByLanes<5, false>(source, out, sortedOut, type);
            break;
        case 6:
            done = sortedOut != nullptr ? evaluateByLanes<6, true>(source, out, sortedOut, type)
                                        : evaluateByLanes<6, false>(source, out, sortedOut, type);
            break;
        case 7:
            done = sortedOut != nullptr ? evaluateByLanes<7, true>(source, out, sortedOut, type)
                                        : evaluateByLanes<7, false>(source, out, sortedOut, type);
            break;
        default: break;
    }
    result.jokBo = done ? type : evaluateOther(source, n, out, sortedOut);
    result.jokBoCardList.setSizeUnchecked(n);
    return result;
}

// How many places before each place of a key hold the same rank (see kRepeatsOf), as 64-bit
// entries for the vector table look-up.
constexpr std::array<std::uint64_t, 16> kRepeatsWide = [] {
    std::array<std::uint64_t, 16> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = kRepeatsOf[i];
    return t;
}();

// placeFive for up to seven seats at once, seat i in 64-bit lane i: each place's rank names a
// nibble of the seat's cards (`cards`, see cardsOfFive), the repeats before it which of the
// nibble's bits; then the objects are read by the bit each place names.
[[JOKBO_FIVES]] void placeFivesSideBySide(CardPicture* const* byBit, std::size_t seats, const JokboKey* keys,
                                          const std::uint64_t* cards, CardPicture** const* fiveOf) {
    const auto lanes = static_cast<__mmask8>((1u << seats) - 1u);
    const __m512i key = _mm512_cvtepu32_epi64(_mm256_maskz_loadu_epi32(lanes, keys));
    const __m512i held = _mm512_maskz_loadu_epi64(lanes, cards);
    const __m512i repeats = _mm512_permutex2var_epi64(_mm512_loadu_si512(kRepeatsWide.data()),
                                                      _mm512_srli_epi64(key, 20),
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
        const __m512i bit = _mm512_and_si512(
            _mm512_permutexvar_epi8(_mm512_or_si512(_mm512_slli_epi64(nibble, 2), nth), nthBit),
            _mm512_set1_epi64(0xFF));
        _mm_store_si128(reinterpret_cast<__m128i*>(bitOf[p]), _mm512_cvtepi64_epi8(_mm512_add_epi64(shift, bit)));
    }
    for (std::size_t i = 0; i < seats; ++i)
        for (unsigned p = 0; p < 5; ++p) fiveOf[i][p] = byBit[bitOf[p][i]];
}
#pragma GCC diagnostic pop

template JokboCheckValue evaluateListByLanes<JokboCheckValue, CardObjects, CardPicture*>(CardObjects, std::size_t,
                                                                                         CardPicture**);
template JokboCardValue evaluateListByLanes<JokboCardValue, CardValues, Card>(CardValues, std::size_t, Card*);

}  // namespace velmora::jokbo_impl
#endif
