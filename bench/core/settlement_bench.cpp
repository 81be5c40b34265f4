// The showdown of a full table: ranking seven live hands and settling four side pots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/card.hpp"
#include "core/money.hpp"
#include "core/poker_manager.hpp"

namespace velmora {
namespace {

struct FullTable {
    PokerManager pm;
    std::array<CardPicture, 52> pictures;

    // Seven seats with random cards, all in the hand, betting `totals`.
    FullTable(std::uint64_t seed, const std::array<std::string, 7>& totals) {
        std::vector<Card> deck;
        for (int n = 1; n <= 13; ++n)
            for (int s = 0; s < 4; ++s) deck.emplace_back(n, static_cast<PAE_TYPE>(s));
        std::mt19937_64 rng(seed);
        std::shuffle(deck.begin(), deck.end(), rng);
        for (std::size_t i = 0; i < deck.size(); ++i) pictures[i].update_card(deck[i]);
        pm.initPokerData();
        for (int who = 0; who < 7; ++who) {
            pm.seatPlayer(who, "1000000");
            pm.addPlayerCard(who, &pictures[static_cast<std::size_t>(2 * who)]);
            pm.addPlayerCard(who, &pictures[static_cast<std::size_t>(2 * who + 1)]);
            for (std::size_t b = 14; b < 19; ++b) pm.addPlayerCard(who, &pictures[b]);
            pm.setPlayerBettingMoney(who, *Money::parse(totals[static_cast<std::size_t>(who)]));
            pm.firstAddPlayMoney(who, Money(1000));
            if (who % 2 == 1) pm.setPlayerState(who, PLAY_STATUS::PLAYER_ALL_IN);
        }
    }
};

void settle(benchmark::State& state, const std::array<std::string, 7>& totals) {
    std::vector<FullTable*> tables;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) tables.push_back(new FullTable(seed, totals));
    std::size_t i = 0;
    for (auto _ : state) {
        PokerManager& pm = tables[i++ & 15]->pm;
        const std::vector<int>& winners = pm.getWinner();
        auto payout = pm.resultMoneyProcessNew();
        benchmark::DoNotOptimize(winners);
        benchmark::DoNotOptimize(payout);
    }
    for (FullTable* t : tables) delete t;
}

// Three short all-ins below the live seats' bets: a main pot and three side pots.
void BM_SettlementSevenSeatsSidePots(benchmark::State& state) {
    settle(state, {"40000", "5000", "40000", "12000", "40000", "25000", "40000"});
}
BENCHMARK(BM_SettlementSevenSeatsSidePots);

// The same with the VIP room's amounts, far beyond 64 bits.
void BM_SettlementSevenSeatsHugeAmounts(benchmark::State& state) {
    settle(state, {"40000000000000000000000000000", "5000000000000000000000000000", "40000000000000000000000000000",
                   "12000000000000000000000000000", "40000000000000000000000000000", "25000000000000000000000000000",
                   "40000000000000000000000000000"});
}
BENCHMARK(BM_SettlementSevenSeatsHugeAmounts);

}  // namespace
}  // namespace velmora
