// The hand ladder side by side on the same pre-generated random deals, more than any cache holds:
// the comparison key of a seven-card hand (one at a time and in batches), jokBoCheck with its
// ordered list, the seven hands of a deal evaluated together over their shared community cards
// (keys and best fives, or whole lists), and the showdown of seven seats (who wins), by keys and
// through getWinner.
//
// A deal is five community cards and seven pairs of pocket cards, stored as 19 card codes; hand s
// of a deal is the community cards with pocket pair s. Every benchmark walks the deals in order,
// so each figure includes reading its hands from memory: run it pinned to one core,
//   taskset -c 3 bench_core --benchmark_filter=Speed --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
// and read the medians. The codes become cards through small tables (as a deck would deal them);
// BM_SpeedGatherOnly is that step alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "core/card.hpp"
#include "core/card_list.hpp"
#include "core/jokbo.hpp"
#include "core/poker_manager.hpp"

namespace velmora {
namespace {

constexpr std::size_t kDeals = std::size_t{1} << 22;  // 4.2 million deals, 29 million hands, 84 MB
constexpr std::size_t kDealBytes = 20;                // 19 codes and one spare
constexpr std::size_t kBatch = 64;                    // hands per batch of keys

struct Deals {
    std::vector<std::uint8_t> codes;
    std::array<Card, 52> cards;  // by code

