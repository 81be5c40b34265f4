#pragma once
// Money texts that count up frame by frame: a seat's money after the payout (from the old to the new
// amount in about 1.5 s) and the result amounts (from 0 in about 1 s). Amounts of 10^19 or more do not
// fit the counter and are shown at once.
#include <cstdint>

#include "core/money.hpp"

namespace velmora {

class MoneyCountUp {
public:
    // Counts from `from` to `to` in about `seconds`.
    MoneyCountUp(const Money& to, const Money& from, double seconds);

    // Advances by one frame of `dt` seconds; returns true once the target is reached.
    bool step(double dt);
    // Sets the counter to where it is `elapsed` seconds after its start (the same as stepping there
    // frame by frame, since the rate is constant); returns true once the target is reached.
    bool setElapsed(double elapsed);
    bool done() const { return done_; }
    // The amount to show now: the whole part of the counter, or the exact target once done.
    Money shown() const;
    // True when the target is too large to count and is shown at once.
    bool immediate() const { return immediate_; }

    static bool tooLargeToCount(const Money& m);

private:
    Money target_;
    double targetD_ = 0, start_ = 0, current_ = 0, rate_ = 0;
    bool immediate_ = false;
    bool done_ = false;
};

}  // namespace velmora
