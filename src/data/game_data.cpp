/*
 * Loads, checks, repairs and saves the four records that make up a player's saved state. The
 * schemas built from the rule lists say what a stored field may hold, and the kRecords table ties
 * each key to its member, so loading and saving loop over rows instead of naming records. open()
 * comes first when the device's store file is used, then init(), which empties the members and
 * runs loadAll(). A record that had to be repaired has its old text kept under another key before
 * the new text is written. Once storeError_ is set, the save functions refuse to write until
 * init() clears it.
 */
#include "data/game_data.hpp"

#include <array>
#include <type_traits>
#include <utility>

#include "data/saved_record.hpp"
#include "data/store_utility.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "engine/log.hpp"

namespace velmora {

namespace {

template <class R>
std::vector<std::string> fieldLines(const R& record) {
    // Goes through the record's JSON form, so the lines follow the field order toJson gives. A
    // string is written bare because dump() would put quotes round it: a field speed holding 1
    // gives "speed:1".
    std::vector<std::string> lines;
    const ordered_json j = toJson(record);
    for (const auto& [name, value] : j.items()) {
        lines.push_back(name + ":" + (value.is_string() ? value.template get<std::string>() : value.dump()));
    }
    return lines;
}

template <class R>
void printRecord(const R& record) {
    for (const auto& line : record.printLines()) DEBUG_LOG(line);
}

// Ten characters is the length of "2024-01-01", so a day followed by a time is refused here,
// although dateNoLaterThan takes one.
bool isDate(std::string_view text) { return text.size() == 10 && LocalTime::parseDate(text); }

// Empty, or a day or a moment no later than `latest` (when the clock can be read).
bool dateNoLaterThan(std::string_view text, std::optional<LocalTime> latest) {
    if (text.empty()) return true;
    // Without a `latest` only the comparison is dropped; the text must still parse. A moment equal
    // to `latest` passes.
    const auto t = LocalTime::parse(text);
    return t && (!latest || *t <= *latest);
}

// "yyMMdd" of a real day.
bool isYYMMDD(std::string_view text) {
    if (text.size() != 6) return false;
    // The length check above keeps each substr in range. "240229" becomes "2024-02-29", a real
    // day, while "230229" becomes "2023-02-29" and is refused. The fixed "20" means the years 2000
    // to 2099.
    const std::string full = "20" + std::string(text.substr(0, 2)) + "-" + std::string(text.substr(2, 2)) + "-" +
                             std::string(text.substr(4, 2));
    return isDate(full);
}

// --- the records' rules: what a stored field must keep to be read as it is ----------------------------

using SetUp = GameData::SetUp;
using Game = GameData::Game;
using AdTime = GameData::AdTime;
using EventLog = GameData::EventLog;

// Each rule names the member, its stored name and a test that is true for a value that may stay.
constexpr FieldRule<SetUp> kSetUpRules[] = {
    inRangeRule<&SetUp::voice>("voice",
                               [](const SetUp& s, const RepairClock&) { return s.voice < SetUp::VOICE_COUNT; }),
    inRangeRule<&SetUp::speed>("speed",
                               [](const SetUp& s, const RepairClock&) { return s.speed < SetUp::SPEED_COUNT; }),
    // A play limit never ends later than the longest one the options can set.
    inRangeRule<&SetUp::restrictions_date>("restrictions_date",
                                           [](const SetUp& s, const RepairClock& c) {
                                               std::optional<LocalTime> limitEnd;
                                               // The bound is counted in whole days from today's
                                               // date, and its last day is still allowed. When the
                                               // clock gave no time, limitEnd stays empty and just
                                               // the form of the date is checked.
                                               if (c.at) limitEnd = c.at->date().addDays(SetUp::PLAY_LIMIT_MOST_DAYS);
                                               // An empty text passes. isDate is asked as well
                                               // because dateNoLaterThan alone would also take a
                                               // day with a time.
                                               return s.restrictions_date.empty() ||
                                                      (isDate(s.restrictions_date) &&
                                                       dateNoLaterThan(s.restrictions_date, limitEnd));
                                           }),
    inRangeRule<&SetUp::gift_date>(
        "gift_date", [](const SetUp& s, const RepairClock&) { return s.gift_date.empty() || isDate(s.gift_date); }),
    inRangeRule<&SetUp::review_check>(
        "review_check", [](const SetUp& s, const RepairClock&) { return s.review_check <= SetUp::REVIEW_FINISHED; }),
    inRangeRule<&SetUp::textScale>("textScale",
                                   [](const SetUp& s, const RepairClock&) { return SetUp::isTextScale(s.textScale); }),
};

constexpr FieldRule<Game> kGameRules[] = {
    moneyRule<&Game::gameMoney>("gameMoney", MoneyField::Required),
    notNegativeRule<&Game::myItem>("myItem"),
};

// A cool-down never ends later than its length after now: one that does would keep its box or the
// free item away for as long as it says.
constexpr FieldRule<AdTime> kAdTimeRules[] = {
    inRangeRule<&AdTime::adTime2>("adTime2",
                                  [](const AdTime& a, const RepairClock& c) {
                                      // The bound moves with the clock, so an ended cool-down
                                      // passes however old it is; the fields differ just in the
                                      // length they are measured against.
                                      return dateNoLaterThan(a.adTime2, c.latest(GameInfo::luckyCoolTime1));
                                  }),
    inRangeRule<&AdTime::adTime3>("adTime3",
                                  [](const AdTime& a, const RepairClock& c) {
                                      return dateNoLaterThan(a.adTime3, c.latest(GameInfo::luckyCoolTime2));
                                  }),
    inRangeRule<&AdTime::adTime4>("adTime4",
                                  [](const AdTime& a, const RepairClock& c) {
                                      return dateNoLaterThan(a.adTime4, c.latest(GameInfo::freeCoolTime));
                                  }),
};

// eventLog2 is a flag with two stored forms, "true" and empty; a stored "false" does not pass.
constexpr FieldRule<EventLog> kEventLogRules[] = {
    moneyRule<&EventLog::eventLog1>("eventLog1", MoneyField::EmptyMeansZero),
    // Empty is what an older writer left for a record without it, and reads back as written.
    inRangeRule<&EventLog::installDate>(
        "installDate",
        [](const EventLog& e, const RepairClock&) { return e.installDate.empty() || isYYMMDD(e.installDate); }),
    inRangeRule<&EventLog::eventLog2>(
        "eventLog2",
        [](const EventLog& e, const RepairClock&) { return e.eventLog2.empty() || e.eventLog2 == "true"; }),
};

// The schemas are objects at namespace scope because row() takes them by reference as template
// arguments, which needs static storage. Three of them ignore the clock for their defaults.
constexpr RecordSchema<SetUp> kSetUp{GameData::SET_UP, [](const RepairClock&) { return SetUp::defaults(); },
                                     kSetUpRules};
constexpr RecordSchema<Game> kGame{GameData::GAME, [](const RepairClock&) { return Game::defaults(); }, kGameRules};
constexpr RecordSchema<AdTime> kAdTime{GameData::AD_TIME, [](const RepairClock&) { return AdTime::defaults(); },
                                       kAdTimeRules};
// The one schema whose defaults depend on the clock: a fresh record takes today as its install
// date.
constexpr RecordSchema<EventLog> kEventLog{
    GameData::EVENT_LOG, [](const RepairClock& c) { return EventLog::defaults(c.today); }, kEventLogRules};

// One row per saved record of GameData, in the order they load and saveAll() writes them. Everything
// that goes from a key to its record (load, repair, save, defaults) goes through this table.
struct RecordRow {
    const char* key;
    std::string (*text)(const GameData&);
    // Changes the record in memory only; the caller has to save it afterwards.
    void (*setDefaults)(GameData&, const RepairClock&);
    // Reads a stored text into the record through the repair step; returns why it was repaired ("" when
    // it was read as stored). With `onlyObject`, a text that is not a JSON object changes nothing and
    // gives none.
    std::optional<std::string> (*read)(GameData&, std::string_view text, const RepairClock&, bool onlyObject);
};

// The member and its schema are fixed at compile time, so the lambdas capture nothing and convert
// to the plain function pointers RecordRow holds. That lets the whole table be a constant.
template <auto Member, const auto& Schema>
constexpr RecordRow row() {
    using R = std::remove_cvref_t<decltype(std::declval<GameData&>().*Member)>;
    return {
        Schema.key, [](const GameData& d) { return recordToText(d.*Member); },
        [](GameData& d, const RepairClock& c) { d.*Member = Schema.defaults(c); },
        [](GameData& d, std::string_view text, const RepairClock& c, bool onlyObject) -> std::optional<std::string> {
            // Reads into a local record first, so returning nullopt below leaves the member in `d`
            // as it was.
            R record;
            StoredRecordRead r = readStoredRecord(Schema, text, record, c);
            if (!r.object && onlyObject) return std::nullopt;
            d.*Member = std::move(record);
            // An empty reason is still a value, meaning "read as stored"; only nullopt means that
            // nothing was read.
            return std::move(r.reason);
        }};
}

// A record without a row here is not loaded, saved or found by its key.
constexpr RecordRow kRecords[] = {
    row<&GameData::setUp, kSetUp>(),
    row<&GameData::game, kGame>(),
    row<&GameData::adTime, kAdTime>(),
    row<&GameData::eventLog, kEventLog>(),
};
constexpr std::size_t kRecordCount = std::size(kRecords);

// Keys match exactly. The pointer leads into the constant table, so it stays valid; an unknown key
// gives null, which callers taking outside keys must check.
const RecordRow* findRecord(std::string_view key) {
    for (const RecordRow& r : kRecords)
        if (key == r.key) return &r;
    return nullptr;
}

}  // namespace

// --- records -----------------------------------------------------------------------------------------

GameData::SetUp GameData::SetUp::defaults() {
    SetUp s;
    s.soundOn = true;
    s.voice = 0;
    s.speed = 1;
    s.review_check = 0;
    return s;
}

GameData::Game GameData::Game::defaults() {
    Game g;
    g.myItem = 10;
    // One billion, held as decimal text like other money, so an amount is not bound by the width
    // of an integer.
    g.gameMoney = "1000000000";
    return g;
}

GameData::AdTime GameData::AdTime::defaults() {
    AdTime a;
    // On a clock later than this day, the value lies below the cool-down rules' upper bound, so a
    // fresh record passes them when it is next loaded.
    a.adTime1 = a.adTime2 = a.adTime3 = a.adTime4 = a.adTime5 = "2024-01-01";
    return a;
}

GameData::EventLog GameData::EventLog::defaults(std::string today) {
    EventLog e;
    e.installDate = std::move(today);
    return e;
}

std::vector<std::string> GameData::SetUp::printLines() const { return fieldLines(*this); }
std::vector<std::string> GameData::Game::printLines() const { return fieldLines(*this); }
std::vector<std::string> GameData::AdTime::printLines() const { return fieldLines(*this); }
std::vector<std::string> GameData::EventLog::printLines() const { return fieldLines(*this); }
void GameData::SetUp::print() const { printRecord(*this); }
void GameData::Game::print() const { printRecord(*this); }
void GameData::AdTime::print() const { printRecord(*this); }
void GameData::EventLog::print() const { printRecord(*this); }

// --- GameData ----------------------------------------------------------------------------------------

std::string GameData::localDateYYMMDD() { return GameClock::now().yyMMdd(); }

std::string GameData::localDateTime() { return GameClock::now().dateTimeText(); }

GameData::GameData() : today_(&GameData::localDateYYMMDD), now_(&GameData::localDateTime) {}

// An empty function is replaced by the real clock, since calling an empty std::function throws. A
// null store is accepted too: store() then falls back to the device's.
GameData::GameData(std::shared_ptr<KeyValueStore> store, std::function<std::string()> today,
                   std::function<std::string()> now)
    : store_(std::move(store)),
      today_(today ? std::move(today) : std::function<std::string()>(&localDateYYMMDD)),
      now_(now ? std::move(now) : std::function<std::string()>(&localDateTime)) {}

// Looked up on each call and not remembered, so an object built before open() still uses the store
// that open() sets.
KeyValueStore& GameData::store() { return store_ ? *store_ : StoreUtility::deviceStore(); }

StoreStatus GameData::open(const std::filesystem::path& dataFolder) {
    auto opened = SqliteKeyValueStore::open(dataFolder / kStoreFileName);
    if (!opened.store) return StoreStatus::failure(opened.error);
    // Read every record once now, so a file that opens but cannot be read stops the start here.
    for (const RecordRow& record : kRecords) {
        // A record that is simply not there is no failure here, so a new, empty store opens;
        // loadAll() gives it the defaults.
        if (auto r = opened.store->read(record.key); r.failed())
            return StoreStatus::failure("The saved game " + opened.store->file().string() +
                                        " cannot be read: " + r.error + ". The file has been left as it is.");
    }
    // Done only after every read succeeded, so a failed open leaves the device store that was set
    // before in place.
    StoreUtility::setDeviceStore(opened.store);
    return StoreStatus::success();
}

std::vector<std::string_view> GameData::recordKeys() {
    std::vector<std::string_view> keys;
    // The views point at the table's constant keys, not at anything local, so they outlive this
    // call.
    for (const RecordRow& record : kRecords) keys.emplace_back(record.key);
    return keys;
}

StoreStatus GameData::init() {
    // A fresh load: saves are refused again only if this one fails too.
    storeError_.clear();
    // The members are emptied first because loadAll() can return before filling them, and records
    // of an earlier load must not remain then.
    setUp = {};
    game = {};
    adTime = {};
    eventLog = {};
    return loadAll();
}

StoreStatus GameData::loadAll() {
    KeyValueStore& kv = store();
    // All reads are done before any record is changed or written. If the fourth read fails, the
    // first three have not yet been repaired or replaced by defaults in the store.
    std::array<StoreRead, kRecordCount> reads;
    for (std::size_t i = 0; i < kRecordCount; ++i) {
        reads[i] = kv.read(kRecords[i].key);
        if (reads[i].failed()) {
            // From here on save() and saveAll() refuse, so the empty records in memory cannot
            // overwrite stored ones that could not be read.
            storeError_ = reads[i].error;
            return StoreStatus::failure(storeError_);
        }
    }
    setAside_.clear();
    // One clock serves the whole load, so the install date, the date limits and the set-aside
    // texts all go by the same moment.
    const RepairClock clock = RepairClock::of(today_(), now_());
    StoreStatus result;
    bool anyFound = false;
    for (const StoreRead& r : reads) anyFound = anyFound || r.found();
    for (std::size_t i = 0; i < kRecordCount; ++i) {
        const RecordRow& record = kRecords[i];
        if (!reads[i].found()) {
            record.setDefaults(*this, clock);
            // The defaults must be set before this, as save() writes what the member holds. A
            // failed write does not stop the load; the first failure is remembered and returned at
            // the end.
            if (auto st = save(record.key); !st && result) result = st;
            // A store that kept its other records but lost the money is damaged, not a new game: the
            // player starts over with the new player's money, and is told so.
            if (record.key == std::string_view(GAME) && anyFound) {
                const std::string reason = "the GAME record is missing while the other records remain";
                logWarn("The saved GAME could not be read ({}); it starts again from the new player's record.", reason);
                // The middle value is empty because there was no stored text to keep. With SET_UP
                // found and GAME missing this entry is made; with nothing found at all, it is a
                // new game and none is.
                setAside_.push_back({GAME, "", reason});
                noticePending_ = true;
            }
            continue;
        }
        const std::string& text = *reads[i].value;
        // Passing false for onlyObject means a value always comes back, so it can be dereferenced
        // directly. Even text that is not a JSON object fills the record and gives its reason.
        const std::string reason = *record.read(*this, text, clock, false);
        if (reason.empty()) continue;
        if (auto st = keepAsideAndSave(record.key, text, reason, clock.now); !st) {
            // Nothing may overwrite a value that could not be kept.
            storeError_ = st.error;
            return st;
        }
    }
    return result;
}

StoreStatus GameData::keepAsideAndSave(std::string_view key, const std::string& text, const std::string& reason,
                                       const std::string& now) {
    // Expects the member to hold the repaired record already, since its text is what replaces the
    // old one. The key must be one from kRecords: findRecord's result is used unchecked.
    const KeptAside kept = keepAsideAndWrite(store(), key, text, findRecord(key)->text(*this), now);
    if (!kept.status) {
        logError("The saved {} could not be read ({}) and could not be set aside: {}. Nothing more is saved.", key,
                 reason, kept.status.error);
        return kept.status;
    }
    logWarn("The saved {} could not be read as it was ({}); the stored text is kept under \"{}\".", key, reason,
            kept.keptAs);
    // Noted only after the store has accepted the change, so each entry names a text that was
    // really kept.
    setAside_.push_back({std::string(key), kept.keptAs, reason});
    noticePending_ = true;
    return kept.status;
}

bool GameData::takeSetAsideNotice() {
    // Reading clears the flag, so one load is announced once. The list in setAside_ stays until
    // the next load.
    const bool pending = noticePending_;
    noticePending_ = false;
    return pending;
}

StoreStatus GameData::saveAll() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const RecordRow& record : kRecords) entries.emplace_back(record.key, record.text(*this));
    // Refusing here protects the stored records: after a failed load, the members may not hold
    // what the store does.
    if (!storeError_.empty()) return StoreStatus::failure("not saved, the store could not be read: " + storeError_);
    return store().writeAll(entries);
}

