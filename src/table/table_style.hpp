#pragma once
// The table's fixed look and pacing by room: the room name colours and keys, the number of wins
// between interstitial advertisements, the money-charge offer after a heavy loss, and the result
// badges of the winners.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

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
std::optional<Money> moneyChargeOffer(const Money& beforeMoney, const Money& moneyNow, bool humanWon, int room);

// True when the human's loss in the hand is heavy enough for the offer, whatever the room.
bool isHeavyLoss(const Money& beforeMoney, const Money& moneyNow, bool humanWon);

// The badge shown at a winner's seat: what the seat's money gained in the hand.
struct ResultBadge {
    int seat = 0;
    Money gain;  // payout − the seat's bets of the hand − its ante; negative for a split pot that
                 // returned less than the seat put in
    friend bool operator==(const ResultBadge&, const ResultBadge&) = default;
};

// The winners' badges in the order of `winners`. A winner the payout gave nothing (a seat that held
// exactly the stake pays it as ante and is all-in for nothing: it may rank first yet win no pot)
// gets no badge, so the table never crowns a seat with "+0".
std::vector<ResultBadge> resultBadges(const std::vector<int>& winners, const std::array<Money, 7>& payout,
                                      const std::array<Money, 7>& totalBet, const std::array<Money, 7>& ante);

}  // namespace table_style
}  // namespace velmora
