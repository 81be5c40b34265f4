// The string tables: both languages parse, carry the same keys, and keep the same format
// placeholders, so switching the language never shows a bare key or drops a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace velmora {
namespace {

std::map<std::string, std::string> loadTable(const std::string& locale) {
    const std::string file = std::string(VELMORA_SOURCE_DIR) + "/assets/strings/" + locale + ".json";
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << file;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);  // rejects invalid UTF-8 too
    EXPECT_TRUE(j.is_object()) << file << " is not a JSON object";
    std::map<std::string, std::string> out;
    if (!j.is_object()) return out;
    for (const auto& [key, value] : j.items()) {
        EXPECT_TRUE(value.is_string()) << locale << ": " << key << " is not text";
        if (value.is_string()) out[key] = value.get<std::string>();
    }
    return out;
}

// "{0}", "{1}" ... in order of appearance, sorted so that word order may differ between languages.
std::multiset<std::string> placeholders(const std::string& text) {
    static const std::regex re(R"(\{[0-9]+\})");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

class StringTables : public ::testing::Test {
protected:
    std::map<std::string, std::string> ko = loadTable("ko");
    std::map<std::string, std::string> en = loadTable("en");
};

TEST_F(StringTables, BothLanguagesHaveTheSameKeysAndPlaceholders) {
    ASSERT_FALSE(ko.empty());
    for (const auto& [key, text] : ko) {
        SCOPED_TRACE(key);
        auto it = en.find(key);
        ASSERT_NE(it, en.end()) << "only in ko.json";
        EXPECT_EQ(placeholders(text), placeholders(it->second));
    }
    for (const auto& [key, text] : en) EXPECT_TRUE(ko.count(key)) << key << " only in en.json";
}

// Texts are joined with a blank by the code ("'name' " + out_name, amount + " " + charge), so a text
// never starts or ends with white space, and none is empty.
TEST_F(StringTables, TextsAreTrimmedAndNotEmpty) {
    for (const auto* table : {&ko, &en}) {
        for (const auto& [key, text] : *table) {
            SCOPED_TRACE(key);
            ASSERT_FALSE(text.empty());
            EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.front())));
            EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.back())));
        }
    }
}

// Every key the game's screens, pop-ups and messages look up.
TEST_F(StringTables, HoldEveryKeyTheGameLooksUp) {
    std::vector<std::string> keys = {
        // betting buttons and action marks
        "die",
        "check",
        "call",
        "double",
        "quarter",
        "half",
        "allin",
        // the table's display and pop-ups
        "blind",
        "count",
        "out_name",
        "quit_game",
        "game_exit",
        "charge",
        // room names
        "level1",
        "level2",
        "level3",
        "level4",
        "level5",
        "level6",
        "level6_1",
        // stakes, entry limits and blinds
        "k10",
        "k100",
        "m1",
        "m10",
        "m50",
        "m100",
        "b1",
        "b10",
        "b100",
        "b500",
        "t1",
        "t100",
        "sb_bb_1",
        "sb_bb_2",
        "sb_bb_3",
        "sb_bb_4",
        "sb_bb_5",
        "sb_bb_6",
        "sb_bb_7",
        "sb_bb_vip1",
        "sb_bb_vip2",
        "sb_bb_vip3",
        // server replies, referral and backup
        "data_save_result_1",
        "data_save_result_2",
        "data_save_result_3",
        "data_load_result_1",
        "data_load_result_2",
        "data_load_result_3",
        "data_back_error_1",
        "exit_game",
        "update",
        "bt_check",
        "get2",
        "recommend_link_text",
        // coffer
        "deposit_bt",
        "withdraw_bt",
        "deposit_money",
        "withdraw_money",
        "enter_amount",
        "no_deposit",
        "no_withdraw",
        "coffer_deposit",
        "coffer_withdraw",
        // ad rewards
        "bt_view_ad",
    };
    for (int i = 1; i <= 10; ++i) keys.push_back("jokbo_" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) keys.push_back("net_error_" + std::to_string(i));

    for (const auto& key : keys) {
        EXPECT_TRUE(ko.count(key)) << key << " missing in ko.json";
        EXPECT_TRUE(en.count(key)) << key << " missing in en.json";
    }
}

TEST_F(StringTables, KoreanWordingOfTheStakesAndTheRefill) {
    EXPECT_EQ(ko["sb_bb_5"], "5000만 / 1억");
    EXPECT_EQ(ko["sb_bb_7"], "선택");
    EXPECT_EQ(ko["sb_bb_vip3"], "1000억 / 2000억");
    EXPECT_EQ(ko["t100"], "100조냥");
    EXPECT_EQ(ko["charge"], "충전");
    EXPECT_EQ(en["charge"], "charge");
}

}  // namespace
}  // namespace velmora
