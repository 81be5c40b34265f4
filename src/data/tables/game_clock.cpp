/*
 * Converts between calendar dates and a plain count of local seconds, and supplies the current
 * time in that form. fromCivil packs a date and time into the count; the accessors and text
 * methods floor it back to a day and unpack that. The clock reads either a fixed start plus
 * elapsed seconds, once startAt has set one, or the device's local time.
 */
#include "data/tables/game_clock.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace velmora {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's civil algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day comes last and January and February belong to
    // the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 gives day 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int y;
    unsigned m, d;
};
Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. Day 1460 of an era is the leap day closing
    // year 3: (1460 - 1) / 365 is 3, where a bare 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), m, d};
}

// Rounds down where plain division rounds toward zero, so times before 1970 land on their own day:
// floorDiv(-1, 86400) is -1, the day before 1970-01-01.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Takes exactly `n` digits, with no sign or space; on failure `out` may hold a partial number.
bool digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// `m` must be 1..12, as it indexes the table.
unsigned daysInMonth(int y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

std::optional<LocalTime> fixedStart;
std::function<double()> fixedElapsed;

}  // namespace

LocalTime LocalTime::fromCivil(int year, int month, int day, int hour, int minute, int second) {
    return LocalTime{daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                     hour * 3600 + minute * 60 + second};
}

std::optional<LocalTime> LocalTime::parse(std::string_view t) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length is settled first, which keeps the fixed positions read below inside the text.
    if (t.size() != 10 && t.size() != 19) return std::nullopt;
    if (!digits(t, 0, 4, y) || t[4] != '-' || !digits(t, 5, 2, mo) || t[7] != '-' || !digits(t, 8, 2, d))
        return std::nullopt;
    if (t.size() == 19 && (t[10] != ' ' || !digits(t, 11, 2, h) || t[13] != ':' || !digits(t, 14, 2, mi) ||
                           t[16] != ':' || !digits(t, 17, 2, s)))
        return std::nullopt;
    // The month is tested before daysInMonth uses it as an index.
    if (mo < 1 || mo > 12 || d < 1 || static_cast<unsigned>(d) > daysInMonth(y, static_cast<unsigned>(mo)) || h > 23 ||
        mi > 59 || s > 59)
        return std::nullopt;
    return fromCivil(y, mo, d, h, mi, s);
}

std::optional<LocalTime> LocalTime::parseDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    return parse(text);
}

int LocalTime::year() const { return civilFromDays(floorDiv(seconds, 86400)).y; }
int LocalTime::month() const { return static_cast<int>(civilFromDays(floorDiv(seconds, 86400)).m); }
int LocalTime::day() const { return static_cast<int>(civilFromDays(floorDiv(seconds, 86400)).d); }
LocalTime LocalTime::date() const { return LocalTime{floorDiv(seconds, 86400) * 86400}; }

std::string LocalTime::dateText() const {
    const Civil c = civilFromDays(floorDiv(seconds, 86400));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", c.y, c.m, c.d);
    return buf;
}

std::string LocalTime::dateTimeText() const {
    // Stays within 0..86399 for negative counts too: -1 second gives 86399, written as 23:59:59.
    const std::int64_t secOfDay = seconds - floorDiv(seconds, 86400) * 86400;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", dateText().c_str(), static_cast<int>(secOfDay / 3600),
                  static_cast<int>(secOfDay / 60 % 60), static_cast<int>(secOfDay % 60));
    return buf;
}

std::string LocalTime::yyMMdd() const {
    const Civil c = civilFromDays(floorDiv(seconds, 86400));
    char buf[16];
    // The second remainder keeps the two digits positive for negative years.
    std::snprintf(buf, sizeof buf, "%02d%02u%02u", ((c.y % 100) + 100) % 100, c.m, c.d);
    return buf;
}

LocalTime GameClock::now() { return LocalTime{static_cast<std::int64_t>(std::floor(nowPrecise()))}; }

double GameClock::nowPrecise() {
    if (fixedStart) {
        // Without an elapsed function the fixed clock stands still at its start; a negative
        // elapsed time counts as zero.
        const double e = fixedElapsed ? fixedElapsed() : 0.0;
        return static_cast<double>(fixedStart->seconds) + std::max(0.0, e);
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double wall = std::chrono::duration<double>(since).count();
    const std::time_t t = static_cast<std::time_t>(std::floor(wall));
    std::tm local{};
    localtime_r(&t, &local);
    // tm_sec can be 60 in a leap second; capping it at 59 keeps the time within its minute. The
    // fraction dropped for localtime_r is added back below.
    const LocalTime whole = LocalTime::fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                 local.tm_min, std::min(local.tm_sec, 59));
    return static_cast<double>(whole.seconds) + (wall - std::floor(wall));
}

void GameClock::startAt(LocalTime start, std::function<double()> elapsed) {
    fixedElapsed = std::move(elapsed);
    fixedStart = start;
}

void GameClock::useDeviceClock() {
    fixedStart.reset();
    fixedElapsed = nullptr;
}

bool GameClock::fixed() { return fixedStart.has_value(); }

}  // namespace velmora
