#pragma once
// WhaTooUtility: the run's shared random source with the shuffle built on it, and the money texts.
//
// getRandom draws from one generator created once per run (seeded from the OS) and shared by every
// caller. Tests and the simulator make it reproducible with seed() or replace it outright with
// setDrawFunction(). Everything here runs on the game's main thread; the generator is not locked.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/money.hpp"

namespace velmora {

class TextSource;

class WhaTooUtility {
public:
    // A uniform integer from 0 to limit - 1 (0 when limit < 1).
    static int getRandom(int limit);

    // Shuffles any random-access list in place: two to four passes (getRandom(3) + 2), each a
    // Fisher-Yates pass from the end. A list of fewer than two elements only costs the pass draw.
    template <class List>
    static void Shuffle(List& list) {
        using std::swap;
        const int passes = getRandom(3) + 2;
        for (int pass = 0; pass < passes; ++pass) {
            int n = static_cast<int>(list.size());
            // The pass's draws (getRandom(n), getRandom(n - 1), ...) are taken a batch at a time.
            std::array<int, 64> draws;
            while (n > 1) {
                const int batch = std::min(n - 1, static_cast<int>(draws.size()));
                getRandomDescending(n, std::span<int>(draws.data(), static_cast<std::size_t>(batch)));
                for (int i = 0; i < batch; ++i) {
                    --n;
                    swap(list[static_cast<std::size_t>(draws[static_cast<std::size_t>(i)])],
                         list[static_cast<std::size_t>(n)]);
                }
            }
        }
    }
    // Fills `out` with getRandom(from), getRandom(from - 1), ... in that order: the numbers the
    // same calls one by one would give. `from` - out.size() must be 0 or more.
    static void getRandomDescending(int from, std::span<int> out);

    // Re-seeds the shared generator (and drops any draw function), for reproducible runs.
    static void seed(std::uint64_t value);
    // Replaces the shared generator: getRandom(limit) returns fn(limit) (which must lie in
    // 0..limit-1; other values are clamped into that range). An empty function restores the generator.
    using DrawFunction = std::function<int(int limit)>;
    static void setDrawFunction(DrawFunction fn);

    // Money text. `money` is decimal text (digits only, of any length); a negative amount is
    // written as "-" before the text of its magnitude.
    // Korean form when the system language is Korean, otherwise the English form.
    static std::string getMoneyTextBase(std::string_view money);
    static std::string getMoneyTextBase(std::string_view money, const TextSource& language);
    static std::string getMoneyTextBase(const Money& money);
    // Korean myriad units and the money word: "1억 2345만냥"; with isColor each number is wrapped
    // in a colour tag.
    static std::string getMoneyText(std::string_view money, bool isColor);
    static std::string getMoneyText(const Money& money, bool isColor);
    // English short-scale letters: "1.500 K", "1 B".
    static std::string getMoneyTextEN(std::string_view money);
    static std::string getMoneyTextEN(const Money& money);
};

// Restores the shared generator's previous draw function when it goes out of scope (for tests).
class ScopedDrawFunction {
public:
    explicit ScopedDrawFunction(WhaTooUtility::DrawFunction fn);
    ~ScopedDrawFunction();
    ScopedDrawFunction(const ScopedDrawFunction&) = delete;
    ScopedDrawFunction& operator=(const ScopedDrawFunction&) = delete;

private:
    WhaTooUtility::DrawFunction previous_;
};

}  // namespace velmora
