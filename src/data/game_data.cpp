#include "data/game_data.hpp"

#include <array>

#include "data/store_utility.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/game_clock.hpp"

namespace velmora {

namespace {

constexpr std::array<const char*, 4> kKeys = {GameData::SET_UP, GameData::GAME, GameData::AD_TIME,
                                              GameData::EVENT_LOG};

template <class R>
std::vector<std::string> fieldLines(const R& record) {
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
    g.gameMoney = "1000000000";
    return g;
}

GameData::AdTime GameData::AdTime::defaults() {
    AdTime a;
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

GameData::GameData() : today_(&GameData::localDateYYMMDD) {}

GameData::GameData(std::shared_ptr<KeyValueStore> store, std::function<std::string()> today)
    : store_(std::move(store)), today_(today ? std::move(today) : std::function<std::string()>(&localDateYYMMDD)) {}

KeyValueStore& GameData::store() { return store_ ? *store_ : StoreUtility::deviceStore(); }

StoreStatus GameData::open(const std::filesystem::path& dataFolder) {
    auto opened = SqliteKeyValueStore::open(dataFolder / kStoreFileName);
    if (!opened.store) return StoreStatus::failure(opened.error);
    // Read every record once now, so a file that opens but cannot be read stops the start here.
    for (const char* key : kKeys) {
        if (auto r = opened.store->read(key); r.failed())
            return StoreStatus::failure("The saved game " + opened.store->file().string() +
                                        " cannot be read: " + r.error + ". The file has been left as it is.");
    }
    StoreUtility::setDeviceStore(opened.store);
    return StoreStatus::success();
}

StoreStatus GameData::init() {
    setUp = {};
    game = {};
    adTime = {};
    eventLog = {};
    return loadAll();
}

StoreStatus GameData::loadAll() {
    KeyValueStore& kv = store();
    std::array<StoreRead, kKeys.size()> reads;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        reads[i] = kv.read(kKeys[i]);
        if (reads[i].failed()) {
            storeError_ = reads[i].error;
            return StoreStatus::failure(storeError_);
        }
    }
    StoreStatus result;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // A value that is not a JSON object of the record counts as absent.
        if (reads[i].found() && applyText(kKeys[i], *reads[i].value)) continue;
        setDefaults(kKeys[i]);
        if (auto st = save(kKeys[i]); !st && result) result = st;
    }
    return result;
}

StoreStatus GameData::saveAll() {
    return save({SET_UP, GAME, AD_TIME, EVENT_LOG});
}

std::optional<std::string> GameData::recordText(std::string_view key) const {
    if (key == SET_UP) return recordToText(setUp);
    if (key == GAME) return recordToText(game);
    if (key == AD_TIME) return recordToText(adTime);
    if (key == EVENT_LOG) return recordToText(eventLog);
    return std::nullopt;
}

bool GameData::applyText(std::string_view key, std::string_view text) {
    auto apply = [&](auto& record) {
        auto parsed = recordFromText<std::decay_t<decltype(record)>>(text);
        if (!parsed) return false;
        record = std::move(*parsed);
        return true;
    };
    if (key == SET_UP) return apply(setUp);
    if (key == GAME) return apply(game);
    if (key == AD_TIME) return apply(adTime);
    if (key == EVENT_LOG) return apply(eventLog);
    return false;
}

void GameData::setDefaults(std::string_view key) {
    if (key == SET_UP) setUp = SetUp::defaults();
    else if (key == GAME) game = Game::defaults();
    else if (key == AD_TIME) adTime = AdTime::defaults();
    else if (key == EVENT_LOG) eventLog = EventLog::defaults(today_());
}

StoreStatus GameData::save(std::string_view key) {
    auto text = recordText(key);
    if (!text) return StoreStatus::failure("no saved record is named \"" + std::string(key) + "\"");
    if (!storeError_.empty()) return StoreStatus::failure("not saved, the store could not be read: " + storeError_);
    return store().write(key, *text);
}

StoreStatus GameData::save(std::initializer_list<std::string_view> keys) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::string_view key : keys) {
        if (auto text = recordText(key)) entries.emplace_back(std::string(key), std::move(*text));
    }
    if (entries.empty()) return StoreStatus::failure("none of the keys names a saved record");
    if (!storeError_.empty()) return StoreStatus::failure("not saved, the store could not be read: " + storeError_);
    if (entries.size() == 1) return store().write(entries[0].first, entries[0].second);
    return store().writeAll(entries);
}

bool GameData::load(std::string_view key) {
    if (!recordText(key)) return false;
    StoreRead r = store().read(key);
    if (!r.found()) return false;
    return applyText(key, *r.value);
}

}  // namespace velmora
