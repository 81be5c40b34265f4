#pragma once
// The cool-downs of the timed rewards (the lucky box's two boxes, the free item): the end time as it
// is saved, and the one label every panel shows while a reward waits.
#include <optional>
#include <string>
#include <string_view>

#include "data/tables/game_clock.hpp"

namespace velmora {

// The label of a timed reward whose cool-down ends at `savedEnd` ("yyyy-MM-dd HH:mm:ss"): "mm:ss" of
// the whole seconds still to wait once the current second has begun, "h:mm:ss" from an hour on
// (possible only once the clock was set back), or none when the reward is ready (empty, unreadable
// or past its end). `now` is the local time in seconds with its fraction (GameClock::nowPrecise()); a
// moment that falls exactly on a second counts as just past it, so a cool-down of ten minutes reads
// 09:59 from its first frame and 00:00 in its last second, and is ready at its end.
std::optional<std::string> coolDownText(std::string_view savedEnd, double now);
// The same at the start of the whole second `now`.
std::optional<std::string> coolDownText(std::string_view savedEnd, LocalTime now);

// The end of a cool-down of `seconds` starting now, as it is saved.
std::string coolDownEnd(LocalTime now, int seconds);

}  // namespace velmora
