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

    const auto sampled =
        equity(R"({"hands": [["As", "Ah"], ["Ks", "Kh"]], "opponents": 3, "samples": 20000, "seed": 4})");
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
    EXPECT_EQ(sampled, equity(R"({"hands": [["As", "Ah"], ["Ks", "Kh"]], "opponents": 3, "samples": 20000, "seed": 4})"));
}

}  // namespace
