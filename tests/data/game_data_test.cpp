#include "data/game_data.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "data/store_utility.hpp"
#include "temp_folder.hpp"

namespace velmora {
namespace {

constexpr const char* kDefaultSetUp =
    R"({"soundOn":true,"voice":0,"speed":1,"restrictions_date":"","gift_date":"","review_check":0})";
constexpr const char* kDefaultGame = R"({"myItem":10,"gameMoney":"1000000000"})";
constexpr const char* kDefaultAdTime =
    R"({"adTime1":"2024-01-01","adTime2":"2024-01-01","adTime3":"2024-01-01","adTime4":"2024-01-01","adTime5":"2024-01-01"})";
constexpr const char* kDefaultEventLog = R"({"installDate":"240315","eventLog1":"","eventLog2":"","eventLog3":""})";

class GameDataTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    GameData data{store, [] { return std::string("240315"); }};

    std::string stored(const char* key) { return store->get(key).value_or("<absent>"); }
};

TEST_F(GameDataTest, FirstLaunchWritesTheFourDefaultsInOrder) {
    ASSERT_TRUE(data.init());
    EXPECT_EQ(stored(GameData::SET_UP), kDefaultSetUp);
    EXPECT_EQ(stored(GameData::GAME), kDefaultGame);
    EXPECT_EQ(stored(GameData::AD_TIME), kDefaultAdTime);
    EXPECT_EQ(stored(GameData::EVENT_LOG), kDefaultEventLog);
    EXPECT_EQ(store->writeCount(), 4);

    EXPECT_EQ(data.game.gameMoney, "1000000000");
    EXPECT_EQ(data.game.myItem, 10);
    EXPECT_EQ(data.eventLog.eventLog1, "");  // no coffer money yet
    EXPECT_NE(data.adTime.adTime1, "classic");  // the lobby asks for a card design
    EXPECT_NE(data.adTime.adTime1, "simple");
    EXPECT_TRUE(data.setUp.soundOn);
    EXPECT_EQ(data.setUp.speed, 1);
}

TEST_F(GameDataTest, InstallDateComesFromTheClockByDefault) {
    GameData clocked{store};
    const std::string before = GameData::localDateYYMMDD();
    ASSERT_TRUE(clocked.init());
    const std::string after = GameData::localDateYYMMDD();
    EXPECT_EQ(before.size(), 6u);
    EXPECT_TRUE(clocked.eventLog.installDate == before || clocked.eventLog.installDate == after);
}

TEST_F(GameDataTest, AStoreWithGameButNoAdTimeKeepsMoneyAndItems) {
    store->write(GameData::SET_UP, R"({"soundOn":false,"voice":2,"speed":0,"restrictions_date":"","gift_date":"2025-02-03","review_check":1})");
    store->write(GameData::GAME, R"({"myItem":3,"gameMoney":"123456789012345678901234567890"})");
    store->write(GameData::EVENT_LOG, R"({"installDate":"230101","eventLog1":"77","eventLog2":"true","eventLog3":""})");
    const int writesBefore = store->writeCount();

    ASSERT_TRUE(data.init());
    EXPECT_EQ(data.game.myItem, 3);
    EXPECT_EQ(data.game.gameMoney, "123456789012345678901234567890");
    EXPECT_FALSE(data.setUp.soundOn);
    EXPECT_EQ(data.setUp.voice, 2);
    EXPECT_EQ(data.eventLog.eventLog1, "77");
    EXPECT_EQ(data.adTime, GameData::AdTime::defaults());
    // Only the missing record is written.
    EXPECT_EQ(store->writeCount(), writesBefore + 1);
    EXPECT_EQ(stored(GameData::AD_TIME), kDefaultAdTime);
    EXPECT_EQ(stored(GameData::GAME), R"({"myItem":3,"gameMoney":"123456789012345678901234567890"})");
}

TEST_F(GameDataTest, SaveWritesOnlyTheFourRecords) {
    ASSERT_TRUE(data.init());
    const int writes = store->writeCount();
    for (const char* key : {"GCross", "game", "GAME ", "", "SETUP"}) {
        EXPECT_FALSE(data.save(key)) << key;
        EXPECT_FALSE(data.save({key})) << key;
    }
    EXPECT_EQ(store->writeCount(), writes);
    EXPECT_FALSE(store->contains("GCross"));

    data.game.gameMoney = "999";
    ASSERT_TRUE(data.save(GameData::GAME));
    EXPECT_EQ(stored(GameData::GAME), R"({"myItem":10,"gameMoney":"999"})");
}

TEST_F(GameDataTest, RecordsThatChangeTogetherAreSavedInOneWrite) {
    ASSERT_TRUE(data.init());
    const int writes = store->writeCount();
    data.game.gameMoney = "900";
    data.eventLog.eventLog1 = "100";
    ASSERT_TRUE(data.save({GameData::GAME, GameData::EVENT_LOG}));
    EXPECT_EQ(store->writeCount(), writes + 1);
    EXPECT_EQ(stored(GameData::GAME), R"({"myItem":10,"gameMoney":"900"})");
    EXPECT_NE(stored(GameData::EVENT_LOG).find(R"("eventLog1":"100")"), std::string::npos);

    data.setUp.speed = 2;
    ASSERT_TRUE(data.saveAll());
    EXPECT_EQ(store->writeCount(), writes + 2);
    EXPECT_NE(stored(GameData::SET_UP).find(R"("speed":2)"), std::string::npos);
}

// A stored value that is not a JSON object of its record counts as absent: the defaults are used and
// written back.
TEST_F(GameDataTest, ValuesThatAreNotObjectsAreReplacedByDefaults) {
    const char* bad[] = {"", "garbage", "{\"myItem\":", "[1,2]", "\"text\"", "42", "null", "true", "{} trailing"};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        auto kv = std::make_shared<MemoryKeyValueStore>();
        for (const char* key : {GameData::SET_UP, GameData::GAME, GameData::AD_TIME, GameData::EVENT_LOG})
            kv->write(key, value);
        GameData d{kv, [] { return std::string("240315"); }};
        ASSERT_TRUE(d.init());
        EXPECT_EQ(kv->get(GameData::SET_UP), std::optional<std::string>(kDefaultSetUp));
        EXPECT_EQ(kv->get(GameData::GAME), std::optional<std::string>(kDefaultGame));
        EXPECT_EQ(kv->get(GameData::AD_TIME), std::optional<std::string>(kDefaultAdTime));
        EXPECT_EQ(kv->get(GameData::EVENT_LOG), std::optional<std::string>(kDefaultEventLog));
    }
}

