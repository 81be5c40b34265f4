// The packets as both ends see them: what the game writes, the server reads back field for field,
// and the ranking's two numbers carry the money exactly.
#include "protocol/packets.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "protocol/score.hpp"

namespace velmora {
namespace {

// Fills every field with a value of its own (texts with a non-ASCII letter), writes the packet as the
// game does and reads it as the server does.
template <class P>
void expectReadBackAsWritten(const char* what) {
    SCOPED_TRACE(what);
    P packet;
    std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
    std::apply(
        [&](const auto&... f) {
            (([&] {
                 auto& value = packet.*(f.member);
                 if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
                     value = std::string(f.spec.name) + " 값";
                 else
                     value = next--;
             }()),
             ...);
        },
        P::fields());
    const protocol::ParseResult read = protocol::parsePacket(protocol::fieldsOf<P>(), packet.toJson());
    ASSERT_TRUE(read.packet) << read.error;
    std::apply(
        [&](const auto&... f) {
            (([&] {
                 const auto& value = packet.*(f.member);
                 if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
                     EXPECT_EQ(read.packet->get(f.spec.name), value);
                 else
                     EXPECT_EQ(f.spec.name == "score0" ? read.packet->score0 : read.packet->score1, value);
             }()),
             ...);
        },
        P::fields());
}

TEST(Packets, EveryPacketTheGameWritesTheServerReadsBackFieldForField) {
    expectReadBackAsWritten<VersionCheckPacket>("version check");
    expectReadBackAsWritten<GameListPacket>("game list");
    expectReadBackAsWritten<MemberInfoPacket>("member");
    expectReadBackAsWritten<RankInputPacket>("ranking input");
    expectReadBackAsWritten<RankingViewPacket>("ranking view");
    expectReadBackAsWritten<RecommendRewardPacket>("referral reward");
    expectReadBackAsWritten<RecommendIdInputPacket>("referral input");
    expectReadBackAsWritten<GameDataSavePacket>("backup");
    expectReadBackAsWritten<GameDataLoadPacket>("restore");
}

// A restore without a token leaves the field out, which the server takes; a required field left out
// is refused with its name.
TEST(Packets, OnlyAnOptionalFieldMayBeLeftOut) {
    const std::string restore = GameDataLoadPacket{"A1", ""}.toJson();
    EXPECT_EQ(restore, R"({"user_id":"A1"})");
    EXPECT_TRUE(protocol::parsePacket(protocol::fieldsOf<GameDataLoadPacket>(), restore).packet);
    const protocol::ParseResult noUser = protocol::parsePacket(protocol::fieldsOf<RankingViewPacket>(), "{}");
    EXPECT_FALSE(noUser.packet);
    EXPECT_EQ(noUser.error, "missing field user_id");
}

TEST(Score, TheTwoNumbersCarryTheMoneyExactlyUpToTheirLimit) {
    const std::string most = Money(Money::Int(std::numeric_limits<std::uint64_t>::max())).str() + "9999999999999999999";
    struct Case {
        std::string money;
        std::string sent;  // the money the two numbers give back
    };
    const Case cases[] = {
        {"0", "0"},
        {"9999999999999999999", "9999999999999999999"},  // the most score1 holds alone
        {"10000000000000000000", "10000000000000000000"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {most, most},
        {"1" + std::string(40, '0'), most},  // past what the two numbers hold: the largest score
        {"-5", "0"},
        {"12x", "0"},
    };
    for (const Case& c : cases) {
        const Score s = splitScore(c.money);
        EXPECT_EQ(scoreMoney(Money(Money::Int(s.score0)), Money(Money::Int(s.score1))).str(), c.sent) << c.money;
        EXPECT_LT(s.score1, 10000000000000000000ull) << c.money;
    }
}

}  // namespace
}  // namespace velmora
