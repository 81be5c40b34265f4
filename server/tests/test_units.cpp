// The pieces below the HTTP layer that are easy to get subtly wrong: the money split, the rank
// key's order, the secret's digest.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "config.hpp"
#include "core/json_read.hpp"
#include "money_text.hpp"
#include "packets.hpp"
#include "sha256.hpp"
#include "static_files.hpp"

namespace velmora::server {
namespace {

TEST(MoneyText, ScoreRoundTripsThroughTheTwoNumbers) {
    struct Case {
        std::uint64_t s0, s1;
        const char* money;
    } cases[] = {
        {0, 0, "0"},
        {0, 1'000'000'000, "1000000000"},
        {1, 2'345'678'901'234'567'890ULL, "12345678901234567890"},
        {0, 9'999'999'999'999'999'999ULL, "9999999999999999999"},
        // score1 beyond 10^19 carries into the upper part instead of being cut.
        {0, 18'446'744'073'709'551'615ULL, "18446744073709551615"},
        {18'446'744'073'709'551'615ULL, 9'999'999'999'999'999'999ULL, "184467440737095516159999999999999999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scoreFromParts(c.s0, c.s1), c.money);
        // The parts are not compared with s0 and s1, since a row may split differently from how it
        // was given: 0 and 18446744073709551615 come back as 1 and 8446744073709551615. Only the
        // joined amount has to survive.
        auto [s0, s1] = scoreParts(c.money);
        EXPECT_EQ(scoreFromParts(std::stoull(s0), std::stoull(s1)), c.money) << c.money;
    }
    EXPECT_EQ(scoreParts("12345678901234567890"), (std::pair<std::string, std::string>{"1", "2345678901234567890"}));
    // The split is at 10^19, and the lower part comes back without padding. scoreFromParts must
    // therefore restore its zeros to 19 digits, or "1" and "0" would join to "10".
    EXPECT_EQ(scoreParts("10000000000000000000"), (std::pair<std::string, std::string>{"1", "0"}));
}

TEST(MoneyText, RankKeyOrdersByMoneyThenByWhoReachedItFirst) {
    // Larger key = better place.
    EXPECT_GT(rankKey("10", 5), rankKey("9", 1));
    EXPECT_GT(rankKey("12345678901234567891", 9), rankKey("12345678901234567890", 1));
    // With equal money the smaller sequence number must give the larger key, so the sequence has
    // to enter the key inverted. rankKeyLast ranks below such ties, yet still above any key shown
    // here for less money.
    EXPECT_GT(rankKey("100", 1), rankKey("100", 2));
    EXPECT_GT(rankKey("100", 2), rankKeyLast("100"));
    EXPECT_GT(rankKeyLast("101"), rankKey("100", 0));
    EXPECT_EQ(scoreOfRankKey(rankKey("000123", 7)), "123");
    EXPECT_EQ(scoreOfRankKey(rankKey("0", 7)), "0");
    // The width is the same for small and large amounts. Without it a comparison as text would put
    // "9" above "10".
    EXPECT_EQ(rankKey("1", 0).size(), SCORE_KEY_DIGITS + SEQ_KEY_DIGITS);
}

TEST(MoneyText, DecimalChecksAndSums) {
    EXPECT_TRUE(isDecimalDigits("0012"));
    for (const char* bad : {"", "-1", "+1", "1.0", " 1", "1e3", "١"}) EXPECT_FALSE(isDecimalDigits(bad)) << bad;
    // Twenty nines exceed 64 bits, so the sum has to be done on the digits; the carry runs through
    // all of them and makes the result one digit longer.
    EXPECT_EQ(addDecimal("99999999999999999999", "1"), "100000000000000000000");
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first padded block.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000 bytes fill 15 blocks of 64 and leave 40 over. Only the length is checked here: 32 bytes
    // of digest make 64 hex digits.
    EXPECT_EQ(sha256Hex(std::string(1000, 'a')).size(), 64u);
}

TEST(StaticFiles, ContentTypesAndGzipAcceptance) {
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {{"velmora.wasm", "application/wasm"},
                 {"velmora.data", "application/octet-stream"},
                 {"index.html", "text/html; charset=utf-8"},
                 {"velmora.js", "text/javascript; charset=utf-8"},
                 {"a.PNG", "image/png"},
                 {"noext", "application/octet-stream"}};
    for (const auto& c : cases) EXPECT_EQ(contentTypeOf(c.name), c.type) << c.name;
    EXPECT_TRUE(acceptsGzip("gzip, deflate, br"));
    EXPECT_TRUE(acceptsGzip("br;q=1.0, GZIP;q=0.5"));
    EXPECT_FALSE(acceptsGzip("gzip;q=0"));
    EXPECT_FALSE(acceptsGzip("deflate, br"));
    EXPECT_FALSE(acceptsGzip(""));
    EXPECT_FALSE(acceptsGzip("xgzip"));
}

TEST(Config, TheExampleFileLoadsAndOverridesTheBuiltInValues) {
    ServerConfig c = ServerConfig::fromFile(VELMORA_SOURCE_DIR "/server/config.example.json");
    EXPECT_EQ(c.games.size(), 1u);
    EXPECT_EQ(c.version.ad_viewable, 2);
    EXPECT_EQ(c.referral.window_days, 7);
    EXPECT_EQ(c.computers.count, 300);
    // Keys left out keep the built-in values; wrong types and bad money are named.
    ServerConfig partial = ServerConfig::fromJson(nlohmann::json::parse(R"({"version":{"sub_version":23}})"));
    EXPECT_EQ(partial.version.sub_version, 23);
    EXPECT_EQ(partial.version.main_version, 22);
    EXPECT_EQ(partial.games.size(), ServerConfig::builtIn().games.size());
    EXPECT_EQ(partial.public_address, "");
    // The public address is an API base: it ends in a slash, as the game appends endpoint names.
    EXPECT_EQ(ServerConfig::fromJson(nlohmann::json::parse(R"({"public_address":"https://h/api"})")).public_address,
              "https://h/api/");
    for (const char* bad :
         {R"({"referral":{"inviter_money":"12x"}})", R"({"version":{"ad_viewable":"1"}})",
          R"({"computer_players":{"count":-1}})", R"([1])", R"({"public_address":"javascript:alert(1)//"})",
          R"({"public_address":"ftp://h/"})", R"({"public_address":"https://h/a\"b/"})"}) {
        EXPECT_THROW(ServerConfig::fromJson(nlohmann::json::parse(bad)), std::runtime_error) << bad;
    }
}

std::string deep(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Request bodies, saved backups and the configuration file are refused when they nest deeper than
// anything the game sends, before a value is built (this deep, building one overflows the stack).
TEST(OutsideJson, DeeplyNestedBodiesBackupsAndConfigurationAreRefused) {
    const std::string member = R"({"user_id":"u","user_name":"n","phone_model":"m","sdk_version":"",)"
                               R"("game_version":"v 1.2.1","store":"google","extra":)";
    for (std::size_t depth : {std::size_t(velmora::MAX_JSON_DEPTH), std::size_t(300'000)}) {
        SCOPED_TRACE(depth);
        ParseResult p = parsePacket(Endpoint::Member, member + deep(depth) + "}");
        EXPECT_FALSE(p.packet);
        EXPECT_EQ(p.error, "the body is nested deeper than " + std::to_string(velmora::MAX_JSON_DEPTH) + " levels");
        BackupResult b = parseBackup(R"({"game_money":"5","coffer_money":"","item":1,"x":)" + deep(depth) + "}");
        EXPECT_FALSE(b.canonical);

        const std::string path = ::testing::TempDir() + "deep_config.json";
        std::ofstream(path) << R"({"version":{"sub_version":23},"x":)" << deep(depth) << "}";
        EXPECT_THROW(ServerConfig::fromFile(path), std::runtime_error);
        std::remove(path.c_str());
    }
    // One level less is an ordinary body.
    EXPECT_TRUE(parsePacket(Endpoint::Member, member + deep(velmora::MAX_JSON_DEPTH - 1) + "}").packet);
}

}  // namespace
}  // namespace velmora::server
