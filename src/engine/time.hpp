#pragma once
// Engine time. The clock counts integer ticks of 1/60000 s, so that frame steps (1000 ticks) and the
// table's waits (0.06 s = 3600 ticks) add up without rounding drift, on the wall clock and the virtual one.

#include <cmath>
#include <cstdint>

namespace velmora {

using Ticks = std::int64_t;
constexpr Ticks kTicksPerSecond = 60000;
constexpr Ticks kTicksPerFrame = kTicksPerSecond / 60;

inline Ticks secondsToTicks(double seconds) { return static_cast<Ticks>(std::llround(seconds * kTicksPerSecond)); }
inline double ticksToSeconds(Ticks t) { return static_cast<double>(t) / kTicksPerSecond; }

enum class ClockMode {
    Wall,       // real time between frames (the window)
    Virtual,    // 1/60 s per frame, jumping straight to the next due timer when nothing needs every frame
    FixedStep,  // exactly 1/60 s per frame, never jumping (tests that count frames)
};

}  // namespace velmora
