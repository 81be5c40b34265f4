// A table opened from the command line (--room): the lobby's entry rule still holds, and a player it
// keeps out is told why and sent to the lobby.
#include "table/table_run.hpp"

#include <gtest/gtest.h>

#include "data/game_data.hpp"
#include "data/store_utility.hpp"
#include "data/tables/lobby_notice.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/testing.hpp"
#include "fx/fx_components.hpp"
#include "table/table_style.hpp"

namespace velmora {
namespace {

struct Case {
    int room;
    const char* money;
    const char* reasonKey;  // nullptr: the player may sit down
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << "room " << c.room << " with " << c.money; }

const Case kCases[] = {
    {0, "0", "room_need_money"},  // an ante of 0 and an all-in for 0 are no game
    {0, "99999", "room_need_money"},
    {0, "100000", nullptr},
    {0, "99999999999", nullptr},
    {0, "100000000000", "room_too_rich"},  // the upper limit is exclusive
    {1, "100000000000", "room_too_rich"},
    {2, "100000000000", nullptr},
    {5, "1000000000", "room_need_money"},
    {5, "1000000000000", nullptr},
    {6, "99999999999999", "room_need_money"},
    {6, "100000000000000000000", nullptr},  // the top rooms have no upper limit
};

class TableRunEntry : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        registerFxComponents();
        StoreUtility::setDeviceStore(std::make_shared<MemoryKeyValueStore>());
        TableRun::reset();
        LobbyNotice::take();
    }
    void TearDown() override {
        TableRun::reset();
        LobbyNotice::take();
    }
    // Saves the player's money and opens the run with --room (and the extra options).
    std::optional<std::string> begin(TestEngine& t, const Case& c, TableOptions o = {}) {
        GameData::Instance().init();
        GameData::Instance().game.gameMoney = c.money;
        EXPECT_TRUE(GameData::Instance().save(GameData::GAME).ok());
        o.room = c.room;
        return TableRun::begin(t.engine(), o);
    }
};

TEST_P(TableRunEntry, APlayerTheRoomKeepsOutIsToldWhyAndGetsTheLobby) {
    const Case& c = GetParam();
    TestEngineOptions eo;
    eo.lang = "en";
    TestEngine t(eo);
    const auto first = begin(t, c);
    ASSERT_TRUE(first.has_value()) << TableRun::error();
    if (!c.reasonKey) {
        EXPECT_EQ(*first, "PlayScene");
        EXPECT_FALSE(LobbyNotice::pending());
        return;
    }
    EXPECT_EQ(*first, "LoadingScene");
    EXPECT_EQ(SceneLoading::LOAD_SCENE_NAME, "LobyScene");
    const auto notice = LobbyNotice::take();
    ASSERT_TRUE(notice.has_value());
    // The reason in the player's language, naming the room, with no placeholder left.
    const std::string reason = tr(c.reasonKey);
    EXPECT_EQ(notice->substr(notice->size() - 20), reason.substr(reason.size() - 20));
    EXPECT_NE(notice->find(tr(table_style::roomNameKey(c.room))), std::string::npos) << *notice;
    EXPECT_EQ(notice->find('{'), std::string::npos) << *notice;
}

// A run that only plays hands has nobody to play the lobby: the refusal is the run's error.
TEST_P(TableRunEntry, ARunThatOnlyPlaysHandsAndMayNotSitEndsWithTheReason) {
    const Case& c = GetParam();
    TestEngine t;
    TableOptions o;
    o.autoplay = AutoplayPolicy::CALL;
    o.hands = 3;
    const auto first = begin(t, c, o);
    EXPECT_EQ(first.has_value(), c.reasonKey == nullptr);
    if (c.reasonKey) {
        EXPECT_NE(TableRun::error().find("--room " + std::to_string(c.room)), std::string::npos) << TableRun::error();
    }
    EXPECT_FALSE(LobbyNotice::pending());
}

INSTANTIATE_TEST_SUITE_P(Rooms, TableRunEntry, ::testing::ValuesIn(kCases));

// Saved records that cannot be read stop the run before the table opens, with the reason.
TEST(TableRunStore, AVisitWhoseSavedGameCannotBeLoadedDoesNotStart) {
    class UnreadableStore final : public KeyValueStore {
    public:
        StoreRead read(std::string_view) override {
            StoreRead r;
            r.error = "disk I/O error";
            return r;
        }
        StoreStatus write(std::string_view, std::string_view) override { return {}; }
        StoreStatus writeAll(const std::vector<std::pair<std::string, std::string>>&) override { return {}; }
        StoreStatus erase(std::string_view) override { return {}; }
    };
    registerFxComponents();
    TableRun::reset();
    StoreUtility::setDeviceStore(std::make_shared<UnreadableStore>());
    struct Restore {
        ~Restore() {
            StoreUtility::setDeviceStore(std::make_shared<MemoryKeyValueStore>());
            GameData::Instance().init();
            TableRun::reset();
        }
    } restore;
    TestEngine t;
    TableOptions o;
    o.room = 1;
    EXPECT_FALSE(TableRun::begin(t.engine(), o).has_value());
    EXPECT_EQ(TableRun::error(), "the saved game could not be loaded: disk I/O error");
}

}  // namespace
}  // namespace velmora
