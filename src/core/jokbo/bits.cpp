// The path of processors with bit extracts and counts (x86-64 with BMI2 and POPCNT): the ladder's
// lists of five to seven distinct cards written straight to their places, each card on its own.
// The dispatch takes it only where the processor has the instructions; the results are the plain
// ladder's.
#include "core/jokbo/places.hpp"

#if VELMORA_VECTOR_KEYS
namespace velmora::jokbo_impl {

// The ladder for N distinct cards (five to seven, every dealt hand) with its lists written by
// places, each card in the order given: the cards under it are a bit count of the word below its
// own bit, so no card waits on another and no table of the cards by their bits is written.
// False, with nothing written, for anything else (a card twice, something that is no card), which
// the plain ladder then takes. `sortedOut` may be the source's own storage: it is written only
// after every card has been read.
template <std::size_t N, bool Sorted, class Source, class Elem>
[[JOKBO_BITS]] bool evaluateByPlaces(const Source& source, Elem* out, Elem* sortedOut, JOKBO_TYPE& type) {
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
    if (!classOfDealt(v, N, dealt)) [[unlikely]]
        return false;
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

// The evaluations of the seats of one table (see JokBoLadder::evaluateOverBoard), each seat's class
// from the ladder (no table look-up) and its list written by listByPlaces.
template <std::size_t N>
[[JOKBO_BITS]] void evaluateSeatsByPlaces(const SeatsOverBoard& s, std::size_t seats, JokboCheckValue* out) {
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

template bool evaluateByPlaces<5, true, CardValues, Card>(const CardValues&, Card*, Card*, JOKBO_TYPE&);
template bool evaluateByPlaces<5, true, CardObjects, CardPicture*>(const CardObjects&, CardPicture**, CardPicture**,
                                                                   JOKBO_TYPE&);
template bool evaluateByPlaces<5, false, CardValues, Card>(const CardValues&, Card*, Card*, JOKBO_TYPE&);
template bool evaluateByPlaces<5, false, CardObjects, CardPicture*>(const CardObjects&, CardPicture**, CardPicture**,
                                                                    JOKBO_TYPE&);
template bool evaluateByPlaces<6, true, CardValues, Card>(const CardValues&, Card*, Card*, JOKBO_TYPE&);
template bool evaluateByPlaces<6, true, CardObjects, CardPicture*>(const CardObjects&, CardPicture**, CardPicture**,
                                                                   JOKBO_TYPE&);
template bool evaluateByPlaces<6, false, CardValues, Card>(const CardValues&, Card*, Card*, JOKBO_TYPE&);
template bool evaluateByPlaces<6, false, CardObjects, CardPicture*>(const CardObjects&, CardPicture**, CardPicture**,
                                                                    JOKBO_TYPE&);
template bool evaluateByPlaces<7, true, CardValues, Card>(const CardValues&, Card*, Card*, JOKBO_TYPE&);
template bool evaluateByPlaces<7, true, CardObjects, CardPicture*>(const CardObjects&, CardPicture**, CardPicture**,
                                                                   JOKBO_TYPE&);
template bool evaluateByPlaces<7, false, CardValues, Card>(const CardValues&, Card*, Card*, JOKBO_TYPE&);
template bool evaluateByPlaces<7, false, CardObjects, CardPicture*>(const CardObjects&, CardPicture**, CardPicture**,
                                                                    JOKBO_TYPE&);
template void evaluateSeatsByPlaces<2>(const SeatsOverBoard&, std::size_t, JokboCheckValue*);
template void evaluateSeatsByPlaces<3>(const SeatsOverBoard&, std::size_t, JokboCheckValue*);
template void evaluateSeatsByPlaces<4>(const SeatsOverBoard&, std::size_t, JokboCheckValue*);
template void evaluateSeatsByPlaces<5>(const SeatsOverBoard&, std::size_t, JokboCheckValue*);
template void evaluateSeatsByPlaces<6>(const SeatsOverBoard&, std::size_t, JokboCheckValue*);
template void evaluateSeatsByPlaces<7>(const SeatsOverBoard&, std::size_t, JokboCheckValue*);

}  // namespace velmora::jokbo_impl
#endif
