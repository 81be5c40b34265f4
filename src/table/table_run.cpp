#include "table/table_run.hpp"

#include "core/poker_info.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/tables/lobby_notice.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "table/table_style.hpp"

namespace velmora {

namespace {
void replaceAll(std::string& s, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // placeholder cannot loop forever.
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
        s.replace(p, what.size(), with);
}
}  // namespace

std::optional<std::string> TableRun::refusal(int room, const Money& money) {
    // A number outside the range is not refused here; enterRoom() replaces it with room 0.
    if (room < 0 || room >= LobyInfo::ROOM_COUNT || LobyInfo::isRoomOpen(room, money)) return std::nullopt;
    const auto r = static_cast<std::size_t>(room);
    std::string text;
    // isRoomOpen() has already said no, so this comparison only picks the reason: less than the
    // entry money, or otherwise too much.
    if (money < Money(LobyInfo::ROOM_ENTER_MONEY[r])) {
        text = tr("room_need_money");
        replaceAll(text, "{money}", tr(LobyInfo::ROOM_ENTER_MONEY_TEXT_KEY[r]));
    } else {
        text = tr("room_too_rich");
        replaceAll(text, "{money}", WhaTooUtility::getMoneyTextBase(Money(LobyInfo::ROOM_ENTER_IMPOSSIBLE_MONEY[r])));
    }
    replaceAll(text, "{room}", tr(table_style::roomNameKey(room)));
    return text;
}

void TableRun::enterRoom(int room, int vip) {
    if (room < 0 || room >= LobyInfo::ROOM_COUNT) room = 0;
    LobyInfo::enter_room_number = room;
    if (room == LobyInfo::VIP_ROOM) {
        // The choice counts in the VIP room only; for other rooms vip_money_number keeps its old
        // value.
        if (vip < 0 || vip >= LobyInfo::VIP_CHOICE_COUNT) vip = 0;
        LobyInfo::vip_money_number = vip;
        PokerInfo::pan_money = LobyInfo::VIP_ROOM_GAME_MONEY[static_cast<std::size_t>(vip)];
    } else {
        PokerInfo::pan_money = LobyInfo::ROOM_GAME_MONEY[static_cast<std::size_t>(room)];
    }
}

std::optional<std::string> TableRun::begin(Engine& engine, const TableOptions& options) {
    options_ = options;
    handsPlayed_ = 0;
    error_.clear();
    seed_ = engine.options().seed.value_or(0x5eed5eedULL);
    // The table and the lobby read the saved records; a run that starts at the table has no intro
    // to load them first. Records that cannot be read stop the visit before it plays, as the intro
    // would: nothing the table does could be saved.
    if (StoreStatus st = GameData::Instance().init(); !st) {
        error_ = "the saved game could not be loaded: " + st.error;
        return std::nullopt;
    }
    if (!options.logPath.empty() && !log_.open(options.logPath)) {
        error_ = "--log: cannot write '" + options.logPath + "'";
        return std::nullopt;
    }
    if (options.room) {
        // The lobby's entry rule holds for a table opened from the command line too: a player who
        // may not sit there is told why and finds the lobby instead.
        const Money money = Money::parseOr(GameData::Instance().game.gameMoney, Money(0));
        if (auto why = refusal(*options.room, money)) {
            if (options.autoplay != AutoplayPolicy::NONE || options.hands) {
                // Nobody would play the lobby of a run that only plays hands.
                error_ = "--room " + std::to_string(*options.room) + ": " + *why;
                return std::nullopt;
            }
            logWarn("--room {}: {}", *options.room, *why);
            LobbyNotice::post(*why);
            SceneLoading::LOAD_SCENE_NAME = "LobyScene";
            return std::string("LoadingScene");
        }
        enterRoom(*options.room, options.vip.value_or(0));
        return std::string("PlayScene");
    }
    return std::string();
}

int TableRun::end() {
    // Closing comes before the failed() check so that an error in the last flush still counts. An
    // earlier message in error_ is kept.
    log_.close();
    if (log_.failed() && error_.empty()) error_ = "--log: the hand log could not be written completely";
    return error_.empty() ? 0 : 1;
}

// Without --hands there is no limit; with 3, this turns true once the third hand is counted.
bool TableRun::handLimitReached() { return options_.hands && handsPlayed_ >= *options_.hands; }

std::uint64_t TableRun::autoplaySeed() { return seed_ ^ 0x9e3779b97f4a7c15ULL; }

void TableRun::reset() {
    log_.close();
    history_.close();
    options_ = TableOptions{};
    error_.clear();
    handsPlayed_ = 0;
    // The autoplay's seed too: a test after one that began a run must play the same hands as alone.
    seed_ = 0;
}

}  // namespace velmora
