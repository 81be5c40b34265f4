// The hand ladder's dispatch: the one place that chooses between the evaluator's paths (see
// core/jokbo/paths.hpp). The processor is read once, when the program starts; each public
// evaluation then takes the fastest path the processor has and is switched on, and the plain path
// otherwise. In debug builds every path the processor has is first run against the plain one.
#include "core/jokbo_ladder.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>

#include "core/jokbo/paths.hpp"
#include "core/jokbo/self_test.hpp"

namespace velmora {

namespace jokbo_impl {

namespace {

ProcessorPaths readProcessor() {
    ProcessorPaths p;
#if VELMORA_VECTOR_KEYS
    __builtin_cpu_init();
    p.bitInstructions = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
                        __builtin_cpu_supports("bmi2");
    p.vectors = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi") &&
                __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512vl") &&
                __builtin_cpu_supports("avx512vbmi2");
#endif
    return p;
}

// The paths the program starts with; in debug builds the list paths are checked first (the key
// paths need the key tables, which are built on first use: they are checked then).
const ProcessorPaths& startingPaths() {
#ifndef NDEBUG
    checkListPaths();
#endif
    return processorPaths();
}

}  // namespace

const ProcessorPaths& processorPaths() {
    static const ProcessorPaths paths = readProcessor();
    return paths;
}

bool bitInstructionsOn = startingPaths().bitInstructions;
bool vectorKeysOn = processorPaths().vectors;

namespace {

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

#if VELMORA_VECTOR_KEYS
template <class Source, class Elem>
JOKBO_TYPE evaluateOther(Source source, std::size_t n, Elem* out, Elem* sortedOut) {
    return evaluateAny(source, n, out, sortedOut);
}
template JOKBO_TYPE evaluateOther<CardObjects, CardPicture*>(CardObjects, std::size_t, CardPicture**, CardPicture**);
template JOKBO_TYPE evaluateOther<CardValues, Card>(CardValues, std::size_t, Card*, Card*);
#endif

}  // namespace jokbo_impl

using namespace jokbo_impl;

JokboKey JokBoLadder::jokBoKey(std::span<const Card> cards) { return keyOfAny(CardValues{cards.data()}, cards.size()); }

namespace {

template <std::size_t FixedCount>
bool keyAndTallyOf(const Card* cards, std::size_t count, JokboKey& key, HandTally& tally) {
    const std::size_t n = FixedCount > 0 ? FixedCount : count;
    KeyScan scan;
    for (std::size_t i = 0; i < n; ++i) scan.add(cards[i]);
    const std::uint64_t counts = rankCounts(scan.all());
    if (!distinctHand(counts, n)) [[unlikely]]
        return false;
    key = keyOfScan(keyTables(), counts, scan).key;
    tally.ranks = counts;
    tally.suits = scan.suitCountBytes();
    return true;
}

}  // namespace

bool JokBoLadder::jokBoKeyAndTally(std::span<const Card> cards, JokboKey& key, HandTally& tally) {
    switch (cards.size()) {
        case 2: return keyAndTallyOf<2>(cards.data(), 2, key, tally);
        case 5: return keyAndTallyOf<5>(cards.data(), 5, key, tally);
        case 6: return keyAndTallyOf<6>(cards.data(), 6, key, tally);
        case 7: return keyAndTallyOf<7>(cards.data(), 7, key, tally);
        default: return cards.size() < 7 && keyAndTallyOf<0>(cards.data(), cards.size(), key, tally);
    }
}

JokboKey JokBoLadder::jokBoKey(std::span<CardPicture* const> cardList) {
    return keyOfAny(CardObjects{cardList.data()}, cardList.size());
}

void JokBoLadder::jokBoKeys(std::span<const Card> cards, std::span<JokboKey> keys) {
    if (cards.size() != 7 * keys.size()) throw std::invalid_argument("jokBoKeys: seven cards per key");
    const KeyTables& t = keyTables();
    std::size_t h = 0;
#if VELMORA_VECTOR_KEYS
    if (vectorKeysOn) {
        checkKeyPathsOnce();
        h = keys.size() / 8 * 8;
        keysEightAtATime(t, cards.data(), keys.data(), h);
    }
#endif
    for (; h < keys.size(); ++h) keys[h] = keyOfCards<7>(t, CardValues{cards.data() + 7 * h}, 7);
}

bool JokBoLadder::useVectorKeys(bool on) {
    vectorKeysOn = on && processorPaths().vectors;
    return vectorKeysOn;
}

bool JokBoLadder::useBitInstructions(bool on) {
    bitInstructionsOn = on && processorPaths().bitInstructions;
    return bitInstructionsOn;
}

JokboKey JokBoLadder::evaluateWithKey(std::span<CardPicture* const> cardList, JokboCheckValue& out) {
    JokboKey key = 0;
    out.jokBo = evaluateAny(CardObjects{cardList.data()}, cardList.size(), out.jokBoCardList.data(),
                            static_cast<CardPicture**>(nullptr), &key);
    out.jokBoCardList.setSizeUnchecked(cardList.size());
    return key;
}

bool JokBoLadder::keyAndBestFive(std::span<CardPicture* const> cardList, JokboKey& keyOut, CardPicture** five) {
    FiveScan f;
    if (!scanFive(cardList, f)) [[unlikely]]
        return false;
    const KeyParts parts = keyOfScan(keyTables(), f.counts, f.scan);
    placeFive(f.byBit, cardsOfFive(f.scan, parts.flushSuit), parts.key, five);
    keyOut = parts.key;
    return true;
}

void JokBoLadder::keysAndBestFives(std::span<HandOfFive> hands) {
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
            if (!f[i].taken) [[unlikely]]
                continue;
            placeFive(f[i].byBit, cardsOfFive(f[i].scan, parts[i].flushSuit), parts[i].key, h[i].five.data());
            h[i].key = parts[i].key;
            h[i].taken = true;
        }
    }
}

