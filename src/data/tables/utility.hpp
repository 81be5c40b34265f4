#pragma once
// Utility: the small services the scenes share. A bounded random draw from a fresh, independently
// seeded generator on every call; filling one- and two-dimensional arrays; the clipboard and the
// advertising identifier (through PlatformServices); analytics events (through AnalyticsSink); the
// folder for downloaded files. Debug lines go through the DEBUG_LOG macro of debug_log.hpp.
//
// The random draws can be made reproducible (seedRandom) or replaced outright (setRandomSource) by
// tests and the simulator. The draw function is not locked: like the rest of the game it is used
// from the main thread.
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "data/tables/analytics.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/platform_services.hpp"

namespace velmora {

namespace detail {
template <class Range, class T>
concept FillableRange = std::ranges::range<Range> && std::is_assignable_v < std::ranges::range_reference_t<Range>,
const T& > ;
template <class Range, class T>
concept FillableGrid = std::ranges::range<Range> && !FillableRange<Range, T> &&
                       FillableRange<std::ranges::range_reference_t<Range>, T>;
}  // namespace detail

class Utility {
public:
    // A uniform integer r with 0 <= r < limit, from a generator created and seeded anew for this
    // call (seeds of successive calls are independent). A limit of 0 or less yields 0.
    static int getRandom(int limit);

    // Makes the draws reproducible: the seeds of the fresh generators follow from `seed`.
    // Also drops any random source installed with setRandomSource.
    static void seedRandom(std::uint64_t seed);
    // Replaces the draws: getRandom(limit) returns source(limit), clamped into 0..limit-1, for every
    // limit of 1 or more. An empty function goes back to the fresh generators.
    using RandomSource = std::function<int(int limit)>;
    static void setRandomSource(RandomSource source);
    static const RandomSource& randomSource();

    // Sets every element of a one-dimensional array (any range whose elements take `value`).
    template <class Range, class T>
    requires detail::FillableRange<Range, T>
    static void initArray(Range&& array, const T& value) {
        for (auto&& element : array) element = value;
    }
    // Sets every element of a two-dimensional array, row by row.
    template <class Range, class T>
    requires detail::FillableGrid<Range, T>
    static void initArray(Range&& array, const T& value) {
        for (auto&& row : array)
            for (auto&& element : row) element = value;
    }

    // The system clipboard and the advertising identifier.
    static void CopyToClipboard(const std::string& str);
    static std::string GetADID();

    // Analytics events: by name alone, or with one integer or text parameter.
    static void LogAnalyticsEvent(std::string_view name);
    static void LogAnalyticsEvent(std::string_view name, std::string_view param, std::int32_t value);
    static void LogAnalyticsEvent(std::string_view name, std::string_view param, std::string_view value);

    // The folder, ending in "/", where downloaded files are kept: $XDG_DATA_HOME/velmora/ when that
    // variable holds an absolute path, else $HOME/.local/share/velmora/, else a "velmora" folder in
    // the system's temporary folder. The folder is not created here; the writer creates it.
    static std::string GetPath();
};

// Installs a random source for the lifetime of this object, then restores the previous one.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(Utility::RandomSource source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    Utility::RandomSource previous_;
};

}  // namespace velmora
