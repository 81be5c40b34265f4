// The lobby's rules: the coffer's pad and moves, the lucky box's draw, the daily
// gift, the play limit and the review prompt.
#include "lobby/lobby_rules.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "data/tables/loby_info.hpp"

namespace velmora {
namespace {

using namespace lobby_rules;

// D() fills in digit; the four named constants leave it at 0, and press hands it on whichever key
// is pressed.
struct Key {
    PadKey key;
    int digit = 0;
};
Key D(int d) { return {PadKey::DIGIT, d}; }
const Key ZZ{PadKey::DOUBLE_ZERO}, BS{PadKey::BACKSPACE}, CL{PadKey::CLEAR}, MX{PadKey::MAX};

// Presses the keys one after the other; the amount after each.
std::vector<std::string> press(const std::vector<Key>& keys, const Money& available, std::string start = "") {
    std::vector<std::string> out;
    for (const Key& k : keys) {
        // The amount string is the only thing carried from key to key, so each result is the next
        // key's input and a wrong step also shows in the amounts after it.
        start = pressPadKey(start, k.key, k.digit, available).amount;
        out.push_back(start);
    }
    return out;
}

// The pad counts whole units of 100,000: 3 gives 300000, 5 makes 35 units (3500000), and 00
// multiplies by 100. Backspace drops the last unit digit, so 35 units become 3 (300000), and
// dropping the last one leaves an empty string, not "0".
TEST(CofferPad, TypesInUnitsOfAHundredThousand) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Money available;
        std::vector<std::string> amounts;
    };
    // Far above anything typed in the cases that use it (350000000 at most), so no clamping hides
    // what the keys do.
    const Money plenty = Money::parseOr("1000000000000", 0);
    // Each case lists one amount per key. After the maximum key has set 12345, which holds no
    // whole unit, the digit 4 would give 400000 and is cut back to 12345. In the same way 2 then
    // 00 would give 20000000 and stops at the 5000000 available.
    const Case cases[] = {
        {"3, 5, 00, then backspace to empty",
         {D(3), D(5), ZZ, BS, BS, BS, BS},
         plenty,
         {"300000", "3500000", "350000000", "35000000", "3500000", "300000", ""}},
        {"a zero or 00 on an empty amount does nothing", {D(0), ZZ, D(0)}, plenty, {"", "", ""}},
        {"the maximum key with little money, then a digit clamps back to it",
         {MX, D(4)},
         Money(12345),
         {"12345", "12345"}},
        {"the maximum key sets the whole available money",
         {D(7), MX},
         Money::parseOr("123456789012345678901", 0),
         {"700000", "123456789012345678901"}},
        {"typing past the available money shows the available money",
         {D(9), D(9)},
         Money(2500000),
         {"900000", "2500000"}},
        {"00 clamps too", {D(2), ZZ}, Money(5000000), {"200000", "5000000"}},
        {"nothing available: every amount is 0", {D(3), D(5), MX}, Money(0), {"0", "0", "0"}},
        {"clear empties", {D(1), D(2), CL}, plenty, {"100000", "1200000", ""}},
        {"backspace on a short amount empties it", {MX, BS}, Money(12345), {"12345", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(press(c.keys, c.available), c.amounts) << c.what;
    // A digit on a short amount (left by the maximum key) starts again at that digit's 100,000s.
    EXPECT_EQ(press({D(4)}, plenty, "12345"), std::vector<std::string>{"400000"});
}

// An empty string and "0" are different states: the first asks for an amount, the second says
// there is nothing to move.
TEST(CofferPad, ShowsAPromptForEmptyAndNothingToMoveForZero) {
    EXPECT_EQ(pressPadKey("", PadKey::CLEAR, 0, Money(5)).show, PadState::Show::ENTER_AMOUNT);
    // 300000 is more than the 5 available, yet taking away its only unit digit empties the amount,
    // so the prompt is expected and not a clamped 5.
    EXPECT_EQ(pressPadKey("300000", PadKey::BACKSPACE, 0, Money(5)).show, PadState::Show::ENTER_AMOUNT);
    EXPECT_EQ(pressPadKey("", PadKey::DIGIT, 3, Money(0)).show, PadState::Show::NOTHING_TO_MOVE);
    EXPECT_EQ(pressPadKey("", PadKey::MAX, 0, Money(0)).show, PadState::Show::NOTHING_TO_MOVE);
    EXPECT_EQ(pressPadKey("", PadKey::DIGIT, 3, Money(900000)).show, PadState::Show::AMOUNT);
    // A 00 on an empty amount keeps the prompt.
    EXPECT_EQ(pressPadKey("", PadKey::DOUBLE_ZERO, 0, Money(900000)).show, PadState::Show::ENTER_AMOUNT);
}

// An amount passes with five digits or more. A shorter one passes only as a withdrawal of exactly
// what the coffer holds, and zero is refused even when it equals the coffer's content.
TEST(CofferPad, ConfirmsAmountsOfFiveDigitsOrMoreAndEmptiesACofferOfLessThanTenThousand) {
    struct Case {
        const char* amount;
        CofferSide side;
        long long available;
        bool confirms;
    };
    const Case cases[] = {
        {"12345", CofferSide::WITHDRAW, 12345, true},
        {"300000", CofferSide::DEPOSIT, 1000000, true},
        {"", CofferSide::WITHDRAW, 0, false},
        // All that a small coffer holds, from the maximum key, can be taken out.
        {"1234", CofferSide::WITHDRAW, 1234, true},
        {"7", CofferSide::WITHDRAW, 7, true},
        // Not all of it, or nothing at all, or a deposit: still refused.
        {"1234", CofferSide::WITHDRAW, 5000, false},
        {"0", CofferSide::WITHDRAW, 0, false},
        {"1234", CofferSide::DEPOSIT, 1234, false},
    };
    // The side is a scoped enum, which has no stream output of its own, so the message prints its
    // number.
    for (const Case& c : cases)
        EXPECT_EQ(canConfirm(c.amount, c.side, Money(c.available)), c.confirms)
            << c.amount << " side " << static_cast<int>(c.side) << " of " << c.available;
}

// What moves is the smaller of the amount asked for and the giver's holding, and never less than
// zero. Asking to deposit 5000000 out of 1200000 moves 1200000, so a coffer of 7 ends at 1200007
// and the money at 0.
TEST(CofferMove, NeverTakesMoreThanTheGivingSideHolds) {
    struct Case {
        const char* what;
        CofferSide side;
        long long amount, money, coffer;
        long long moved, moneyAfter, cofferAfter;
    };
    const Case cases[] = {
        {"deposit", CofferSide::DEPOSIT, 300000, 1000000, 0, 300000, 700000, 300000},
        {"withdraw", CofferSide::WITHDRAW, 12345, 0, 12345, 12345, 12345, 0},
        // The money fell at the table between the confirmation and the advertisement's reward.
        {"deposit larger than the money now held", CofferSide::DEPOSIT, 5000000, 1200000, 7, 1200000, 0, 1200007},
        {"deposit with nothing left", CofferSide::DEPOSIT, 5000000, 0, 10, 0, 0, 10},
        {"withdraw larger than the coffer", CofferSide::WITHDRAW, 900000, 5, 100, 100, 105, 0},
        {"a negative amount moves nothing", CofferSide::DEPOSIT, -500000, 100, 100, 0, 100, 100},
    };
    for (const Case& c : cases) {
        CofferMove m = moveCoffer(c.side, Money(c.amount), Money(c.money), Money(c.coffer));
        EXPECT_EQ(m.moved, Money(c.moved)) << c.what;
        EXPECT_EQ(m.money, Money(c.moneyAfter)) << c.what;
        EXPECT_EQ(m.coffer, Money(c.cofferAfter)) << c.what;
    }
}

// The side that receives stops at the ceiling; what does not fit stays with the giver, so both saved
// amounts read back.
TEST(CofferMove, TheReceivingSideStopsAtTheCeiling) {
    const Money top = Money::ceiling();
    // The fields are Money here, not long long, so that rows can be written relative to the
    // ceiling.
    struct Case {
        const char* what;
        CofferSide side;
        Money amount, money, coffer;
        Money moved;
    };
    // With money 500 below the ceiling, a withdrawal of 800 moves 500 and the other 300 stay in
    // the coffer.
    const Case cases[] = {
        {"withdraw that just fits", CofferSide::WITHDRAW, Money(500), top - Money(500), Money(800), Money(500)},
        {"withdraw past the ceiling", CofferSide::WITHDRAW, Money(800), top - Money(500), Money(800), Money(500)},
        {"withdraw at the ceiling", CofferSide::WITHDRAW, Money(800), top, Money(800), Money(0)},
        {"deposit past the ceiling", CofferSide::DEPOSIT, top, top, top - Money(3), Money(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CofferMove m = moveCoffer(c.side, c.amount, c.money, c.coffer);
        EXPECT_EQ(m.moved, c.moved);
        // Both sides together may pass the ceiling (top - 500 plus 800), so the limit is checked
        // on each side alone below.
        EXPECT_EQ(m.money + m.coffer, c.money + c.coffer);  // nothing is lost
        EXPECT_LE(m.money, top);
        EXPECT_LE(m.coffer, top);
        EXPECT_TRUE(Money::parse(m.money.str()) && Money::parse(m.coffer.str()));
    }
}

// An empty record reads as zero, while a letter, a sign or a leading space gives no value at all,
// so a damaged record can be told from an empty coffer.
TEST(CofferMove, ReadsTheSavedCofferStrictly) {
    EXPECT_EQ(cofferMoney(""), Money(0));
    EXPECT_EQ(cofferMoney("123456789012345678901234"), Money::parse("123456789012345678901234"));
    EXPECT_FALSE(cofferMoney("12a"));
    EXPECT_FALSE(cofferMoney("-5"));
    EXPECT_FALSE(cofferMoney(" 5"));
}

TEST(RefillOffer, SendsABrokePlayerToTheCofferWhenItCoversTheCheapestRoom) {
    // Taken from the room table, so the test follows a change of the entry price. A coffer holding
    // exactly this much is enough; one less is not.
    const Money line(LobyInfo::ROOM_ENTER_MONEY[0]);
    EXPECT_EQ(refillOffer(line, 3), RefillOffer::COFFER_WITHDRAW);
    EXPECT_EQ(refillOffer(line - Money(1), 3), RefillOffer::REFILL_WITH_SOUND);
    EXPECT_EQ(refillOffer(Money(0), 5), RefillOffer::REFILL_WITH_SOUND);
    EXPECT_EQ(refillOffer(Money(0), LobyInfo::VIP_ROOM), RefillOffer::REFILL_QUIET);
}

// The first draw is out of 10 and the second out of 3; only a first draw of 2 to 7 leads to a
// third. Then a second draw of 0 gives index 2 plus the third, so 2, 0, 3 gives 5, and otherwise
// the third draw is the index itself.
TEST(LuckyMoney, FollowsItsOrderOfDraws) {
    struct Case {
        std::vector<int> draws;
        int index;
    };
    const Case cases[] = {
        {{0, 0}, 7},    {{1, 2}, 6},    {{8, 0}, 9},    {{9, 1}, 8},
        {{2, 0, 3}, 5}, {{7, 0, 0}, 2}, {{5, 1, 1}, 1}, {{3, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        std::deque<int> left(c.draws.begin(), c.draws.end());
        std::vector<int> limits;
        // Recording each limit checks the questions as well as the answer: the right index drawn
        // from wrong ranges would change the odds.
        int index = luckyMoneyIndex([&](int n) {
            limits.push_back(n);
            int v = left.front();
            left.pop_front();
            return v;
        });
        EXPECT_EQ(index, c.index);
        EXPECT_TRUE(left.empty()) << "draws left over";
        EXPECT_EQ(limits[0], 10);
        EXPECT_EQ(limits[1], 3);
        if (limits.size() > 2) {
            EXPECT_EQ(limits[2], c.draws[1] == 0 ? 4 : 2);
        }
    }
}

TEST(LuckyMoney, EveryDrawSequenceGivesTheStatedChances) {
    // Every sequence of draws, weighted by its probability.
    std::map<int, double> chance;
    for (int a = 0; a < 10; ++a)
        for (int c = 0; c < 3; ++c) {
            const bool third = a >= 2 && a <= 7;
            const int thirdLimit = c == 0 ? 4 : 2;
            // Without a third draw the body runs once, and its extra 0 stays unread in the queue.
            for (int d = 0; d < (third ? thirdLimit : 1); ++d) {
                std::deque<int> left{a, c, d};
                int idx = luckyMoneyIndex([&](int) {
                    int v = left.front();
                    left.pop_front();
                    return v;
                });
                chance[idx] += 0.1 / 3.0 / (third ? thirdLimit : 1);
            }
        }
    // Index 0 needs a third draw, a nonzero second and one of two values: 6/10 * 2/3 * 1/2 = 0.2.
    // Index 2 is 6/10 * 1/3 * 1/4 = 0.05, and index 6 is 2/10 * 2/3 = 2/15. The chances add up to
    // 1, so a stray index would leave a listed one short.
    const std::map<int, double> expected = {{0, 0.2},  {1, 0.2},      {2, 0.05},     {3, 0.05},     {4, 0.05},
                                            {5, 0.05}, {6, 2.0 / 15}, {7, 1.0 / 15}, {8, 2.0 / 15}, {9, 1.0 / 15}};
    for (const auto& [idx, p] : expected) EXPECT_NEAR(chance[idx], p, 1e-12) << idx;
}

// Any saved text other than today's date makes the gift due, unreadable text included. At five
// seconds past midnight yesterday's date already counts, so no 24 hours have to pass.
TEST(DailyGift, IsDueOncePerCalendarDayAndAFutureDateDoesNotBlockIt) {
    const LocalTime now = *LocalTime::parse("2025-03-10 00:00:05");
    EXPECT_TRUE(dailyGiftDue("", now));
    EXPECT_TRUE(dailyGiftDue("2025-03-09", now));
    EXPECT_FALSE(dailyGiftDue("2025-03-10", now));
    EXPECT_TRUE(dailyGiftDue("2025-03-11", now));  // the clock was set back
    EXPECT_TRUE(dailyGiftDue("2031-03-10", now));
    EXPECT_TRUE(dailyGiftDue("garbage", now));
}

TEST(PlayLimit, CountsCalendarDaysFromToday) {
    // In the leap year 2024 the 30 days pass February 29 and end on March 1; a year later the same
    // start ends on March 2. The time of day plays no part, as the 23:59:59 case shows.
    EXPECT_EQ(playLimitOpenDate(*LocalTime::parse("2024-01-31 15:00:00"), 30), "2024-03-01");
    EXPECT_EQ(playLimitOpenDate(*LocalTime::parse("2025-01-31 15:00:00"), 30), "2025-03-02");
    EXPECT_EQ(playLimitOpenDate(*LocalTime::parse("2024-03-01 23:59:59"), 3), "2024-03-04");
    EXPECT_EQ(playLimitOpenDate(*LocalTime::parse("2025-12-30 08:00:00"), 7), "2026-01-06");
    // The limit holds until the midnight that starts the stored day.
    EXPECT_TRUE(playLimited("2024-03-04", *LocalTime::parse("2024-03-03 23:59:59")));
    // Midnight itself is still limited; the game opens one second later. An empty date means no
    // limit.
    EXPECT_TRUE(playLimited("2024-03-04", *LocalTime::parse("2024-03-04 00:00:00")));
    EXPECT_FALSE(playLimited("2024-03-04", *LocalTime::parse("2024-03-04 00:00:01")));
    EXPECT_FALSE(playLimited("", *LocalTime::parse("2024-03-04 00:00:01")));
}

// The saved count picks the room that asks: 0 asks at room 3, 1 at room 5, and 2 nowhere.
TEST(ReviewPrompt, AsksAtMostTwiceAndCountsFromTheFourthStar) {
    EXPECT_TRUE(reviewPromptDue(0, 3));
    EXPECT_FALSE(reviewPromptDue(0, 5));
    EXPECT_TRUE(reviewPromptDue(1, 5));
    EXPECT_FALSE(reviewPromptDue(1, 3));
    EXPECT_FALSE(reviewPromptDue(2, 3));
    EXPECT_FALSE(reviewPromptDue(2, 5));
    EXPECT_EQ(reviewCheckAfter(0, false), 1);
    EXPECT_EQ(reviewCheckAfter(1, false), 2);
    // A yes goes straight to 2, which ends the prompts, while a refusal adds only one and leaves
    // room 5 to ask again.
    EXPECT_EQ(reviewCheckAfter(0, true), 2);
    // Stars count from 0, so 3 is the fourth. The 99 shows that a yes is not simply any value of 3
    // or more.
    for (int star : {0, 1, 2, 99}) EXPECT_FALSE(reviewAnswerIsYes(star)) << star;
    for (int star : {3, 4}) EXPECT_TRUE(reviewAnswerIsYes(star)) << star;
}

}  // namespace
}  // namespace velmora
