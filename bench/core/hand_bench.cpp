// A whole hand through the hand driver with the betting AI on every seat (room 5, seven seats):
// seating of new opponents, ante, deal, blinds, every race, the showdown, the payout and the
// leaving rules. Players that go broke are seated again with fresh money, as at the table.
#include <benchmark/benchmark.h>

#include "core/hand_driver.hpp"
#include "core/poker_manager.hpp"
#include "core/whatoo_utility.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"

namespace velmora {
namespace {

void runHands(benchmark::State& state, int room, bool arrange) {
    setDebugLogSink([](std::string_view) {});
    Utility::seedRandom(7);
    WhaTooUtility::seed(7);
    LobyInfo::enter_room_number = room;
    PokerInfo::resetTableState();
    PokerInfo::pan_money = LobyInfo::ROOM_GAME_MONEY[static_cast<std::size_t>(room)];
    PokerManager pm;
    HandDriver::Config config;
    config.room = room;
    config.arrange = arrange;
    HandDriver driver(pm, config);
    std::int64_t actions = 0;
    for (auto _ : state) {
        const auto summary = driver.playHand(HandDriver::aiPolicy);
        actions += summary.actions;
        benchmark::DoNotOptimize(summary.pot);
    }
    state.counters["actions_per_hand"] = benchmark::Counter(static_cast<double>(actions),
                                                            benchmark::Counter::kAvgIterations);
}

void BM_HandDriver_Room5_AllAI(benchmark::State& state) { runHands(state, 5, true); }
BENCHMARK(BM_HandDriver_Room5_AllAI);

// Room 0 with the dealer's arrangement (three candidate deals at the pocket deal and the flop).
void BM_HandDriver_Room0_Arranged(benchmark::State& state) { runHands(state, 0, true); }
BENCHMARK(BM_HandDriver_Room0_Arranged);

}  // namespace
}  // namespace velmora
