/*
 * Checks how amounts of money turn into display text: Korean units that step every four digits,
 * English letters that step every three, and the choice between the two by text source. Tables
 * pair an amount with the exact text expected, and both formatters are called directly before the
 * base function that picks one of them. The last tests run the command line tool, whose output has
 * to be the same text followed by a newline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/language.hpp"
#include "core/money.hpp"
#include "core/whatoo_utility.hpp"
#include "support/run_tool.hpp"

namespace velmora {
namespace {

struct TextCase {
    std::string money;
    std::string text;
};

// Digits are grouped by four from the right, and only the leading group and the next are written,
// cut and not rounded: 123456789 splits into 1, 2345 and 6789 and reads 1억 2345만냥, although 6789
// would round the second group up. A second group of zero disappears together with its unit.
TEST(MoneyTextKorean, MyriadUnitsKeepTheTopTwoGroups) {
    const TextCase cases[] = {
        {"0", "0냥"},
        {"1234", "1234냥"},
        {"12345", "1만 2345냥"},
        {"10000", "1만냥"},
        {"10001", "1만 1냥"},  // the second group is written without its zeros
        {"100000000", "1억냥"},
        {"123456789", "1억 2345만냥"},
        {"100009999", "1억냥"},  // digits below the second group never show
        {"123409999", "1억 2340만냥"},
        {"1000000000", "10억냥"},
        {"10000000000000", "10조냥"},
        {"98765432109876", "98조 7654억냥"},
        {"1234567890123456789", "123경 4567조냥"},
        // 10^48 and beyond: the last unit; longer amounts keep it with a longer leading group.
        {"1" + std::string(48, '0'), "1극냥"},
        {"12345" + std::string(48, '0'), "12345극냥"},
        {"15000" + std::string(44, '0'), "1극 5000재냥"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(WhaTooUtility::getMoneyText(c.money, false), c.text) << c.money;
    }
}

// The tags leave out the unit, the space between groups and the closing 냥, and each number gets
// its own pair.
TEST(MoneyTextKorean, ColourTagsWrapOnlyTheNumbers) {
    EXPECT_EQ(WhaTooUtility::getMoneyText("123456789", true),
              "<color=#FFCB02>1</color>억 <color=#FFCB02>2345</color>만냥");
    EXPECT_EQ(WhaTooUtility::getMoneyText("100000000", true), "<color=#FFCB02>1</color>억냥");
    EXPECT_EQ(WhaTooUtility::getMoneyText("999", true), "<color=#FFCB02>999</color>냥");
}

TEST(MoneyTextEnglish, ShortScaleLetters) {
    const TextCase cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1 K"},
        {"1500", "1.500 K"},
        {"1050", "1.050 K"},
        {"999999", "999.999 K"},
        {"1000000000", "1 B"},
        {"123456789012", "123.456 B"},
        {"1" + std::string(24, '0'), "1 Sp"},
        {"1" + std::string(28, '0'), "10000 Sp"},
        {"3" + std::string(40, '0'), "30000000000000000 Sp"},  // longer than any machine integer is fine
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(WhaTooUtility::getMoneyTextEN(c.money), c.text) << c.money;
    }
}

TEST(MoneyText, BaseFollowsTheSystemLanguage) {
    const BuiltinTextSource korean("en", true);  // texts in English, device in Korean
    const BuiltinTextSource english("ko", false);
    {
        // The source counts only while this object lives, so the braces take the Korean source
        // away before the English one is installed.
        ScopedTextSource scoped(korean);
        EXPECT_EQ(WhaTooUtility::getMoneyTextBase("123456789"), "1억 2345만냥");
        EXPECT_EQ(WhaTooUtility::getMoneyTextBase(Money(1500)), "1500냥");
    }
    {
        ScopedTextSource scoped(english);
        EXPECT_EQ(WhaTooUtility::getMoneyTextBase("123456789"), "123.456 M");
        EXPECT_EQ(WhaTooUtility::getMoneyTextBase(Money(1500)), "1.500 K");
    }
    // A source passed as an argument needs no installed one.
    EXPECT_EQ(WhaTooUtility::getMoneyTextBase("1500", english), "1.500 K");
    EXPECT_EQ(WhaTooUtility::getMoneyTextBase("1500", korean), "1500냥");
}

TEST(MoneyText, BigAndNegativeAmounts) {
    const Money huge = *Money::parse("123456789012345678901234567890");
    // The 30 digits split into 12, 3456 and six further groups that are dropped.
    EXPECT_EQ(WhaTooUtility::getMoneyText(huge, false), "12양 3456자냥");
    EXPECT_EQ(WhaTooUtility::getMoneyTextEN(huge), "123456.789 Sp");
    // A loss is shown as the amount with a minus sign, not as a garbled unit.
    EXPECT_EQ(WhaTooUtility::getMoneyText(Money(-123456789), false), "-1억 2345만냥");
    // The minus stands outside the colour tag.
    EXPECT_EQ(WhaTooUtility::getMoneyText(Money(-1234), true), "-<color=#FFCB02>1234</color>냥");
    EXPECT_EQ(WhaTooUtility::getMoneyTextEN(Money(-1500)), "-1.500 K");
    EXPECT_EQ(WhaTooUtility::getMoneyTextEN("-999"), "-999");
}

// ---- The command line tool (skipped when it has not been built). ----

using testing_tool::runTool;

TEST(ToolMoney, PrintsTheMoneyText) {
    struct Line {
        const char* args;
        const char* out;
    };
    // Without --lang the tool answers in Korean, and options may stand before or after the amount.
    const Line lines[] = {
        {"money 123456789", "1억 2345만냥\n"},
        {"money 123456789 --lang ko", "1억 2345만냥\n"},
        {"money --lang en 1500", "1.500 K\n"},
        {"money 123456789 --color", "<color=#FFCB02>1</color>억 <color=#FFCB02>2345</color>만냥\n"},
        {"money 100000000000000000000000000000000000000000000000000000000", "100000000극냥\n"},
    };
    for (const Line& line : lines) {
        const auto run = runTool(line.args);
        // Must come before the result is dereferenced, since there is none without the tool.
        if (!run) GTEST_SKIP() << "velmora-tool not built";
        EXPECT_EQ(run->status, 0) << line.args;
        EXPECT_EQ(run->out, line.out) << line.args;
        EXPECT_EQ(run->err, "") << line.args;
    }
}

// Covers a missing amount, malformed amounts, a second amount, an unknown language, an option
// without its value and an unknown option. Nothing may reach standard output, so a script never
// takes an error for an amount.
TEST(ToolMoney, BadInputIsOneErrorLineAndStatusTwo) {
    for (const char* args : {"money", "money 12a", "money 1,000", "money 1.5", "money ' 5'", "money 5 6",
                             "money 5 --lang fr", "money 5 --lang", "money 5 --bold"}) {
        const auto run = runTool(args);
        if (!run) GTEST_SKIP() << "velmora-tool not built";
        EXPECT_EQ(run->status, 2) << args;
        EXPECT_EQ(run->out, "") << args;
        // Exactly one newline rules out both silence and a longer usage text.
        EXPECT_EQ(std::count(run->err.begin(), run->err.end(), '\n'), 1) << args << ": " << run->err;
    }
}

}  // namespace
}  // namespace velmora
