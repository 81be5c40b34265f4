/*
 * Feeds whole hands as JSON to the showdown command and checks the exit status and both output
 * streams. Each test goes through the showdown() helper, which returns one finished run and keeps
 * no state, so the tests do not depend on each other. Good hands are parsed back from standard
 * output and compared on winners, ranking and payout, with amounts as decimal text. Bad hands must
 * leave standard output empty and give status 2 with a single line on standard error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_tool.hpp"

namespace {

using velmora::testing_tool::ToolRun;

// Runs `velmora-tool showdown` with `input` on standard input.
ToolRun showdown(const std::string& input, const std::string& extraArgs = "") {
    // A run that yields no value turns into a default ToolRun, so callers read the fields without
    // testing an optional first.
    return velmora::testing_tool::runTool("showdown " + extraArgs, input).value_or(ToolRun{});
}

TEST(ShowdownTool, RanksTheHandsAndSettlesSidePotsAndAntes) {
    // Seat 6 has folded, so its 200 stays in the pot while its aces are not ranked. In all 2500 is
    // staked plus 400 in antes, and the payouts of 1500 and 1400 add up to the same 2900.
    const ToolRun r = showdown(R"({
      "seats": [
        {"seat": 4, "cards": ["9c", "9d"], "total": "300", "state": "allin"},
        {"seat": 1, "cards": ["Qd", "Kd"], "total": "1000", "state": "live"},
        {"seat": 2, "cards": ["3c", "4d"], "total": "1000", "state": "live"},
        {"seat": 6, "cards": ["As", "Ah"], "total": "200", "state": "die"}
      ],
      "board": ["2c", "7d", "9h", "Js", "Qc"],
      "ante": "100"
    })");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto out = nlohmann::json::parse(r.out);
    // Only the main pot's winner is listed; seat 1 collects 1400 from the side pot and still is
    // not named here.
    EXPECT_EQ(out["winners"], nlohmann::json::array({4}));
    // Seven rows come back for four seats: the three hands still in play, best first, then filler
    // rows.
    ASSERT_EQ(out["ranking"].size(), 7u);
    EXPECT_EQ(out["ranking"][0], nlohmann::json({{"who", 4}, {"ranking", 0}, {"jokBo", "THREEKIND"}}));
    EXPECT_EQ(out["ranking"][1], nlohmann::json({{"who", 1}, {"ranking", 1}, {"jokBo", "ONEPAIR"}}));
    EXPECT_EQ(out["ranking"][2], nlohmann::json({{"who", 2}, {"ranking", 2}, {"jokBo", "HIGHCARD"}}));
    for (int i = 3; i < 7; ++i) {
        EXPECT_EQ(out["ranking"][i]["ranking"], 99);
        EXPECT_EQ(out["ranking"][i]["jokBo"], "EMPTY");
    }
    // Seat 4 wins 300 from each of the four seats (the folded one gave 200) and the four antes;
    // seat 1 takes the side pot between itself and seat 2.
    EXPECT_EQ(out["payout"], nlohmann::json::array({"0", "1400", "0", "0", "1500", "0", "0"}));
    // The keys come in this order.
    EXPECT_EQ(r.out.find("\"winners\""), 1u);
    // Order is checked in the raw text because a parsed nlohmann::json object sorts its keys.
    // Position 1 for winners is right behind the opening brace.
    EXPECT_LT(r.out.find("\"ranking\""), r.out.find("\"payout\""));
}

// Both seats play ace, queen, jack, nine, seven, so the pot is split and each gets its own stake
// back. The amounts exceed 64 bits, and a double would lose the final 1. The ante key is left out,
// which the tool accepts.
TEST(ShowdownTool, TiesShareAndAmountsKeepFullPrecision) {
    const ToolRun r = showdown(R"({"seats":[
        {"seat":0,"cards":["Ah","3d"],"total":"100000000000000000000000000001","state":"live"},
        {"seat":3,"cards":["Ad","3h"],"total":"100000000000000000000000000001","state":"live"}],
      "board":["2c","7d","9h","Js","Qc"]})");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = nlohmann::json::parse(r.out);
    EXPECT_EQ(out["winners"], nlohmann::json::array({0, 3}));
    EXPECT_EQ(out["payout"][0], "100000000000000000000000000001");
    EXPECT_EQ(out["payout"][3], "100000000000000000000000000001");
}

TEST(ShowdownTool, BadInputGivesOneErrorLineAndStatusTwo) {
    // The valid second seat of the hands built below. The duplicate cases lean on it: another Qd,
    // or another seat 1, clashes with this one.
    const std::string seat1 = R"({"seat":1,"cards":["Qd","Kd"],"total":"10","state":"live"})";
    auto hand = [&seat1](const std::string& seat0, const std::string& board = R"(["2c","7d","9h","Js","Qc"])",
                         const std::string& extra = "") {
        // The extra text lands between the board and the closing brace, so it has to begin with
        // its own comma, as the bad ante case does.
        return R"({"seats":[)" + seat0 + "," + seat1 + R"(],"board":)" + board + extra + "}";
    };
    struct Case {
        std::string what;
        std::string input;
        std::string mentions;  // a piece of the error line
    };
    const std::vector<Case> cases{
        {"unknown card", hand(R"({"seat":0,"cards":["Xs","Kc"],"total":"10","state":"live"})"), "not a card"},
        {"lowercase rank", hand(R"({"seat":0,"cards":["as","Kc"],"total":"10","state":"live"})"), "not a card"},
        {"duplicate card", hand(R"({"seat":0,"cards":["Qd","Kc"],"total":"10","state":"live"})"), "twice"},
        {"card on the board too", hand(R"({"seat":0,"cards":["2c","Kc"],"total":"10","state":"live"})"), "twice"},
        {"three pocket cards", hand(R"({"seat":0,"cards":["Ac","Kc","3s"],"total":"10","state":"live"})"), "2 pocket"},
        {"two board cards", hand(R"({"seat":0,"cards":["Ac","Kc"],"total":"10","state":"live"})", R"(["2c","7d"])"),
         "board"},
        {"malformed JSON", R"({"seats":[{"seat":0,)", "malformed JSON"},
        {"not an object", "[1,2]", "one JSON object"},
        {"empty input", "", "malformed JSON"},
        {"amount with letters", hand(R"({"seat":0,"cards":["Ac","Kc"],"total":"12x","state":"live"})"), "decimal"},
        {"negative amount", hand(R"({"seat":0,"cards":["Ac","Kc"],"total":"-5","state":"live"})"), "decimal"},
        {"amount as a number", hand(R"({"seat":0,"cards":["Ac","Kc"],"total":10,"state":"live"})"), "decimal text"},
        {"bad ante",
         hand(R"({"seat":0,"cards":["Ac","Kc"],"total":"10","state":"live"})", R"(["2c","7d","9h","Js","Qc"])",
              R"(,"ante":"1.5")"),
         "ante"},
        {"seat number too high", hand(R"({"seat":7,"cards":["Ac","Kc"],"total":"10","state":"live"})"), "seat number"},
        {"negative seat number", hand(R"({"seat":-1,"cards":["Ac","Kc"],"total":"10","state":"live"})"), "seat number"},
        {"fractional seat number", hand(R"({"seat":1.5,"cards":["Ac","Kc"],"total":"10","state":"live"})"), "seat"},
        {"duplicate seat", hand(R"({"seat":1,"cards":["Ac","Kc"],"total":"10","state":"live"})"), "twice"},
        {"unknown state", hand(R"({"seat":0,"cards":["Ac","Kc"],"total":"10","state":"sleeping"})"), "state"},
        {"misspelt key", hand(R"({"seat":0,"cards":["Ac","Kc"],"totla":"10","state":"live"})"), "unknown key"},
        {"no seats", R"({"seats":[],"board":[]})", "no seat"},
        {"every seat folded",
         R"({"seats":[{"seat":4,"cards":["9c","9d"],"total":"300","state":"die"},{"seat":1,"cards":["Qd","Kd"],)"
         R"("total":"10","state":"die"}],"board":["2c","7d","9h","Js","Qc"],"ante":"100"})",
         "every seat folded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = showdown(c.input);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        // Has to stop the test here: on an empty string size() - 1 wraps round to npos, which is
        // also what find returns, and the one-line check below would pass.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
    const ToolRun extra = showdown(R"({"seats":[],"board":[]})", "--verbose");
    EXPECT_EQ(extra.status, 2);
    EXPECT_TRUE(extra.out.empty());
}

}  // namespace