// An object is taken as stored; a missing field or one of the wrong type reads as zero or empty, and
// nothing is written back.
TEST_F(GameDataTest, MissingAndMistypedFieldsReadAsZero) {
    store->write(GameData::SET_UP,
                 R"({"soundOn":"yes","voice":300,"speed":-1,"review_check":2.0,"gift_date":5,"extra":[1]})");
    store->write(GameData::GAME, R"({"gameMoney":5000})");
    store->write(GameData::AD_TIME, R"({"adTime1":"simple","adTime2":null,"adTime4":"2030-01-01 10:00:00"})");
    store->write(GameData::EVENT_LOG, R"({"eventLog1":"12x","myItem":4})");
    const int writes = store->writeCount();

    ASSERT_TRUE(data.init());
    EXPECT_EQ(store->writeCount(), writes);

    EXPECT_FALSE(data.setUp.soundOn);
    EXPECT_EQ(data.setUp.voice, 0);
    EXPECT_EQ(data.setUp.speed, 0);
    EXPECT_EQ(data.setUp.review_check, 2);
    EXPECT_EQ(data.setUp.gift_date, "");
    EXPECT_EQ(data.setUp.restrictions_date, "");

    EXPECT_EQ(data.game.myItem, 0);
    EXPECT_EQ(data.game.gameMoney, "");  // the caller's money rule decides what an empty text means

    EXPECT_EQ(data.adTime.adTime1, "simple");
    EXPECT_EQ(data.adTime.adTime2, "");
    EXPECT_EQ(data.adTime.adTime4, "2030-01-01 10:00:00");

    EXPECT_EQ(data.eventLog.eventLog1, "12x");  // texts are not validated here
    EXPECT_EQ(data.eventLog.installDate, "");
}

