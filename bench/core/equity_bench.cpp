// What the player's equity costs at one decision, as the table takes it: the whole answer (an
// exact count when cheap, else the sampled deals), and the one slice a frame spends on it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/card_text.hpp"
#include "core/coach.hpp"
#include "core/equity.hpp"

namespace velmora {
namespace {

EquityQuery decision(std::vector<const char*> pocket, std::vector<const char*> board, int opponents) {
    EquityQuery q;
    q.hands.push_back({*parseCardText(pocket[0]), *parseCardText(pocket[1])});
    for (const char* b : board) q.board.push_back(*parseCardText(b));
    q.opponents = opponents;
    q.samples = coach::DECISION_SAMPLES;
    q.exactLimit = coach::DECISION_EXACT_LIMIT;
    return q;
}

// Args: opponents, community cards.
void BM_DecisionEquity(benchmark::State& state) {
    const int opponents = static_cast<int>(state.range(0));
    std::vector<const char*> board{"Kd", "7c", "2s", "9h", "Jd"};
    board.resize(static_cast<std::size_t>(state.range(1)));
    const EquityQuery q = decision({"As", "Qh"}, board, opponents);
    for (auto _ : state) benchmark::DoNotOptimize(computeEquity(q));
    state.SetLabel(exactEvaluations(q) <= q.exactLimit ? "exact" : "sampled");
}
BENCHMARK(BM_DecisionEquity)
    ->Args({6, 0})
    ->Args({6, 3})
    ->Args({6, 5})
    ->Args({1, 0})
    ->Args({1, 4})
    ->Args({1, 5})
    ->Unit(benchmark::kMillisecond);

// One frame's slice of the sampled answer against six opponents before the flop.
void BM_DecisionEquitySlice(benchmark::State& state) {
    const EquityQuery q = decision({"As", "Qh"}, {}, 6);
    EquitySampler sampler(q);
    for (auto _ : state) {
        if (sampler.done()) {
            state.PauseTiming();
            sampler = EquitySampler(q);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(sampler.advance(coach::DECISION_SLICE));
    }
}
BENCHMARK(BM_DecisionEquitySlice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
