// A hand through the real table controller, headless on the virtual clock, seat 0 played by the
// autoplay's "ai" policy: what one hand costs with every wait, animation, text and save of the table.
#include <benchmark/benchmark.h>

#include "data/game_data.hpp"
#include "table/table_run.hpp"
#include "table_session.hpp"

namespace velmora::bench {
namespace {

void BM_TableHandHeadless(benchmark::State& state) {
    SessionOptions o;
    o.table.room = static_cast<int>(state.range(0));
    o.table.autoplay = AutoplayPolicy::AI;
    o.table.hands = 1'000'000'000;
    o.table.speed = 1;
    o.money = "1000000000000000";
    Session s(o);
    if (!s.start()) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    Engine& e = s.engine();
    long long hands = 0;
    for (auto _ : state) {
        const long long target = TableRun::handsPlayed() + 1;
        while (TableRun::handsPlayed() < target && !e.quitting()) {
            e.step();
        }
        if (e.quitting()) {
            state.SkipWithError("the visit ended");
            break;
        }
        ++hands;
    }
    state.counters["hands"] = static_cast<double>(hands);
    state.counters["frames/hand"] = benchmark::Counter(static_cast<double>(e.frameCount()) / (hands ? hands : 1));
}
BENCHMARK(BM_TableHandHeadless)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora::bench
