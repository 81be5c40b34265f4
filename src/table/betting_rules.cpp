/*
 * Works out the state of the six betting buttons and translates between buttons, reported kinds
 * and actions. bettingButtonsFor starts from bettingButtonsDisabled and switches on what the seat
 * may do; betButtonKind turns a button into a kind, and bettingTypeOfKind turns that kind into an
 * action. Nothing is stored here, so betButtonKind must be given the same firstRace as the view
 * was built with, or the kind will not match the label.
 */
#include "table/betting_rules.hpp"

namespace velmora {

namespace {
using namespace betting_colors;

void set(BettingButtonsView& v, BetButton b, bool on, TableColor onColor, TableColor offColor) {
    v[b].enabled = on;
    v[b].color = on ? onColor : offColor;
}
void setPlain(BettingButtonsView& v, BetButton b, bool on) { set(v, b, on, LABEL_ON, LABEL_OFF); }
}  // namespace

std::string_view betButtonObjectName(BetButton b) {
    // Indexed by the enum's value, so the order must follow BetButton.
    static constexpr std::string_view names[BET_BUTTON_COUNT] = {"bt_call",    "bt_die",  "bt_bbing",
                                                                 "bt_quarter", "bt_half", "bt_allin"};
    return names[static_cast<int>(b)];
}

BettingButtonsView bettingButtonsDisabled() {
    BettingButtonsView v;
    for (auto b : {BetButton::CALL, BetButton::BBING, BetButton::QUARTER, BetButton::HALF}) setPlain(v, b, false);
    set(v, BetButton::DIE, false, DIE_ON, DIE_OFF);
    set(v, BetButton::ALLIN, false, ALLIN_ON, ALLIN_OFF);
    return v;
}

BettingButtonsView bettingButtonsFor(const BettingButtonsInput& in) {
    BettingButtonsView v = bettingButtonsDisabled();
    // Prices are totals for the race, so what the seat has already bet is taken off: a total of
    // 500 with 200 bet costs 300 more.
    auto need = [&](const Money& price) { return price - in.bet; };

    set(v, BetButton::DIE, true, DIE_ON, DIE_OFF);

    if (in.firstRace) {
        v[BetButton::CALL].label = BetLabel{true, "check"};
        setPlain(v, BetButton::CALL, true);
        v[BetButton::BBING].label = BetLabel{false, in.bbingLiteral};
        setPlain(v, BetButton::BBING, true);
    } else {
        v[BetButton::CALL].label = BetLabel{true, "call"};
        // A call that would take exactly all the money counts as short too: with 300 needed and
        // 300 held, call goes off and all-in takes its place.
        if (need(in.priceCall) >= in.money) {
            setPlain(v, BetButton::CALL, false);
            set(v, BetButton::ALLIN, true, ALLIN_ON, ALLIN_OFF);
            v.callShort = true;
        } else {
            setPlain(v, BetButton::CALL, true);
        }
        v[BetButton::BBING].label = BetLabel{true, "double"};
        setPlain(v, BetButton::BBING, in.raceState == RACE_TYPE::NOTBET && need(in.priceDdadang) < in.money);
    }

    if (in.raceState == RACE_TYPE::NOTBET) {
        set(v, BetButton::ALLIN, true, ALLIN_ON, ALLIN_OFF);
        setPlain(v, BetButton::QUARTER, need(in.priceQuarter) < in.money);
        setPlain(v, BetButton::HALF, need(in.priceHalf) < in.money);
    } else {
        setPlain(v, BetButton::QUARTER, false);
        setPlain(v, BetButton::HALF, false);
        // callShort means all-in was switched on above; switching it off here would leave a seat
        // that cannot call with nothing but die.
        if (!v.callShort) set(v, BetButton::ALLIN, false, ALLIN_ON, ALLIN_OFF);
    }
    return v;
}

// The label key "double" and the kind "ddadang" belong to the same action, so the two strings are
// not interchangeable.
std::string_view betButtonKind(BetButton b, bool firstRace) {
    switch (b) {
        case BetButton::CALL: return firstRace ? "check" : "call";
        case BetButton::DIE: return "die";
        case BetButton::BBING: return firstRace ? "bbing" : "ddadang";
        case BetButton::QUARTER: return "quarter";
        case BetButton::HALF: return "half";
        case BetButton::ALLIN: return "allin";
    }
    return {};
}

// Accepts every kind betButtonKind returns for the six buttons; SB, BB and EMPTY have no kind, so
// they never come out of here.
std::optional<BETTING_TYPE> bettingTypeOfKind(std::string_view kind) {
    if (kind == "check") return BETTING_TYPE::CHECK;
    if (kind == "call") return BETTING_TYPE::CALL;
    if (kind == "die") return BETTING_TYPE::DIE;
    if (kind == "bbing") return BETTING_TYPE::BBING;
    if (kind == "ddadang") return BETTING_TYPE::DDADANG;
    if (kind == "quarter") return BETTING_TYPE::QUARTER;
    if (kind == "half") return BETTING_TYPE::HALF;
    if (kind == "allin") return BETTING_TYPE::ALL_IN;
    return std::nullopt;
}

BetLabel betMarkLabel(BETTING_TYPE betting, std::string_view bbingLiteral) {
    switch (betting) {
        case BETTING_TYPE::SB: return {false, "SB"};
        case BETTING_TYPE::BB: return {false, "BB"};
        case BETTING_TYPE::DIE: return {true, "die"};
        case BETTING_TYPE::CHECK: return {true, "check"};
        case BETTING_TYPE::CALL: return {true, "call"};
        case BETTING_TYPE::BBING: return {false, std::string(bbingLiteral)};
        case BETTING_TYPE::DDADANG: return {true, "double"};
        case BETTING_TYPE::QUARTER: return {true, "quarter"};
        case BETTING_TYPE::HALF: return {true, "half"};
        case BETTING_TYPE::ALL_IN: return {true, "allin"};
        case BETTING_TYPE::EMPTY: break;
    }
    return {false, ""};
}

}  // namespace velmora
