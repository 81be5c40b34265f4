#include "data/tables/cool_down.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace velmora {

std::optional<std::string> coolDownText(std::string_view savedEnd, double now) {
    if (savedEnd.empty()) return std::nullopt;
    auto end = LocalTime::parse(savedEnd);
    if (!end) return std::nullopt;
    const double remaining = static_cast<double>(end->seconds) - now;
    if (remaining <= 0) return std::nullopt;
    // Whole seconds still to wait once the current one has begun.
    const auto left = static_cast<std::int64_t>(std::ceil(remaining)) - 1;
    // An hour or more is left only after the clock was set back. Dropping the hours there would
    // read "00:00" on the hour, which looks ready while the reward still refuses touches.
    char buf[32];
    if (left >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", static_cast<long long>(left / 3600),
                      static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
    return std::string(buf);
}

std::optional<std::string> coolDownText(std::string_view savedEnd, LocalTime now) {
    return coolDownText(savedEnd, static_cast<double>(now.seconds));
}

std::string coolDownEnd(LocalTime now, int seconds) { return now.addSeconds(seconds).dateTimeText(); }

}  // namespace velmora