bool JokBoLadder::keysAndBestFivesOverBoard(std::span<const CardList* const> seats, JokboKey* keys,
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
        checkKeyPathsOnce();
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

// The evaluations of scanned seats of N cards each (see JokBoLadder::evaluateOverBoard).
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
        out[i].jokBo = JokBoLadder::keyClass(parts[i].key);
        listFromKey<N>(parts[i].key, parts[i].flushSuit, s.sums[i] & kCardBitsMask, s.byBit,
                       out[i].jokBoCardList.data());
        out[i].jokBoCardList.setSizeUnchecked(N);
    }
}

template <std::size_t N>
void evaluateSeatsOfAny(const SeatsOverBoard& s, std::size_t seats, JokboCheckValue* out) {
#if VELMORA_VECTOR_KEYS
    if (bitInstructionsOn) return evaluateSeatsByPlaces<N>(s, seats, out);
#endif
    evaluateSeatsOf<N>(s, seats, out);
}

}  // namespace

bool JokBoLadder::evaluateOverBoard(std::span<const CardList* const> seats, JokboCheckValue* out) {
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
#endif

// The class and whole list of n cards: in lanes where they are on, else as evaluateList.
template <class Value, class Source, class Elem>
[[gnu::always_inline]] inline Value evaluateWhole(Source source, std::size_t n, Elem* sortedOut) {
#if VELMORA_VECTOR_KEYS
    if (lanesOn()) return evaluateListByLanes<Value>(source, n, sortedOut);
#endif
    return evaluateList<Value>(source, n, sortedOut);
}

}  // namespace

JokboCheckValue JokBoLadder::jokBoCheck(std::span<CardPicture*> cardList) {
    return evaluateWhole<JokboCheckValue>(CardObjects{cardList.data()}, cardList.size(), cardList.data());
}

JokboCheckValue JokBoLadder::evaluate(std::span<CardPicture* const> cardList) {
    return evaluateWhole<JokboCheckValue>(CardObjects{cardList.data()}, cardList.size(),
                                          static_cast<CardPicture**>(nullptr));
}

JokboCardValue JokBoLadder::jokBoCheck(std::span<Card> cardList) {
    return evaluateWhole<JokboCardValue>(CardValues{cardList.data()}, cardList.size(), cardList.data());
}

JokboCardValue JokBoLadder::evaluate(std::span<const Card> cards) {
    return evaluateWhole<JokboCardValue>(CardValues{cards.data()}, cards.size(), static_cast<Card*>(nullptr));
}

}  // namespace velmora
