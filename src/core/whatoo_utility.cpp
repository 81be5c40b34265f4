#include "core/whatoo_utility.hpp"

#include <array>
#include <cstddef>
#include <random>

namespace velmora {

namespace {

struct SharedRandom {
    std::mt19937_64 engine{std::random_device{}()};
    WhaTooUtility::DrawFunction draw;
};

SharedRandom& shared() {
    static SharedRandom s;
    return s;
}

// Unbiased draw in [0, limit) by rejection on the 64-bit engine (the same sequence on every
// platform for one seed, unlike std::uniform_int_distribution).
// 2^64 mod range for the small ranges the shuffle draws from, so a draw takes one division.
constexpr std::size_t kSmallRanges = 64;
constexpr std::array<std::uint64_t, kSmallRanges> makeThresholds() {
    std::array<std::uint64_t, kSmallRanges> t{};
    for (std::uint64_t range = 1; range < kSmallRanges; ++range) t[range] = (0 - range) % range;
    return t;
}
constexpr std::array<std::uint64_t, kSmallRanges> kThresholds = makeThresholds();

int boundedDraw(std::mt19937_64& engine, int limit) {
    const std::uint64_t range = static_cast<std::uint64_t>(limit);
    const std::uint64_t threshold = range < kSmallRanges ? kThresholds[range] : (0 - range) % range;  // 2^64 mod range
    for (;;) {
        const std::uint64_t r = engine();
        if (r >= threshold) return static_cast<int>(r % range);
    }
}

}  // namespace

int WhaTooUtility::getRandom(int limit) {
    if (limit < 1) return 0;
    SharedRandom& s = shared();
    if (s.draw) {
        int v = s.draw(limit);
        if (v < 0) v = 0;
        if (v >= limit) v = limit - 1;
        return v;
    }
    return boundedDraw(s.engine, limit);
}

void WhaTooUtility::seed(std::uint64_t value) {
    SharedRandom& s = shared();
    s.engine.seed(value);
    s.draw = nullptr;
}

void WhaTooUtility::setDrawFunction(DrawFunction fn) { shared().draw = std::move(fn); }

ScopedDrawFunction::ScopedDrawFunction(WhaTooUtility::DrawFunction fn) : previous_(std::move(shared().draw)) {
    shared().draw = std::move(fn);
}

ScopedDrawFunction::~ScopedDrawFunction() { shared().draw = std::move(previous_); }

}  // namespace velmora
