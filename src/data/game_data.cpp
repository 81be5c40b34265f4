#include "data/game_data.hpp"

#include <array>
#include <cmath>

#include "core/money.hpp"
#include "data/store_utility.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "engine/log.hpp"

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

// A stored value quoted in a log line: short, on one line.
std::string quoted(const ordered_json& value) {
    std::string text = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    constexpr std::size_t kMost = 40;
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// Reads every field of `stored` into `out`. A field that is there but does not read back as it was
// stored (the wrong JSON type, out of the field's range, a fraction in an integer) takes its value in
// `defaults`, and the reason is added to `problems`. Missing fields keep their zero value.
template <class R>
void readFields(const ordered_json& stored, R& out, const R& defaults, std::vector<std::string>& problems) {
    fromJsonValue(stored, out);
    std::apply(
        [&](const auto&... f) {
            (([&] {
                 auto it = stored.find(f.name);
                 if (it == stored.end() || toJson(out.*(f.member)) == *it) return;
                 problems.push_back(std::string(f.name) + " " + quoted(*it) + " cannot be read");
                 out.*(f.member) = defaults.*(f.member);
             }()),
             ...);
        },
        R::jsonFields());
}

// Money saved as a JSON number (by hand, or by an older writer) is taken as its digits, so that it
// reads like the text the game writes. Fractions and numbers too large to be exact stay as they are
// and are found unreadable.
void moneyNumberAsDigits(ordered_json& stored, const char* field) {
    auto it = stored.find(field);
    if (it == stored.end()) return;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        *it = it->dump();
    } else if (it->is_number_float()) {
        const double v = it->get<double>();
        constexpr double kExact = 9007199254740992.0;  // 2^53: every integer below is exact in a double
        if (std::trunc(v) == v && std::fabs(v) < kExact) *it = std::to_string(static_cast<std::int64_t>(v));
    }
}

// Checks a money field the game parses later: text that is not a decimal integer of at most
// Money::MAX_TEXT_LENGTH characters gets `fallback`, a negative amount 0. An empty text is accepted
// when `emptyMeansZero` (the coffer before its first use).
void checkMoney(std::string& money, const char* field, const std::string& fallback, bool emptyMeansZero,
                std::vector<std::string>& problems) {
    if (money.empty() && emptyMeansZero) return;
    const Money::Parsed p = Money::parseChecked(money);
    if (!p.money) {
        problems.push_back(std::string(field) + " " + quoted(ordered_json(money)) + " is " + p.error);
        money = fallback;
    } else if (p.money->sign() < 0) {
        problems.push_back(std::string(field) + " " + quoted(ordered_json(money)) + " is negative");
        money = "0";
    }
}

// A field that was stored but lies outside its range takes `fallback`, with the reason. Fields that
// were not stored keep their zero value, as readFields leaves them.
template <class T>
void keepInRange(const ordered_json& stored, const char* field, bool inRange, T& value, const T& fallback,
                 std::vector<std::string>& problems) {
    if (inRange || !stored.contains(field)) return;
    problems.push_back(std::string(field) + " " + quoted(stored[field]) + " is out of range");
    value = fallback;
}

bool isDate(std::string_view text) { return text.size() == 10 && LocalTime::parseDate(text); }

// Empty, or a day or a moment no later than `latest` (when the clock can be read).
bool dateNoLaterThan(std::string_view text, std::optional<LocalTime> latest) {
    if (text.empty()) return true;
    const auto t = LocalTime::parse(text);
    return t && (!latest || *t <= *latest);
}

// "yyMMdd" of a real day.
bool isYYMMDD(std::string_view text) {
    if (text.size() != 6) return false;
    const std::string full = "20" + std::string(text.substr(0, 2)) + "-" + std::string(text.substr(2, 2)) + "-" +
                             std::string(text.substr(4, 2));
    return isDate(full);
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

std::string GameData::localDateTime() { return GameClock::now().dateTimeText(); }

GameData::GameData() : today_(&GameData::localDateYYMMDD), now_(&GameData::localDateTime) {}

GameData::GameData(std::shared_ptr<KeyValueStore> store, std::function<std::string()> today,
                   std::function<std::string()> now)
    : store_(std::move(store)),
      today_(today ? std::move(today) : std::function<std::string()>(&localDateYYMMDD)),
      now_(now ? std::move(now) : std::function<std::string()>(&localDateTime)) {}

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
    // A fresh load: saves are refused again only if this one fails too.
    storeError_.clear();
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
    setAside_.clear();
    StoreStatus result;
    bool anyFound = false;
    for (const StoreRead& r : reads) anyFound = anyFound || r.found();
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const char* key = kKeys[i];
        if (!reads[i].found()) {
            setDefaults(key);
            if (auto st = save(key); !st && result) result = st;
            // A store that kept its other records but lost the money is damaged, not a new game: the
            // player starts over with the new player's money, and is told so.
            if (key == std::string_view(GAME) && anyFound) {
                const std::string reason = "the GAME record is missing while the other records remain";
                logWarn("The saved GAME could not be read ({}); it starts again from the new player's record.", reason);
                setAside_.push_back({GAME, "", reason});
                noticePending_ = true;
            }
            continue;
        }
        const std::string& text = *reads[i].value;
        const JsonRead<ordered_json> read = readJsonChecked<ordered_json>(text);
        const ordered_json& stored = read.value;
        std::string reason;
        if (read.tooDeep) {
            setDefaults(key);
            reason = "the record is nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        } else if (!stored.is_object()) {
            setDefaults(key);
            reason = "the record is not a JSON object";
        } else {
            std::vector<std::string> problems = applyRepaired(key, stored);
            for (std::size_t k = 0; k < problems.size(); ++k) reason += (k ? "; " : "") + problems[k];
        }
        if (reason.empty()) continue;
        if (auto st = keepAsideAndSave(key, text, reason); !st) {
            // Nothing may overwrite a value that could not be kept.
            storeError_ = st.error;
            return st;
        }
    }
    return result;
}

