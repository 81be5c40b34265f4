#include "core/money.hpp"

#include <gtest/gtest.h>

using velmora::Money;

TEST(Money, ParsesDecimalTextAndWritesItBack) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"0", "0"}, {"-0", "0"}, {"007", "7"}, {"-15", "-15"},
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", "9223372036854775808"},
        {"123456789012345678901234567890123456789", "123456789012345678901234567890123456789"},
        {"-100000000000000000000", "-100000000000000000000"},
    };
    for (const auto& c : cases) {
        auto m = Money::parse(c.in);
        ASSERT_TRUE(m.has_value()) << c.in;
        EXPECT_EQ(m->str(), c.out) << c.in;
    }
}

TEST(Money, RejectsAnythingButOptionalMinusAndDigits) {
    for (const char* bad : {"", "-", "+5", " 5", "5 ", "1,000", "1.5", "1e9", "abc", "12a", "--1", "0x10", "١٢"}) {
        EXPECT_FALSE(Money::parse(bad).has_value()) << '"' << bad << '"';
    }
    EXPECT_EQ(Money::parseOr("oops", Money(42)), Money(42));
}

TEST(Money, ArithmeticBeyondSixtyFourBits) {
    Money big = *Money::parse("9223372036854775807");
    Money sum = big + Money(1);
    EXPECT_EQ(sum.str(), "9223372036854775808");
    EXPECT_FALSE(sum.fitsInt64());
    EXPECT_EQ(sum.toInt64Clamped(), INT64_MAX);
    EXPECT_EQ((Money(-7) / Money(2)).str(), "-3");  // truncates toward zero
    EXPECT_LT(Money(-1), Money(0));
    EXPECT_EQ((sum * Money(10) - sum * Money(9)), sum);
}

// Outside texts are bounded before a digit is read, so no input can make parsing slow; the bound is
// far beyond any amount the game makes.
TEST(Money, TextsLongerThanTheBoundAreRefusedWithTheReason) {
    const std::string longest(Money::MAX_TEXT_LENGTH, '9');
    const std::string negativeLongest = "-" + std::string(Money::MAX_TEXT_LENGTH - 1, '9');
    EXPECT_EQ(Money::parse(longest)->str(), longest);
    EXPECT_EQ(Money::parse(negativeLongest)->str(), negativeLongest);

    for (const std::string& tooLong : {longest + "9", "-" + longest, std::string(1'000'000, '1')}) {
        EXPECT_FALSE(Money::parse(tooLong)) << tooLong.size();
        const Money::Parsed p = Money::parseChecked(tooLong);
        EXPECT_FALSE(p.money) << tooLong.size();
        EXPECT_EQ(p.error, "longer than 1000 characters") << tooLong.size();
    }
    EXPECT_EQ(Money::parseChecked("1.5").error, "not a decimal integer");
    EXPECT_EQ(Money::parseChecked("-12").money, Money(-12));
    EXPECT_EQ(Money::parseChecked("-12").error, "");
}
