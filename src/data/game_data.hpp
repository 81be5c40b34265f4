#pragma once
// GameData: everything of the player that survives a restart (settings, money, items, the coffer, the
// times of the ad rewards, the card design, one-time flags), as four records saved as JSON texts under
// "SET_UP", "GAME", "AD_TIME" and "EVENT_LOG" of the device's key-value store.
//
// One GameData serves the whole run (GameData::Instance()); tests make their own over a store they
// hand in. Every change is saved right away by the code that makes it, with save(key), or with
// save({key, key}) when two records must change together (money moving into the coffer).
//
// Saved texts are outside input, and a value that cannot be read is never lost: loading keeps the
// stored text as it was under a key of its own ("GAME.set_aside 2026-01-31 12:00:00"), writes one log
// line, and only then repairs the record. Money saved as a JSON number is read as its digits; a
// money text that is not a decimal integer gets the default; negative money and item counts read as
// 0. The first scene tells the player once (takeSetAsideNotice()). The records' defaults and ranges
// are one table in game_data.cpp, read through the repair step of saved_record.hpp.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/record_json.hpp"
#include "data/saved_record.hpp"
#include "engine/store/key_value_store.hpp"
#include "fx/c_singleton.hpp"

namespace velmora {

class GameData : public CSingleton<GameData> {
public:
    // The records' fields start at their zero or empty values; defaults() gives a new player's record.
    struct SetUp {
        bool soundOn = false;
        std::uint8_t voice = 0;
        std::uint8_t speed = 0;
        std::string restrictions_date;  // "yyyy-MM-dd", empty when there is no play limit
        std::string gift_date;          // "yyyy-MM-dd" of the last daily gift
        std::uint8_t review_check = 0;  // 0 never asked, 1 asked once, 2 finished
        std::string language;           // "ko" or "en" as chosen in the options; empty: the system's
        std::string server_url;         // the game server's address chosen in the options; empty: the game's own
        // The table's help, each off by its zero value so that a record saved before they existed
        // keeps the bubbles and the coach and leaves the odds off.
        bool hideReasons = false;  // no bubble with a computer seat's reason on a long press
        bool showOdds = false;     // the player's equity and the call's pot odds at each decision
        bool hideCoach = false;    // no coach line after each hand
        // The size of the game's texts in percent, one of TEXT_SCALES; a record saved before the
        // option existed reads as 100 (so it starts at 100, not at zero like the others).
        std::uint16_t textScale = 100;

        // The ranges of the settings: voices 0 to VOICE_COUNT - 1, speeds 0 (fast) to SPEED_COUNT - 1,
        // the review prompt 0 to REVIEW_FINISHED; a play limit ends at most PLAY_LIMIT_MOST_DAYS
        // after today. A saved value outside its range takes its default (set aside, as damage).
        static constexpr int VOICE_COUNT = 3;
        static constexpr int SPEED_COUNT = 3;
        static constexpr int REVIEW_FINISHED = 2;
        static constexpr int PLAY_LIMIT_MOST_DAYS = 30;
        static constexpr std::array<int, 3> TEXT_SCALES = {100, 125, 150};
        static bool isTextScale(int percent) {
            return std::find(TEXT_SCALES.begin(), TEXT_SCALES.end(), percent) != TEXT_SCALES.end();
        }

        static SetUp defaults();
        std::vector<std::string> printLines() const;
        void print() const;
        static constexpr auto jsonFields() {
            return std::make_tuple(
                jsonField("soundOn", &SetUp::soundOn), jsonField("voice", &SetUp::voice),
                jsonField("speed", &SetUp::speed), jsonField("restrictions_date", &SetUp::restrictions_date),
                jsonField("gift_date", &SetUp::gift_date), jsonField("review_check", &SetUp::review_check),
                jsonField("language", &SetUp::language), jsonField("server_url", &SetUp::server_url),
                jsonField("hideReasons", &SetUp::hideReasons), jsonField("showOdds", &SetUp::showOdds),
                jsonField("hideCoach", &SetUp::hideCoach), jsonField("textScale", &SetUp::textScale));
        }
        bool operator==(const SetUp&) const = default;
    };

    struct Game {
        std::int32_t myItem = 0;
        std::string gameMoney;  // decimal integer text of any size; parsed where it is used

        static Game defaults();
        std::vector<std::string> printLines() const;
        void print() const;
        static constexpr auto jsonFields() {
            return std::make_tuple(jsonField("myItem", &Game::myItem), jsonField("gameMoney", &Game::gameMoney));
        }
        bool operator==(const Game&) const = default;
    };

    struct AdTime {
        std::string adTime1;  // the card design, one of CARD_DESIGNS; anything else: not chosen yet
        std::string adTime2;  // lucky box money reward offered again from this time, "yyyy-MM-dd HH:mm:ss"
        std::string adTime3;  // lucky box item reward, the same
        std::string adTime4;  // ad-rewarded free item, the same
        std::string adTime5;  // kept; unused

        // The card designs a player can choose; "four-colour" is the classic cards with one ink per suit.
        static constexpr std::array<std::string_view, 3> CARD_DESIGNS = {"classic", "simple", "four-colour"};
        static bool isCardDesign(std::string_view design) {
            return std::find(CARD_DESIGNS.begin(), CARD_DESIGNS.end(), design) != CARD_DESIGNS.end();
        }
        // False until the player has chosen a design: the lobby asks before the first table.
        bool cardDesignChosen() const { return isCardDesign(adTime1); }