std::vector<std::string> GameData::applyRepaired(std::string_view key, const ordered_json& stored) {
    std::vector<std::string> problems;
    const std::optional<LocalTime> now = LocalTime::parse(now_());
    auto latest = [&](int seconds) { return now ? std::optional(now->addSeconds(seconds)) : std::nullopt; };
    if (key == SET_UP) {
        const SetUp d = SetUp::defaults();
        readFields(stored, setUp, d, problems);
        SetUp& s = setUp;
        keepInRange(stored, "voice", s.voice < SetUp::VOICE_COUNT, s.voice, d.voice, problems);
        keepInRange(stored, "speed", s.speed < SetUp::SPEED_COUNT, s.speed, d.speed, problems);
        std::optional<LocalTime> limitEnd;
        if (now) limitEnd = now->date().addDays(SetUp::PLAY_LIMIT_MOST_DAYS);
        keepInRange(stored, "restrictions_date",
                    s.restrictions_date.empty() || (isDate(s.restrictions_date) && dateNoLaterThan(s.restrictions_date, limitEnd)),
                    s.restrictions_date, d.restrictions_date, problems);
        keepInRange(stored, "gift_date", s.gift_date.empty() || isDate(s.gift_date), s.gift_date, d.gift_date, problems);
        keepInRange(stored, "review_check", s.review_check <= SetUp::REVIEW_FINISHED, s.review_check, d.review_check,
                    problems);
        if (!stored.contains("textScale")) s.textScale = d.textScale;
        keepInRange(stored, "textScale", SetUp::isTextScale(s.textScale), s.textScale, d.textScale, problems);
    } else if (key == GAME) {
        ordered_json j = stored;
        moneyNumberAsDigits(j, "gameMoney");
        const Game defaults = Game::defaults();
        readFields(j, game, defaults, problems);
        if (!j.contains("gameMoney")) {
            problems.push_back("gameMoney is missing");
            game.gameMoney = defaults.gameMoney;
        }
        checkMoney(game.gameMoney, "gameMoney", defaults.gameMoney, false, problems);
        if (game.myItem < 0) {
            problems.push_back("myItem " + std::to_string(game.myItem) + " is negative");
            game.myItem = 0;
        }
    } else if (key == AD_TIME) {
        const AdTime d = AdTime::defaults();
        readFields(stored, adTime, d, problems);
        // A cool-down never ends later than its length after now: one that does would keep its box
        // or the free item away for as long as it says.
        AdTime& a = adTime;
        keepInRange(stored, "adTime2", dateNoLaterThan(a.adTime2, latest(GameInfo::luckyCoolTime1)), a.adTime2, d.adTime2,
                    problems);
        keepInRange(stored, "adTime3", dateNoLaterThan(a.adTime3, latest(GameInfo::luckyCoolTime2)), a.adTime3, d.adTime3,
                    problems);
        keepInRange(stored, "adTime4", dateNoLaterThan(a.adTime4, latest(GameInfo::freeCoolTime)), a.adTime4, d.adTime4,
                    problems);
    } else if (key == EVENT_LOG) {
        ordered_json j = stored;
        moneyNumberAsDigits(j, "eventLog1");
        const EventLog d = EventLog::defaults(today_());
        readFields(j, eventLog, d, problems);
        checkMoney(eventLog.eventLog1, "eventLog1", "", true, problems);
        EventLog& e = eventLog;
        // Empty is what a record without the field reads (and writes back) as.
        keepInRange(j, "installDate", e.installDate.empty() || isYYMMDD(e.installDate), e.installDate, d.installDate,
                    problems);
        keepInRange(j, "eventLog2", e.eventLog2.empty() || e.eventLog2 == "true", e.eventLog2, d.eventLog2, problems);
    }
    return problems;
}

StoreStatus GameData::keepAsideAndSave(std::string_view key, const std::string& text, const std::string& reason) {
    KeyValueStore& kv = store();
    const std::string base = std::string(key) + SET_ASIDE_MARK + now_();
    std::string keptAs = base;
    // Damaged starts within one second, or at a time the clock has shown before (set back), must not
    // share a key: the first free number is taken, however many there are. The store holds finitely
    // many keys, so one is always free.
    for (std::uint64_t n = 2;; ++n) {
        StoreRead r = kv.read(keptAs);
        if (r.failed()) return StoreStatus::failure(r.error);
        if (!r.found()) break;
        keptAs = base + " #" + std::to_string(n);
    }
    StoreStatus st = kv.writeAll({{keptAs, text}, {std::string(key), *recordText(key)}});
    if (!st) {
        logError("The saved {} could not be read ({}) and could not be set aside: {}. Nothing more is saved.", key,
                 reason, st.error);
        return st;
    }
    logWarn("The saved {} could not be read as it was ({}); the stored text is kept under \"{}\".", key, reason,
            keptAs);
    setAside_.push_back({std::string(key), keptAs, reason});
    noticePending_ = true;
    return st;
}

bool GameData::takeSetAsideNotice() {
    const bool pending = noticePending_;
    noticePending_ = false;
    return pending;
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
