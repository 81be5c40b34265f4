/*
 * Counts a money amount up in doubles, driven either by frame steps or by total elapsed time. The
 * exact target is kept as Money and shown at the end, so rounding in the counter never reaches the
 * final text.
 */
#include "table/count_up.hpp"

#include <cmath>

namespace velmora {

namespace {
const Money& tenPow19() {
    static const Money m = Money::parse("10000000000000000000").value();
    return m;
}
}  // namespace

bool MoneyCountUp::tooLargeToCount(const Money& m) { return m >= tenPow19(); }

MoneyCountUp::MoneyCountUp(const Money& to, const Money& from, double seconds) : target_(to) {
    if (tooLargeToCount(to)) {
        immediate_ = true;
        return;
    }
    targetD_ = to.toDouble();
    current_ = from.toDouble();
    start_ = current_;
    rate_ = seconds > 0 ? (targetD_ - current_) / seconds : 0;
    // A target not above the start is finished at once; there is no counting down.
    if (!(targetD_ > current_)) {
        current_ = targetD_;
        done_ = true;
    }
}

bool MoneyCountUp::step(double dt) {
    if (immediate_) {
        done_ = true;
        return true;
    }
    if (done_) return true;
    current_ += rate_ * dt;
    if (current_ >= targetD_ || rate_ <= 0) {
        current_ = targetD_;
        done_ = true;
    }
    return done_;
}

bool MoneyCountUp::setElapsed(double elapsed) {
    if (immediate_ || done_) {
        done_ = true;
        return true;
    }
    // Computed from the start, so repeated calls do not add up: 1000 to 4000 in 1.5 s shows 2000
    // at 0.5 s.
    current_ = start_ + rate_ * elapsed;
    if (current_ >= targetD_ || rate_ <= 0) {
        current_ = targetD_;
        done_ = true;
    }
    return done_;
}

Money MoneyCountUp::shown() const {
    if (done_ || immediate_) return target_;
    const double whole = std::floor(current_ < 0 ? 0 : current_);
    // The counter runs as an unsigned 64-bit integer; the target bound keeps it in range.
    return Money(Money::Int(static_cast<std::uint64_t>(whole)));
}

}  // namespace velmora
