// Every input the tool reads is checked: amounts (never negative, never longer than the money text
// bound), counts and indexes, numbers written strictly. Each error is one line on standard error,
// nothing on standard output, and status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_tool.hpp"

namespace {

using velmora::testing_tool::runTool;
using velmora::testing_tool::ToolRun;

// A thousand times the 1000-character bound. It reaches the tool inside JSON on standard input;
// the money command takes its text as an argument, and that case uses 100'000 digits, since
// systems limit the length of an argument.
const std::string kMillionDigits(1'000'000, '7');

// Builds a situation with one seat, number 2, which is also the one named by who. Both parameters
// are spliced in after an existing field, so each must be empty or begin with a comma: passing
// ,"money":-5 as seatFields puts the money right after the cards, inside the seat, while
// tableFields lands after the seats list.
std::string aiSituation(const std::string& seatFields, const std::string& tableFields = "") {
    return R"({"who":2,"receive_count":2,"n":5,"seats":[{"seat":2,"cards":["Kd","7s"])" + seatFields + "}]" +
           tableFields + "}";
}

// Both amounts are pasted in as raw JSON, so a text amount brings its own quotes, as the default
// ante does. The empty board is accepted, as the showdown case of GoodInputStillRuns shows, so a
// refusal here comes from the amount under test.
std::string showdownHand(const std::string& total, const std::string& ante = "\"0\"") {
    return R"({"seats":[{"seat":0,"cards":["As","Kd"],"total":)" + total +
           R"(,"state":"live"},{"seat":1,"cards":["2s","3d"],"total":"10","state":"live"}],"board":[],"ante":)" + ante +
           "}";
}

TEST(ToolInput, EveryBadInputIsOneErrorLineAndStatusTwo) {
    struct Case {
        std::string what;
        // Shell text, not a plain argument list: the cases need the shell to run printf inside
        // $(...) and to keep the blank in ' 5' as part of the argument.
        std::string args;
        // Standard input for the run; left empty for the commands that take everything from their
        // arguments.
        std::string input;
        std::string mentions;  // a piece of the error line
    };
    // Some cases sit just past a limit: room 7 where 6 is the last, race_count 100 where 99 is,
    // six board cards where five fit. One hand with 23 opponents makes 24 players, who need 48
    // pocket cards and 5 for the board, 53 in all and one more than a deck holds. In the key over
    // two lines, \n is a JSON escape that decodes to a real line break, and the message must show
    // a space in its place to stay on one line.
    const std::vector<Case> cases{
        {"no command", "", "", "a command is needed"},
        {"unknown command", "shuffle", "", "unknown command 'shuffle'"},
        {"money text over two lines", "money \"$(printf '1\\n2')\"", "", "not a decimal integer"},
        {"money text past the bound", "money " + std::string(100'000, '9'), "", "longer than 1000 characters"},
        {"money with a plus", "money +5", "", "not a decimal integer"},
        {"money negative", "money -5", "", "must be 0 or more"},
        // Nested past any situation or hand the tool reads; this deep, building the value would
        // overflow the stack.
        {"ai nested deeply", "ai", R"({"who":2,"x":)" + std::string(300'000, '[') + std::string(300'000, ']') + "}",
         "nested deeper than 64 levels"},
        {"showdown nested deeply", "showdown",
         R"({"seats":[],"board":)" + std::string(300'000, '[') + std::string(300'000, ']') + "}",
         "nested deeper than 64 levels"},
        {"sim hands with a plus", "sim --room 0 --hands +5", "", "--hands wants a whole number"},
        {"sim hands with a space", "sim --room 0 --hands ' 5'", "", "--hands wants a whole number"},
        {"sim hands with a trailing space", "sim --room 0 --hands '5 '", "", "--hands wants a whole number"},
        {"sim room out of range", "sim --room 7 --hands 5", "", "--room wants a whole number from 0 to 6"},
        {"sim seed with letters", "sim --room 0 --hands 5 --seed 0x10", "", "--seed"},
        {"showdown total past the bound", "showdown", showdownHand("\"" + kMillionDigits + "\""), "longer than 1000"},
        {"showdown ante past the bound", "showdown", showdownHand("\"10\"", "\"" + kMillionDigits + "\""),
         "longer than 1000"},
        {"ai playMoney past the bound", "ai", aiSituation("", R"(,"playMoney":")" + kMillionDigits + "\""),
         "playMoney is longer than 1000"},
        {"ai negative seat money", "ai", aiSituation(R"(,"money":-5)"), "seat 2 money is not a non-negative"},
        {"ai negative bet", "ai", aiSituation(R"(,"bettingMoney":"-7")"), "bettingMoney is not a non-negative"},
        {"ai negative call total", "ai", aiSituation("", R"(,"callTotalMoney":"-3")"), "callTotalMoney"},
        {"ai negative stake", "ai", aiSituation("", R"(,"pan_money":-1000)"), "pan_money"},
        {"ai fractional money", "ai", aiSituation(R"(,"money":1.5)"), "seat 2 money must be a whole amount"},
        {"ai race count before the first deal", "ai",
         R"({"who":2,"receive_count":0,"n":5,"seats":[{"seat":2,"race_count":3}]})", "race_count needs receive_count"},
        {"ai race count that is not a number", "ai", aiSituation(R"(,"race_count":"abc")"),
         "race_count must be an integer"},
        {"ai race count out of range", "ai", aiSituation(R"(,"race_count":100)"),
         "race_count must lie between 0 and 99"},
        {"ai sample count with a plus", "ai -n +5", aiSituation(""), "-n wants a whole number"},
        {"ai sample count with a space", "ai -n ' 5'", aiSituation(""), "-n wants a whole number"},
        // Numbers too large for a double once ended the tool with an uncaught exception.
        {"ai number past a double", "ai", R"({"who":1e999})", "the situation is not JSON"},
        {"showdown number past a double", "showdown", R"({"seats":[],"board":[],"ante":-1e400})", "malformed JSON"},
        {"ai key over two lines", "ai", R"({"who":2,"a\nb":1})", "unknown field 'a b'"},
        {"equity card twice", "equity", R"({"hands":[["As","Kd"],["Qc","Jc"]],"board":["2h","Kd","9c"]})",
         "card given twice: Kd"},
        {"equity card unreadable", "equity", R"({"hands":[["As","1d"]]})", "hand 1: not a card: '1d'"},
        {"equity hand of three cards", "equity", R"({"hands":[["As","Kd","Qd"]]})", "two cards"},
        {"equity no hand", "equity", R"({"hands":[],"opponents":3})", "hands must be a list"},
        {"equity six board cards", "equity", R"({"hands":[["As","Kd"]],"board":["2c","3c","4c","5c","6c","7c"]})",
         "at most five"},
        {"equity too many players", "equity", R"({"hands":[["As","Kd"]],"opponents":23})", "more hands than"},
        {"equity negative opponents", "equity", R"({"hands":[["As","Kd"]],"opponents":-1})", "opponents must lie"},
        {"equity zero samples", "equity", R"({"hands":[["As","Kd"]],"samples":0})", "samples must lie"},
        {"equity unknown field", "equity", R"({"hands":[["As","Kd"]],"seats":[]})", "unknown field 'seats'"},
        {"equity nested deep", "equity", std::string(100000, '[') + std::string(100000, ']'), "nested too deeply"},
        {"equity not JSON", "equity", "{hands", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = runTool(c.args, c.input);
        // No value means the tool could not be run at all, so the whole test ends here instead of
        // repeating the same failure for each case.
        ASSERT_TRUE(run) << "velmora-tool is not built";
        EXPECT_EQ(run->status, 2);
        EXPECT_TRUE(run->out.empty()) << run->out.substr(0, 200);
        // Guards the line check that follows: with empty text both of its sides would be npos and
        // it would hold without any message.
        ASSERT_FALSE(run->err.empty());
        EXPECT_EQ(run->err.find('\n'), run->err.size() - 1) << run->err.substr(0, 400);  // exactly one line
        // The million-digit amounts are what put this to the test, since a message echoing one
        // would be some two thousand times over the limit.
        EXPECT_LT(run->err.size(), 500u);  // bad input is quoted, not copied out whole
        EXPECT_NE(run->err.find(c.mentions), std::string::npos) << run->err.substr(0, 400);
    }
}

// The counterpart of the test above: input at or inside the limits must not be refused by the same
// checks.
TEST(ToolInput, GoodInputStillRuns) {
    struct Case {
        std::string what;
        std::string args;
        std::string input;
    };
    // A thousand nines is exactly the longest money text allowed, so the bound is inclusive, and
    // zero counts as non-negative. The seat money 18446744073709551615 is the largest unsigned
    // 64-bit value, given as a bare JSON integer next to amounts written as text, because the ai
    // command takes both forms.
    const std::vector<Case> cases{
        {"help", "--help", ""},
        {"money at the bound", "money " + std::string(1000, '9'), ""},
        {"money zero", "money 0", ""},
        {"sim", "sim --room 0 --hands 5 --seed 3", ""},
        {"ai with amounts as integers and texts", "ai",
         aiSituation(R"(,"money":18446744073709551615,"bettingMoney":"2000","race_count":1)",
                     R"(,"callTotalMoney":"4000","playMoney":12000,"pan_money":1000)")},
        {"showdown", "showdown", showdownHand("\"100\"", "\"5\"")},
        {"equity", "equity", R"({"hands":[["As","Ah"],["Ks","Kh"]],"board":["2c","7d","9h"],"opponents":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = runTool(c.args, c.input);
        ASSERT_TRUE(run) << "velmora-tool is not built";
        EXPECT_EQ(run->status, 0) << run->err;
        // Success must be silent on standard error too, so a warning beside a good answer fails
        // the case.
        EXPECT_TRUE(run->err.empty()) << run->err;
        // Only the presence of an answer is checked here, not what it says.
        EXPECT_FALSE(run->out.empty());
    }
}

}  // namespace
