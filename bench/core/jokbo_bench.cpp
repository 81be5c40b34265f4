// Hand ranking speed: one jokBoCheck of a random seven-card hand, as the showdown, the AI and the
// dealer arrangement call it many times per hand. The evaluation must not allocate; every
// benchmark here counts the allocations made inside its timed loop and fails if there are any.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "core/card.hpp"
#include "core/card_list.hpp"
#include "core/jokbo.hpp"

namespace {
std::size_t g_allocations = 0;
}  // namespace

// Counting allocator for this binary: forwards to malloc, counts calls. (The compiler cannot tell
// that these new and delete belong together.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velmora {
namespace {

constexpr std::size_t kHands = 4096;  // a power of two, cycled through by the loop

// The table's 52 card objects and pre-dealt seven-card hands: pointers at the objects, seven per
// hand in one flat array, and the same hands as card values.
struct Hands {
    std::vector<CardPicture> objects;
    std::vector<CardPicture*> pictureHands;
    std::vector<std::array<Card, 7>> valueHands;

    Hands() {
        const std::vector<Card> cards = orderedCardList();
        objects.reserve(cards.size());
        for (const Card& c : cards) objects.emplace_back(c);
        std::mt19937 rng(2024);
        std::vector<int> order(52);
        for (int i = 0; i < 52; ++i) order[i] = i;
        for (std::size_t h = 0; h < kHands; ++h) {
            std::shuffle(order.begin(), order.end(), rng);
            std::array<Card, 7> values{};
            for (int k = 0; k < 7; ++k) {
                pictureHands.push_back(&objects[order[k]]);
                values[k] = cards[order[k]];
            }
            valueHands.push_back(values);
        }
        // The evaluator's tables are built on first use, outside the timed loops.
        benchmark::DoNotOptimize(JokBo::evaluate(std::span<const Card>(valueHands[0])));
        benchmark::DoNotOptimize(JokBo::jokBoKey(std::span<const Card>(valueHands[0])));
    }
};

const Hands& hands() {
    static const Hands h;
    return h;
}

void reportAllocations(benchmark::State& state, std::size_t before) {
    const std::size_t made = g_allocations - before;
    state.counters["allocs"] = static_cast<double>(made);
    if (made != 0) state.SkipWithError("the evaluation allocated");
}

// The game's call: a seat's card objects, reordered in place, result over the same objects.
void BM_JokBoCheck_CardObjects(benchmark::State& state) {
    std::vector<CardPicture*> work = hands().pictureHands;  // the loop reorders these in place
    std::size_t i = 0;
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        JokboCheckValue v = JokBo::jokBoCheck(std::span<CardPicture*>(work.data() + 7 * i, 7));
        benchmark::DoNotOptimize(v);
        i = (i + 1) & (kHands - 1);
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JokBoCheck_CardObjects);

// The same ranking of card objects, leaving the caller's list alone.
void BM_JokBoEvaluate_CardObjects(benchmark::State& state) {
    const std::vector<CardPicture*>& all = hands().pictureHands;
    std::size_t i = 0;
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        JokboCheckValue v = JokBo::evaluate(std::span<CardPicture* const>(all.data() + 7 * i, 7));
        benchmark::DoNotOptimize(v);
        i = (i + 1) & (kHands - 1);
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JokBoEvaluate_CardObjects);

// The same ranking over plain card values, leaving the input alone.
void BM_JokBoEvaluate_CardValues(benchmark::State& state) {
    const auto& values = hands().valueHands;
    std::size_t i = 0;
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        JokboCardValue v = JokBo::evaluate(std::span<const Card>(values[i]));
        benchmark::DoNotOptimize(v);
        i = (i + 1) & (kHands - 1);
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JokBoEvaluate_CardValues);

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The comparison key alone, over the same warm hands.
void BM_JokBoKey_CardValues(benchmark::State& state) {
    const auto& values = hands().valueHands;
    std::size_t i = 0;
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(JokBo::jokBoKey(std::span<const Card>(values[i])));
        i = (i + 1) & (kHands - 1);
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JokBoKey_CardValues);

}  // namespace
}  // namespace velmora
