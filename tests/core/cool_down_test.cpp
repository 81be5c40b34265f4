// The cool-down label every timed reward shows (the lucky box's two boxes, the free item), and the
// end time as it is saved.
#include "data/tables/cool_down.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora {
namespace {

TEST(CoolDown, ShowsMinutesAndSecondsLeftAndReadyOtherwise) {
    const LocalTime paid = *LocalTime::parse("2025-01-31 23:30:00");
    const double at = static_cast<double>(paid.seconds);
    struct Case {
        const char* what;
        std::string end;
        double now;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {"money box, first frame after the payout", coolDownEnd(paid, 3600), at, "59:59"},
        {"item box, first frame", coolDownEnd(paid, 1800), at, "29:59"},
        {"free item, first frame", coolDownEnd(paid, 600), at, "09:59"},
        {"a fraction later", coolDownEnd(paid, 3600), at + 0.4, "59:59"},
        {"one second later", coolDownEnd(paid, 3600), at + 1.0, "59:58"},
        {"the last second", coolDownEnd(paid, 3600), at + 3599.5, "00:00"},
        {"its end", coolDownEnd(paid, 3600), at + 3600, std::nullopt},
        // The clock set back: from an hour on the hours are shown too, so the label never reads
        // "00:00" (ready-looking) on the hour while the reward still waits.
        {"an hour and a half left", coolDownEnd(paid, 5400), at - 0.5, "1:30:00"},
        {"exactly two hours left", coolDownEnd(paid, 7201), at, "2:00:00"},
        {"just under an hour", coolDownEnd(paid, 3600), at - 0.0, "59:59"},
        {"a day left", coolDownEnd(paid, 86400), at, "23:59:59"},
        {"empty", "", at, std::nullopt},
        {"a fresh install's day", "2024-01-01", at, std::nullopt},
        {"unreadable", "soon", at, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(coolDownText(c.end, c.now), c.label) << c.what;
    EXPECT_EQ(coolDownEnd(paid, 3600), "2025-02-01 00:30:00");
}

}  // namespace
}  // namespace velmora
