// Every hand the table logs plays again through the rules from its log alone, to the same result:
// whole visits in every room, the autoplay taking items at random, then each logged hand replayed and
// its derived result, payout and money compared with the original's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_autowatch.hpp"
#include "ads/ads.hpp"
#include "data/tables/loby_info.hpp"
#include "history/hand_record.hpp"
#include "history/hand_replay.hpp"
#include "support/fake_ads.hpp"
#include "table_fixture.hpp"

namespace velmora {
namespace {

using testing_table::TableVisit;
using testing_table::Visit;

// Money that the room admits, with room to win and lose for many hands.
std::string moneyFor(int room) {
    const Money entry(LobyInfo::ROOM_ENTER_MONEY[static_cast<std::size_t>(room)]);
    for (int times : {20, 5, 2}) {
        const Money m = entry * Money(times);
        if (LobyInfo::isRoomOpen(room, m)) return m.str();
    }
    return entry.str();
}

// The optimised build plays 300 hands a room; under the sanitizers, which make a hand many times
// slower, a fifth of that, with the same seeds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kHandsPerRoom = 60;
#else
constexpr int kHandsPerRoom = 300;
#endif

TEST(TableReplay, EveryLoggedHandOfEveryRoomReplaysToTheLoggedResult) {
    testing_ads::ScopedDesktopAds ads(*parseAdsMode("fill"));
    std::size_t replayed = 0, exchanges = 0, showdowns = 0;
    for (int room = 0; room < LobyInfo::ROOM_COUNT; ++room) {
        Visit v;
        v.room = room;
        v.hands = kHandsPerRoom;
        v.policy = AutoplayPolicy::AI;
        v.items = ItemPolicy::RANDOM;
        v.money = moneyFor(room);
        v.seed = 100 + static_cast<std::uint64_t>(room);
        TableVisit visit(v);
        GameData::Instance().game.myItem = 1000;
        AdAutoWatch::install(AdWatch::TO_END);
        ASSERT_TRUE(visit.play()) << "room " << room;
        const std::vector<HandRecord> hands = readHandRecords(TableRun::log().captured());
        ASSERT_FALSE(hands.empty()) << "room " << room;
        for (const HandRecord& h : hands) {
            const ReplayOutcome outcome = replayHand(h);
            EXPECT_TRUE(outcome.ok()) << "room " << room << ": " << outcome.error;
            ++replayed;
            exchanges += h.exchanges.size();
            showdowns += h.opens.empty() ? 0 : 1;
        }
    }
    // The visits must have exercised what the replay has to reproduce.
    constexpr auto hands = static_cast<std::size_t>(kHandsPerRoom);
    EXPECT_GT(replayed, hands * 10 / 3);
    EXPECT_GT(exchanges, hands / 6);
    EXPECT_GT(showdowns, hands / 3);
}

}  // namespace
}  // namespace velmora
