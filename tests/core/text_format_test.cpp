/*
 * Checks how textFormat fills brace fields, both in sequence and by argument number. The cases
 * also fix how small integers and malformed patterns come out.
 */
#include "data/tables/text_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmora {
namespace {

TEST(TextFormat, FillsSequentialAndNumberedFieldsLikeTheDebugLinesUseThem) {
    EXPECT_EQ(textFormat("$$$$$$$$$ {} $$$$$$$$$", 3), "$$$$$$$$$ 3 $$$$$$$$$");
    EXPECT_EQ(textFormat("포켓카드 : {0}, {1}", 12, 1), "포켓카드 : 12, 1");
    EXPECT_EQ(textFormat("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(textFormat("boss {}, state {}", true, std::string("CALL")), "boss true, state CALL");
    EXPECT_EQ(textFormat("{{literal}} {}", 7), "{literal} 7");
    EXPECT_EQ(textFormat("no fields"), "no fields");
}

TEST(TextFormat, EightBitIntegersAreWrittenAsNumbers) {
    const std::uint8_t seat = 3;
    const std::int8_t delta = -1;
    // std::uint8_t is normally a character type, so without special treatment the 3 would come out
    // as a control character.
    EXPECT_EQ(textFormat("{} 랭킹 : {}", seat, std::uint8_t{0}), "3 랭킹 : 0");
    EXPECT_EQ(textFormat("{}", delta), "-1");
    EXPECT_EQ(textFormat("{}", 'x'), "x");  // a character stays a character
}

TEST(TextFormat, OddPatternsNeverReadPastTheArguments) {
    // Fields without an argument become empty and the spaces between them stay; text that is no
    // valid field is copied through.
    EXPECT_EQ(textFormat("{} {} {}", 1), "1  ");
    EXPECT_EQ(textFormat("{5}", 1), "");
    EXPECT_EQ(textFormat("open { brace", 1), "open { brace");
    EXPECT_EQ(textFormat("{x} {}", 1), "{x} 1");
}

}  // namespace
}  // namespace velmora
