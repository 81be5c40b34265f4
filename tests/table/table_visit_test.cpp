// Whole visits to the table, headless, checked through the hand log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "table_fixture.hpp"

namespace velmora::testing_table {
namespace {

TEST(TableVisit, SmokeThreeHands) {
    Visit v;
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    auto lines = visit.lines();
    if (std::getenv("VELMORA_DUMP_LOG")) std::fputs(TableRun::log().captured().c_str(), stdout);
    EXPECT_EQ(ofEvent(lines, "hand_end").size(), 3u);
}

}  // namespace
}  // namespace velmora::testing_table