StoreStatus GameData::save(std::string_view key) {
    // The key is checked before the store's state, so a wrong name is reported as such even while
    // saving is refused.
    const RecordRow* record = findRecord(key);
    if (!record) return StoreStatus::failure("no saved record is named \"" + std::string(key) + "\"");
    if (!storeError_.empty()) return StoreStatus::failure("not saved, the store could not be read: " + storeError_);
    return store().write(key, record->text(*this));
}

StoreStatus GameData::save(std::initializer_list<std::string_view> keys) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::string_view key : keys) {
        // Unknown keys are passed over as long as one is known: GAME with an unknown name writes
        // just GAME. The call fails only when nothing is left to write.
        if (const RecordRow* record = findRecord(key)) entries.emplace_back(std::string(key), record->text(*this));
    }
    if (entries.empty()) return StoreStatus::failure("none of the keys names a saved record");
    if (!storeError_.empty()) return StoreStatus::failure("not saved, the store could not be read: " + storeError_);
    if (entries.size() == 1) return store().write(entries[0].first, entries[0].second);
    return store().writeAll(entries);
}

bool GameData::load(std::string_view key) {
    const RecordRow* record = findRecord(key);
    if (!record) return false;
    StoreRead r = store().read(key);
    if (!r.found()) return false;
    // True also when the record had to be repaired, as any reason counts as read. The repair then
    // stays in memory until a save. Text that is not a JSON object gives false and leaves the
    // record unchanged.
    return record->read(*this, *r.value, RepairClock::of(today_(), now_()), true).has_value();
}

}  // namespace velmora
