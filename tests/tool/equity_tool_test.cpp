// velmora-tool equity as a user runs it: the answer's shape for an exact and a sampled situation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_tool.hpp"

namespace {

using velmora::testing_tool::runTool;

nlohmann::json equity(const std::string& input) {
    const auto run = runTool("equity", input);
    if (!run || run->status != 0) return nullptr;
    return nlohmann::json::parse(run->out);
}

TEST(EquityTool, AnExactAnswerHasNoIntervalAndASampledOneHasOnePerHand) {
    const auto exact = equity(R"({"hands": [["As", "Ah"], ["Ks", "Kh"]], "board": ["2c", "7d", "9h"]})");
    ASSERT_TRUE(exact.is_object());
    EXPECT_TRUE(exact["exact"].get<bool>());
    EXPECT_EQ(exact["samples"], 0);
    EXPECT_FALSE(exact.contains("interval"));
    ASSERT_EQ(exact["equity"].size(), 2u);
    EXPECT_NEAR(exact["equity"][0].get<double>() + exact["equity"][1].get<double>(), 1.0, 1e-5);

    const auto sampled = equity(
        R"({"hands": [["As", "Ah"], ["Ks", "Kh"]], "opponents": 3, "samples": 20000, "seed": 4})");
    ASSERT_TRUE(sampled.is_object());
    EXPECT_FALSE(sampled["exact"].get<bool>());
    EXPECT_EQ(sampled["samples"], 20000);
    ASSERT_EQ(sampled["interval"].size(), 2u);
    for (int h = 0; h < 2; ++h) {
        const double e = sampled["equity"][h], lo = sampled["interval"][h][0], hi = sampled["interval"][h][1];
        EXPECT_LE(lo, e);
        EXPECT_LE(e, hi);
        EXPECT_LT(hi - lo, 0.02);  // about 1.4 points at 20000 samples near a half
    }
    // The same seed gives the same answer.
    EXPECT_EQ(sampled,
              equity(R"({"hands": [["As", "Ah"], ["Ks", "Kh"]], "opponents": 3, "samples": 20000, "seed": 4})"));
}

// The expected-loss figures of the simulator come from equity of its own generator: the hands
// played are the same with them as without.
TEST(SimTool, ExpectedLossLeavesTheHandsAsTheyWere) {
    const auto plain = runTool("sim --room 1 --hands 40 --seed 9 --human call");
    const auto judged = runTool("sim --room 1 --hands 40 --seed 9 --human call --ev-loss 300");
    ASSERT_TRUE(plain && judged);
    ASSERT_EQ(judged->status, 0) << judged->err;
    const auto a = nlohmann::json::parse(plain->out), b = nlohmann::json::parse(judged->out);
    EXPECT_EQ(a["player_net_total"], b["player_net_total"]);
    EXPECT_EQ(a["actions_by_stage"], b["actions_by_stage"]);
    EXPECT_FALSE(a.contains("player_expected_loss_per_hand"));
    EXPECT_GT(b["player_decisions_judged"].get<int>(), 40);
    EXPECT_GE(b["player_expected_loss_per_hand"].get<double>(), 0.0);
}

}  // namespace
