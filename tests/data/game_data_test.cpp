/*
 * Drives GameData through the googletest cases below, mostly over an in-memory key-value store,
 * and checks both the fields it loads and the exact text left in the store. The usual path is to
 * seed raw JSON under the record keys, call init(), then compare the record members, the store
 * contents, the set-aside entries and the one-time notice. init() has to succeed before saving is
 * allowed, and two small stores that fail on purpose prove the refusal. Clocks are passed in as
 * functions, so install dates, set-aside key names and range limits come out the same on every
 * run. The last tests cover the StoreUtility helpers and GameData::open, which share a
 * process-wide device store that must be cleared after use.
 */
#include "data/game_data.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/money.hpp"
#include "data/store_utility.hpp"
#include "engine/log.hpp"
#include "support/on_scope_exit.hpp"
#include "temp_folder.hpp"

namespace velmora {
namespace {

// These texts are compared byte for byte with what init() writes, so field order, spacing and
// number format all matter. A field added to a record, or a changed default, has to be changed
// here too. Money is a JSON string, not a number, which lets it grow past what a JSON number holds
// exactly.
constexpr const char* kDefaultSetUp =
    R"({"soundOn":true,"voice":0,"speed":1,"restrictions_date":"","gift_date":"","review_check":0,"language":"","server_url":"","hideReasons":false,"showOdds":false,"hideCoach":false,"textScale":100})";
constexpr const char* kDefaultGame = R"({"myItem":10,"gameMoney":"1000000000"})";
constexpr const char* kDefaultAdTime =
    R"({"adTime1":"2024-01-01","adTime2":"2024-01-01","adTime3":"2024-01-01","adTime4":"2024-01-01","adTime5":"2024-01-01"})";
// The install date here equals the one returned by the date function the tests pass in, so the two
// must change together.
constexpr const char* kDefaultEventLog = R"({"installDate":"240315","eventLog1":"","eventLog2":"","eventLog3":""})";

// The store is shared between the test and the GameData, so a test can seed or inspect raw text
// behind its back. The store has to be declared before data, because data's initializer uses it.
// Only the install date is fixed here; tests that check set-aside key names build their own
// GameData with a fixed time as well.
class GameDataTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    GameData data{store, [] { return std::string("240315"); }};

    // The marker tells a missing key from one that holds an empty string, which a plain empty
    // fallback would hide.
    std::string stored(const char* key) { return store->get(key).value_or("<absent>"); }
};

TEST_F(GameDataTest, FirstLaunchWritesTheFourDefaultsInOrder) {
    ASSERT_TRUE(data.init());
    EXPECT_EQ(stored(GameData::SET_UP), kDefaultSetUp);
    EXPECT_EQ(stored(GameData::GAME), kDefaultGame);
    EXPECT_EQ(stored(GameData::AD_TIME), kDefaultAdTime);
    EXPECT_EQ(stored(GameData::EVENT_LOG), kDefaultEventLog);
    // One write per default record: a first launch does not batch them, unlike saveAll() further
    // down, which counts as a single write.
    EXPECT_EQ(store->writeCount(), 4);

    EXPECT_EQ(data.game.gameMoney, "1000000000");
    EXPECT_EQ(data.game.myItem, 10);
    EXPECT_EQ(data.eventLog.eventLog1, "");     // no coffer money yet
    EXPECT_NE(data.adTime.adTime1, "classic");  // the lobby asks for a card design
    EXPECT_NE(data.adTime.adTime1, "simple");
    EXPECT_TRUE(data.setUp.soundOn);
    EXPECT_EQ(data.setUp.speed, 1);
}

TEST_F(GameDataTest, InstallDateComesFromTheClockByDefault) {
    GameData clocked{store};
    // The date is taken on both sides of init() because midnight may pass in between. Matching
    // either one is right, while a single sample could fail once in a long while.
    const std::string before = GameData::localDateYYMMDD();
    ASSERT_TRUE(clocked.init());
    const std::string after = GameData::localDateYYMMDD();
    EXPECT_EQ(before.size(), 6u);
    EXPECT_TRUE(clocked.eventLog.installDate == before || clocked.eventLog.installDate == after);
}

TEST_F(GameDataTest, AStoreWithGameButNoAdTimeKeepsMoneyAndItems) {
    store->write(
        GameData::SET_UP,
        R"({"soundOn":false,"voice":2,"speed":0,"restrictions_date":"","gift_date":"2025-02-03","review_check":1})");
    // Thirty digits are far beyond a 64-bit integer, so this amount survives only if it is handled
    // as text or as a big number from load to store.
    store->write(GameData::GAME, R"({"myItem":3,"gameMoney":"123456789012345678901234567890"})");
    store->write(GameData::EVENT_LOG, R"({"installDate":"230101","eventLog1":"77","eventLog2":"true","eventLog3":""})");
    // Counted after seeding, so the three writes above do not enter into the comparison.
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
    // The healthy record keeps its stored text; loading it does not cause it to be written again.
    EXPECT_EQ(stored(GameData::GAME), R"({"myItem":3,"gameMoney":"123456789012345678901234567890"})");
}

TEST_F(GameDataTest, SaveWritesOnlyTheFourRecords) {
    ASSERT_TRUE(data.init());
    const int writes = store->writeCount();
    // Keys must match exactly: wrong case, a trailing space, a missing underscore and the empty
    // key are all refused, both as a single key and inside a list. A refusal must not touch the
    // store, which the write count below confirms.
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

// Money that moves between the player and the coffer touches two records. If they went out as
// separate writes, a stop between them could lose the amount or count it twice, so the list form
// of save() has to reach the store as one write.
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
    // All four records add just one more write: one for the pair above and one for saveAll() make
    // two.
    EXPECT_EQ(store->writeCount(), writes + 2);
    EXPECT_NE(stored(GameData::SET_UP).find(R"("speed":2)"), std::string::npos);
}

// The keys a store holds beyond the four records: the values loading set aside.
std::map<std::string, std::string> keptAside(const MemoryKeyValueStore& kv) {
    // The result is ordered by key, so AD_TIME comes before EVENT_LOG, GAME and SET_UP whatever
    // order loading worked in. Expected maps can then be compared whole, which also catches an
    // extra or misnamed key.
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : kv.values())
        if (key.find(GameData::SET_ASIDE_MARK) != std::string::npos) out[key] = value;
    return out;
}

