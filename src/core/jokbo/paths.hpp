#pragma once
// The evaluator's paths and the switches that choose between them. The plain path (ladder.hpp,
// keys.hpp, from_key.hpp) runs everywhere; the others need instructions that only some x86-64
// processors have, and each lives in a file of its own whose functions carry those instructions
// as their own target (not the file's: an inline helper compiled there for the wider processor
// could otherwise be the copy the whole program links):
//   bits.cpp     bit extracts and counts (BMI2, POPCNT): lists written straight to their places
//   lanes.cpp    512-bit vectors (AVX-512): a hand's lists with a card per lane, and the best fives
//                of a showdown's seats side by side
//   batches.cpp  512-bit vectors: the keys of eight seven-card hands at a time
// The dispatch (core/jokbo.cpp) reads the processor once when the program starts, sets the
// switches and only ever calls a path the processor has. Every path gives the plain path's results.
#include <cstddef>
#include <cstdint>

#include "core/jokbo/from_key.hpp"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define VELMORA_VECTOR_KEYS 1
#else
#define VELMORA_VECTOR_KEYS 0
#endif

// The instructions of each path, written once for the declarations here and the definitions.
#define JOKBO_BITS gnu::target("popcnt,bmi,bmi2")
#define JOKBO_LANES gnu::target("popcnt,bmi,bmi2,avx512f,avx512bw,avx512dq,avx512vl,avx512vpopcntdq,avx512vbmi2")
#define JOKBO_FIVES gnu::target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")
#define JOKBO_BATCHES gnu::target("avx512f,avx512bw,avx512dq,avx512vbmi,avx512vpopcntdq")

namespace velmora::jokbo_impl {

// What the processor has, read once when the program starts.
struct ProcessorPaths {
    bool bitInstructions = false;  // POPCNT, BMI, BMI2
    bool vectors = false;          // the AVX-512 subsets the lanes and the batches use
};
const ProcessorPaths& processorPaths();

// The switches, on where the processor has the path (tests and benchmarks turn them off to compare).
// They are set when the program starts; anything that runs before (another file's set-up) reads
// them as false and takes the plain path, which gives the same results, so nothing depends on the
// order the files are set up in.
extern bool bitInstructionsOn;
extern bool vectorKeysOn;

#if VELMORA_VECTOR_KEYS
// bits.cpp: the ladder for N distinct cards (five to seven) with its lists written by places;
// false, with nothing written, for anything else.
template <std::size_t N, bool Sorted, class Source, class Elem>
[[JOKBO_BITS]] bool evaluateByPlaces(const Source& source, Elem* out, Elem* sortedOut, JOKBO_TYPE& type);
// bits.cpp: the class and list of each scanned seat of N cards.
template <std::size_t N>
[[JOKBO_BITS]] void evaluateSeatsByPlaces(const SeatsOverBoard& s, std::size_t seats, JokboCheckValue* out);

// lanes.cpp: the class and whole list of n cards, in lanes for five to seven distinct playing
// cards and through evaluateOther for anything else.
template <class Value, class Source, class Elem>
[[JOKBO_LANES]] Value evaluateListByLanes(Source source, std::size_t n, Elem* sortedOut);
// core/jokbo.cpp: everything the lanes do not take, out of line, so that the source stays in a
// register there.
template <class Source, class Elem>
[[gnu::noinline]] JOKBO_TYPE evaluateOther(Source source, std::size_t n, Elem* out, Elem* sortedOut);
// lanes.cpp: placeFive for up to seven seats at once.
[[JOKBO_FIVES]] void placeFivesSideBySide(CardPicture* const* byBit, std::size_t seats, const JokboKey* keys,
                                          const std::uint64_t* cards, CardPicture** const* fiveOf);

// batches.cpp: the keys of hands [0, count), count a multiple of eight, eight at a time.
[[JOKBO_BATCHES]] void keysEightAtATime(const KeyTables& t, const Card* cards, JokboKey* keys, std::size_t count);
#endif

}  // namespace velmora::jokbo_impl