    Deals() : codes(kDeals * kDealBytes) {
        const std::vector<Card> ordered = orderedCardList();
        for (std::size_t i = 0; i < 52; ++i) cards[i] = ordered[i];
        std::mt19937_64 rng(20261224);
        std::array<std::uint8_t, 52> deck{};
        for (std::size_t i = 0; i < 52; ++i) deck[i] = static_cast<std::uint8_t>(i);
        for (std::size_t d = 0; d < kDeals; ++d) {
            // A partial shuffle: the first 19 places are a uniform random draw without repeats.
            for (std::size_t i = 0; i < 19; ++i) {
                const std::size_t j = i + static_cast<std::size_t>(rng() % (52 - i));
                std::swap(deck[i], deck[j]);
            }
            std::copy(deck.begin(), deck.begin() + 19, codes.begin() + static_cast<std::ptrdiff_t>(d * kDealBytes));
        }
        benchmark::DoNotOptimize(JokBo::jokBoKey(std::span<const Card>(cards.data(), 7)));  // build the tables
    }
    const std::uint8_t* deal(std::size_t d) const { return codes.data() + d * kDealBytes; }
    // Hand `seat` of deal `d` as card values.
    void hand(std::size_t d, std::size_t seat, Card* out) const {
        const std::uint8_t* c = deal(d);
        for (std::size_t k = 0; k < 5; ++k) out[k] = cards[c[k]];
        out[5] = cards[c[5 + 2 * seat]];
        out[6] = cards[c[6 + 2 * seat]];
    }
};

const Deals& deals() {
    static const Deals d;
    return d;
}

// Hand i of the whole run: deal i / 7, seat i % 7. Stepped by selects rather than branches, so that
// walking the hands costs no mispredicted branch every seventh hand (which would also stop the
// processor from working on the next hand while one is still under way).
struct HandCursor {
    std::size_t deal = 0, seat = 0;
    void next() {
        const bool lastSeat = seat == 6;
        seat = lastSeat ? 0 : seat + 1;
        deal += static_cast<std::size_t>(lastSeat);
        deal = deal == kDeals ? 0 : deal;
    }
};

void BM_SpeedGatherOnly(benchmark::State& state) {
    const Deals& d = deals();
    HandCursor at;
    Card hand[7];
    for (auto _ : state) {
        d.hand(at.deal, at.seat, hand);
        benchmark::DoNotOptimize(hand);
        at.next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeedGatherOnly);

void BM_SpeedKey(benchmark::State& state) {
    const Deals& d = deals();
    HandCursor at;
    Card hand[7];
    for (auto _ : state) {
        d.hand(at.deal, at.seat, hand);
        benchmark::DoNotOptimize(JokBo::jokBoKey(std::span<const Card>(hand, 7)));
        at.next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeedKey);

// Keys of kBatch hands at a time (the whole batch gathered first). Time per hand. Argument 1 takes
// the vector path where the processor has it, 0 the hands one by one.
void BM_SpeedKeyBatch(benchmark::State& state) {
    const Deals& d = deals();
    const bool vector = JokBo::useVectorKeys(state.range(0) != 0);
    state.SetLabel(vector ? "eight at a time" : "one by one");
    HandCursor at;
    std::vector<Card> hands(7 * kBatch);
    std::vector<JokboKey> keys(kBatch);
    for (auto _ : state) {
        for (std::size_t h = 0; h < kBatch; ++h, at.next()) d.hand(at.deal, at.seat, hands.data() + 7 * h);
        JokBo::jokBoKeys(hands, keys);
        benchmark::DoNotOptimize(keys.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
    state.counters["ns_per_hand"] = benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    JokBo::useVectorKeys(true);
}
BENCHMARK(BM_SpeedKeyBatch)->Arg(1)->Arg(0);

// The game's call: the seat's card objects, reordered in place, the ordered list as the result.
void BM_SpeedJokBoCheck(benchmark::State& state) {
    const Deals& d = deals();
    std::array<CardPicture, 52> objects;
    for (std::size_t i = 0; i < 52; ++i) objects[i].update_card(d.cards[i]);
    HandCursor at;
    CardPicture* hand[7];
    for (auto _ : state) {
        const std::uint8_t* c = d.deal(at.deal);
        for (std::size_t k = 0; k < 5; ++k) hand[k] = &objects[c[k]];
        hand[5] = &objects[c[5 + 2 * at.seat]];
        hand[6] = &objects[c[6 + 2 * at.seat]];
        JokboCheckValue v = JokBo::jokBoCheck(std::span<CardPicture*>(hand, 7));
        benchmark::DoNotOptimize(v);
        at.next();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeedJokBoCheck);

// Who wins a deal among seven seats, by their keys: the best key and every seat that has it.
void BM_SpeedShowdownByKeys(benchmark::State& state) {
    const Deals& d = deals();
    std::size_t deal = 0;
    Card hand[7];
    for (auto _ : state) {
        JokboKey keys[7];
        for (std::size_t s = 0; s < 7; ++s) {
            d.hand(deal, s, hand);
            keys[s] = JokBo::jokBoKey(std::span<const Card>(hand, 7));
        }
        JokboKey best = 0;
        for (JokboKey k : keys) best = k > best ? k : best;
        unsigned winners = 0;
        for (unsigned s = 0; s < 7; ++s) winners |= static_cast<unsigned>(keys[s] == best) << s;
        benchmark::DoNotOptimize(winners);
        if (++deal == kDeals) deal = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeedShowdownByKeys);

// Nineteen card objects showing a deal, and the seven seats' lists over them as on the table: each
// seat's two pocket objects followed by the same five community objects.
struct SeatsOfADeal {
    std::array<CardPicture, 19> objects;
    std::array<CardList, 7> lists;
    std::array<const CardList*, 7> seats{};

    SeatsOfADeal() {
        for (std::size_t s = 0; s < 7; ++s) {
            lists[s] = {&objects[5 + 2 * s], &objects[6 + 2 * s], &objects[0], &objects[1],
                        &objects[2],         &objects[3],         &objects[4]};
            seats[s] = &lists[s];
        }
    }
    SeatsOfADeal(const SeatsOfADeal&) = delete;  // the lists point into the objects
    SeatsOfADeal& operator=(const SeatsOfADeal&) = delete;

    void show(const Deals& d, std::size_t deal) {
        const std::uint8_t* c = d.deal(deal);
        for (std::size_t k = 0; k < 19; ++k) objects[k].card = d.cards[c[k]];
    }
};

void perHand(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * 7);
    state.counters["ns_per_hand"] = benchmark::Counter(static_cast<double>(state.iterations() * 7),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The seven hands of a deal as the showdown evaluates them, in one batch: the community cards are
// read once; each hand gets its key and its best five objects. Time per hand.
void BM_SpeedKeysOverBoard(benchmark::State& state) {
    const Deals& d = deals();
    SeatsOfADeal table;
    std::array<JokboKey, 7> keys{};
    std::array<std::array<CardPicture*, 5>, 7> fives{};
    std::size_t deal = 0;
    for (auto _ : state) {
        table.show(d, deal);
        benchmark::DoNotOptimize(JokBo::keysAndBestFivesOverBoard(table.seats, keys.data(), fives.data()));
        benchmark::DoNotOptimize(keys.data());
        benchmark::DoNotOptimize(fives.data());
        if (++deal == kDeals) deal = 0;
    }
    perHand(state);
}
BENCHMARK(BM_SpeedKeysOverBoard);

// The seven seats' evaluations over their shared community cards (class and whole list), as the
// table makes them after every deal. Time per hand.
void BM_SpeedEvaluateOverBoard(benchmark::State& state) {
    const Deals& d = deals();
    SeatsOfADeal table;
    std::array<JokboCheckValue, 7> values;
    std::size_t deal = 0;
    for (auto _ : state) {
        table.show(d, deal);
        benchmark::DoNotOptimize(JokBo::evaluateOverBoard(table.seats, values.data()));
        benchmark::DoNotOptimize(values.data());
        if (++deal == kDeals) deal = 0;
    }
    perHand(state);
}
BENCHMARK(BM_SpeedEvaluateOverBoard);

// The table's showdown: seven live seats in a PokerManager whose 19 card objects show the deal;
// getWinner evaluates them, stores each seat's class and five cards and builds the ranking list.
void BM_SpeedGetWinner(benchmark::State& state) {
    const Deals& d = deals();
    PokerManager pm;
    SeatsOfADeal table;  // each seat is given the objects of its list, in the same order
    pm.initPokerData();
    for (int who = 0; who < 7; ++who) {
        pm.seatPlayer(who, "1000000");
        for (CardPicture* c : table.lists[static_cast<std::size_t>(who)]) pm.addPlayerCard(who, c);
        pm.setPlayerBettingMoney(who, Money(1000 * (who + 1)));
    }
    std::size_t deal = 0;
    for (auto _ : state) {
        table.show(d, deal);
        const std::vector<int>& winners = pm.getWinner();
        benchmark::DoNotOptimize(winners.data());
        if (++deal == kDeals) deal = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeedGetWinner);

}  // namespace
}  // namespace velmora
