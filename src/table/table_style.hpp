#pragma once
// The table's fixed look and pacing by room: the room name colours and keys, the number of wins
// between interstitial advertisements, and the money-charge offer after a heavy loss.
#include <array>
#include <optional>
#include <string_view>

#include "core/money.hpp"

namespace velmora {

// A colour as fractions of red, green, blue and alpha.
struct TableColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const TableColor&, const TableColor&) = default;
};

namespace table_style {

inline constexpr int ROOM_COUNT = 7;

inline constexpr TableColor WHITE{1, 1, 1, 1};

// The colour in which the room's name is written on the table panel.
TableColor roomNameColor(int room);

// The localization key of each room's name.
std::string_view roomNameKey(int room);

// How many of the human's counted wins bring an interstitial advertisement; 0 = never.
int winsPerInterstitial(int room);

// The amount offered back after a hand, or nothing: when the human did not win and lost more than
// half of the money held at the start of the hand, half of the loss (integer divisions throughout).
// The room decides only whether the offer is made (the VIP room makes none).
std::optional<Money> moneyChargeOffer(const Money& beforeMoney, const Money& moneyNow, bool humanWon,
                                      int room);

// True when the human's loss in the hand is heavy enough for the offer, whatever the room.
bool isHeavyLoss(const Money& beforeMoney, const Money& moneyNow, bool humanWon);

}  // namespace table_style
}  // namespace velmora
