#include "table/table_run.hpp"

#include "core/poker_info.hpp"
#include "data/game_data.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/engine.hpp"

namespace velmora {

void TableRun::enterRoom(int room, int vip) {
    if (room < 0 || room >= LobyInfo::ROOM_COUNT) room = 0;
    LobyInfo::enter_room_number = room;
    if (room == LobyInfo::VIP_ROOM) {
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
    // to load them first.
    GameData::Instance().init();
    if (!options.logPath.empty() && !log_.open(options.logPath)) {
        error_ = "--log: cannot write '" + options.logPath + "'";
        return std::nullopt;
    }
    if (options.room) {
        enterRoom(*options.room, options.vip.value_or(0));
        return std::string("PlayScene");
    }
    return std::string();
}

int TableRun::end() {
    log_.close();
    if (log_.failed() && error_.empty()) error_ = "--log: the hand log could not be written completely";
    return error_.empty() ? 0 : 1;
}

bool TableRun::handLimitReached() { return options_.hands && handsPlayed_ >= *options_.hands; }

std::uint64_t TableRun::autoplaySeed() { return seed_ ^ 0x9e3779b97f4a7c15ULL; }

void TableRun::reset() {
    log_.close();
    options_ = TableOptions{};
    error_.clear();
    handsPlayed_ = 0;
}

}  // namespace velmora
