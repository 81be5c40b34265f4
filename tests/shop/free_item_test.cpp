// The free item's cool-down label and its payment, shared by the lobby and the table.
#include "shop/free_item.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "data/game_data.hpp"
#include "data/store_utility.hpp"
#include "data/tables/analytics.hpp"
#include "engine/store/key_value_store.hpp"

namespace velmora {
namespace {

const LocalTime kNow = LocalTime::fromCivil(2025, 1, 31, 10, 0, 0);

// The free slot counts down by the rule of every timed reward: the second under way counts as begun,
// so ten minutes read 09:59 from the payment on and 00:00 in their last second, and the slot is
// ready the moment they end.
TEST(FreeItemLabel, MinutesAndSecondsOfWhatIsLeftOrReady) {
    struct Case {
        std::string stored;
        double secondsAfterNow;  // when the label is read
        const char* expected;    // nullptr: ready
    };
    const Case cases[] = {
        {"2025-01-31 10:10:00", 0, "09:59"},  // the frame of the payment
        {"2025-01-31 10:10:00", 0.5, "09:59"},
        {"2025-01-31 10:10:00", 1, "09:58"},
        {"2025-01-31 10:10:00", 595, "00:04"},
        {"2025-01-31 10:10:00", 599.5, "00:00"},  // its last second
        {"2025-01-31 10:10:00", 600, nullptr},    // the moment it ends it is ready
        {"2025-01-31 10:10:00", 4000, nullptr},
        {"2025-01-31 11:30:00", 0, "1:29:59"},  // a clock set back: the hours are shown too
        {"2025-01-31 11:00:01", 0, "1:00:00"},  // never "00:00" on the hour while not ready
        {"2025-01-31 11:00:00", 0, "59:59"},
        {"2025-02-01 10:00:00", 0, "23:59:59"},  // across midnight
        {"", 0, nullptr},
        {"2024-01-01", 0, nullptr},  // a fresh install's past date
        {"soon", 0, nullptr},        // not a time the game wrote: ready, not stuck
        {"2025-02-30 10:00:00", 0, nullptr},
    };
    for (const auto& c : cases) {
        const auto text = coolDownText(c.stored, static_cast<double>(kNow.seconds) + c.secondsAfterNow);
        if (c.expected) {
            ASSERT_TRUE(text.has_value()) << c.stored << " +" << c.secondsAfterNow;
            EXPECT_EQ(*text, c.expected) << c.stored << " +" << c.secondsAfterNow;
        } else {
            EXPECT_FALSE(text.has_value()) << c.stored << " +" << c.secondsAfterNow << " gave " << text.value_or("");
        }
        // The whole-second form reads the same at the start of the second.
        if (c.secondsAfterNow == static_cast<std::int64_t>(c.secondsAfterNow)) {
            EXPECT_EQ(coolDownText(c.stored, kNow.addSeconds(static_cast<std::int64_t>(c.secondsAfterNow))), text);
        }
    }
}

TEST(FreeItemPayment, OneItemTenMinutesAndBothRecordsOnRecord) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    StoreUtility::setDeviceStore(store);
    GameData& gd = GameData::Instance();
    ASSERT_TRUE(gd.init());
    gd.game.myItem = 1;
    RecordingAnalyticsSink analytics;
    ScopedAnalyticsSink scoped(analytics);
    EXPECT_TRUE(freeItemReady(kNow));

    const FreeItemPayment paid = payFreeItem(kNow);
    EXPECT_EQ(paid.before, 1);
    EXPECT_EQ(paid.after, 2);
    EXPECT_TRUE(paid.saved);
    EXPECT_EQ(gd.adTime.adTime4, "2025-01-31 10:10:00");
    EXPECT_FALSE(freeItemReady(kNow.addSeconds(599)));
    EXPECT_TRUE(freeItemReady(kNow.addSeconds(600)));
    // What a restart would read back.
    GameData reread(store);
    ASSERT_TRUE(reread.loadAll());
    EXPECT_EQ(reread.game.myItem, 2);
    EXPECT_EQ(reread.adTime.adTime4, "2025-01-31 10:10:00");
    EXPECT_EQ(analytics.names(), std::vector<std::string>{"rAD_Shop_item"});
}

}  // namespace
}  // namespace velmora
