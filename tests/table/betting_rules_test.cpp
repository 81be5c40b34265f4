// The human's betting buttons: which are enabled, their labels and colours.
#include <gtest/gtest.h>

#include "table/autoplay.hpp"
#include "table/betting_rules.hpp"

namespace velmora {
namespace {

using namespace betting_colors;

// A seat in the pocket race after the blinds (base stake 1,000): call total 2,000, pot 7,000.
BettingButtonsInput pocketRace(long long money, long long bet = 0) {
    BettingButtonsInput in;
    in.firstRace = false;
    in.raceState = RACE_TYPE::NOTBET;
    in.money = Money(money);
    in.bet = Money(bet);
    in.priceCall = Money(2000);
    in.priceDdadang = Money(4000);
    in.priceQuarter = Money(2000 + (7000 + 2000) / 4);
    in.priceHalf = Money(2000 + (7000 + 2000) / 2);
    in.bbingLiteral = "삥";
    return in;
}

struct Expect {
    const char* name;
    BettingButtonsInput in;
    bool call, die, bbing, quarter, half, allin;
    bool callShort;
};

class ButtonCases : public ::testing::TestWithParam<Expect> {};

TEST_P(ButtonCases, EnablingFollowsTheRules) {
    const Expect& e = GetParam();
    const auto v = bettingButtonsFor(e.in);
    EXPECT_EQ(v[BetButton::CALL].enabled, e.call);
    EXPECT_EQ(v[BetButton::DIE].enabled, e.die);
    EXPECT_EQ(v[BetButton::BBING].enabled, e.bbing);
    EXPECT_EQ(v[BetButton::QUARTER].enabled, e.quarter);
    EXPECT_EQ(v[BetButton::HALF].enabled, e.half);
    EXPECT_EQ(v[BetButton::ALLIN].enabled, e.allin);
    EXPECT_EQ(v.callShort, e.callShort);
    // Every label's colour matches its state.
    for (auto b : {BetButton::CALL, BetButton::BBING, BetButton::QUARTER, BetButton::HALF})
        EXPECT_EQ(v[b].color, v[b].enabled ? LABEL_ON : LABEL_OFF) << betButtonObjectName(b);
    EXPECT_EQ(v[BetButton::DIE].color, DIE_ON);
    EXPECT_EQ(v[BetButton::ALLIN].color, v[BetButton::ALLIN].enabled ? ALLIN_ON : ALLIN_OFF);
}

BettingButtonsInput withState(BettingButtonsInput in, RACE_TYPE s) {
    in.raceState = s;
    return in;
}
BettingButtonsInput firstRace(long long money) {
    auto in = pocketRace(money);
    in.firstRace = true;
    in.priceCall = Money(0);
    in.priceDdadang = Money(0);
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonCases,
    ::testing::Values(
        // Rich seat facing the big blind: everything but check/bbing.
        Expect{"rich", pocketRace(1'000'000), true, true, true, true, true, true, false},
        // Need for a quarter is 4,250: with exactly that money the quarter is not affordable (strict).
        Expect{"quarter_exact", pocketRace(4250), true, true, true, false, false, true, false},
        Expect{"quarter_one_more", pocketRace(4251), true, true, true, true, false, true, false},
        // Double costs 4,000: exactly 4,000 held disables it, 4,001 enables it.
        Expect{"double_exact", pocketRace(4000), true, true, false, false, false, true, false},
        Expect{"double_one_more", pocketRace(4001), true, true, true, false, false, true, false},
        // Not enough for the call: call off, all-in on, die on.
        Expect{"short_call", pocketRace(1500), false, true, false, false, false, true, true},
        // Exactly the call's price held: a full call is not affordable either.
        Expect{"call_exact", pocketRace(2000), false, true, false, false, false, true, true},
        // A seat whose race state is not NOTBET: no raise and no all-in, unless the call is short.
        Expect{"done_seat", withState(pocketRace(1'000'000, 2000), RACE_TYPE::ISBET_ISCALL), true, true, false, false,
               false, false, false},
        // Not NOTBET and short: all-in stays on because the call is short.
        Expect{"done_short", withState(pocketRace(100, 0), RACE_TYPE::ISBET_ISCALL), false, true, false, false, false,
               true, true},
        // Nobody has bet: check and bbing whatever the money.
        Expect{"first_poor", firstRace(1), true, true, true, false, false, true, false},
        Expect{"first_rich", firstRace(1'000'000), true, true, true, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BettingButtons, LabelsByWhetherAnybodyHasBet) {
    auto open = bettingButtonsFor(firstRace(10'000));
    EXPECT_EQ(open[BetButton::CALL].label, (BetLabel{true, "check"}));
    EXPECT_EQ(open[BetButton::BBING].label, (BetLabel{false, "삥"}));
    auto raced = bettingButtonsFor(pocketRace(10'000));
    EXPECT_EQ(raced[BetButton::CALL].label, (BetLabel{true, "call"}));
    EXPECT_EQ(raced[BetButton::BBING].label, (BetLabel{true, "double"}));
    EXPECT_FALSE(raced[BetButton::QUARTER].label.has_value());  // the others keep their texts
}

TEST(BettingButtons, DisabledGivesEveryLabelItsOffColour) {
    auto v = bettingButtonsDisabled();
    for (const auto& b : v.buttons) EXPECT_FALSE(b.enabled);
    EXPECT_EQ(v[BetButton::CALL].color, (TableColor{0, 0.5882353f, 0.78039217f, 1}));
    EXPECT_EQ(v[BetButton::DIE].color, (TableColor{0.5294118f, 0.5294118f, 0, 1}));
    EXPECT_EQ(v[BetButton::ALLIN].color, (TableColor{0.5294118f, 0.2509804f, 0, 1}));
}

TEST(BettingButtons, KindsAndActions) {
    EXPECT_EQ(betButtonKind(BetButton::CALL, true), "check");
    EXPECT_EQ(betButtonKind(BetButton::CALL, false), "call");
    EXPECT_EQ(betButtonKind(BetButton::BBING, true), "bbing");
    EXPECT_EQ(betButtonKind(BetButton::BBING, false), "ddadang");
    const std::pair<const char*, BETTING_TYPE> table[] = {
        {"check", BETTING_TYPE::CHECK}, {"call", BETTING_TYPE::CALL},       {"die", BETTING_TYPE::DIE},
        {"bbing", BETTING_TYPE::BBING}, {"ddadang", BETTING_TYPE::DDADANG}, {"quarter", BETTING_TYPE::QUARTER},
        {"half", BETTING_TYPE::HALF},   {"allin", BETTING_TYPE::ALL_IN}};
    for (auto [k, t] : table) EXPECT_EQ(bettingTypeOfKind(k), t) << k;
    EXPECT_FALSE(bettingTypeOfKind("double").has_value());
}

TEST(BetMarks, Labels) {
    EXPECT_EQ(betMarkLabel(BETTING_TYPE::SB, "1 K"), (BetLabel{false, "SB"}));
    EXPECT_EQ(betMarkLabel(BETTING_TYPE::BB, "1 K"), (BetLabel{false, "BB"}));
    EXPECT_EQ(betMarkLabel(BETTING_TYPE::BBING, "1 K"), (BetLabel{false, "1 K"}));
    EXPECT_EQ(betMarkLabel(BETTING_TYPE::DDADANG, "1 K"), (BetLabel{true, "double"}));
    EXPECT_EQ(betMarkLabel(BETTING_TYPE::ALL_IN, "1 K"), (BetLabel{true, "allin"}));
    EXPECT_EQ(betMarkLabel(BETTING_TYPE::EMPTY, "1 K"), (BetLabel{false, ""}));
}

TEST(Autoplay, PoliciesPickOnlyEnabledButtons) {
    const auto rich = bettingButtonsFor(pocketRace(1'000'000));
    const auto shortCall = bettingButtonsFor(pocketRace(1500));
    auto never = [](int) { return 0; };
    EXPECT_EQ(chooseAutoplayButton(AutoplayPolicy::CALL, rich, std::nullopt, never), BetButton::CALL);
    EXPECT_EQ(chooseAutoplayButton(AutoplayPolicy::CALL, shortCall, std::nullopt, never), BetButton::ALLIN);
    // The AI's choice when its button is enabled, otherwise the call policy.
    EXPECT_EQ(chooseAutoplayButton(AutoplayPolicy::AI, rich, BETTING_TYPE::HALF, never), BetButton::HALF);
    EXPECT_EQ(chooseAutoplayButton(AutoplayPolicy::AI, rich, BETTING_TYPE::DDADANG, never), BetButton::BBING);
    EXPECT_EQ(chooseAutoplayButton(AutoplayPolicy::AI, shortCall, BETTING_TYPE::HALF, never), BetButton::ALLIN);
    EXPECT_EQ(chooseAutoplayButton(AutoplayPolicy::AI, rich, BETTING_TYPE::EMPTY, never), BetButton::CALL);
    // Random: the k-th enabled button; short call has die and all-in only.
    EXPECT_EQ(chooseAutoplayButton(AutoplayPolicy::RANDOM, shortCall, std::nullopt,
                                   [](int n) {
                                       EXPECT_EQ(n, 2);
                                       return 1;
                                   }),
              BetButton::ALLIN);
    EXPECT_FALSE(chooseAutoplayButton(AutoplayPolicy::CALL, bettingButtonsDisabled(), std::nullopt, never));
}

}  // namespace
}  // namespace velmora