        static AdTime defaults();
        std::vector<std::string> printLines() const;
        void print() const;
        static constexpr auto jsonFields() {
            return std::make_tuple(jsonField("adTime1", &AdTime::adTime1), jsonField("adTime2", &AdTime::adTime2),
                                   jsonField("adTime3", &AdTime::adTime3), jsonField("adTime4", &AdTime::adTime4),
                                   jsonField("adTime5", &AdTime::adTime5));
        }
        bool operator==(const AdTime&) const = default;
    };

    struct EventLog {
        std::string installDate;  // "yyMMdd" of the first start
        std::string eventLog1;    // the coffer's money as decimal text; empty until first used
        std::string eventLog2;    // "true" once the caution notice is not to be shown again
        std::string eventLog3;    // the token of a server restore not yet stored on the device; empty otherwise

        // A new player's record, installed on `today` ("yyMMdd").
        static EventLog defaults(std::string today);
        std::vector<std::string> printLines() const;
        void print() const;
        static constexpr auto jsonFields() {
            return std::make_tuple(
                jsonField("installDate", &EventLog::installDate), jsonField("eventLog1", &EventLog::eventLog1),
                jsonField("eventLog2", &EventLog::eventLog2), jsonField("eventLog3", &EventLog::eventLog3));
        }
        bool operator==(const EventLog&) const = default;
    };

    static constexpr const char* SET_UP = "SET_UP";
    static constexpr const char* GAME = "GAME";
    static constexpr const char* AD_TIME = "AD_TIME";
    static constexpr const char* EVENT_LOG = "EVENT_LOG";

    SetUp setUp;
    Game game;
    AdTime adTime;
    EventLog eventLog;

    // The run's GameData works on the device store (StoreUtility::deviceStore()).
    GameData();
    // A GameData over its own store; `today` gives the local date as "yyMMdd" and `now` the local time
    // as "yyyy-MM-dd HH:mm:ss" (the clock by default).
    explicit GameData(std::shared_ptr<KeyValueStore> store, std::function<std::string()> today = {},
                      std::function<std::string()> now = {});

    // The keys of the saved records, in the order they load and saveAll() writes them.
    static std::vector<std::string_view> recordKeys();

    // Opens the saved game in `dataFolder` as the run's device store. Fails with a message for the
    // player when the file cannot be opened, is not a saved game, is damaged, or its records cannot be
    // read; the file is then left untouched and the game should not start.
    static StoreStatus open(const std::filesystem::path& dataFolder);

    // Starts from empty records and loads them (loadAll). Called once, when the intro starts (or
    // the table, for a run opened there). A failure of an earlier load no longer counts.
    StoreStatus init();
    // Each record in the order SET_UP, GAME, AD_TIME, EVENT_LOG: taken from the store as stored (a
    // field the stored object lacks takes its default), or, when the key is absent, set to the
    // defaults and written at once. A stored value that cannot be
    // read as it is (not a JSON object; a field of the wrong type or out of its range, the ranges of
    // the settings above, dates that are not dates, a play limit or a cool-down ending later than
    // it could have been set to end; the money missing, not a decimal integer or negative; a
    // negative item count) is first set aside under
    // its own key, in the same transaction that writes the repaired record: a record that is not an
    // object gets the defaults, an unreadable field its default, negative money or items 0. When the
    // store cannot be read or the value cannot be set aside, nothing is written, the error is returned
    // and every later save is refused, so a failing store is never mistaken for a first start.
    StoreStatus loadAll();
    // The four records in one transaction, in the order above.
    StoreStatus saveAll();
    // Writes the record named by `key`; any other key writes nothing (and says so).
    StoreStatus save(std::string_view key);
    // Writes the named records in one transaction: after a crash either all of them are saved or none.
    StoreStatus save(std::initializer_list<std::string_view> keys);
    // Replaces the record named by `key` with the stored one, read and repaired as loadAll() reads it
    // but with nothing set aside or written; false (record unchanged) for another key, an absent key
    // or a value that is not a JSON object.
    bool load(std::string_view key);

    // A stored value that loadAll() kept aside before repairing its record, or a GAME record that was
    // missing while other records were there (nothing to keep: keptAs is empty).
    struct SetAside {
        std::string key;     // the record's key, "GAME"
        std::string keptAs;  // the key the stored text is kept under; empty when nothing was stored
        std::string reason;  // what could not be read, one line
        bool operator==(const SetAside&) const = default;
    };
    // What the last loadAll() set aside, in the order of the keys.
    const std::vector<SetAside>& setAside() const { return setAside_; }
    // True once after a load that set a value aside: the scene that asks shows the player the notice.
    bool takeSetAsideNotice();
    // The prefix of the keys set-aside values are kept under: "GAME" + SET_ASIDE_MARK + the time.
    static constexpr const char* SET_ASIDE_MARK = SET_ASIDE_KEY_MARK;

    // The reason saves are refused, empty while the store is healthy.
    const std::string& storeError() const { return storeError_; }

    // The local date as "yyMMdd", and the local time as "yyyy-MM-dd HH:mm:ss".
    static std::string localDateYYMMDD();
    static std::string localDateTime();

private:
    KeyValueStore& store();
    // Keeps `text` under a new key and writes the repaired record `key` in one transaction.
    StoreStatus keepAsideAndSave(std::string_view key, const std::string& text, const std::string& reason,
                                 const std::string& now);

    std::shared_ptr<KeyValueStore> store_;  // null: the device store
    std::function<std::string()> today_;
    std::function<std::string()> now_;
    std::string storeError_;
    std::vector<SetAside> setAside_;
    bool noticePending_ = false;
};

}  // namespace velmora
