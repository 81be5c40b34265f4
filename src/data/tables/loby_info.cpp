/*
 * Decides entry to a room from two limits; with 100'000'000'000 held, room 0 is already closed
 * while room 2 is open.
 */
#include "data/tables/loby_info.hpp"

namespace velmora {

bool LobyInfo::isRoomOpen(int room, const Money& money) {
    if (room < 0 || room >= ROOM_COUNT) return false;
    const auto r = static_cast<std::size_t>(room);
    if (money < Money(ROOM_ENTER_MONEY[r])) return false;
    const std::int64_t upper = ROOM_ENTER_IMPOSSIBLE_MONEY[r];
    return upper == 0 || money < Money(upper);
}

}  // namespace velmora
