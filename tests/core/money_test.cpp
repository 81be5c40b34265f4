#include "core/money.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using velmora::Money;

TEST(Money, ParsesDecimalTextAndWritesItBack) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"007", "7"},
        {"-15", "-15"},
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
    // Both products are far beyond 64 bits, and their difference is 2^63 again, one more than
    // INT64_MAX.
    EXPECT_EQ((sum * Money(10) - sum * Money(9)), sum);
}

// Outside texts are bounded before a digit is read, so no input can make parsing slow; the bound is
// far beyond any amount the game makes.
TEST(Money, TextsLongerThanTheBoundAreRefusedWithTheReason) {
    // The bound counts characters, minus sign included, so the longest negative text has one digit
    // fewer. A minus in front of the longest positive text is already one character too many.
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

// The ceiling is the largest amount whose text is read back, and nothing above it is.
TEST(Money, TheCeilingIsTheLargestAmountThatReadsBack) {
    const Money& top = Money::ceiling();
    EXPECT_EQ(Money::parse(top.str()), top);
    EXPECT_FALSE(Money::parse((top + Money(1)).str()));
    EXPECT_EQ(Money::atMostCeiling(top + Money(1)), top);
    EXPECT_EQ(Money::atMostCeiling(top + top), top);
    EXPECT_EQ(Money::atMostCeiling(top - Money(1)), top - Money(1));
    EXPECT_EQ(Money::atMostCeiling(Money(-5)), Money(-5));
}

// Amounts are held as 64-bit numbers while they fit and in arbitrary precision beyond; every
// operation across that border must give what arbitrary precision gives.
// A copy takes the value in either form, from either form, and stays its own: changing the source
// afterwards leaves it alone. Assigning an amount to itself keeps it.
TEST(Money, CopiesTakeTheValueInEitherFormAndStayTheirOwn) {
    const Money big = *Money::parse("123456789012345678901234567890");
    const std::vector<Money> values{Money(0), Money(-7), Money(INT64_MAX), big, -big};
    for (const Money& from : values)
        for (const Money& before : values) {
            Money to = before;
            Money source = from;
            to = source;
            EXPECT_EQ(to, from) << before.str() << " = " << from.str();
            source += Money(1);
            EXPECT_EQ(to, from) << "after the source changed";
            Money& self = to;  // through a reference, so that no compiler calls it a slip
            to = self;
            EXPECT_EQ(to, from) << "after assigning to itself";
        }
}

TEST(Money, ArithmeticAtTheSixtyFourBitBorderMatchesArbitraryPrecision) {
    using Int = Money::Int;
    const std::vector<Int> values{0,
                                  1,
                                  -1,
                                  7,
                                  -7,
                                  3037000499,
                                  3037000500,
                                  -3037000500,
                                  Int(INT64_MAX),
                                  Int(INT64_MAX) - 1,
                                  Int(INT64_MIN),
                                  Int(INT64_MIN) + 1,
                                  Int(1) << 62,
                                  Int(1) << 63,
                                  -(Int(1) << 63) - 1,
                                  Int(1) << 64,
                                  -(Int(1) << 70),
                                  Int("123456789012345678901234567890")};
    for (const Int& x : values) {
        for (const Int& y : values) {
            const Money a(x), b(y);
            const std::string where = x.str() + " and " + y.str();
            EXPECT_EQ((a + b).str(), Int(x + y).str()) << where;
            EXPECT_EQ((a - b).str(), Int(x - y).str()) << where;
            EXPECT_EQ((a * b).str(), Int(x * y).str()) << where;
            if (!y.is_zero()) {
                EXPECT_EQ((a / b).str(), Int(x / y).str()) << where;
                EXPECT_EQ((a % b).str(), Int(x % y).str()) << where;
            }
            EXPECT_EQ(a < b, x < y) << where;
            EXPECT_EQ(a == b, x == y) << where;
            const Int sum = x + y;
            EXPECT_EQ((a + b).fitsInt64(), sum >= INT64_MIN && sum <= INT64_MAX) << where;
        }
        EXPECT_EQ((-Money(x)).str(), Int(-x).str()) << x.str();
        EXPECT_EQ(Money::parse(x.str())->str(), x.str());
        EXPECT_THROW(Money(x) / Money(0), std::overflow_error) << x.str();
    }
}