TEST_F(GameDataTest, NumbersAtTheEdgesOfTheirFields) {
    // An unsigned 8-bit field and a signed 32-bit field; out of range or fractional reads as 0.
    const std::pair<const char*, int> voices[] = {
        {"255", 255}, {"256", 0}, {"-1", 0}, {"1.5", 0}, {"2.0", 2}, {"\"2\"", 0}};
    for (const auto& [number, expected] : voices) {
        auto s = recordFromText<GameData::SetUp>(std::string(R"({"voice":)") + number + "}");
        ASSERT_TRUE(s) << number;
        EXPECT_EQ(s->voice, expected) << number;
    }
    const std::pair<const char*, std::int32_t> items[] = {
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", 0},
        {"1e300", 0}, {"-7", -7}, {"true", 0}};
    for (const auto& [number, expected] : items) {
        auto g = recordFromText<GameData::Game>(std::string(R"({"myItem":)") + number + "}");
        ASSERT_TRUE(g) << number;
        EXPECT_EQ(g->myItem, expected) << number;
    }
}

TEST_F(GameDataTest, LoadReplacesARecordOnlyFromAStoredObject) {
    ASSERT_TRUE(data.init());
    store->write(GameData::GAME, R"({"myItem":1,"gameMoney":"2"})");
    EXPECT_TRUE(data.load(GameData::GAME));
    EXPECT_EQ(data.game.gameMoney, "2");

    store->write(GameData::GAME, "[]");
    EXPECT_FALSE(data.load(GameData::GAME));
    EXPECT_EQ(data.game.gameMoney, "2");
    store->erase(GameData::GAME);
    EXPECT_FALSE(data.load(GameData::GAME));
    EXPECT_EQ(data.game.myItem, 1);
    EXPECT_FALSE(data.load("GCross"));
}

TEST_F(GameDataTest, PrintWritesNameColonValuePerField) {
    ASSERT_TRUE(data.init());
    EXPECT_EQ(data.setUp.printLines(),
              (std::vector<std::string>{"soundOn:true", "voice:0", "speed:1", "restrictions_date:", "gift_date:",
                                        "review_check:0"}));
    EXPECT_EQ(data.game.printLines(), (std::vector<std::string>{"myItem:10", "gameMoney:1000000000"}));
    data.eventLog.print();  // goes to the debug log only
}

// A store that fails to read must not be taken for a first launch.
class FailingStore final : public KeyValueStore {
public:
    StoreRead read(std::string_view key) override {
        StoreRead r;
        if (key == failKey) r.error = "disk I/O error";
        else if (auto it = values.find(std::string(key)); it != values.end()) r.value = it->second;
        return r;
    }
    StoreStatus write(std::string_view key, std::string_view value) override {
        ++writes;
        values[std::string(key)] = value;
        return {};
    }
    StoreStatus writeAll(const std::vector<std::pair<std::string, std::string>>& entries) override {
        ++writes;
        for (const auto& [k, v] : entries) values[k] = v;
        return {};
    }
    StoreStatus erase(std::string_view) override { return {}; }

    std::string failKey = GameData::AD_TIME;
    std::map<std::string, std::string> values;
    int writes = 0;
};

TEST(GameDataFailingStore, WritesNothingAndRefusesLaterSaves) {
    auto kv = std::make_shared<FailingStore>();
    GameData d{kv};
    StoreStatus st = d.init();
    EXPECT_FALSE(st);
    EXPECT_NE(st.error.find("disk I/O error"), std::string::npos);
    EXPECT_EQ(kv->writes, 0);
    d.game = GameData::Game::defaults();
    EXPECT_FALSE(d.save(GameData::GAME));
    EXPECT_FALSE(d.saveAll());
    EXPECT_EQ(kv->writes, 0);
}

// ---------------------------------------------------------------------------------------------------
// The key-value helpers, with a record of the shape the cross-promotion list has.