// Counts captured lines by a fragment of the log message, so rewording that message breaks the
// tests that use this. The callers read the count while capturing is still on.
int setAsideLogLines() {
    int n = 0;
    for (const std::string& line : Log::captured())
        if (line.find("is kept under") != std::string::npos) ++n;
    return n;
}

// Serves two purposes: it becomes the tail of each set-aside key, and it is the moment against
// which saved dates and cool-downs are measured. Moving it shifts the limits in the range table
// below.
constexpr const char* kNow = "2026-12-24 10:00:00";

// `depth` arrays inside each other, with one number in the innermost.
std::string nested(std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// A stored value that is not a JSON object of its record is kept under its own key before the
// defaults are written over it.
TEST_F(GameDataTest, ValuesThatAreNotObjectsAreSetAsideThenReplacedByDefaults) {
    // Some of these do not parse and others parse to something other than an object. An empty
    // string counts as a damaged value, not as an absent key, and a complete object followed by
    // more text is refused as a whole.
    const char* bad[] = {"", "garbage", "{\"myItem\":", "[1,2]", "\"text\"", "42", "null", "true", "{} trailing"};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        // A new store for each value, since the clock stands still: in a shared store the second
        // round would find its key names taken and get suffixed ones instead.
        auto kv = std::make_shared<MemoryKeyValueStore>();
        for (const char* key : {GameData::SET_UP, GameData::GAME, GameData::AD_TIME, GameData::EVENT_LOG})
            kv->write(key, value);
        GameData d{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
        Log::startCapture();
        const testing::OnScopeExit stopCapture([] { Log::stopCapture(); });  // also after a failed ASSERT
        ASSERT_TRUE(d.init());
        EXPECT_EQ(setAsideLogLines(), 4);
        Log::stopCapture();
        EXPECT_EQ(kv->get(GameData::SET_UP), std::optional<std::string>(kDefaultSetUp));
        EXPECT_EQ(kv->get(GameData::GAME), std::optional<std::string>(kDefaultGame));
        EXPECT_EQ(kv->get(GameData::AD_TIME), std::optional<std::string>(kDefaultAdTime));
        EXPECT_EQ(kv->get(GameData::EVENT_LOG), std::optional<std::string>(kDefaultEventLog));
        const std::map<std::string, std::string> expected = {{"AD_TIME.set_aside 2026-12-24 10:00:00", value},
                                                             {"EVENT_LOG.set_aside 2026-12-24 10:00:00", value},
                                                             {"GAME.set_aside 2026-12-24 10:00:00", value},
                                                             {"SET_UP.set_aside 2026-12-24 10:00:00", value}};
        EXPECT_EQ(keptAside(*kv), expected);
        ASSERT_EQ(d.setAside().size(), 4u);
        // Entries follow the order in which the records are loaded, with SET_UP first and GAME
        // second. That differs from the key order of the map above, so index 1 here is GAME while
        // the map starts with AD_TIME.
        EXPECT_EQ(d.setAside()[1].key, GameData::GAME);
        EXPECT_EQ(d.setAside()[1].reason, "the record is not a JSON object");
        // Asking for the notice also clears it. Four damaged records still give a single notice.
        EXPECT_TRUE(d.takeSetAsideNotice());
        EXPECT_FALSE(d.takeSetAsideNotice());  // the player is told once
    }
}

// The player's money and items: each damaged form is kept as stored, then read as the default (an
// unreadable amount) or as 0 (a negative one); money saved as a JSON number is read as its digits.
TEST(GameDataDamagedGame, EveryDamagedFormIsSetAsideBeforeItIsRepaired) {
    // Pairs the raw text of the GAME record with the money and item count expected after loading,
    // and says whether that text must be kept as damaged.
    struct Case {
        std::string stored;
        std::string money;
        int items;
        bool setAside;
    };
    // The two fields are repaired separately: unreadable money leaves the 3 items alone. 5e9 is
    // whole and becomes 5000000000, while 1.5 is not and falls back to 1000000000. An item count
    // of -4 is readable and becomes 0, but 2147483648 is one past the 32-bit maximum and takes the
    // default 10. For nesting, the record's own braces count as a level: MAX_JSON_DEPTH - 1 arrays
    // inside it just fit, and one more makes the whole record unreadable, so the items are lost as
    // well.
    const Case cases[] = {
        {R"({"myItem":3,"gameMoney":"5000000000"})", "5000000000", 3, false},
        {R"({"myItem":3,"gameMoney":5000000000})", "5000000000", 3, false},
        {R"({"myItem":3,"gameMoney":18446744073709551615})", "18446744073709551615", 3, false},
        {R"({"myItem":3,"gameMoney":-12})", "0", 3, true},
        {R"({"myItem":3,"gameMoney":5e9})", "5000000000", 3, false},
        // Too large for a JSON number to hold exactly: the digits are not known.
        {R"({"myItem":3,"gameMoney":123456789012345678901234567890})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":1.5})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":"abc"})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":""})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":"1.5e9"})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":" 5 "})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":null})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":true})", "1000000000", 3, true},
        {R"({"myItem":3})", "1000000000", 3, true},
        {R"({"myItem":3,"gameMoney":")" + std::string(1001, '7') + "\"}", "1000000000", 3, true},
        // The most the game ever saves reads back as it is.
        {R"({"myItem":3,"gameMoney":")" + Money::ceiling().str() + "\"}", Money::ceiling().str(), 3, false},
        {R"({"myItem":10,"gameMoney":"-5000000000"})", "0", 10, true},
        {R"({"myItem":-4,"gameMoney":"700"})", "700", 0, true},
        {R"({"myItem":"many","gameMoney":"700"})", "700", 10, true},
        {R"({"myItem":2147483648,"gameMoney":"700"})", "700", 10, true},
        {R"({"gameMoney":"700"})", "700", 10, false},  // a missing count is a new player's
        {"not json", "1000000000", 10, true},
        {"[]", "1000000000", 10, true},
        // An extra field nested deeper than any record the game writes: unreadable as a whole, and
        // read without building it (a few hundred thousand levels would overflow the stack).
        {R"({"myItem":3,"gameMoney":"700","x":)" + nested(MAX_JSON_DEPTH) + "}", "1000000000", 10, true},
        {R"({"myItem":3,"gameMoney":"700","x":)" + nested(300'000) + "}", "1000000000", 10, true},
        {R"({"myItem":3,"gameMoney":"700","x":)" + nested(MAX_JSON_DEPTH - 1) + "}", "700", 3, false},
        {"null", "1000000000", 10, true},
        {"", "1000000000", 10, true},
    };
    for (const Case& c : cases) {
        // Cut short because the deepest case is more than 600,000 characters long and would flood
        // a failure message.
        SCOPED_TRACE(c.stored.substr(0, 80));
        auto kv = std::make_shared<MemoryKeyValueStore>();
        // Only GAME is seeded. The other three records are missing and get their defaults, which
        // must not count as damage, since healthy cases expect no notice at all.
        kv->write(GameData::GAME, c.stored);
        GameData d{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
        Log::startCapture();
        const testing::OnScopeExit stopCapture([] { Log::stopCapture(); });  // also after a failed ASSERT
        ASSERT_TRUE(d.init());
        EXPECT_EQ(setAsideLogLines(), c.setAside ? 1 : 0);
        Log::stopCapture();
        EXPECT_EQ(d.game.gameMoney, c.money);
        EXPECT_EQ(d.game.myItem, c.items);
        EXPECT_EQ(d.takeSetAsideNotice(), c.setAside);
        const auto kept = keptAside(*kv);
        if (c.setAside) {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept.begin()->first, "GAME.set_aside 2026-12-24 10:00:00");
            EXPECT_EQ(kept.begin()->second, c.stored);  // byte for byte
            // The repaired record replaces the damaged text in the store, so the next start reads
            // a healthy one.
            EXPECT_EQ(kv->get(GameData::GAME), std::optional<std::string>(recordToText(d.game)));
            ASSERT_EQ(d.setAside().size(), 1u);
            EXPECT_EQ(d.setAside()[0].keptAs, kept.begin()->first);
        } else {
            EXPECT_TRUE(kept.empty());
            // This holds even where the stored form differs from the one in memory: money stored
            // as the number 5000000000 is a string in d.game, yet the store keeps the number until
            // something saves the record.
            EXPECT_EQ(kv->get(GameData::GAME), std::optional<std::string>(c.stored));  // not rewritten
        }
    }
}

