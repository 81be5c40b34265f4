#pragma once
// The game's local clock and its calendar arithmetic. Dates are saved as text: "yyyy-MM-dd" for days
// and "yyyy-MM-dd HH:mm:ss" for the end of a cool-down, both in the device's local time.
//
// A LocalTime is the local wall time as a count of seconds since 1970-01-01 00:00:00 of the same
// calendar (no time zone, no leap seconds), so adding days or seconds is plain arithmetic and the
// calendar (31 January + 30 days = 1 March) comes out right.
//
// GameClock::now() is the device's local time, or, once the run was started with a fixed time
// (`--now`), that time plus the run's own elapsed seconds (virtual seconds headless), so the daily
// gift, the cool-downs and the play limit can be tried on any date.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct LocalTime {
    std::int64_t seconds = 0;  // local wall seconds since 1970-01-01 00:00:00

    static LocalTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // "yyyy-MM-dd HH:mm:ss" strictly (also "yyyy-MM-dd", read as midnight); none for anything else,
    // including impossible dates such as 2025-02-30.
    static std::optional<LocalTime> parse(std::string_view text);
    // "yyyy-MM-dd" only.
    static std::optional<LocalTime> parseDate(std::string_view text);

    int year() const;
    int month() const;
    int day() const;
    // Midnight of the same day.
    LocalTime date() const;
    LocalTime addSeconds(std::int64_t s) const { return LocalTime{seconds + s}; }
    LocalTime addDays(int days) const { return LocalTime{seconds + std::int64_t(days) * 86400}; }

    std::string dateText() const;      // "yyyy-MM-dd"
    std::string dateTimeText() const;  // "yyyy-MM-dd HH:mm:ss"
    std::string yyMMdd() const;        // "yyMMdd"

    auto operator<=>(const LocalTime&) const = default;
};

class GameClock {
public:
    static LocalTime now();
    // The same moment in local wall seconds with the fraction of the current second.
    static double nowPrecise();
    // From now on, now() is `start` plus elapsed(), the seconds the run has been going since this call.
    static void startAt(LocalTime start, std::function<double()> elapsed);
    // Back to the device's clock.
    static void useDeviceClock();
    static bool fixed();
};

}  // namespace velmora
