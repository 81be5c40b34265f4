#pragma once
// Which of the human's six betting buttons may be touched, how two of them are labelled and in which
// colour every label is drawn. Die is always possible; check and bbing only while nobody has bet in
// the race; call when it can be paid in full; double, quarter and half only while the seat must still
// act (race state NOTBET) and only when they cost strictly less than the money held; all-in while the
// seat must still act, or whenever a call cannot be paid in full.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/money.hpp"
#include "core/poker_info.hpp"
#include "table/table_style.hpp"

namespace velmora {

namespace betting_colors {
inline constexpr TableColor LABEL_ON{1, 1, 1, 1};
inline constexpr TableColor LABEL_OFF{0, 0.5882353f, 0.78039217f, 1};
inline constexpr TableColor DIE_ON{1, 1, 0, 1};
inline constexpr TableColor DIE_OFF{0.5294118f, 0.5294118f, 0, 1};
inline constexpr TableColor ALLIN_ON{1, 0.47058824f, 0, 1};
inline constexpr TableColor ALLIN_OFF{0.5294118f, 0.2509804f, 0, 1};
}  // namespace betting_colors

// The six buttons, by their child names bt_call, bt_die, bt_bbing, bt_quarter, bt_half, bt_allin.
enum class BetButton { CALL = 0, DIE = 1, BBING = 2, QUARTER = 3, HALF = 4, ALLIN = 5 };
inline constexpr int BET_BUTTON_COUNT = 6;
std::string_view betButtonObjectName(BetButton b);

// A label: a localization key, or a text shown as it is.
struct BetLabel {
    bool isKey = true;
    std::string text;
    friend bool operator==(const BetLabel&, const BetLabel&) = default;
};

struct BetButtonView {
    bool enabled = false;
    TableColor color{};
    std::optional<BetLabel> label;  // nothing: the label keeps its text
};

struct BettingButtonsView {
    std::array<BetButtonView, BET_BUTTON_COUNT> buttons{};
    bool callShort = false;  // a full call is not affordable
    const BetButtonView& operator[](BetButton b) const { return buttons[static_cast<int>(b)]; }
    BetButtonView& operator[](BetButton b) { return buttons[static_cast<int>(b)]; }
};

// What the enabling looks at for the acting seat.
struct BettingButtonsInput {
    bool firstRace = false;  // nobody has bet yet in this race
    RACE_TYPE raceState = RACE_TYPE::NOTBET;
    Money money;                                             // the seat's money
    Money bet;                                               // the seat's bet in this race
    Money priceCall, priceDdadang, priceQuarter, priceHalf;  // race totals of those kinds
    std::string bbingLiteral;  // the bbing label while nobody has bet ("삥" or the stake in English)
};

// The buttons for the human's turn.
BettingButtonsView bettingButtonsFor(const BettingButtonsInput& in);

// Every button disabled, every label in its disabled colour.
BettingButtonsView bettingButtonsDisabled();

// The kind a touched button reports: bt_call "check" or "call", bt_bbing "bbing" or "ddadang".
std::string_view betButtonKind(BetButton b, bool firstRace);

// The action behind a reported kind; nothing for an unknown kind.
std::optional<BETTING_TYPE> bettingTypeOfKind(std::string_view kind);

// The label of a seat's action mark: "SB", "BB", the bbing literal, a localization key, or an empty
// text for any other value.
BetLabel betMarkLabel(BETTING_TYPE betting, std::string_view bbingLiteral);

}  // namespace velmora