// Without its GAME record a store that still holds the others is damaged, not a new game: the player
// is told (once); a store that is empty is a first start and says nothing.
TEST(GameDataDamagedGame, ALostGameRecordBesideTheOthersIsReportedAsDamage) {
    // Lists the records present before the start and whether the absence of GAME must be reported.
    struct Case {
        std::vector<const char*> present;
        bool reported;
    };
    const Case cases[] = {{{}, false},
                          {{GameData::SET_UP}, true},
                          {{GameData::AD_TIME, GameData::EVENT_LOG}, true},
                          {{GameData::SET_UP, GameData::GAME}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present.size());
        auto kv = std::make_shared<MemoryKeyValueStore>();
        // An empty object is a healthy record for the other three, since their missing fields take
        // defaults. For GAME it would be damage, because missing money is reported, so GAME gets
        // its full default text. The string_view makes the comparison look at the characters and
        // not at the pointers.
        for (const char* key : c.present) kv->write(key, key == std::string_view(GameData::GAME) ? kDefaultGame : "{}");
        GameData d{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
        Log::startCapture();
        const testing::OnScopeExit stopCapture([] { Log::stopCapture(); });  // also after a failed ASSERT
        ASSERT_TRUE(d.init());
        Log::stopCapture();
        EXPECT_EQ(d.takeSetAsideNotice(), c.reported);
        // A lost record gets its own entry although there was no text to keep, so the list length
        // is not the same thing as the number of values kept aside.
        EXPECT_EQ(d.setAside().size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(d.setAside()[0].key, GameData::GAME);
        }
        EXPECT_TRUE(kv->get(GameData::GAME).has_value());  // written again, so the next start is quiet
        // A second GameData over the same store stands for the next start of the game.
        GameData again{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
        ASSERT_TRUE(again.init());
        EXPECT_FALSE(again.takeSetAsideNotice());
    }
}

// However many damaged starts share one second (or a clock that stands still), each text gets a key
// of its own and saving goes on.
TEST(GameDataDamagedGame, ManyDamagedStartsInOneSecondEachKeepTheirTextAndSavingGoesOn) {
    auto kv = std::make_shared<MemoryKeyValueStore>();
    // One object goes through all the starts, so this also checks that init() can be repeated and
    // that it empties the set-aside list first. Without that, the list would grow and index 0
    // would keep pointing at the first start's entry.
    GameData d{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
    Log::startCapture();
    constexpr int kStarts = 250;
    for (int i = 0; i < kStarts; ++i) {
        // Each round stores a different unreadable amount, x0, x1 and so on, so a text overwritten
        // by a later one would show up in the lookup below.
        const std::string text = R"({"myItem":1,"gameMoney":"x)" + std::to_string(i) + "\"}";
        kv->write(GameData::GAME, text);
        ASSERT_TRUE(d.init()) << i;
        ASSERT_EQ(d.setAside().size(), 1u) << i;
        EXPECT_EQ(kv->get(d.setAside()[0].keptAs), std::optional<std::string>(text)) << i;
        EXPECT_TRUE(d.storeError().empty()) << i;
    }
    Log::stopCapture();
    // Checked once more at the end: 250 distinct keys must still exist, so no later start has
    // replaced an earlier text.
    EXPECT_EQ(keptAside(*kv).size(), static_cast<std::size_t>(kStarts));
    d.game.gameMoney = "12345";
    EXPECT_TRUE(d.save(GameData::GAME));
    // The item count is 1 and not the default 10, because the last damaged record had a readable
    // count and only its money was replaced.
    EXPECT_EQ(kv->get(GameData::GAME), std::optional<std::string>(R"({"myItem":1,"gameMoney":"12345"})"));
}

// Fixes the naming: the first text in a given second gets the plain key, and the next one gets the
// same key with #2 after it.
TEST(GameDataDamagedGame, TwoDamagedStartsInOneSecondKeepBothTexts) {
    auto kv = std::make_shared<MemoryKeyValueStore>();
    GameData d{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
    kv->write(GameData::GAME, R"({"myItem":1,"gameMoney":"x1"})");
    ASSERT_TRUE(d.init());
    kv->write(GameData::GAME, R"({"myItem":1,"gameMoney":"x2"})");
    ASSERT_TRUE(d.init());
    const std::map<std::string, std::string> expected = {
        {"GAME.set_aside 2026-12-24 10:00:00", R"({"myItem":1,"gameMoney":"x1"})"},
        {"GAME.set_aside 2026-12-24 10:00:00 #2", R"({"myItem":1,"gameMoney":"x2"})"}};
    EXPECT_EQ(keptAside(*kv), expected);
}

// The other records: a field that cannot be read as stored is kept with its record and takes its
// default; the coffer's money is checked like the player's.
TEST_F(GameDataTest, UnreadableFieldsOfEveryRecordAreSetAsideAndTakeTheirDefault) {
    // Uses the fixture's store but not its data member, which has no fixed time and would give
    // set-aside keys that cannot be predicted.
    GameData d{store, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
    const std::string setUp = R"({"soundOn":"yes","voice":300,"speed":-1,"review_check":2.0,"gift_date":5})";
    const std::string adTime = R"({"adTime1":"simple","adTime2":null,"adTime4":"2030-01-01 10:00:00"})";
    const std::string eventLog = R"({"installDate":"230101","eventLog1":"12x","eventLog2":"true"})";
    store->write(GameData::SET_UP, setUp);
    store->write(GameData::GAME, kDefaultGame);
    store->write(GameData::AD_TIME, adTime);
    store->write(GameData::EVENT_LOG, eventLog);

    ASSERT_TRUE(d.init());
    EXPECT_TRUE(d.setUp.soundOn);
    EXPECT_EQ(d.setUp.voice, 0);
    EXPECT_EQ(d.setUp.speed, 1);
    EXPECT_EQ(d.setUp.review_check, 2);  // 2.0 reads as 2
    EXPECT_EQ(d.setUp.gift_date, "");
    EXPECT_EQ(d.adTime.adTime1, "simple");
    EXPECT_EQ(d.adTime.adTime2, "2024-01-01");
    EXPECT_EQ(d.adTime.adTime3, "2024-01-01");  // a missing field takes its default
    EXPECT_EQ(d.eventLog.installDate, "230101");
    EXPECT_EQ(d.eventLog.eventLog1, "");
    EXPECT_EQ(d.eventLog.eventLog2, "true");

    const std::map<std::string, std::string> expected = {{"AD_TIME.set_aside 2026-12-24 10:00:00", adTime},
                                                         {"EVENT_LOG.set_aside 2026-12-24 10:00:00", eventLog},
                                                         {"SET_UP.set_aside 2026-12-24 10:00:00", setUp}};
    EXPECT_EQ(keptAside(*store), expected);
    ASSERT_EQ(d.setAside().size(), 3u);
    // One reason covers the whole record and names every bad field with its stored value as JSON,
    // which is why the text value keeps its quotes and the number has none. review_check is not in
    // it, since 2.0 is accepted.
    EXPECT_EQ(d.setAside()[0].reason,
              "soundOn \"yes\" cannot be read; voice 300 cannot be read; speed -1 cannot be read; "
              "gift_date 5 cannot be read");
    // Index 2 is EVENT_LOG because the healthy GAME record has no entry. The missing eventLog3 is
    // not named either: absence is filled in silently, and only a value that is present but
    // unreadable is listed.
    EXPECT_EQ(d.setAside()[2].reason, "eventLog1 \"12x\" is not a decimal integer");

    // A negative coffer reads as 0, a coffer saved as a number as its digits.
    for (const auto& [stored, coffer] : {std::pair{R"({"eventLog1":"-7"})", "0"}, {R"({"eventLog1":77})", "77"}}) {
        // Only this record changes between rounds, and the same object loads everything again, so
        // the coffer must come from the new text and not from the previous round.
        store->write(GameData::EVENT_LOG, stored);
        ASSERT_TRUE(d.init());
        EXPECT_EQ(d.eventLog.eventLog1, coffer) << stored;
    }
}

// A record saved before one of its fields existed, or edited by hand, reads that field as a new
// player's record has it (sound on, normal speed, ten items, rewards due, installed today), leaves
// the others as stored, and is not rewritten. Only the money is damage when it is missing.
TEST(GameDataMissingFields, AFieldTheStoredRecordLacksTakesItsDefault) {
    // Taken from the record types themselves, so a field added to a record joins the loop below by
    // itself. The order must be that of recordKeys(), because both tables are indexed by the same
    // number.
    const ordered_json defaults[] = {toJson(GameData::SetUp::defaults()), toJson(GameData::Game::defaults()),
                                     toJson(GameData::AdTime::defaults()),
                                     toJson(GameData::EventLog::defaults("240315"))};
    // Stored values that differ from every default, so a field read as stored is told from one defaulted.
    const ordered_json stored[] = {
        ordered_json::parse(
            R"({"soundOn":false,"voice":2,"speed":0,"restrictions_date":"2026-12-30","gift_date":"2026-12-01","review_check":1,"language":"en","server_url":"http://s","hideReasons":true,"showOdds":true,"hideCoach":true,"textScale":125})"),
        ordered_json::parse(R"({"myItem":3,"gameMoney":"700"})"),
        ordered_json::parse(
            R"({"adTime1":"simple","adTime2":"2026-12-24 09:00:00","adTime3":"2026-12-24 09:00:00","adTime4":"2026-12-24 09:00:00","adTime5":"x"})"),
        ordered_json::parse(R"({"installDate":"230101","eventLog1":"5","eventLog2":"true","eventLog3":"token"})"),
    };
    const std::vector<std::string_view> keys = GameData::recordKeys();
    // Compares the number of records only; the order of the two tables has to be kept right by
    // hand.
    ASSERT_EQ(keys.size(), std::size(stored));
    for (std::size_t r = 0; r < keys.size(); ++r) {
        for (const auto& [field, defaultValue] : defaults[r].items()) {
            const std::string key(keys[r]);
            SCOPED_TRACE(key + " without " + field);
            ordered_json record = stored[r];
            // Fails when a record type has gained a field that the stored table above lacks, which
            // is the sign to add it there with a value other than its default.
            ASSERT_TRUE(record.contains(field));
            record.erase(field);
            auto kv = std::make_shared<MemoryKeyValueStore>();
            // All four records are present in every round and only record r lacks a field, so any
            // notice must come from that one gap.
            for (std::size_t k = 0; k < keys.size(); ++k) kv->write(keys[k], (k == r ? record : stored[k]).dump());
            GameData d{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
            Log::startCapture();
            const testing::OnScopeExit stopCapture([] { Log::stopCapture(); });  // also after a failed ASSERT
            ASSERT_TRUE(d.init());
            Log::stopCapture();
            // Listed in the same order as the tables above, so read[r] is the record that lost a
            // field.
            const ordered_json read[] = {toJson(d.setUp), toJson(d.game), toJson(d.adTime), toJson(d.eventLog)};
            // Looks at every field of that record, not just the erased one, so a gap that
            // disturbed its neighbours would be caught.
            for (const auto& [name, value] : read[r].items())
                EXPECT_EQ(value, name == field ? defaultValue : stored[r][name]) << name;
            const bool damage = key == GameData::GAME && field == "gameMoney";
            EXPECT_EQ(d.takeSetAsideNotice(), damage);
            if (!damage) {
                EXPECT_EQ(kv->get(key), std::optional<std::string>(record.dump()));  // not rewritten
            }
        }
    }
}

// Every saved setting has its range: a value of the right type outside it takes the default and is
// set aside like other damage; the edges of each range read as stored. The clock reads kNow.
TEST(GameDataRanges, SavedFieldsOutsideTheirRangeTakeTheirDefault) {
    // The JSON type of the stored value is part of the case: textScale 150 as a number is
    // accepted, while the text "150" is damage. That is why both values are held as JSON and not
    // as strings.
    struct Case {
        const char* key;
        std::string field;
        ordered_json stored;
        ordered_json read;  // the value after loading
        bool setAside;
    };
    // Limits are inclusive and counted from kNow. From 2026-12-24, 30 days run through 7 in
    // December and 23 in January to 2027-01-23, so the 24th is refused. adTime2 may lie one hour
    // ahead and adTime3 half an hour, each refused one second later. Dates must exist in the
    // calendar: 30 February and month 13 fail although the digits fit the pattern. textScale takes
    // certain steps and not a span, since 125 and 150 pass but 120 does not.
    const Case cases[] = {
        {GameData::SET_UP, "voice", 2, 2, false},
        {GameData::SET_UP, "voice", 3, 0, true},
        {GameData::SET_UP, "voice", 99, 0, true},
        {GameData::SET_UP, "speed", 2, 2, false},
        {GameData::SET_UP, "speed", 3, 1, true},
        {GameData::SET_UP, "review_check", 2, 2, false},
        {GameData::SET_UP, "review_check", 7, 0, true},
        {GameData::SET_UP, "gift_date", "2026-12-23", "2026-12-23", false},
        {GameData::SET_UP, "gift_date", "2031-01-01", "2031-01-01", false},  // a later day only makes the gift due
        {GameData::SET_UP, "gift_date", "yesterday", "", true},
        {GameData::SET_UP, "gift_date", "2026-02-30", "", true},
        {GameData::SET_UP, "gift_date", "2026-12-24 10:00:00", "", true},
        {GameData::SET_UP, "textScale", 150, 150, false},
        {GameData::SET_UP, "textScale", 125, 125, false},
        {GameData::SET_UP, "textScale", 120, 100, true},
        {GameData::SET_UP, "textScale", 0, 100, true},
        {GameData::SET_UP, "textScale", "150", 100, true},
        {GameData::SET_UP, "restrictions_date", "", "", false},
        {GameData::SET_UP, "restrictions_date", "2027-01-23", "2027-01-23", false},  // the longest limit, 30 days
        {GameData::SET_UP, "restrictions_date", "2027-01-24", "", true},
        {GameData::SET_UP, "restrictions_date", "2061-01-01", "", true},
        {GameData::SET_UP, "restrictions_date", "soon", "", true},
        // The card design: every design reads as stored, and so does a value that only means "not chosen".
        {GameData::AD_TIME, "adTime1", "four-colour", "four-colour", false},
        {GameData::AD_TIME, "adTime1", "simple", "simple", false},
        {GameData::AD_TIME, "adTime1", "2024-01-01", "2024-01-01", false},
        {GameData::AD_TIME, "adTime1", 4, "2024-01-01", true},
        {GameData::AD_TIME, "adTime2", "2026-12-24 11:00:00", "2026-12-24 11:00:00", false},  // an hour's cool-down
        {GameData::AD_TIME, "adTime2", "2026-12-24 11:00:01", "2024-01-01", true},
        {GameData::AD_TIME, "adTime3", "2026-12-24 10:30:00", "2026-12-24 10:30:00", false},
        {GameData::AD_TIME, "adTime3", "2026-12-24 10:30:01", "2024-01-01", true},
        {GameData::AD_TIME, "adTime4", "2026-12-24 10:10:00", "2026-12-24 10:10:00", false},
        {GameData::AD_TIME, "adTime4", "2099-01-01 00:00:00", "2024-01-01", true},
        {GameData::AD_TIME, "adTime4", "later", "2024-01-01", true},
        {GameData::AD_TIME, "adTime2", "", "", false},
        {GameData::EVENT_LOG, "installDate", "230101", "230101", false},
        {GameData::EVENT_LOG, "installDate", "", "", false},  // how a record without it is written back
        {GameData::EVENT_LOG, "installDate", "231301", "240315", true},
        {GameData::EVENT_LOG, "installDate", "2301011", "240315", true},
        {GameData::EVENT_LOG, "eventLog2", "true", "true", false},
        {GameData::EVENT_LOG, "eventLog2", "yes", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.field + " " + c.stored.dump());
        auto kv = std::make_shared<MemoryKeyValueStore>();
        ordered_json record = ordered_json::object();
        record[c.field] = c.stored;
        kv->write(c.key, record.dump());
        // GAME must be there, because a store that holds another record without it is reported as
        // damaged and would set off the notice in every case. It is written last and the
        // comparison below knows only the other three records, so the table cannot take GAME rows.
        kv->write(GameData::GAME, kDefaultGame);
        GameData d{kv, [] { return std::string("240315"); }, [] { return std::string(kNow); }};
        Log::startCapture();
        const testing::OnScopeExit stopCapture([] { Log::stopCapture(); });  // also after a failed ASSERT
        ASSERT_TRUE(d.init());
        Log::stopCapture();
        EXPECT_EQ(d.takeSetAsideNotice(), c.setAside);
        // Copied into a string so that the comparisons below look at the text and not at pointer
        // values.
        const std::string key = c.key;
        const ordered_json now = key == GameData::SET_UP    ? toJson(d.setUp)
                                 : key == GameData::AD_TIME ? toJson(d.adTime)
                                                            : toJson(d.eventLog);
        EXPECT_EQ(now[c.field], c.read);
        if (c.setAside) {
            ASSERT_EQ(d.setAside().size(), 1u);
            // The space after the name makes sure the field is named in full and followed by its
            // value.
            EXPECT_NE(d.setAside()[0].reason.find(c.field + " "), std::string::npos) << d.setAside()[0].reason;
        }
    }
}

// A store that cannot keep the damaged value gets nothing written over it.
TEST(GameDataDamagedGame, WhenTheValueCannotBeSetAsideNothingIsWritten) {
    // Reads work but every write fails. GAME has negative money, which forces a set-aside, while
    // the other records are healthy empty objects. Keys with a dot, as the set-aside ones have,
    // read as absent, so a name for the kept text looks free and init() gets as far as writing it.
    class RefusingStore final : public KeyValueStore {
    public:
        StoreRead read(std::string_view key) override {
            StoreRead r;
            if (key == GameData::GAME)
                r.value = R"({"myItem":1,"gameMoney":"-1"})";
            else if (key.find('.') == std::string_view::npos)
                r.value = "{}";
            return r;
        }
        StoreStatus write(std::string_view, std::string_view) override { return StoreStatus::failure("disk full"); }
        StoreStatus writeAll(const std::vector<std::pair<std::string, std::string>>&) override {
            // Counts batch writes only; a single write fails too but leaves no trace here.
            ++attempts;
            return StoreStatus::failure("disk full");
        }
        StoreStatus erase(std::string_view) override { return {}; }
        int attempts = 0;
    };
    auto kv = std::make_shared<RefusingStore>();
    GameData d{kv};
    StoreStatus st = d.init();
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error, "disk full");
    // One batch was tried and then init() gave up, passing the store's own error text on. The
    // damaged value is still the only copy, so nothing may replace it.
    EXPECT_EQ(kv->attempts, 1);
    EXPECT_FALSE(d.save(GameData::GAME));  // refused before it reaches the store
    EXPECT_EQ(kv->attempts, 1);
}

// These limits belong to the plain JSON reader, which knows only the type of a field. init() is
// stricter and uses the record's defaults: voice 255 passes here but is out of range there, and an
// item count of 2147483648 reads as 0 here but as 10 there.
TEST_F(GameDataTest, NumbersAtTheEdgesOfTheirFields) {
    // An unsigned 8-bit field and a signed 32-bit field; out of range or fractional reads as 0.
    const std::pair<const char*, int> voices[] = {{"255", 255}, {"256", 0}, {"-1", 0},
                                                  {"1.5", 0},   {"2.0", 2}, {"\"2\"", 0}};
    for (const auto& [number, expected] : voices) {
        auto s = recordFromText<GameData::SetUp>(std::string(R"({"voice":)") + number + "}");
        // A bad field does not fail the record; the reader still returns one, with 0 in that
        // field.
        ASSERT_TRUE(s) << number;
        EXPECT_EQ(s->voice, expected) << number;
    }
    // The lowest value is written as a subtraction because 2147483648 itself does not fit a 32-bit
    // int, so negating it would not be an int expression.
    const std::pair<const char*, std::int32_t> items[] = {{"2147483647", 2147483647},
                                                          {"-2147483648", -2147483647 - 1},
                                                          {"2147483648", 0},
                                                          {"1e300", 0},
                                                          {"-7", -7},
                                                          {"true", 0}};
    for (const auto& [number, expected] : items) {
        auto g = recordFromText<GameData::Game>(std::string(R"({"myItem":)") + number + "}");
        ASSERT_TRUE(g) << number;
        EXPECT_EQ(g->myItem, expected) << number;
    }
}

// Unlike init(), load() handles one record and falls back to nothing. If the stored text is not an
// object, the key is gone or the name is unknown, it returns false.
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
    // Still the 1 from the last good load, not the default 10, so a failed load leaves the record
    // in memory as it was.
    EXPECT_EQ(data.game.myItem, 1);
    EXPECT_FALSE(data.load("GCross"));
}

TEST_F(GameDataTest, PrintWritesNameColonValuePerField) {
    ASSERT_TRUE(data.init());
    // Strings appear without quotes, booleans as words, and an empty value leaves the line ending
    // at the colon. The lines follow the field order of the stored JSON.
    EXPECT_EQ(data.setUp.printLines(),
              (std::vector<std::string>{"soundOn:true", "voice:0", "speed:1", "restrictions_date:", "gift_date:",
                                        "review_check:0", "language:", "server_url:", "hideReasons:false",
                                        "showOdds:false", "hideCoach:false", "textScale:100"}));
    EXPECT_EQ(data.game.printLines(), (std::vector<std::string>{"myItem:10", "gameMoney:1000000000"}));
    data.eventLog.print();  // goes to the debug log only
}

// A store that fails to read must not be taken for a first launch.
class FailingStore final : public KeyValueStore {
public:
    // Returns one of three results: an error for failKey, a value for a known key, or neither for
    // an absent key. The error must stay distinct from absence, since an absent record is replaced
    // by its default.
    StoreRead read(std::string_view key) override {
        StoreRead r;
        if (key == failKey)
            r.error = "disk I/O error";
        else if (auto it = values.find(std::string(key)); it != values.end())
            r.value = it->second;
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

    // By default the third record fails, so SET_UP and GAME have already been read as absent when
    // the error comes. A loader that wrote defaults as it went along would be caught by the write
    // count.
    std::string failKey = GameData::AD_TIME;
    std::map<std::string, std::string> values;
    int writes = 0;
};

TEST(GameDataFailingStore, WritesNothingAndRefusesLaterSaves) {
    auto kv = std::make_shared<FailingStore>();
    GameData d{kv};
    // Writing would succeed in this store, so a count of zero shows that init() did not try, not
    // that it was turned down.
    StoreStatus st = d.init();
    EXPECT_FALSE(st);
    EXPECT_NE(st.error.find("disk I/O error"), std::string::npos);
    EXPECT_EQ(kv->writes, 0);
    // Puts a valid record in memory, so the refusals below are due to the failed init() and not to
    // the contents. Saving now could replace real progress that merely could not be read.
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
    // Pairs each JSON name with its member. The order here is the order of the fields in the saved
    // text, which the test below compares exactly.
    static constexpr auto jsonFields() {
        return std::make_tuple(jsonField("game_title", &PromotedGame::game_title),
                               jsonField("new_best", &PromotedGame::new_best));
    }
};
struct PromotedList {
    std::int32_t list_count = 0;
    std::vector<PromotedGame> list;
    static constexpr auto jsonFields() {
        // The list elements have their own jsonFields(), so saving and loading go down into each
        // entry without further code here.
        return std::make_tuple(jsonField("list_count", &PromotedList::list_count),
                               jsonField("list", &PromotedList::list));
    }
};

TEST(StoreUtility, HelpersWorkOnTheGivenStoreAndOnTheDeviceStore) {
    MemoryKeyValueStore kv;
    // A key that was never saved is an ordinary answer: the check gives false and both load forms
    // come back empty.
    EXPECT_FALSE(StoreUtility::isSaveData(kv, "GCross"));
    EXPECT_FALSE(StoreUtility::dataLoad(kv, "GCross"));
    EXPECT_FALSE(StoreUtility::jsonDataLoad<PromotedList>(kv, "GCross"));

    PromotedList list;
    list.list_count = 1;
    list.list = {{"카드 게임", 2}, {"", 0}};
    ASSERT_TRUE(StoreUtility::jsonDataSave(kv, "GCross", list));
    // Korean text is stored as it is, not as escape sequences, and the empty title is still
    // written out.
    EXPECT_EQ(
        StoreUtility::dataLoad(kv, "GCross"),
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
    // The count was stored as the text "3", which is not converted, so it reads as 0. The list
    // still has two entries: the bare 7 and the object with a bad number both keep their place.
    EXPECT_EQ(back->list_count, 0);
    ASSERT_EQ(back->list.size(), 2u);
    EXPECT_EQ(back->list[1].new_best, 0);
    ASSERT_TRUE(StoreUtility::dataSave(kv, "GCross", R"({"list_count":2,"list":{}})"));
    EXPECT_TRUE(StoreUtility::jsonDataLoad<PromotedList>(kv, "GCross")->list.empty());

    auto device = std::make_shared<MemoryKeyValueStore>();
    // The forms without a store argument work on this process-wide store, so it has to be set
    // before they are used. It is cleared at the end so that later tests do not inherit it.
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
    // 41 digits, too many for any built-in integer or for a double to hold exactly, so the file
    // must carry the amount as text.
    run.game.gameMoney = "31415926535897932384626433832795028841971";
    ASSERT_TRUE(run.save(GameData::GAME));
    StoreUtility::setDeviceStore(nullptr);  // closes the file

    // Opening the same folder again proves that the save reached the disk and did not just live on
    // in the first store object.
    ASSERT_TRUE(GameData::open(folder.path()));
    GameData again;
    ASSERT_TRUE(again.init());
    EXPECT_EQ(again.game.gameMoney, "31415926535897932384626433832795028841971");
    StoreUtility::setDeviceStore(nullptr);

    const auto file = folder / kStoreFileName;
    std::string bytes = testing::readFile(file);
    ASSERT_GT(bytes.size(), 100u);
    // The replacement is exactly 16 characters long, so the file keeps its size and only its
    // beginning is damaged.
    bytes.replace(0, 16, "NOT A DATABASE!!");
    testing::writeFile(file, bytes);
    StoreStatus st = GameData::open(folder.path());
    EXPECT_FALSE(st);
    EXPECT_NE(st.error.find("left as it is"), std::string::npos) << st.error;
    // The refusal must leave the file untouched, with no repair and no fresh file in its place, so
    // the player's data can still be recovered.
    EXPECT_EQ(testing::readFile(file), bytes);
}

}  // namespace
}  // namespace velmora
