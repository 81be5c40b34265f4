#pragma once
// The coach: after a hand, how the player's decisions stood against their equity. At each decision
// the player faced a call of `call` into a pot of `pot` with `equity` of winning it; calling is
// worth equity × (pot + call) − call more than folding, counting the pot as it stood (the betting
// still to come is left out). A fold that gave up a positive worth, or a call (or raise) that paid
// more than the equity earned back, lost that many chips in expectation; the decision that lost the
// most is the one the coach names. Checks and calls of nothing cost nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/equity.hpp"
#include "core/poker_info.hpp"

namespace velmora {
class PokerManager;
}

namespace velmora::coach {

struct Decision {
    int stage = 2;                            // cards held when deciding: 2 before the flop, 5 on the flop, 6, 7
    BETTING_TYPE kind = BETTING_TYPE::EMPTY;  // what the player did
    double equity = 0;                        // the player's share of the pot against the live seats, 0..1
    double call = 0;                          // what calling would have paid
    double pot = 0;                           // the pot before the decision (every bet so far)
};

// What the table spends on one decision's equity: an exact count when it takes at most
// DECISION_EXACT_LIMIT evaluations, otherwise DECISION_SAMPLES deals, DECISION_SLICE a frame.
inline constexpr std::int64_t DECISION_EXACT_LIMIT = 20'000;
inline constexpr std::int64_t DECISION_SAMPLES = 5'000;
inline constexpr std::int64_t DECISION_SLICE = 1'000;

// The equity question of a seat's decision: its pocket cards and the community cards against as
// many unknown hands as other seats are still in the hand. Nothing for a seat without two pocket
// cards or without anyone left against it.
std::optional<EquityQuery> seatQuery(const PokerManager& pm, int seat);
// The decision the seat faces now (its equity taken from `equity`): the stage, the call and the pot.
Decision decisionNow(const PokerManager& pm, int seat, BETTING_TYPE kind, double equity);

// Expected chips the decision lost against the better of calling and folding (0 or more).
double expectedLoss(const Decision& d);

struct Verdict {
    int worst = -1;        // the decision that lost the most expected chips, -1 when none lost any
    double loss = 0;       // its loss
    double totalLoss = 0;  // the losses of every decision of the hand
};
Verdict judge(const std::vector<Decision>& decisions);

// The coach's one line: each decision's equity against the call's share of the pot, and the worst
// decision in words ("folding on the turn gave up 38 % equity for a call of 12 % of the pot").
// Empty for a hand without decisions.
std::string line(const std::vector<Decision>& decisions, const Verdict& verdict, bool korean);

// What the table shows at the player's decision: its equity and what the call needs
// ("Equity 38 % · the call needs 11 %"); without a call, that checking is free.
std::string oddsText(double equity, double call, double pot, bool korean);

}  // namespace velmora::coach
