// The game's local clock: reading and writing saved dates, calendar arithmetic, a fixed start time.
#include "data/tables/game_clock.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each start is parsed afresh and the result compared as text. From 31 January, 28 days reach 28
// February, so 30 days end on 2 March in 2025 but on 1 March in 2024, where the 29th takes one of
// them.
TEST(LocalTime, AddsDaysAcrossMonthsYearsAndLeapDays) {
    struct Case {
        const char* from;
        int days;
        const char* to;
    };
    const Case cases[] = {
        {"2025-01-31", 30, "2025-03-02"},  // 2025 is not a leap year
        {"2024-01-31", 30, "2024-03-01"}, {"2023-01-31", 30, "2023-03-02"},
        {"2024-02-28", 1, "2024-02-29"},  {"1900-02-28", 1, "1900-03-01"},  // a century that is not a leap year
        {"2000-02-28", 1, "2000-02-29"},  {"2025-12-29", 3, "2026-01-01"},
        {"2025-03-01", -1, "2025-02-28"}, {"1969-12-31", 1, "1970-01-01"},  // before the count's zero
    };
    for (const Case& c : cases) {
        auto t = LocalTime::parseDate(c.from);
        ASSERT_TRUE(t) << c.from;
        EXPECT_EQ(t->addDays(c.days).dateText(), c.to) << c.from << " + " << c.days;
    }
}

TEST(LocalTime, ParsesOnlyRealDatesInTheSavedFormats) {
    for (const char* good : {"2025-01-31 23:59:59", "2024-02-29 00:00:00", "2025-06-01"}) {
        auto t = LocalTime::parse(good);
        ASSERT_TRUE(t) << good;
        EXPECT_EQ(std::string(good).size() == 10 ? t->dateText() : t->dateTimeText(), good);
    }
    for (const char* bad : {"2025-02-29", "2025-13-01", "2025-00-10", "2025-04-31", "2025-01-31 24:00:00",
                            "2025-01-31 23:60:00", "2025-1-31", "2025/01/31", "2025-01-31T10:00:00", "",
                            "2025-01-31 10:00", "abcd-ef-gh", "2025-01-31 10:00:00 "})
        EXPECT_FALSE(LocalTime::parse(bad)) << bad;
    EXPECT_FALSE(LocalTime::parseDate("2025-01-31 10:00:00"));
}

TEST(LocalTime, FormatsTheInstallDayAndTimesOfDay) {
    LocalTime t = LocalTime::fromCivil(2031, 5, 6, 7, 8, 9);
    EXPECT_EQ(t.yyMMdd(), "310506");
    EXPECT_EQ(t.dateTimeText(), "2031-05-06 07:08:09");
    // Seventeen hours after 07:08:09 is 24:08:09, so the day has to carry. The next check still
    // finds 6 May in t, as addSeconds returns a new value.
    EXPECT_EQ(t.addSeconds(3600 * 17).dateTimeText(), "2031-05-07 00:08:09");
    EXPECT_EQ(t.date().dateTimeText(), "2031-05-06 00:00:00");
}

TEST(GameClock, AFixedStartRunsWithTheGivenElapsedSeconds) {
    double elapsed = 0;
    // The lambda reads elapsed by reference, so assigning to it moves the clock. The clock is
    // shared by the whole process, hence the switch back before this local goes away.
    GameClock::startAt(*LocalTime::parse("2025-01-31 23:59:58"), [&] { return elapsed; });
    EXPECT_TRUE(GameClock::fixed());
    EXPECT_EQ(GameClock::now().dateTimeText(), "2025-01-31 23:59:58");
    elapsed = 2.5;
    // 23:59:58 plus 2.5 seconds passes midnight by half a second, which the text leaves out.
    EXPECT_EQ(GameClock::now().dateTimeText(), "2025-02-01 00:00:00");
    GameClock::useDeviceClock();
    EXPECT_FALSE(GameClock::fixed());
    EXPECT_GT(GameClock::now().year(), 2020);
}

}  // namespace
}  // namespace velmora