struct PromotedGame {
    std::string game_title;
    std::int32_t new_best = 0;
    static constexpr auto jsonFields() {
        return std::make_tuple(jsonField("game_title", &PromotedGame::game_title),
                               jsonField("new_best", &PromotedGame::new_best));
    }
};
struct PromotedList {
    std::int32_t list_count = 0;
    std::vector<PromotedGame> list;
    static constexpr auto jsonFields() {
        return std::make_tuple(jsonField("list_count", &PromotedList::list_count),
                               jsonField("list", &PromotedList::list));
    }
};

TEST(StoreUtility, HelpersWorkOnTheGivenStoreAndOnTheDeviceStore) {
    MemoryKeyValueStore kv;
    EXPECT_FALSE(StoreUtility::isSaveData(kv, "GCross"));
    EXPECT_FALSE(StoreUtility::dataLoad(kv, "GCross"));
    EXPECT_FALSE(StoreUtility::jsonDataLoad<PromotedList>(kv, "GCross"));

    PromotedList list;
    list.list_count = 1;
    list.list = {{"카드 게임", 2}, {"", 0}};
    ASSERT_TRUE(StoreUtility::jsonDataSave(kv, "GCross", list));
    EXPECT_EQ(StoreUtility::dataLoad(kv, "GCross"),
              std::optional<std::string>(
                  R"({"list_count":1,"list":[{"game_title":"카드 게임","new_best":2},{"game_title":"","new_best":0}]})"));
    auto back = StoreUtility::jsonDataLoad<PromotedList>(kv, "GCross");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->list.size(), 2u);
    EXPECT_EQ(back->list[0].game_title, "카드 게임");
    EXPECT_EQ(back->list[0].new_best, 2);

    // Entries of the wrong shape read as empty entries; a list that is not a list reads as empty.
    ASSERT_TRUE(StoreUtility::dataSave(kv, "GCross", R"({"list_count":"3","list":[7,{"new_best":"x"}]})"));
    back = StoreUtility::jsonDataLoad<PromotedList>(kv, "GCross");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->list_count, 0);
    ASSERT_EQ(back->list.size(), 2u);
    EXPECT_EQ(back->list[1].new_best, 0);
    ASSERT_TRUE(StoreUtility::dataSave(kv, "GCross", R"({"list_count":2,"list":{}})"));
    EXPECT_TRUE(StoreUtility::jsonDataLoad<PromotedList>(kv, "GCross")->list.empty());

    auto device = std::make_shared<MemoryKeyValueStore>();
    StoreUtility::setDeviceStore(device);
    ASSERT_TRUE(StoreUtility::dataSave("k", "v"));
    EXPECT_TRUE(StoreUtility::isSaveData("k"));
    EXPECT_EQ(device->get("k"), std::optional<std::string>("v"));
    StoreUtility::setDeviceStore(nullptr);
}

// Opening the run's saved game: a healthy file becomes the device store; a damaged one is refused and
// kept byte for byte.
TEST(GameDataOpen, OpensTheSavedGameOrRefusesADamagedOne) {
    testing::TempFolder folder;
    ASSERT_TRUE(GameData::open(folder.path()));
    GameData run;  // over the device store, as the run's GameData is
    ASSERT_TRUE(run.init());
    run.game.gameMoney = "31415926535897932384626433832795028841971";
    ASSERT_TRUE(run.save(GameData::GAME));
    StoreUtility::setDeviceStore(nullptr);  // closes the file

    ASSERT_TRUE(GameData::open(folder.path()));
    GameData again;
    ASSERT_TRUE(again.init());
    EXPECT_EQ(again.game.gameMoney, "31415926535897932384626433832795028841971");
    StoreUtility::setDeviceStore(nullptr);

    const auto file = folder / kStoreFileName;
    std::string bytes = testing::readFile(file);
    ASSERT_GT(bytes.size(), 100u);
    bytes.replace(0, 16, "NOT A DATABASE!!");
    testing::writeFile(file, bytes);
    StoreStatus st = GameData::open(folder.path());
    EXPECT_FALSE(st);
    EXPECT_NE(st.error.find("left as it is"), std::string::npos) << st.error;
    EXPECT_EQ(testing::readFile(file), bytes);
}

}  // namespace
}  // namespace velmora
