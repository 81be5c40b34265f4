#pragma once
// The lobby's fixed tables: rooms (stakes, entry limits, opponents' starting money, bankruptcy
// refills), the VIP stakes, the lucky box prizes, and the room the player chose in this run.
//
// Every table is indexed by room (0..6), VIP choice (0..2) or prize index and is read-only; no
// lookup checks its index. Money in the tables is int64_t; callers that need more convert to Money.
// The tables sit below the rules engine and include none of it: the two checks below take the
// engine's Money (or a plain integer) as a type parameter.
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace velmora {

class LobyInfo {
public:
    static constexpr int ROOM_COUNT = 7;
    static constexpr int VIP_ROOM = 6;  // the room whose stake the player chooses

    // Stake unit of each room: becomes the table's pan_money when the room is entered (room 6 takes
    // its stake from VIP_ROOM_GAME_MONEY instead; its entry here is never used as a stake).
    static constexpr std::array<std::int64_t, ROOM_COUNT> ROOM_GAME_MONEY{
        10'000, 100'000, 1'000'000, 10'000'000, 50'000'000, 100'000'000, 1'000'000'000};
    static constexpr std::array<std::string_view, ROOM_COUNT> ROOM_GAME_MONEY_TEXT{"1만",    "10만", "100만", "1000만",
                                                                                   "5000만", "1억",  "선택"};
    static constexpr std::array<std::string_view, ROOM_COUNT> ROOM_GAME_MONEY_TEXT_KEY{"k10", "k100", "m1",     "m10",
                                                                                       "m50", "m100", "sb_bb_7"};
    static constexpr std::array<std::string_view, ROOM_COUNT> SB_BB_MONEY_TEXT{
        "1만 / 2만", "10만 / 20만", "100만 / 200만", "1000만 / 2000만", "5000만 / 1억", "1억 / 2억", "선택"};
    static constexpr std::array<std::string_view, ROOM_COUNT> SB_BB_MONEY_TEXT_KEY{
        "sb_bb_1", "sb_bb_2", "sb_bb_3", "sb_bb_4", "sb_bb_5", "sb_bb_6", "sb_bb_7"};

    // Least money needed to enter each room. ROOM_ENTER_MONEY[0] is also the bankruptcy line.
    static constexpr std::array<std::int64_t, ROOM_COUNT> ROOM_ENTER_MONEY{
        100'000,         1'000'000'000,     10'000'000'000,     100'000'000'000,
        500'000'000'000, 1'000'000'000'000, 100'000'000'000'000};
    static constexpr std::array<std::string_view, ROOM_COUNT> ROOM_ENTER_MONEY_TEXT{
        "10만냥", "10억냥", "100억냥", "1000억냥", "5000억냥", "1조냥", "100조냥"};
    static constexpr std::array<std::string_view, ROOM_COUNT> ROOM_ENTER_MONEY_TEXT_KEY{"k100", "b1", "b10", "b100",
                                                                                        "b500", "t1", "t100"};
    // Money from which on the room is closed again (the player must hold strictly less); 0 = no limit.
    static constexpr std::array<std::int64_t, ROOM_COUNT> ROOM_ENTER_IMPOSSIBLE_MONEY{
        100'000'000'000, 100'000'000'000, 1'000'000'000'000, 100'000'000'000'000, 1'000'000'000'000'000, 0, 0};
    // Starting money of a computer-controlled opponent (rooms 5 and 6 scale it by the player's money).
    static constexpr std::array<std::int64_t, ROOM_COUNT> ROOM_PLAYER_MONEY{
        1'000'000'000,     3'000'000'000,     50'000'000'000,     500'000'000'000,
        1'000'000'000'000, 3'000'000'000'000, 100'000'000'000'000};
    // The player's money after a bankruptcy refill, by the room last chosen.
    static constexpr std::array<std::int64_t, ROOM_COUNT> CHARGE_MONEY{
        1'000'000'000,   2'000'000'000,     10'000'000'000,     100'000'000'000,
        500'000'000'000, 1'000'000'000'000, 100'000'000'000'000};
    static constexpr std::array<std::string_view, ROOM_COUNT> CHARGE_MONEY_TEXT{"10억",   "20억", "100억", "1000억",
                                                                                "5000억", "1조",  "100조"};

    // The VIP room's stakes, one per choice.
    static constexpr std::array<std::int64_t, 3> VIP_ROOM_GAME_MONEY{1'000'000'000, 10'000'000'000, 100'000'000'000};
    static constexpr std::array<std::string_view, 3> VIP_ROOM_GAME_MONEY_TEXT{"10억", "100억", "1000억"};
    static constexpr std::array<std::string_view, 3> VIP_ROOM_GAME_MONEY_TEXT_KEY{"b1", "b10", "b100"};
    static constexpr std::array<std::string_view, 3> VIP_ROOM_SB_BB_TEXT{"10억 / 20억", "100억 / 200억",
                                                                         "1000억 / 2000억"};
    static constexpr std::array<std::string_view, 3> VIP_ROOM_SB_BB_TEXT_KEY{"sb_bb_vip1", "sb_bb_vip2", "sb_bb_vip3"};
    static constexpr int VIP_CHOICE_COUNT = static_cast<int>(VIP_ROOM_GAME_MONEY_TEXT.size());

    // Lucky box prizes, ascending; the last entry of each is advertised as the top prize.
    static constexpr std::array<std::int64_t, 10> LUCKY_MONEY{
        1'000'000'000, 2'000'000'000, 3'000'000'000, 4'000'000'000, 5'000'000'000,
        6'000'000'000, 7'000'000'000, 8'000'000'000, 9'000'000'000, 10'000'000'000};
    static constexpr std::array<int, 3> getItem{1, 2, 3};

    // Per run, never saved: the room last chosen in the lobby and the VIP choice last started.
    inline static int enter_room_number = 0;
    inline static int vip_money_number = 0;

    // A room is open when money >= its entry money and, if it has an upper limit, money < that limit.
    // False for a room number outside 0..6.
    template <class M>
    static bool isRoomOpen(int room, const M& money) {
        if (room < 0 || room >= ROOM_COUNT) return false;
        const auto r = static_cast<std::size_t>(room);
        const std::int64_t upper = ROOM_ENTER_IMPOSSIBLE_MONEY[r];
        if constexpr (std::is_integral_v<M>) {
            const auto m = static_cast<std::int64_t>(money);
            return m >= ROOM_ENTER_MONEY[r] && (upper == 0 || m < upper);
        } else {
            return !(money < M(ROOM_ENTER_MONEY[r])) && (upper == 0 || money < M(upper));
        }
    }
    // The player is broke: less than the entry money of the cheapest room.
    template <class M>
    static bool isBroke(const M& money) {
        if constexpr (std::is_integral_v<M>)
            return static_cast<std::int64_t>(money) < ROOM_ENTER_MONEY[0];
        else
            return money < M(ROOM_ENTER_MONEY[0]);
    }

    // Both per-run fields back to their values at launch.
    static void resetRunState() {
        enter_room_number = 0;
        vip_money_number = 0;
    }
};

}  // namespace velmora
