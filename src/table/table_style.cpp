/*
 * Answers the table's per-room lookups from constant arrays indexed by room number, and works out
 * the loss offer and winners' badges from the money amounts passed in. It keeps no state.
 */
#include "table/table_style.hpp"

namespace velmora::table_style {

namespace {
constexpr std::array<TableColor, ROOM_COUNT> kRoomColors{{
    {1.0f, 1.0f, 1.0f, 1.0f},
    {0.5411765f, 0.9843137f, 0.22745098f, 1.0f},
    {0.0f, 0.8862745f, 1.0f, 1.0f},
    {1.0f, 0.003921569f, 0.0f, 1.0f},
    {1.0f, 0.15686275f, 1.0f, 1.0f},
    {1.0f, 0.99607843f, 0.627451f, 1.0f},
    {1.0f, 0.99607843f, 0.627451f, 1.0f},
}};
constexpr std::array<std::string_view, ROOM_COUNT> kNameKeys{"level1", "level2", "level3",  "level4",
                                                             "level5", "level6", "level6_1"};
// Room 0 has 0, the same value winsPerInterstitial gives for a room out of range.
constexpr std::array<int, ROOM_COUNT> kWinsPerInterstitial{0, 5, 5, 4, 3, 2, 2};

bool validRoom(int room) { return room >= 0 && room < ROOM_COUNT; }
}  // namespace

TableColor roomNameColor(int room) { return validRoom(room) ? kRoomColors[room] : WHITE; }

std::string_view roomNameKey(int room) { return validRoom(room) ? kNameKeys[room] : kNameKeys[0]; }

int winsPerInterstitial(int room) { return validRoom(room) ? kWinsPerInterstitial[room] : 0; }

bool isHeavyLoss(const Money& beforeMoney, const Money& moneyNow, bool humanWon) {
    if (humanWon) return false;
    const Money loss = beforeMoney - moneyNow;
    // The comparison is strict: from 1000, ending at 500 is not heavy, but ending at 499 is, since
    // 501 > 500.
    return loss > beforeMoney * Money(50) / Money(100);
}

std::optional<Money> moneyChargeOffer(const Money& beforeMoney, const Money& moneyNow, bool humanWon, int room) {
    if (room == 6 || !isHeavyLoss(beforeMoney, moneyNow, humanWon)) return std::nullopt;
    // Going from 1000 to 300 loses 700, more than 500, so 350 is offered.
    return (beforeMoney - moneyNow) / Money(2);
}

std::vector<ResultBadge> resultBadges(const std::vector<int>& winners, const std::array<Money, 7>& payout,
                                      const std::array<Money, 7>& totalBet, const std::array<Money, 7>& ante) {
    std::vector<ResultBadge> out;
    for (int w : winners) {
        // The seat number indexes three arrays of seven, so it is checked before use.
        if (w < 0 || w >= 7) continue;
        const auto i = static_cast<std::size_t>(w);
        if (payout[i].sign() <= 0) continue;
        // A payout of 500 after bets of 300 and an ante of 10 shows a gain of 190.
        out.push_back({w, payout[i] - totalBet[i] - ante[i]});
    }
    return out;
}

}  // namespace velmora::table_style
