#pragma once
// Equity: each known hand's share of the pot once the board is complete, against the other known
// hands and any number of hands nobody knows, on the game's own ladder (the mountain between the
// straight and the flush) and its comparison keys. A tie gives each tied hand an equal part.
//
// The answer is exact (every remaining board and every hand the unknown seats may hold, counted
// once each) when that takes few enough evaluations to finish well under a second, and sampled
// otherwise, with the sample count and a 95 % interval per hand. The sampling draws from its own
// generator, seeded by the query, so it never takes a draw from the game's deals or opponents.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/card.hpp"

namespace velmora {

struct EquityQuery {
    std::vector<std::array<Card, 2>> hands;  // the known hands, at least one
    std::vector<Card> board;                 // 0 to 5 community cards
    int opponents = 0;                       // hands nobody knows, besides the known ones
    std::int64_t samples = 0;                // for a sampled answer; 0 takes DEFAULT_SAMPLES
    std::uint64_t seed = 1;                  // the sampling's generator
    // The most hand evaluations an exact answer may take (a few nanoseconds each); more is sampled.
    std::int64_t exactLimit = DEFAULT_EXACT_LIMIT;

    static constexpr std::int64_t DEFAULT_SAMPLES = 100'000;
    static constexpr std::int64_t DEFAULT_EXACT_LIMIT = 20'000'000;
    static constexpr std::int64_t MOST_SAMPLES = 100'000'000;
};

struct EquityAnswer {
    std::vector<double> equity;  // per known hand, in the query's order; they sum to at most 1
    bool exact = false;
    std::int64_t samples = 0;  // 0 for an exact answer
    // For a sampled answer, the 95 % interval of each hand's equity (normal approximation over
    // the samples' shares, kept within 0..1); empty for an exact answer.
    std::vector<std::array<double, 2>> interval;
};

// What is wrong with a query, in one line ("card given twice: As"), or nothing when it can be
// answered: no known hand, a card that is no playing card or appears twice, more than five board
// cards, a negative count of opponents, more hands than the deck can deal, samples out of range.
std::optional<std::string> equityProblem(const EquityQuery& query);

// How many hand evaluations counting the query exactly takes (saturating at INT64_MAX).
std::int64_t exactEvaluations(const EquityQuery& query);

// The equity of the query's known hands. The query must have no problem (std::invalid_argument
// otherwise).
EquityAnswer computeEquity(const EquityQuery& query);

// A sampled answer taken a slice at a time, so that a caller with a frame to keep (the table) never
// spends more than a slice at once: advance() deals up to `deals` more samples, answer() tells the
// equity of the samples so far. The same query and seed give the same samples as computeEquity's
// sampled answer, however the deals are sliced.
class EquitySampler {
public:
    explicit EquitySampler(const EquityQuery& query);  // the query must have no problem
    ~EquitySampler();
    EquitySampler(EquitySampler&&) noexcept;
    EquitySampler& operator=(EquitySampler&&) noexcept;

    // Deals up to `deals` more samples, never past the query's sample count; returns how many
    // samples it has now.
    std::int64_t advance(std::int64_t deals);
    bool done() const;
    EquityAnswer answer() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velmora
