/*
 * Draws bounded random numbers, forwards clipboard and analytics calls to the installed services,
 * and builds the download folder's path. getRandom first asks an installed RandomSource; without
 * one it takes a seed from the shared SeedSequence and runs a FreshGenerator for that single draw.
 * seedRandom restarts the sequence, so the draws after it repeat in call order.
 */
#include "data/tables/utility.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace velmora {

namespace {

// SplitMix64: one step of the seed sequence, and the generator made fresh for every draw.
constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15ull;

constexpr std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class FreshGenerator {
public:
    explicit FreshGenerator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() { return mix(state_ += GOLDEN); }

    // Unbiased draw from 0..bound-1 (bound >= 1), by multiply-and-reject.
    std::uint64_t below(std::uint64_t bound) {
        using u128 = unsigned __int128;
        u128 m = static_cast<u128>(next()) * bound;
        auto low = static_cast<std::uint64_t>(m);
        // The high half of the product is the result and the low half decides on rejection. The
        // threshold is smaller than bound, so a low half of bound or more is accepted without
        // paying for the modulo.
        if (low < bound) {
            // In unsigned arithmetic 0 - bound is 2^64 - bound, so this is 2^64 mod bound. For
            // bound 6 it is 4: low halves 0 to 3 are redrawn, which leaves every result equally
            // likely.
            const std::uint64_t threshold = (0 - bound) % bound;
            while (low < threshold) {
                m = static_cast<u128>(next()) * bound;
                low = static_cast<std::uint64_t>(m);
            }
        }
        return static_cast<std::uint64_t>(m >> 64);
    }

private:
    std::uint64_t state_;
};

std::uint64_t osSeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

struct SeedSequence {
    std::atomic<std::uint64_t> base{osSeed()};
    std::atomic<std::uint64_t> counter{0};

    // A new seed for every call: the seed stream of SplitMix64 over a base drawn from the OS.
    std::uint64_t next() {
        // fetch_add returns the old count, so the first seed uses n = 1 and two simultaneous
        // callers still get different values of n.
        const std::uint64_t n = counter.fetch_add(1, std::memory_order_relaxed) + 1;
        return mix(base.load(std::memory_order_relaxed) + n * GOLDEN);
    }
};

SeedSequence& seeds() {
    static SeedSequence s;
    return s;
}

Utility::RandomSource& source() {
    static Utility::RandomSource s;
    return s;
}

// A null, empty or relative value fails here, and GetPath moves on to its next choice.
bool absolutePath(const char* value) { return value != nullptr && value[0] == '/'; }

std::string withSlash(std::filesystem::path p) {
    std::string s = p.generic_string();
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

}  // namespace

int Utility::getRandom(int limit) {
    if (limit <= 0) return 0;
    if (const RandomSource& fn = source()) {
        const int v = fn(limit);
        // Keeps the result usable as an index: a source that returns 7 for limit 5 yields 4.
        return std::clamp(v, 0, limit - 1);
    }
    FreshGenerator generator(seeds().next());
    return static_cast<int>(generator.below(static_cast<std::uint64_t>(limit)));
}

void Utility::seedRandom(std::uint64_t seed) {
    seeds().base.store(seed, std::memory_order_relaxed);
    seeds().counter.store(0, std::memory_order_relaxed);
    source() = nullptr;
}

void Utility::setRandomSource(RandomSource fn) { source() = std::move(fn); }

const Utility::RandomSource& Utility::randomSource() { return source(); }

// Copies the current source before replacing it. Nested scopes must end in reverse order, as local
// variables do, or an outer source would be restored at the wrong time.
ScopedRandomSource::ScopedRandomSource(Utility::RandomSource fn) : previous_(Utility::randomSource()) {
    Utility::setRandomSource(std::move(fn));
}

ScopedRandomSource::~ScopedRandomSource() { Utility::setRandomSource(std::move(previous_)); }

void Utility::CopyToClipboard(const std::string& str) { platformServices().copyToClipboard(str); }

std::string Utility::GetADID() { return platformServices().advertisingId(); }

void Utility::LogAnalyticsEvent(std::string_view name) {
    analyticsSink().logEvent(AnalyticsEvent{std::string(name), {}, std::monostate{}});
}

void Utility::LogAnalyticsEvent(std::string_view name, std::string_view param, std::int32_t value) {
    analyticsSink().logEvent(AnalyticsEvent{std::string(name), std::string(param), value});
}

void Utility::LogAnalyticsEvent(std::string_view name, std::string_view param, std::string_view value) {
    analyticsSink().logEvent(AnalyticsEvent{std::string(name), std::string(param), std::string(value)});
}

std::string Utility::GetPath() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolutePath(xdg)) {
        return withSlash(fs::path(xdg) / "velmora");
    }
    if (const char* home = std::getenv("HOME"); absolutePath(home)) {
        return withSlash(fs::path(home) / ".local" / "share" / "velmora");
    }
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec || tmp.empty()) tmp = "/tmp";
    return withSlash(tmp / "velmora");
}

}  // namespace velmora
