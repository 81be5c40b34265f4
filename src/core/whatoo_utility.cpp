#include "core/whatoo_utility.hpp"

#include <array>
#include <cstddef>
#include <random>
#include <span>

namespace velmora {

namespace {

// The 64-bit Mersenne Twister, number for number the standard library's std::mt19937_64 (the same
// seeding and the same outputs), with its state refilled and its outputs tempered in loops the
// compiler turns into vector code: the refill is where a shuffle-heavy run spends its random-number
// time.
class MersenneTwister64 {
public:
    explicit MersenneTwister64(std::uint64_t value) { seed(value); }

    void seed(std::uint64_t value) {
        state_[0] = value;
        for (std::size_t k = 1; k < N; ++k)
            state_[k] = 6364136223846793005ULL * (state_[k - 1] ^ (state_[k - 1] >> 62)) + k;
        next_ = N;
    }

    std::uint64_t operator()() {
        if (next_ >= N) refill();
        return out_[next_++];
    }
    // The outputs still to come before the next refill (one at least), in order; a caller that
    // reads some of them then moves past them with skip().
    std::span<const std::uint64_t> ahead() {
        if (next_ >= N) refill();
        return {out_.data() + next_, N - next_};
    }
    void skip(std::size_t count) { next_ += count; }

private:
    static constexpr std::size_t N = 312, M = 156;
    static constexpr std::uint64_t UPPER = ~0ULL << 31, LOWER = ~UPPER, MATRIX = 0xB5026F5AA96619E9ULL;

    // One word of the twist: the top bit of `a` and the low bits of `b`, shifted and mixed with the
    // word m places on. The low bit of the joined word is b's, so the matrix is added by a mask.
    static std::uint64_t twist(std::uint64_t a, std::uint64_t b, std::uint64_t far) {
        const std::uint64_t y = (a & UPPER) | (b & LOWER);
        return far ^ (y >> 1) ^ ((0 - (b & 1)) & MATRIX);
    }

    void refill() {
        std::uint64_t* x = state_.data();
        for (std::size_t k = 0; k < N - M; ++k) x[k] = twist(x[k], x[k + 1], x[k + M]);
        for (std::size_t k = N - M; k < N - 1; ++k) x[k] = twist(x[k], x[k + 1], x[k + M - N]);
        x[N - 1] = twist(x[N - 1], x[0], x[M - 1]);
        // The outputs of the whole state at once (the tempering), a loop of vector steps.
        for (std::size_t k = 0; k < N; ++k) {
            std::uint64_t z = x[k];
            z ^= (z >> 29) & 0x5555555555555555ULL;
            z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
            z ^= (z << 37) & 0xFFF7EEE000000000ULL;
            z ^= z >> 43;
            out_[k] = z;
        }
        next_ = 0;
    }

    std::array<std::uint64_t, N> state_{};
    std::array<std::uint64_t, N> out_{};  // the state's outputs, tempered at each refill
    std::size_t next_ = N;
};

struct SharedRandom {
    MersenneTwister64 engine{std::random_device{}()};
    WhaTooUtility::DrawFunction draw;
};

SharedRandom& shared() {
    static SharedRandom s;
    return s;
}

// Unbiased draw in [0, limit) by rejection on the 64-bit engine (the same sequence on every
// platform for one seed, unlike std::uniform_int_distribution).
// For the small ranges the shuffle draws from, 2^64 mod range and the reciprocal that gives the
// remainder by multiplication (exactly r % range for every 64-bit r: M = ceil(2^128 / range), and
// the remainder is the high part of (M * r mod 2^128) * range), so a draw takes no division.
constexpr std::size_t kSmallRanges = 64;
using u128 = unsigned __int128;
struct SmallRange {
    std::uint64_t threshold = 0;  // 2^64 mod range
    u128 reciprocal = 0;
};
constexpr std::array<SmallRange, kSmallRanges> makeSmallRanges() {
    std::array<SmallRange, kSmallRanges> t{};
    for (std::uint64_t range = 1; range < kSmallRanges; ++range)
        t[range] = SmallRange{(0 - range) % range, ~u128{0} / range + 1};
    return t;
}
constexpr std::array<SmallRange, kSmallRanges> kSmallRangeTable = makeSmallRanges();

std::uint64_t remainderBy(std::uint64_t r, u128 reciprocal, std::uint64_t range) {
    const u128 low = reciprocal * r;
    const u128 bottom = (static_cast<u128>(static_cast<std::uint64_t>(low)) * range) >> 64;
    const u128 top = static_cast<u128>(static_cast<std::uint64_t>(low >> 64)) * range;
    return static_cast<std::uint64_t>((bottom + top) >> 64);
}

inline int boundedDraw(MersenneTwister64& engine, int limit) {
    const std::uint64_t range = static_cast<std::uint64_t>(limit);
    if (range < kSmallRanges) {
        const SmallRange& small = kSmallRangeTable[range];
        for (;;) {
            const std::uint64_t r = engine();
            if (r >= small.threshold) return static_cast<int>(remainderBy(r, small.reciprocal, range));
        }
    }
    const std::uint64_t threshold = (0 - range) % range;  // 2^64 mod range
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

void WhaTooUtility::getRandomDescending(int from, std::span<int> out) {
    SharedRandom& s = shared();
    if (s.draw) {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = getRandom(from - static_cast<int>(i));
        return;
    }
    MersenneTwister64& engine = s.engine;
    if (from >= static_cast<int>(kSmallRanges)) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const int limit = from - static_cast<int>(i);
            out[i] = limit < 1 ? 0 : boundedDraw(engine, limit);
        }
        return;
    }
    // The shuffle's small ranges: the draws read the generator's outputs in hand one after the
    // other, as boundedDraw would take them.
    std::size_t i = 0;
    while (i < out.size()) {
        const std::span<const std::uint64_t> ahead = engine.ahead();
        std::size_t used = 0;
        bool refused = false;
        for (; i < out.size() && used < ahead.size(); ++i) {
            const int limit = from - static_cast<int>(i);
            if (limit < 1) {
                out[i] = 0;
                continue;
            }
            const auto range = static_cast<std::uint64_t>(limit);
            const SmallRange& small = kSmallRangeTable[range];
            const std::uint64_t r = ahead[used++];
            if (r < small.threshold) [[unlikely]] {
                refused = true;  // about one output in 2^58 here: drawn again below
                break;
            }
            out[i] = static_cast<int>(remainderBy(r, small.reciprocal, range));
        }
        engine.skip(used);
        if (refused) {
            out[i] = boundedDraw(engine, from - static_cast<int>(i));
            ++i;
        }
    }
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
