// One betting decision of an opponent on seven cards (the river), as the table asks for it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/utility.hpp"

namespace velmora {
namespace {

constexpr PAE_TYPE C = PAE_TYPE::CLOVER, H = PAE_TYPE::HEART, D = PAE_TYPE::DIAMOND, S = PAE_TYPE::SPADE;

struct RiverTable {
    PokerManager pm;
    std::vector<std::unique_ptr<CardPicture>> objects;

    explicit RiverTable(bool someoneBet) {
        setDebugLogSink([](std::string_view) {});
        Utility::seedRandom(1);
        PokerInfo::pan_money = 1000;
        PokerInfo::receive_count = 7;
        pm.initPokerData();
        pm.setBbingMoney(std::int64_t{1000});
        const std::vector<Card> board{{1, H}, {7, C}, {7, D}, {12, S}, {4, H}};
        const std::vector<std::vector<Card>> pockets{{{13, D}, {12, D}}, {{1, S}, {9, C}}, {{5, S}, {6, S}}};
        std::vector<CardPicture*> boardObjects;
        for (const Card& c : board) {
            objects.push_back(std::make_unique<CardPicture>(c));
            boardObjects.push_back(objects.back().get());
        }
        for (int seat = 0; seat < 3; ++seat) {
            pm.setPlayerExist(seat, true);
            pm.setPlayerMoney(seat, Money(1'000'000));
            for (const Card& c : pockets[static_cast<std::size_t>(seat)]) {
                objects.push_back(std::make_unique<CardPicture>(c));
                pm.addPlayerCard(seat, objects.back().get());
                pm.addPlayerPoketCard(seat, objects.back().get());
            }
            for (CardPicture* b : boardObjects) pm.addPlayerCard(seat, b);
        }
        if (someoneBet) pm.bettingProcess(0, BETTING_TYPE::BBING);
    }
};

// The river, nobody has bet yet: the first-bet table (seat 1 holds two pair, aces and sevens).
void BM_getBettingAI_RiverFirstBet(benchmark::State& state) {
    RiverTable t(false);
    for (auto _ : state) benchmark::DoNotOptimize(t.pm.getBettingAI(1));
}
BENCHMARK(BM_getBettingAI_RiverFirstBet);

// The river, facing a bet: the answer table.
void BM_getBettingAI_RiverAnswer(benchmark::State& state) {
    RiverTable t(true);
    for (auto _ : state) benchmark::DoNotOptimize(t.pm.getBettingAI(1));
}
BENCHMARK(BM_getBettingAI_RiverAnswer);

}  // namespace
}  // namespace velmora
