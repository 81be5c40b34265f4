// The table's fixed rules: chips of an amount, voices, waits, room styles, the money-charge offer,
// count-ups, the card turn and the command-line options.
#include <gtest/gtest.h>

#include <map>

#include "table/bet_chips.hpp"
#include "table/card_turn.hpp"
#include "table/count_up.hpp"
#include "table/table_geometry.hpp"
#include "table/table_options.hpp"
#include "table/table_style.hpp"
#include "table/table_timing.hpp"
#include "table/table_voices.hpp"

namespace velmora {
namespace {

// Parses an amount written as decimal text, for amounts too large for an integer literal: the chip
// tests go up past 10^28. The result is unwrapped with value() and no check, so the text must be a
// valid amount.
Money M(const char* s) { return Money::parse(s).value(); }

// Tallies the chips by sprite name. This drops their order, so a comparison through it proves only
// which chips appear and how many; the order has its own test below.
std::map<std::string, int> countSprites(const std::vector<bet_chips::Chip>& chips) {
    std::map<std::string, int> m;
    for (const auto& c : chips) ++m[c.sprite];
    return m;
}

// An amount is split into units that each stand for 10^4 times the one below, and the count in a
// unit is then written in chips of 1000, 100, 10 and 1. 3570000 is 357 units of 10^4, hence 3, 5
// and 7 chips; 1500000000000 is one unit of 10^12 and 5000 of 10^8, hence one black chip and five
// blue 1k chips. Anything under 10^4 makes no chip.
TEST(BetChips, AmountsInKoreanUnits) {
    struct Case {
        const char* amount;
        std::map<std::string, int> sprites;
        // The sound depends on the number of chips, not on the amount: none is silent, one or two
        // give coin_1, and the cases with three or more give coin_2.
        const char* sound;
    };
    const Case cases[] = {
        {"3570000", {{"coin_red_100", 3}, {"coin_red_10", 5}, {"coin_red_1", 7}}, "coin_2"},
        {"9999", {}, ""},
        {"0", {}, ""},
        {"10000", {{"coin_red_1", 1}}, "coin_1"},
        {"20000", {{"coin_red_1", 2}}, "coin_1"},
        {"1500000000000", {{"coin_black_1", 1}, {"coin_blue_1k", 5}}, "coin_2"},
        // 10^16 is purple, 10^20 red again, 10^24 blue.
        {"10000000000000000", {{"coin_purple_1", 1}}, "coin_1"},
        {"100010000000000000000", {{"coin_red_1", 1}, {"coin_purple_1", 1}}, "coin_1"},
        {"1000000000000000000000000", {{"coin_blue_1", 1}}, "coin_1"},
        // 10^28 and above: black, the count is everything above.
        {"120000000000000000000000000000", {{"coin_black_10", 1}, {"coin_black_1", 2}}, "coin_2"},
    };
    for (const auto& c : cases) {
        const auto chips = bet_chips::chipsOf(M(c.amount));
        EXPECT_EQ(countSprites(chips), c.sprites) << c.amount;
        EXPECT_EQ(bet_chips::chipSound(chips.size()), c.sound) << c.amount;
    }
}

// Order matters to callers that walk the list, and the tally above cannot see it. 1234 units must
// come out as one 1k, two 100s, three 10s and four 1s, ten chips in that sequence.
TEST(BetChips, OrderIsHighestUnitFirstThenLargestDenomination) {
    const auto chips = bet_chips::chipsOf(M("1500000000000"));
    ASSERT_EQ(chips.size(), 6u);
    EXPECT_EQ(chips[0].sprite, "coin_black_1");  // 10^12 before 10^8
    EXPECT_EQ(chips[1].sprite, "coin_blue_1k");
    const auto c2 = bet_chips::chipsOf(M("12340000"));  // 1234 units of 10^4
    std::vector<std::string> names;
    for (auto& c : c2) names.push_back(c.sprite);
    EXPECT_EQ(names,
              (std::vector<std::string>{"coin_red_1k", "coin_red_100", "coin_red_100", "coin_red_10", "coin_red_10",
                                        "coin_red_10", "coin_red_1", "coin_red_1", "coin_red_1", "coin_red_1"}));
}

TEST(BetChips, PileFamiliesDifferFromColoursAndStacksHaveTheirPlaces) {
    // One entry for each unit, lowest first. The chip colours come round again at 10^20, but the
    // family names do not repeat. A new unit needs a new name here, or the loop reads past the end
    // of the array.
    const char* families[] = {"red", "blue", "black", "purple", "gold", "gray", "green"};
    for (int u = 0; u < bet_chips::UNIT_COUNT; ++u) EXPECT_EQ(bet_chips::unitFamily(u), families[u]);
    auto p = bet_chips::pilePlace(bet_chips::Denom::K1, 2);
    EXPECT_FLOAT_EQ(p.x, 0.4f);
    EXPECT_FLOAT_EQ(p.y, 3.1f);
    p = bet_chips::pilePlace(bet_chips::Denom::H100, 0);
    EXPECT_FLOAT_EQ(p.x, -0.85f);
    EXPECT_FLOAT_EQ(p.y, 2.35f);
    p = bet_chips::pilePlace(bet_chips::Denom::ONE, 1);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 2.45f);
}

TEST(BetChips, AbsurdAmountsMakeABoundedNumberOfChips) {
    const auto chips = bet_chips::chipsOf(
        M("1"
          "000000000000000000000000000000000000000000000000000000000"));
    // The bound adds up the worst case: a capped stack of 1k chips and at most nine of each
    // smaller denomination in the top unit, then six lower units that can hold no more than 9999
    // each, which is 36 chips. That is MAX_STACK + 27 + 216.
    EXPECT_LE(chips.size(), static_cast<std::size_t>(bet_chips::MAX_STACK + 3 * 9 + 6 * 36));
}

// Seat 0 takes its speaker from the voice setting: 0 and 1 are the man's clips, while 2 switches
// to the woman's folder under number 3. The other seats tried here use the woman's folder with
// their voice number unchanged.
TEST(Voices, BetAndHandClipNames) {
    struct Case {
        // The same number is cast to both enums and ends both clip names, so renumbering
        // BETTING_TYPE or JOKBO_TYPE would ask for different sound files.
        int seat, voice, value;
        const char* bet;
        const char* jokbo;
    };
    const Case cases[] = {
        {3, 1, 5, "woman/bet_1_5", "woman/jokbo_1_5"},    {2, 0, 3, "woman/bet_0_3", "woman/jokbo_0_3"},
        {0, 0, 4, "man/bet_0_4", "man/jokbo_0_4"},        {0, 1, 9, "man/bet_1_9", "man/jokbo_1_9"},
        {0, 2, 10, "woman/bet_3_10", "woman/jokbo_3_10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_voices::betVoice(c.seat, c.voice, static_cast<BETTING_TYPE>(c.value)), c.bet);
        EXPECT_EQ(table_voices::jokboVoice(c.seat, c.voice, static_cast<JOKBO_TYPE>(c.value)), c.jokbo);
    }
}

// Each speed step adds 0.06 s to a wait's own base: SEATED goes from 0.3 to 0.42 at speed 2, and
// PAYOUT is 2.0 + 0.06 at speed 1.
TEST(Timing, SpeedTermAndFixedWaits) {
    using namespace table_timing;
    EXPECT_NEAR(speedWait(0, SEATED), 0.3, 1e-9);
    EXPECT_NEAR(speedWait(2, SEATED), 0.42, 1e-6);
    // Taking the difference cancels the base of AFTER_BLINDS, so only the speed term is pinned
    // here.
    EXPECT_NEAR(speedWait(2, AFTER_BLINDS) - speedWait(0, AFTER_BLINDS), 0.12, 1e-6);
    EXPECT_NEAR(speedWait(1, PAYOUT), 2.06, 1e-6);
    EXPECT_DOUBLE_EQ(RELAYOUT_PAUSE, 0.1);
    EXPECT_DOUBLE_EQ(COUNT_UP, 1.5);
    EXPECT_DOUBLE_EQ(BANNER_CLOSE, 3.0);
}

// With seven cards the expected times fit 0.3 s × (last argument + 1), doubled when the flag is
// true, plus the speed term. For (1, 7, false, 2) that is 0.3 × 3 + 0.06 = 0.96.
TEST(Timing, ThinkTimes) {
    using table_timing::npcThinkTime;
    // Before the seventh card: only the speed term.
    EXPECT_DOUBLE_EQ(npcThinkTime(0, 6, true, 2), 0.0);
    EXPECT_NEAR(npcThinkTime(2, 5, false, 1), 0.12, 1e-6);
    // At seven cards.
    EXPECT_NEAR(npcThinkTime(0, 7, true, 0), 0.6, 1e-9);
    EXPECT_NEAR(npcThinkTime(0, 7, true, 2), 1.8, 1e-9);
    EXPECT_NEAR(npcThinkTime(0, 7, false, 0), 0.3, 1e-9);
    EXPECT_NEAR(npcThinkTime(1, 7, false, 2), 0.96, 1e-6);
}

TEST(RoomStyle, ColoursKeysAndPacing) {
    EXPECT_EQ(table_style::roomNameColor(0), (TableColor{1, 1, 1, 1}));
    EXPECT_EQ(table_style::roomNameColor(3), (TableColor{1, 0.003921569f, 0, 1}));
    EXPECT_EQ(table_style::roomNameColor(5), table_style::roomNameColor(6));
    EXPECT_EQ(table_style::roomNameKey(6), "level6_1");
    // Indexed by room. Room 0 has the value 0, and from room 1 up the number falls from 5 to 2.
    const int wins[] = {0, 5, 5, 4, 3, 2, 2};
    for (int r = 0; r < 7; ++r) EXPECT_EQ(table_style::winsPerInterstitial(r), wins[r]);
}

// The offer needs a loss strictly greater than half of the money held before, and it is half of
// that loss, rounded down: 1000 to 499 loses 501 and offers 250, while 1000 to 500 loses exactly
// half and offers nothing.
TEST(RoomStyle, MoneyChargeOffer) {
    struct Case {
        long long before, after;
        bool won;
        int room;
        std::optional<long long> offer;
    };
    const Case cases[] = {
        {1000, 499, false, 0, 250},  // lost 501 > 500
        {1000, 500, false, 0, std::nullopt},
        {1000, 499, true, 0, std::nullopt},   // a winner is never offered
        {1000, 499, false, 6, std::nullopt},  // the VIP room makes no offer
        {1000, 0, false, 5, 500},
        {1001, 500, false, 1, 250},  // 1001 × 50 / 100 = 500; loss 501, half 250
    };
    for (const auto& c : cases) {
        auto got = table_style::moneyChargeOffer(Money(c.before), Money(c.after), c.won, c.room);
        // Stops the test on a mismatch, so once got holds a value the expected offer does too and
        // can be dereferenced below.
        ASSERT_EQ(got.has_value(), c.offer.has_value()) << c.before << "→" << c.after;
        if (got) {
            EXPECT_EQ(*got, Money(*c.offer));
        }
    }
}

// A badge shows payout minus bets minus ante for its seat, as in 1900 − 500 − 10 = 1390. The skip
// looks at the payout and not at the gain, so a split that pays 300 against 310 put in still shows
// −10.
TEST(RoomStyle, ResultBadgesShowTheRealGainAndSkipWinnersPaidNothing) {
    using table_style::ResultBadge;
    struct Case {
        const char* what;
        std::vector<int> winners;
        // These three are indexed by seat, while winners lists seat numbers and sets the order of
        // the badges.
        std::array<long long, 7> payout, bets, antes;
        std::vector<ResultBadge> badges;
    };
    const Case cases[] = {
        {"the ante counts against the gain",
         {2},
         {0, 0, 1860, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         {{2, Money(1860)}}},
        {"bets and ante both",
         {0},
         {1900, 0, 0, 0, 0, 0, 0},
         {500, 500, 0, 0, 0, 0, 0},
         {10, 10, 10, 0, 0, 0, 0},
         {{0, Money(1390)}}},
        // Seat 4 held exactly the stake: all of it went in as ante and it was all-in for nothing.
        {"a winner paid nothing gets no badge",
         {4, 1},
         {0, 700, 0, 0, 0, 0, 0},
         {0, 300, 300, 0, 0, 0, 0},
         {10, 10, 10, 0, 10, 0, 0},
         {{1, Money(390)}}},
        {"a split that returned less than was put in",
         {0, 1},
         {300, 300, 0, 0, 0, 0, 0},
         {300, 300, 0, 0, 0, 0, 0},
         {10, 10, 0, 0, 0, 0, 0},
         {{0, Money(-10)}, {1, Money(-10)}}},
        {"the winners' order is kept",
         {5, 3},
         {0, 0, 0, 50, 0, 50, 0},
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         {{5, Money(50)}, {3, Money(50)}}},
    };
    for (const auto& c : cases) {
        std::array<Money, 7> payout{}, bets{}, antes{};
        for (std::size_t i = 0; i < 7; ++i) {
            payout[i] = Money(c.payout[i]);
            bets[i] = Money(c.bets[i]);
            antes[i] = Money(c.antes[i]);
        }
        EXPECT_EQ(table_style::resultBadges(c.winners, payout, bets, antes), c.badges) << c.what;
    }
}

TEST(CountUp, CountsToTheTargetInAboutTheTime) {
    MoneyCountUp up(Money(1500), Money(0), 1.5);
    int frames = 0;
    Money last(0);
    // step() returns true once the target is reached, which is what ends this loop. Until then the
    // shown amount may not fall or touch the target, so the full sum cannot appear early.
    while (!up.step(1.0 / 60)) {
        EXPECT_GE(up.shown(), last);
        EXPECT_LT(up.shown(), Money(1500));
        last = up.shown();
        ++frames;
    }
    EXPECT_EQ(up.shown(), Money(1500));
    // 1.5 s at 60 frames a second is 90 steps; the margin covers rounding and the last step, which
    // is not counted.
    EXPECT_NEAR(frames, 90, 2);
}

// The limit is exactly 10^19: that amount is shown before any step and the first step reports the
// end, while one less still counts up.
TEST(CountUp, HugeTargetsAreShownAtOnce) {
    MoneyCountUp up(M("10000000000000000000"), Money(0), 1.5);
    EXPECT_TRUE(up.immediate());
    EXPECT_EQ(up.shown(), M("10000000000000000000"));
    EXPECT_TRUE(up.step(0.016));
    MoneyCountUp below(M("9999999999999999999"), Money(0), 1.5);
    EXPECT_FALSE(below.immediate());
}

TEST(CardTurn, BackUntilHalfThenFaceAndBack) {
    auto p = card_turn::at(0.0, 0.3, 0);
    EXPECT_FALSE(p.showFace);
    p = card_turn::at(0.15, 0.3, 0);  // exactly half: still the back, edge-on
    EXPECT_FALSE(p.showFace);
    EXPECT_NEAR(p.angleY, 90, 1e-3);
    p = card_turn::at(0.1500001, 0.3, 0);
    EXPECT_TRUE(p.showFace);
    p = card_turn::at(0.225, 0.3, 0);
    EXPECT_NEAR(p.angleY, 45, 1e-3);
    p = card_turn::at(0.31, 0.3, 0);
    EXPECT_TRUE(p.done);
    EXPECT_FLOAT_EQ(p.angleY, 0);
}

// The expected x values are written as a seat's base plus the shift of its card 1, which differs
// by seat and by card kind: 0.2 at seat 3, 1.45 for seat 0's own cards.
TEST(Geometry, SeatCardPlaces) {
    using namespace table_geometry;
    auto a = pocketCardPlace(3, 1);
    EXPECT_FLOAT_EQ(a.x, -1.96f + 0.2f);
    auto h = pocketCardPlace(0, 1);
    EXPECT_FLOAT_EQ(h.x, 0.8f + 1.45f);
    auto o = openCardPlace(5, 1);
    EXPECT_FLOAT_EQ(o.x, 5.18f + 0.96f);
    EXPECT_FLOAT_EQ(o.y, 3.05f);
    EXPECT_FALSE(faceLayout(0).showFlag);
    EXPECT_FLOAT_EQ(faceLayout(2).face.x, -0.4f);
    EXPECT_FLOAT_EQ(faceLayout(4).flag.x, -0.9f);
}

TEST(Options, ParseAndValidate) {
    // The program's own options (--headless, --seed) are left for it.
    std::vector<std::string_view> args{"velmora", "--headless", "--room", "3",       "--hands", "20",    "--seed",
                                       "42",      "--autoplay", "ai",     "--speed", "2",       "--log", "h.jsonl"};
    TableOptions o;
    std::size_t i = 1;
    while (i < args.size()) {
        int used = consumeTableOption(args, i, o);
        // A result of 0 means the word is not a table option, so the loop passes over that single
        // word; otherwise it moves on by the number of words used.
        i += used ? used : 1;
    }
    EXPECT_EQ(o.room, 3);
    EXPECT_EQ(o.hands, 20);
    EXPECT_EQ(consumeTableOption(args, 5, o), 0);  // --seed
    EXPECT_EQ(o.autoplay, AutoplayPolicy::AI);
    EXPECT_EQ(o.speed, 2);
    EXPECT_EQ(o.logPath, "h.jsonl");
    EXPECT_NO_THROW(validateTableOptions(o, true));

    struct Bad {
        std::vector<std::string_view> a;
    };
    // Values just outside the range, trailing text after a number, an unknown policy and options
    // with their value left out must all throw, rather than fall back to a default.
    const Bad bad[] = {
        {{"--room", "7"}},  {{"--room", "-1"}}, {{"--room", "2x"}}, {{"--speed", "3"}}, {{"--autoplay", "fold"}},
        {{"--hands", "0"}}, {{"--vip", "3"}},   {{"--log"}},        {{"--room"}}};
    for (const auto& b : bad) {
        TableOptions t;
        EXPECT_THROW(consumeTableOption(b.a, 0, t), TableOptionError) << b.a[0];
    }
    TableOptions t;
    // An option that belongs to another part of the program is reported as unused, not as an
    // error.
    EXPECT_EQ(consumeTableOption(std::vector<std::string_view>{"--lang", "en"}, 0, t), 0);

    TableOptions vipWrong;
    vipWrong.vip = 1;
    vipWrong.room = 5;
    // Passing false keeps the autoplay rule out of it, as the last check below shows, so the throw
    // comes from the vip and room pair.
    EXPECT_THROW(validateTableOptions(vipWrong, false), TableOptionError);
    TableOptions noPolicy;
    noPolicy.room = 1;
    // The flag is the only difference between these two calls: with it set, a table without an
    // autoplay policy is refused.
    EXPECT_THROW(validateTableOptions(noPolicy, true), TableOptionError);
    EXPECT_NO_THROW(validateTableOptions(noPolicy, false));  // a window table played by hand
}

}  // namespace
}  // namespace velmora
