// The lobby's online half: the score split and the rank strip and list as tables, then the lobby
// itself against a scripted server: the ranking panel, the referral (panel, inviter entry, deep link)
// and the backup with its restore.
#include "services/online_lobby.hpp"

#include "core/whatoo_utility.hpp"
#include "data/tables/game_clock.hpp"
#include "lobby/loby_manager.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/ui_loby.hpp"
#include "online_fixture.hpp"
#include "services/backup_rules.hpp"
#include "services/ranking_panels.hpp"
#include "services/ranking_rules.hpp"
#include "services/referral_rules.hpp"
#include "services/server_reply.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace testing_online;
using nlohmann::json;

// These helpers go through readReply with real envelope text, so the tables also cover the way
// from the wire to the outcome and not just the rules behind it.
ServerReply ok(const json& data) { return readReply("success", envelope("200", data)); }
// envelope() leaves result_data out when no data is given, so this is a reply with a code and no
// data at all, which the rules must tell apart from empty data.
ServerReply code(const std::string& c) { return readReply("success", envelope(c)); }
ServerReply failed() { return readReply("error", "Could not connect to server"); }

// Money is a decimal text that can outgrow 64 bits, so it is sent as two numbers: the text divided
// by ten to the nineteenth, and the remainder. 12345678901234567890 becomes 1 and
// 2345678901234567890.
TEST(Score, SplitsTheMoneyAtTenToTheNineteenth) {
    struct Case {
        const char* money;
        Score score;
    };
    // The upper limit is the largest unsigned 64-bit number followed by nineteen nines. One more
    // would need 18446744073709551616 in the first number, so the result stays at the limit
    // instead of wrapping round to a tiny score. Negative, unreadable and empty texts all score 0.
    const Case cases[] = {
        {"1000000000", {0, 1000000000}},
        {"9999999999999999999", {0, 9999999999999999999ull}},   // 19 digits: all in score1
        {"12345678901234567890", {1, 2345678901234567890ull}},  // 20 digits
        {"10000000000000000000", {1, 0}},
        {"184467440737095516159999999999999999999", {18446744073709551615ull, 9999999999999999999ull}},  // the largest
        // Beyond what the two numbers hold, the largest score goes out.
        {"184467440737095516160000000000000000000", {18446744073709551615ull, 9999999999999999999ull}},
        {"-5", {0, 0}},
        {"garbage", {0, 0}},
        {"", {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitScore(c.money), c.score) << c.money;
}

TEST(Ranking, TheStripAndTheListReadTheirRepliesAndTheirSuffixes) {
    OnlineWorld w;  // Korean money texts
    // The server sends ranks and both score halves as texts, and the helper keeps them so. The
    // rules have to join the halves back into one amount before it can be shown.
    auto entry = [](const char* rank, const char* name, const char* s0, const char* s1) {
        return json{{"rank", rank}, {"user_name", name}, {"score0", s0}, {"score1", s1}};
    };
    const json reply = {{"my_rank", entry("12", "me", "0", "100000000")},
                        {"my_rank_up", entry("11", "above", "1", "0")},
                        {"my_rank_down", entry("13", "below", "0", "5")}};
    // Every line of the strip reads its rank the same way: "등" in Korean, ordinals in English.
    auto strip = rankStripFrom(ok(reply), true);
    ASSERT_TRUE(strip);
    // The halves "0" and "100000000" join to 100000000, which reads 1억냥 in Korean units.
    EXPECT_EQ(strip->mine, (RankLine{"12등", "me", "1억냥"}));
    EXPECT_EQ(strip->up.rank, "11등");
    // The halves "1" and "0" stand for a 1 followed by nineteen zeros. This fails if the lower
    // half is joined without being padded to nineteen digits, which would give 10.
    EXPECT_EQ(strip->up.money, WhaTooUtility::getMoneyTextBase(std::string_view("10000000000000000000")));
    EXPECT_EQ(strip->down.rank, "13등");
    auto english = rankStripFrom(ok(reply), false);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->mine.rank, "12th");
    EXPECT_EQ(english->up.rank, "11th");
    EXPECT_EQ(english->down.rank, "13th");
    // The first player has nobody above: that line empties.
    auto first = rankStripFrom(
        ok({{"my_rank", entry("1", "me", "0", "1")}, {"my_rank_down", entry("2", "b", "0", "1")}}), true);
    // The reply is valid, so a strip must come back even though one of its entries is missing.
    // Only the missing line is empty.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->up, RankLine{});
    // A failed transfer, a refusal and a 200 without data all give no strip at all. That differs
    // from a strip with empty lines, which would wipe what the player sees.
    for (const ServerReply& r : {failed(), code("500"), readReply("success", envelope("200"))})
        EXPECT_FALSE(rankStripFrom(r, true));  // the strip stays as it is

    // Here my_rank carries a rank and nothing else, which is enough: rows are marked as the
    // player's by comparing ranks, not names. With rank 2, both the second and the third row are
    // marked.
    auto rows = rankRowsFrom(
        ok({{"my_rank", {{"rank", "2"}}},
            {"rank_list", json::array({entry("1", "a", "0", "9"), entry("2", "me", "0", "8"),
                                       entry("2", "tied", "0", "8"), entry("3", "c", "x", "7")})}}),
        false);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[0].rank, "1st");
    EXPECT_FALSE((*rows)[0].mine);
    EXPECT_TRUE((*rows)[1].mine);
    EXPECT_TRUE((*rows)[2].mine);  // the same rank as the player's: highlighted too
    // The upper half "x" counts as 0 and the lower half 7 is kept, so a half that cannot be read
    // costs the row neither its place nor its other half.
    EXPECT_EQ((*rows)[3].score, WhaTooUtility::getMoneyTextBase(std::string_view("7")));  // unreadable part as 0
    // A player ranked below the list gets a row of their own after it.
    auto below = rankRowsFrom(
        ok({{"my_rank", entry("208", "me", "0", "5")}, {"rank_list", json::array({entry("1", "a", "0", "9")})}}), true);
    ASSERT_TRUE(below);
    // The list holds only rank 1 while the player is at 208, so the second row can only come from
    // my_rank. It is marked as the player's own.
    ASSERT_EQ(below->size(), 2u);
    EXPECT_EQ((*below)[1].rank, "208등");
    EXPECT_EQ((*below)[1].name, "me");
    EXPECT_TRUE((*below)[1].mine);
}

// Only ranks that are positive whole numbers reach the player: any other entry is left out of the
// list, and a line of the strip with one stays empty. Names come on one line.
TEST(Ranking, OnlyPositiveWholeRanksAreShown) {
    // Leading zeros, spaces, signs and fractions all disqualify a rank. Length counts too: eleven
    // digits are refused here, while the ten digits of 9999999999 pass in the loop further down.
    const char* bad[] = {"-5", "0", "007", "1.5", "abc", "", " 3", "12345678901"};
    for (const char* rank : bad) {
        SCOPED_TRACE(rank);
        const json entry = {{"rank", rank}, {"user_name", "x"}, {"score0", "0"}, {"score1", "5"}};
        // A good entry travels in the same reply as the bad one, which shows that a bad rank
        // removes only its own line. The line break in its name comes out as a space, so a name
        // cannot push the layout apart.
        const json good = {{"rank", "4"}, {"user_name", "a\nb"}, {"score0", "0"}, {"score1", "7"}};
        auto s = rankStripFrom(ok(json{{"my_rank", entry}, {"my_rank_up", good}}), false);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->mine, RankLine{});
        EXPECT_EQ(s->up.rank, "4th");
        EXPECT_EQ(s->up.name, "a b");
        // The bad entry appears both in the list and as my_rank. It must not come back as the
        // extra row added after the list, and the good row must not be marked as the player's.
        auto rows = rankRowsFrom(ok(json{{"rank_list", json::array({good, entry})}, {"my_rank", entry}}), true);
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ((*rows)[0].rank, "4등");
        EXPECT_FALSE((*rows)[0].mine);
    }
    // The largest rank shown, and a plain one.
    for (const char* rank : {"1", "9999999999"}) {
        const json entry = {{"rank", rank}, {"user_name", "x"}, {"score0", "0"}, {"score1", "5"}};
        auto s = rankStripFrom(ok(json{{"my_rank", entry}}), true);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->mine.rank, std::string(rank) + "등");
    }
}

// The English ending follows the last digit, except when the last two digits are 11, 12 or 13. So
// 21 gives 21st and 101 gives 101st, but 11 and 111 take "th". Korean adds the same counter to
// every whole number.
TEST(Ranking, EnglishRanksAreOrdinalsAndKoreanRanksTakeTheirCounter) {
    struct Case {
        const char* rank;
        const char* english;
        const char* korean;
    };
    const Case cases[] = {
        {"1", "1st", "1등"},
        {"2", "2nd", "2등"},
        {"3", "3rd", "3등"},
        {"4", "4th", "4등"},
        {"10", "10th", "10등"},
        {"11", "11th", "11등"},
        {"12", "12th", "12등"},
        {"13", "13th", "13등"},
        {"21", "21st", "21등"},
        {"22", "22nd", "22등"},
        {"23", "23rd", "23등"},
        {"101", "101st", "101등"},
        {"111", "111th", "111등"},
        {"112", "112th", "112등"},
        {"113", "113th", "113등"},
        {"208", "208th", "208등"},
        {"1001", "1001st", "1001등"},
        // Not a whole number: shown as it came, without a counter.
        {"", "", ""},
        {"x", "x", "x"},
    };
    // The flag chooses the language, false for English and true for Korean, and both are checked
    // for each rank.
    for (const Case& c : cases) {
        EXPECT_EQ(rankText(c.rank, false), c.english) << c.rank;
        EXPECT_EQ(rankText(c.rank, true), c.korean) << c.rank;
    }
}

// The inviter starts after the first question mark and ends at the second one or at the end of the
// link. A link without a second mark therefore hands over its whole query.
TEST(Referral, TheInviterIsTheTextBetweenTheFirstTwoQuestionMarks) {
    struct Case {
        const char* link;
        // The optional separates two cases that look alike. A link ending in "?" gives an empty
        // inviter, while a link with no "?" gives none, and then an inviter already known is left
        // alone.
        std::optional<std::string> inviter;
    };
    const Case cases[] = {
        {"velmora://invite?ABC?x", "ABC"},
        {"velmora://invite?ABC", "ABC"},
        {"https://h/recommend.php?store=google&id=7", "store=google&id=7"},
        {"velmora://invite?", ""},
        {"velmora://invite", std::nullopt},  // no "?": nothing changes
    };
    for (const Case& c : cases) EXPECT_EQ(inviterFromDeepLink(c.link), c.inviter) << c.link;
}

// The same reply is read by two rules, one for collecting a waiting reward and one for registering
// an inviter. The table keeps both answers side by side because the same code can mean different
// things to them.
TEST(Referral, EveryReplyOfTheRewardAndTheRegistrationHasItsOutcome) {
    struct Case {
        const char* name;
        ServerReply reply;
        // The fields are silent, kind, text key and money. Kind 0 pays, kind 1 is a refusal the
        // player can act on, and kind 2 is a failure.
        ReferralOutcome reward, input;
    };
    const json money{{"money", "500000000"}, {"item", 0}};
    // Code 201 shows the difference best: for the reward it means nothing is waiting and stays
    // silent, for the registration it is a failure. Codes 301 to 303, 401 and 402 are refusals
    // with their own texts for the registration, but plain failures for the reward. A negative or
    // unreadable amount is never paid, even under code 200.
    const Case cases[] = {
        {"paid", ok(money), {false, 0, "", "500000000"}, {false, 0, "", "500000000"}},
        {"number code",
         readReply("success", R"({"result_code":200,"result_data":{"money":"7","item":0}})"),
         {false, 0, "", "7"},
         {false, 0, "", "7"}},
        {"nothing waits", code("201"), {true, 0, "", ""}, {false, 2, "net_error_1", ""}},
        {"200 without data", code("200"), {false, 2, "net_error_1", ""}, {false, 2, "net_error_1", ""}},
        {"negative money", ok({{"money", "-5"}}), {false, 2, "net_error_1", ""}, {false, 2, "net_error_1", ""}},
        {"money as a word", ok({{"money", "lots"}}), {false, 2, "net_error_1", ""}, {false, 2, "net_error_1", ""}},
        {"no such id", code("301"), {false, 2, "net_error_1", ""}, {false, 1, "net_error_3", ""}},
        {"own id", code("302"), {false, 2, "net_error_1", ""}, {false, 1, "net_error_4", ""}},
        {"invited by the newcomer", code("303"), {false, 2, "net_error_1", ""}, {false, 1, "net_error_7", ""}},
        {"already", code("401"), {false, 2, "net_error_1", ""}, {false, 1, "net_error_5", ""}},
        {"too late", code("402"), {false, 2, "net_error_1", ""}, {false, 1, "net_error_6", ""}},
        {"other", code("500"), {false, 2, "net_error_1", ""}, {false, 2, "net_error_1", ""}},
        {"no answer", failed(), {false, 2, "net_error_2", ""}, {false, 2, "net_error_2", ""}},
        {"not a reply", readReply("success", "<html>"), {false, 2, "net_error_2", ""}, {false, 2, "net_error_2", ""}},
    };
    // Once an outcome is silent nothing is shown or paid, so its other fields are not compared.
    // Otherwise all of them have to agree.
    auto same = [](const ReferralOutcome& a, const ReferralOutcome& b) {
        return a.silent == b.silent && (a.silent || (a.kind == b.kind && a.textKey == b.textKey && a.money == b.money));
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(recommendRewardOutcome(c.reply), c.reward)) << c.name;
        EXPECT_TRUE(same(recommendInputOutcome(c.reply), c.input)) << c.name;
    }
}

// Saving and restoring are tested as pure rules from reply to outcome. Only a save answered with
// 200 may set reset, since that wipes the progress on the device.
TEST(Backup, EverySaveReplyAndEveryRestoreReplyHasItsOutcome) {
    struct SaveCase {
        ServerReply reply;
        int kind;
        const char* key;
        bool reset;
    };
    // Kind 1 under code 300 is the question whether to overwrite an existing backup. It is neither
    // success nor failure, so it must not reset anything.
    const SaveCase saves[] = {
        {code("200"), 0, "data_save_result_1", true},  {code("300"), 1, "data_save_result_2", false},
        {code("401"), 2, "data_save_result_3", false}, {code("403"), 2, "data_back_error_1", false},
        {code("500"), 2, "net_error_1", false},        {failed(), 2, "net_error_2", false},
    };
    for (const SaveCase& c : saves) {
        BackupOutcome o = backupSaveOutcome(c.reply);
        EXPECT_EQ(o.kind, c.kind) << c.key;
        EXPECT_EQ(o.textKey, c.key);
        EXPECT_EQ(o.reset, c.reset) << c.key;
    }
    struct LoadCase {
        const char* name;
        ServerReply reply;
        const char* key;
        std::optional<RestoredRecords> records;
    };
    // The backup travels as a text inside the reply, JSON within JSON, so it is dumped before it
    // is wrapped. The row "not text" skips this step and gets a general error instead of the one
    // for a damaged backup.
    auto load = [](json backup) { return ok(backup.dump()); };
    // Valid records are tidied, so "007" becomes "7" and the item text "3" the number 3, while an
    // empty coffer stays empty. Anything doubtful rejects the whole backup, as a half-applied one
    // would mix two states. The item count 4294967296 is two to the 32nd, one more than 32 bits
    // hold. Code 300 has two meanings: with restored_at the copy was already taken, without it
    // nothing was saved.
    const LoadCase loads[] = {
        {"valid", load({{"game_money", "123"}, {"coffer_money", "45"}, {"item", 6}}), "data_load_result_1",
         RestoredRecords{"123", "45", 6}},
        {"empty coffer", load({{"game_money", "7"}, {"coffer_money", ""}, {"item", 0}}), "data_load_result_1",
         RestoredRecords{"7", "", 0}},
        {"item as digits", load({{"game_money", "007"}, {"coffer_money", "0"}, {"item", "3"}}), "data_load_result_1",
         RestoredRecords{"7", "0", 3}},
        {"negative money", load({{"game_money", "-1"}, {"coffer_money", ""}, {"item", 1}}), "data_load_bad", {}},
        {"money with a point", load({{"game_money", "1.5"}, {"coffer_money", ""}, {"item", 1}}), "data_load_bad", {}},
        {"money as a number", load({{"game_money", 5}, {"coffer_money", ""}, {"item", 1}}), "data_load_bad", {}},
        {"no money", load({{"coffer_money", ""}, {"item", 1}}), "data_load_bad", {}},
        {"negative items", load({{"game_money", "1"}, {"coffer_money", ""}, {"item", -2}}), "data_load_bad", {}},
        {"too many items",
         load({{"game_money", "1"}, {"coffer_money", ""}, {"item", 4294967296}}),
         "data_load_bad",
         {}},
        {"fractional items", load({{"game_money", "1"}, {"coffer_money", ""}, {"item", 1.5}}), "data_load_bad", {}},
        {"bad coffer", load({{"game_money", "1"}, {"coffer_money", "x"}, {"item", 1}}), "data_load_bad", {}},
        {"not an object", ok(std::string("[1,2]")), "data_load_bad", {}},
        {"not text", ok(json{{"game_money", "1"}}), "net_error_1", {}},
        {"nothing saved", code("300"), "data_load_result_2", {}},
        {"already restored",
         readReply("success", R"({"result_code":"300","result_data":{"restored_at":1800000500}})"),
         "data_load_taken",
         {}},
        {"no member", code("401"), "data_load_result_3", {}},
        {"refused", code("403"), "data_back_error_1", {}},
        {"no answer", failed(), "net_error_2", {}},
    };
    for (const LoadCase& c : loads) {
        RestoreOutcome o = backupLoadOutcome(c.reply);
        EXPECT_EQ(o.textKey, c.key) << c.name;
        // A restore has no question to ask, so its kind is 0 when records came back and 2 in all
        // other cases.
        EXPECT_EQ(o.kind, c.records ? 0 : 2) << c.name;
        // This has to be an ASSERT, because the lines below read through o.records whenever the
        // row expects records.
        ASSERT_EQ(o.records.has_value(), c.records.has_value()) << c.name;
        if (c.records) {
            EXPECT_EQ(o.records->gameMoney, c.records->gameMoney) << c.name;
            EXPECT_EQ(o.records->cofferMoney, c.records->cofferMoney) << c.name;
            EXPECT_EQ(o.records->items, c.records->items) << c.name;
        }
    }
    // The text is compared character by character, so the order of the keys counts as well. Both
    // amounts are texts while the item count is a bare number, the same shape the restore rows
    // read.
    EXPECT_EQ(backupObject("1000", "", 10), R"({"game_money":"1000","coffer_money":"","item":10})");
}

// The lobby with the online half bound, the daily gift already given today.
class LobbyTest : public ::testing::Test {
protected:
    // The online half is bound before any test loads the lobby. Saving everything at the end puts
    // the prepared records into the store as well, so a test can read them back from there.
    void SetUp() override {
        bindOnlineLobby();
        GameData& gd = GameData::Instance();
        // Today's date marks the gift as given, so it does not open over the lobby and does not
        // change the money that the tests compare to the digit.
        gd.setUp.gift_date = GameClock::now().dateText();
        gd.adTime.adTime1 = "classic";
        ASSERT_TRUE(gd.saveAll().ok());
        // Each entry to the lobby reports to the ranking, so that request needs an answer even in
        // tests about something else. This one carries no data, and tests about the ranking
        // replace it.
        w.http().script("velmora/ranking_input.php", FakeHttp::json(envelope("201")));
    }
    // TearDown runs before the fixture's members are destroyed, so the binding is undone while the
    // world and its engine still exist.
    void TearDown() override { unbindOnlineLobby(); }
    // The identity is written straight into GameInfo without calling the sign-in, so a test can
    // start from a signed-in player with nothing pending.
    void signedIn() {
        GameInfo::userId = "0123456789abcdef";
        GameInfo::userName = "tester";
    }
    // Three frames give the lobby time to start, send its requests and take in the scripted
    // answers. A test may call this again to come back to the lobby with the same saved game.
    void enterLobby() {
        w.test().load("LobyScene");
        w->runFrames(3);
    }
    LobyUIManager& ui() { return LobyUIManager::Instance(); }
    std::string money() { return GameData::Instance().game.gameMoney; }
    // This reads what was written to the store. Comparing it next to money() shows whether a
    // change was saved or only made in memory.
    std::string storedGame() { return w.store->values().at("GAME"); }
    // A text of a lobby panel (panels are looked up through the lobby's manager: a lobby button may
    // carry the same name as its panel).
    TextBase* text(UI_LOBY panel, std::string_view name) {
        // The search starts at the panel's own page and gives null when the page, the node or its
        // text is missing.
        Node* p = ui().get_uipage(panel);
        Node* n = p ? p->findDeep(name) : nullptr;
        return n ? n->getComponent<TextBase>() : nullptr;
    }

    OnlineWorld w;
};

TEST_F(LobbyTest, TheRankStripIsReportedAtEveryStartEvenBeforeSignInAndTheListHighlightsThePlayer) {
    auto entry = [](const char* rank, const char* name) {
        return json{{"rank", rank}, {"user_name", name}, {"score0", "0"}, {"score1", "1000000000"}};
    };
    w.http().script(
        "velmora/ranking_input.php",
        FakeHttp::json(envelope("200", {{"my_rank", entry("12", "tester")}, {"my_rank_up", entry("11", "up")}})));
    w.http().script(
        "velmora/ranking_view.php",
        FakeHttp::json(envelope("200", {{"my_rank", {{"rank", "12"}}},
                                        {"rank_list", json::array({entry("11", "up"), entry("12", "tester")})}})));
    // No one is signed in at this point, so the report leaves with an empty user_id and is still
    // sent. The starting money of 1000000000 lies below the split, which puts all of it into
    // score1.
    enterLobby();
    auto sent = w.http().sentTo("velmora/ranking_input.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"user_id":"","score0":0,"score1":1000000000})");
    EXPECT_EQ(text(UI_LOBY::LOBY, "myRanking")->text(), "12등");
    EXPECT_EQ(text(UI_LOBY::LOBY, "upRanking")->text(), "11등");
    EXPECT_EQ(text(UI_LOBY::LOBY, "downRanking")->text(), "");  // absent: emptied

    ASSERT_EQ(w->touch("MyRank"), TouchResult::Clicked);
    w->runFrames(3);
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_RANKING));
    auto* list = ui().get_uipage<PopupRanking>(UI_LOBY::POPUP_RANKING)->list;
    // The two rows come from the scripted list, ranks 11 and 12. The player's rank is 12, so
    // items[1] has to be the highlighted one and items[0] the plain one.
    ASSERT_EQ(list->items.size(), 2u);
    auto* other = list->items[0].get()->getComponent<Ranking>();
    auto* mine = list->items[1].get()->getComponent<Ranking>();
    EXPECT_EQ(mine->rank->text(), "12등");
    EXPECT_TRUE(mine->background->activeSelf());
    EXPECT_EQ(mine->name->color(), Ranking::HIGHLIGHT);
    EXPECT_FALSE(other->background->activeSelf());
    EXPECT_NE(other->name->color(), Ranking::HIGHLIGHT);
    ASSERT_EQ(w->touch("PopupRanking/bt_exit"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_FALSE(ui().isShown(UI_LOBY::POPUP_RANKING));
}

TEST_F(LobbyTest, TheStripIsReportedAgainWheneverTheLobbysMoneyChanges) {
    GameData& gd = GameData::Instance();
    // eventLog1 holds the amount in the coffer as text. It is set before the lobby loads so that
    // there is something to withdraw.
    gd.eventLog.eventLog1 = "5000000";
    ASSERT_TRUE(gd.saveAll().ok());
    auto mine = [](const char* rank) {
        return json{{"my_rank", {{"rank", rank}, {"user_name", "tester"}, {"score0", "0"}, {"score1", "1"}}}};
    };
    // A list of answers is used up in order: the first report gets rank 12 and the second rank 9.
    // The change on the strip thus proves that the second reply was applied.
    w.http().script("velmora/ranking_input.php",
                    {FakeHttp::json(envelope("200", mine("12"))), FakeHttp::json(envelope("200", mine("9")))});
    enterLobby();
    ASSERT_EQ(w.http().sentTo("velmora/ranking_input.php").size(), 1u);
    // A withdrawal from the coffer: the money shown changes when its result closes, and so does the strip.
    for (const char* name : {"Loby/MyCoffer", "OutputBT", "bt_max", "bt_yes"}) {
        // The four touches open the coffer, choose the withdrawal, take the highest amount and
        // confirm. The name is streamed because a failure would otherwise not tell which step
        // stuck.
        ASSERT_EQ(w->touch(name), TouchResult::Clicked) << name;
        w->runFrames(1);
    }
    EXPECT_EQ(w.http().sentTo("velmora/ranking_input.php").size(), 1u);  // nothing shown has changed yet
    ASSERT_EQ(w->touch("PopupCofferResult/bt_ok"), TouchResult::Clicked);
    w->runFrames(3);
    auto sent = w.http().sentTo("velmora/ranking_input.php");
    ASSERT_EQ(sent.size(), 2u);
    // The whole coffer has moved over: 1000000000 plus 5000000 makes 1005000000.
    EXPECT_EQ(json::parse(sent[1].body)["score1"], 1005000000);
    EXPECT_EQ(text(UI_LOBY::LOBY, "myRanking")->text(), "9등");
    // Closing the coffer without another move reports nothing new.
    ASSERT_EQ(w->touch("PopupCoffer/bt_exit"), TouchResult::Clicked);
    // The extra frames give a needless report the time to leave, so the unchanged count of 2 means
    // that none was sent.
    w->runFrames(3);
    EXPECT_EQ(w.http().sentTo("velmora/ranking_input.php").size(), 2u);
}

TEST_F(LobbyTest, AReportWaitsForASignInOnItsWaySoThePlayerIsRankedOnce) {
    signIn();  // still on its way as the lobby starts (a run that opened past the intro)
    // The scripted sign-in answers on the next frame, so it is still open when the lobby loads.
    // Without this check the test could pass with a sign-in that was already over.
    ASSERT_TRUE(signInPending());
    enterLobby();
    auto sent = w.http().sentTo("velmora/ranking_input.php");
    // Exactly one report counts. Sending one with an empty id at once and another after the
    // sign-in would rank the same player twice.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0].body)["user_id"], "0123456789abcdef");
    EXPECT_EQ(text(UI_LOBY::LOBY, "MyName")->text(), "tester");
}

TEST_F(LobbyTest, WithoutAServerTheStripAndTheListSayTheRankingCannotBeReached) {
    // Both ranking requests fail in the transfer itself, with no server reply to read. The strip
    // in the lobby and the list in its panel each have their own message for that.
    w.http().script("velmora/ranking_input.php", FakeHttp::failure("Could not connect to server"));
    w.http().script("velmora/ranking_view.php", FakeHttp::failure("Could not connect to server"));
    enterLobby();
    EXPECT_TRUE(shown(w.engine(), "rank_unreachable"));
    EXPECT_EQ(text(UI_LOBY::LOBY, "rank_unreachable")->text(), tr("ranking_unreachable"));
    ASSERT_EQ(w->touch("MyRank"), TouchResult::Clicked);
    w->runFrames(3);
    EXPECT_TRUE(shown(w.engine(), "list_unreachable"));
    ASSERT_EQ(w->touch("PopupRanking/bt_exit"), TouchResult::Clicked);
    w->runFrames(1);
    // Once the server answers, the message goes.
    auto entry = json{{"rank", "3"}, {"user_name", "tester"}, {"score0", "0"}, {"score1", "1"}};
    // Only the list's answer is replaced. Opening the panel again is enough to see it, so the list
    // is requested at each opening and not kept from the failed one.
    w.http().script(
        "velmora/ranking_view.php",
        FakeHttp::json(envelope("200", {{"my_rank", {{"rank", "3"}}}, {"rank_list", json::array({entry})}})));
    ASSERT_EQ(w->touch("MyRank"), TouchResult::Clicked);
    w->runFrames(3);
    EXPECT_FALSE(shown(w.engine(), "list_unreachable"));
}

TEST_F(LobbyTest, TheRankingListOpensAtThePlayersOwnRowAndScrollsByWheelAndDrag) {
    json list = json::array();
    // Forty rows are more than the viewport shows, so the position on opening can be told from the
    // top. The player has rank 31, which is row index 30.
    for (int i = 1; i <= 40; ++i)
        list.push_back({{"rank", std::to_string(i)},
                        {"user_name", i == 31 ? "tester" : "p" + std::to_string(i)},
                        {"score0", "0"},
                        {"score1", std::to_string(1000 - i)}});
    w.http().script("velmora/ranking_view.php",
                    FakeHttp::json(envelope("200", {{"my_rank", {{"rank", "31"}}}, {"rank_list", list}})));
    enterLobby();
    ASSERT_EQ(w->touch("MyRank"), TouchResult::Clicked);
    w->runFrames(3);
    auto* panel = ui().get_uipage<PopupRanking>(UI_LOBY::POPUP_RANKING);
    ASSERT_EQ(panel->list->items.size(), 40u);
    Node& viewport = panel->list->node();
    auto* scroll = viewport.getComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Where a row lies in the viewport: inside when its middle is within the viewport's half height.
    auto inView = [&](std::size_t row) {
        // The row's world position is turned into the viewport's own space, whose origin is its
        // middle. A distance below half the height therefore means that the row's middle is
        // visible.
        const float y = viewport.worldToLocal(panel->list->items[row].get()->position().xy()).y;
        return std::abs(y) < viewport.size().y / 2;
    };
    EXPECT_TRUE(inView(30));  // the player's row
    EXPECT_FALSE(inView(0));
    EXPECT_GT(scroll->offset(), 0.0f);

    // The wheel over any row scrolls the list, towards the top and back.
    const Vec2 middle = viewport.localToWorld({0, 0});
    // The offset on opening is kept so that the drags at the end can be shown to have gone past
    // it.
    const float opened = scroll->offset();
    // A turn of 100 steps is far more than the list is long, so the offset must stop at 0 and not
    // run below it. That also gives the next check an exact starting point.
    w->input().wheel(middle, 100);
    w->runFrames(1);
    EXPECT_EQ(scroll->offset(), 0.0f);
    EXPECT_TRUE(inView(0));
    // A negative turn moves away from the top. From 0, two steps give exactly twice the
    // sensitivity.
    w->input().wheel(middle, -2);
    w->runFrames(1);
    EXPECT_EQ(scroll->offset(), 2 * scroll->scrollSensitivity);
    // Drags upwards carry the list with them, down to its last row.
    for (int i = 0; i < 8; ++i) {
        // Each pass drags from 300 below the middle to 300 above it. Eight passes reach beyond the
        // end of the list, so the offset has to stop at its maximum with the last row in view.
        w->input().pressAt(viewport.localToWorld({0, -300}));
        w->input().moveTo(viewport.localToWorld({0, 0}));
        w->input().moveTo(viewport.localToWorld({0, 300}));
        w->input().releaseAt(viewport.localToWorld({0, 300}));
        w->runFrames(1);
    }
    EXPECT_EQ(scroll->offset(), scroll->maxOffset());
    EXPECT_TRUE(inView(39));
    EXPECT_GT(scroll->offset(), opened);
    EXPECT_TRUE(ui().isShown(UI_LOBY::POPUP_RANKING));  // dragging touched nothing
}

// The language is changed both ways through the buttons. Each change has to reach the running
// language, the saved settings and the money shown, because units differ: 1000000000 reads "1 B"
// in English and "10억냥" in Korean.
TEST_F(LobbyTest, TheLanguageChosenInTheOptionsIsSavedAndTheLobbyComesBackInIt) {
    enterLobby();
    ASSERT_EQ(w->language().locale(), "ko");
    ASSERT_EQ(w->touch("Loby/Option"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("bt_lang_en"), TouchResult::Clicked);
    // The choice brings the lobby up anew, so two seconds pass before anything is read. The page
    // is then fetched again from the manager instead of being kept from before.
    w->runFor(2);
    EXPECT_EQ(w->language().locale(), "en");
    EXPECT_FALSE(w->language().isSystemLanguageKorean());  // money in English units too
    EXPECT_EQ(GameData::Instance().setUp.language, "en");
    EXPECT_NE(w.store->values().at("SET_UP").find(R"("language":"en")"), std::string::npos);
    ASSERT_EQ(w->sceneName(), "LobyScene");
    EXPECT_EQ(ui().get_uipage<UI_Loby>(UI_LOBY::LOBY)->myMoney->text(), "1 B");
    // Back to Korean, through the same buttons.
    ASSERT_EQ(w->touch("Loby/Option"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("bt_lang_ko"), TouchResult::Clicked);
    w->runFor(2);
    EXPECT_EQ(w->language().locale(), "ko");
    EXPECT_EQ(ui().get_uipage<UI_Loby>(UI_LOBY::LOBY)->myMoney->text(), "10억냥");
}

TEST_F(LobbyTest, TheOptionsShowAndChangeTheServerAndAnEmptyAddressGoesBackToTheGamesOwn) {
    // The built-in base is set to the base in use, so the options start out describing the game's
    // own server and an empty address has something to fall back on.
    ServerClient::setBuiltInBase(API);
    enterLobby();
    ASSERT_EQ(w->touch("Loby/Option"), TouchResult::Clicked);
    w->runFrames(1);
    std::string builtInNote = tr("server_state_builtin");
    // The 8 is the length of "{server}". The note names the server by host and port only, without
    // the scheme or the path.
    builtInNote.replace(builtInNote.find("{server}"), 8, "127.0.0.1:9");
    EXPECT_EQ(text(UI_LOBY::POPUP_OPTION, "server_state")->text(), builtInNote);
    // The lambda enters an address the way a player does: touch the field, fill it, apply. An
    // ASSERT in here leaves only the lambda, so the checks after each call still run.
    auto type = [&](const char* address) {
        ASSERT_EQ(w->touch("server_field"), TouchResult::Clicked);
        w->runFrames(1);
        auto* field = ui().get_uipage(UI_LOBY::POPUP_OPTION)->findComponent<InputField>("server_field");
        field->setText(address);
        ASSERT_EQ(w->touch("bt_server_apply"), TouchResult::Clicked);
        w->runFrames(1);
    };
    // An address that is not a web address is refused with a message, and the base in use stays as
    // it was.
    type("ftp://elsewhere/");
    EXPECT_EQ(text(UI_LOBY::POPUP_OPTION, "server_state")->text(), tr("server_invalid"));
    EXPECT_EQ(ServerClient::apiBase(), API);
    type("http://shared.example.org:8080");
    // The missing path is completed to "/api/". The completed form is what gets used and saved,
    // while siteUrl keeps the address without that part.
    EXPECT_EQ(ServerClient::apiBase(), "http://shared.example.org:8080/api/");
    EXPECT_EQ(GameData::Instance().setUp.server_url, "http://shared.example.org:8080/api/");
    EXPECT_NE(w.store->values().at("SET_UP").find("shared.example.org"), std::string::npos);
    EXPECT_EQ(GameInfo::siteUrl, "http://shared.example.org:8080/");
    EXPECT_NE(text(UI_LOBY::POPUP_OPTION, "server_state")->text().find("shared.example.org:8080"), std::string::npos);
    // An empty entry is not an error. It clears the saved address and returns to the built-in base
    // set at the top of the test.
    type("");
    EXPECT_EQ(ServerClient::apiBase(), API);
    EXPECT_EQ(GameData::Instance().setUp.server_url, "");
}

TEST_F(LobbyTest, TheReferralPanelPaysAWaitingRewardAndAFailureClosesIt) {
    signedIn();
    // Each opening of the panel asks for a waiting reward once, so the three answers belong to the
    // three openings below: a payment, nothing waiting, and no answer.
    w.http().script("recommend_reward.php",
                    {FakeHttp::json(envelope("200", {{"money", "500"}, {"item", 0}})), FakeHttp::json(envelope("201")),
                     FakeHttp::failure("Timeout was reached")});
    enterLobby();
    ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked);
    w->runFrames(3);
    // The reward is added to the starting money: 1000000000 plus 500.
    EXPECT_EQ(money(), "1000000500");
    EXPECT_NE(storedGame().find("1000000500"), std::string::npos);  // saved before it is shown
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_REWARD));
    EXPECT_EQ(text(UI_LOBY::POPUP_RECOMMEND_REWARD, "Text")->text(), "500냥 " + tr("get2"));
    EXPECT_EQ(text(UI_LOBY::POPUP_RECOMMEND, "id")->text(), "내 ID : 0123456789abcdef");
    ASSERT_EQ(w->touch("RecommendReward/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND));  // a reward returns to the panel
    ASSERT_EQ(w->touch("exit_bt"), TouchResult::Clicked);
    w->runFrames(1);

    ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked);  // "201": nothing at all
    w->runFrames(3);
    EXPECT_FALSE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_REWARD));
    EXPECT_FALSE(ui().isShown(UI_LOBY::LOADING));
    ASSERT_EQ(w->touch("exit_bt"), TouchResult::Clicked);
    w->runFrames(1);

    ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked);  // no answer: a failure closes both
    w->runFrames(3);
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_REWARD));
    EXPECT_EQ(text(UI_LOBY::POPUP_RECOMMEND_REWARD, "Text")->text(), tr("net_error_2"));
    ASSERT_EQ(w->touch("RecommendReward/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_FALSE(ui().isShown(UI_LOBY::POPUP_RECOMMEND));
    // Of the three openings only the first paid, so the amount is the same as after that one.
    EXPECT_EQ(money(), "1000000500");
}

TEST_F(LobbyTest, TheInviterEntryNeedsTextShowsARefusalOverThePanelAndARewardArrivingLateIsNotPaid) {
    signedIn();
    w.http().script("recommend_reward.php", FakeHttp::json(envelope("201")));
    // Code 302 is the refusal for entering one's own id. It comes with the text net_error_4 and
    // keeps the panel open, so the player can try another id.
    w.http().script("recommend_input.php", FakeHttp::json(envelope("302")));
    enterLobby();
    ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked);
    w->runFrames(3);
    ASSERT_EQ(w->touch("bt_id_enter"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_INPUT));
    EXPECT_FALSE(shown(w.engine(), "empty_note"));
    ASSERT_EQ(w->touch("RecommendIdInput/bt_ok"), TouchResult::Clicked);  // empty: nothing is sent, and it says why
    w->runFrames(1);
    EXPECT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_INPUT));
    EXPECT_TRUE(w.http().sentTo("recommend_input.php").empty());
    EXPECT_TRUE(shown(w.engine(), "empty_note"));
    // The field has to be touched first, since typed text goes to the field that has the focus.
    ASSERT_EQ(w->touch("InputField"), TouchResult::Clicked);
    w->runFrames(1);
    w->typeText("fedcba9876543210");
    w->runFrames(1);
    ASSERT_EQ(w->touch("RecommendIdInput/bt_ok"), TouchResult::Clicked);
    w->runFrames(3);
    auto sent = w.http().sentTo("recommend_input.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0].body)["recommend_id"], "fedcba9876543210");
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_REWARD));
    EXPECT_EQ(text(UI_LOBY::POPUP_RECOMMEND_REWARD, "Text")->text(), tr("net_error_4"));
    ASSERT_EQ(w->touch("RecommendReward/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND));  // a refusal keeps the panel

    // A reward whose reply arrives after the panel closed is never paid.
    w.http().script("recommend_input.php", FakeHttp::json(envelope("200", {{"money", "999"}, {"item", 0}})));
    // From here on replies are held back, so the panel can be closed between the request and its
    // answer.
    w.http().hold(true);
    ASSERT_EQ(w->touch("bt_id_enter"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("InputField"), TouchResult::Clicked);  // the field starts empty again
    w->runFrames(1);
    w->typeText("fedcba9876543210");
    w->runFrames(1);
    ASSERT_EQ(w->touch("RecommendIdInput/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    // The waiting mark is hidden by hand so that the exit button can be touched while the request
    // is still out.
    ui().hide(UI_LOBY::LOADING);
    ASSERT_EQ(w->touch("exit_bt"), TouchResult::Clicked);
    w->runFrames(1);
    w.http().release();
    w->runFrames(3);
    // The held reply promised 999. The money is still the starting amount, so the closed panel did
    // not pay it out.
    EXPECT_EQ(money(), "1000000000");
    EXPECT_FALSE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_REWARD));
}

TEST_F(LobbyTest, WithoutSignInTheReferralButtonAsksForItAndOpensThePanelAfterwards) {
    w.http().script("recommend_reward.php", FakeHttp::json(envelope("201")));
    enterLobby();
    ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_GOOGLE_LOGIN));
    EXPECT_FALSE(ui().isShown(UI_LOBY::POPUP_RECOMMEND));
    // Accepting starts the sign-in, whose scripted answer comes one frame later. The panel the
    // player first asked for must then open without another touch.
    ASSERT_EQ(w->touch("PopupGoogleLogin/bt_ok"), TouchResult::Clicked);
    w->runFrames(3);
    EXPECT_EQ(GameInfo::userId, "0123456789abcdef");
    EXPECT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND));
}

TEST_F(LobbyTest, TheDeepLinkInviterIsRegisteredAtLobbyStartOnceSignedInAndPaysSilentlyOrNotAtAll) {
    // The inviter is placed where a deep link would leave it, so the test starts with the
    // invitation already received. Only the missing sign-in holds the registration back.
    GameInfo::recommend_id = "fedcba9876543210";
    w.http().script("recommend_input.php", {FakeHttp::json(envelope("200", {{"money", "300"}, {"item", 0}})),
                                            FakeHttp::json(envelope("401"))});
    enterLobby();  // not signed in: nothing is sent
    EXPECT_TRUE(w.http().sentTo("recommend_input.php").empty());
    signedIn();
    enterLobby();
    EXPECT_EQ(w.http().sentTo("recommend_input.php").size(), 1u);
    // The first registration is answered with 300, which is added to the starting 1000000000. The
    // later refusal must leave this amount alone.
    EXPECT_EQ(money(), "1000000300");
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_REWARD));
    EXPECT_FALSE(ui().isShown(UI_LOBY::LOADING));
    ASSERT_EQ(w->touch("RecommendReward/bt_ok"), TouchResult::Clicked);
    w->runFrames(1);
    enterLobby();  // sent again; the refusal shows nothing
    EXPECT_EQ(w.http().sentTo("recommend_input.php").size(), 2u);
    EXPECT_FALSE(ui().isShown(UI_LOBY::POPUP_RECOMMEND_REWARD));
    EXPECT_EQ(money(), "1000000300");
}

// Sharing produces two texts. What is shared is an invitation sentence, a line break and the link,
// while the clipboard and the box in the panel get the link alone.
TEST_F(LobbyTest, TheShareButtonCopiesTheInvitationLinkAndShowsIt) {
    signedIn();
    w.http().script("recommend_reward.php", FakeHttp::json(envelope("201")));
    enterLobby();
    ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked);
    w->runFrames(3);
    ASSERT_EQ(w->touch("bt_share"), TouchResult::Clicked);
    w->runFrames(1);
    const std::string link = std::string(API) +
                             "recommend.php?store=google&package_name=kr.co.quarvel.velmora&id=0123456789abcdef";
    ASSERT_EQ(w.platform().shared.size(), 1u);
    EXPECT_EQ(w.platform().shared[0], tr("recommend_link_text") + "\n" + link);
    EXPECT_EQ(text(UI_LOBY::POPUP_RECOMMEND, "link")->text(), link);
    EXPECT_EQ(text(UI_LOBY::POPUP_RECOMMEND, "share_title")->text(), tr("ui_share_copied"));
    EXPECT_EQ(w.platform().clipboardText, link);
    ASSERT_EQ(w->touch("bt_share_close"), TouchResult::Clicked);
    w->runFrames(1);
    // The sign is still hidden although the link was copied a moment ago, so it belongs to the id
    // button and not to copying in general.
    EXPECT_FALSE(shown(w.engine(), "copy_note"));
    ASSERT_EQ(w->touch("bt_copy"), TouchResult::Clicked);
    // The id button replaces the link on the clipboard with the bare player id.
    EXPECT_EQ(w.platform().clipboardText, "0123456789abcdef");
    EXPECT_TRUE(shown(w.engine(), "copy_note"));  // the sign that it copied
}

// Where a share sheet took the link, nothing was copied and the box must not say it was.
TEST_F(LobbyTest, AfterTheShareSheetTheBoxNamesTheLinkWithoutSayingItCopied) {
    signedIn();
    // The platform now reports that a share sheet took the text. The title must change to the one
    // that only names the link.
    w.platform().shareSheet = true;
    w.http().script("recommend_reward.php", FakeHttp::json(envelope("201")));
    enterLobby();
    ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked);
    w->runFrames(3);
    ASSERT_EQ(w->touch("bt_share"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w.platform().shared.size(), 1u);
    EXPECT_EQ(text(UI_LOBY::POPUP_RECOMMEND, "share_title")->text(), tr("ui_share_link"));
}

// The panel is checked in both languages, and with the server being the game's own or another one.
// Each row needs a world of its own, since the language is fixed when the world is made.
TEST(ReferralPanel, NamesItsServerAndItsOwnIdInThePlayersLanguage) {
    struct Case {
        const char* lang;
        bool builtIn;
        const char* idLine;
        const char* noteKey;
    };
    const Case cases[] = {
        {"en", true, "My ID : 0123456789abcdef", "server_note_builtin"},
        {"ko", true, "내 ID : 0123456789abcdef", "server_note_builtin"},
        {"en", false, "My ID : 0123456789abcdef", "server_note"},
    };
    for (const Case& c : cases) {
        OnlineWorld w(c.lang);
        // The lobby fixture is not used here, so each row does its preparation by hand: bind the
        // online half, mark the gift as given and save.
        bindOnlineLobby();
        GameData& gd = GameData::Instance();
        gd.setUp.gift_date = GameClock::now().dateText();
        gd.adTime.adTime1 = "classic";
        ASSERT_TRUE(gd.saveAll().ok());
        // The base in use is the same address in all rows. Only whether it is also registered as
        // the built-in one decides which note appears.
        if (c.builtIn) ServerClient::setBuiltInBase(API);
        GameInfo::userId = "0123456789abcdef";
        w.http().script("recommend_reward.php", FakeHttp::json(envelope("201")));
        w.test().load("LobyScene");
        w->runFrames(3);
        ASSERT_EQ(w->touch("Loby/Recommend"), TouchResult::Clicked) << c.lang;
        w->runFrames(3);
        Node* panel = LobyUIManager::Instance().get_uipage(UI_LOBY::POPUP_RECOMMEND);
        EXPECT_EQ(panel->findDeep("id")->getComponent<TextBase>()->text(), c.idLine) << c.lang;
        const std::string note = panel->findDeep("server_note")->getComponent<TextBase>()->text();
        std::string expected = tr(c.noteKey);
        expected.replace(expected.find("{server}"), 8, "127.0.0.1:9");
        EXPECT_EQ(note, expected) << c.lang << " built in " << c.builtIn;
        // Unbinding at the end of the row matches the fixture's TearDown and happens before this
        // row's world is destroyed.
        unbindOnlineLobby();
    }
}

// Opens the backup panel from the options and touches through to the confirmation's yes.
void confirm(OnlineWorld& w, const char* button, const char* confirmation) {
    // An ASSERT in a helper returns from the helper only, so a failed touch is reported here and
    // the calling test goes on to its own checks.
    ASSERT_EQ(w->touch("Loby/Option"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("bt_data_backup"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch(button), TouchResult::Clicked);
    w->runFrames(1);
    // The confirmation's name is put before the button because several pop-ups have a bt_yes.
    ASSERT_EQ(w->touch(std::string(confirmation) + "/bt_yes"), TouchResult::Clicked);
    w->runFrames(3);
}

TEST_F(LobbyTest, ABackupAsksBeforeOverwritingThenResetsTheDeviceAndQuits) {
    signedIn();
    GameData& gd = GameData::Instance();
    // The records differ from the starting values in all three places, so both the copy that is
    // sent and the later reset can be recognised.
    gd.game.gameMoney = "777000";
    gd.game.myItem = 3;
    gd.eventLog.eventLog1 = "55";
    ASSERT_TRUE(gd.saveAll().ok());
    w.http().script("velmora/game_data_save_check.php", FakeHttp::json(envelope("300")));
    w.http().script("velmora/game_data_save.php", {FakeHttp::json(envelope("300")), FakeHttp::json(envelope("200"))});
    enterLobby();
    confirm(w, "bt_data_save", "PopupDataSave");
    auto check = w.http().sentTo("velmora/game_data_save_check.php");
    ASSERT_EQ(check.size(), 1u);
    // save_data is the backup as a text within the JSON body, the same form a restore gets back.
    EXPECT_EQ(json::parse(check[0].body)["save_data"], R"({"game_money":"777000","coffer_money":"55","item":3})");
    // Round 0 answers the question raised by the check request, round 1 the one raised by the
    // first save. Each yes sends one save, which makes the two counted below.
    for (int round = 0; round < 2; ++round) {  // "300" from the overwrite itself asks again
        ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_DATA_BACKUP_RESULT)) << round;
        EXPECT_EQ(text(UI_LOBY::POPUP_DATA_BACKUP_RESULT, "Text")->text(), tr("data_save_result_2"));
        EXPECT_TRUE(w->find("PopupDataBackupResult")->find("bt_no")->activeSelf());
        ASSERT_EQ(w->touch("PopupDataBackupResult/bt_yes"), TouchResult::Clicked);
        w->runFrames(3);
    }
    EXPECT_EQ(w.http().sentTo("velmora/game_data_save.php").size(), 2u);
    EXPECT_EQ(text(UI_LOBY::POPUP_DATA_BACKUP_RESULT, "Text")->text(), tr("data_save_result_1"));
    EXPECT_FALSE(w->find("PopupDataBackupResult")->find("bt_no")->activeSelf());
    // Once the server has confirmed the copy, the device is back at its starting values:
    // 1000000000 money, 10 items and a coffer of 0. The lines below make sure that this state was
    // stored too.
    EXPECT_EQ(gd.game.gameMoney, "1000000000");
    EXPECT_EQ(gd.game.myItem, 10);
    EXPECT_EQ(gd.eventLog.eventLog1, "0");
    EXPECT_NE(storedGame().find(R"("gameMoney":"1000000000")"), std::string::npos);
    EXPECT_NE(w.store->values().at("EVENT_LOG").find(R"("eventLog1":"0")"), std::string::npos);
    // After the successful save bt_no is gone and bt_yes no longer saves anything. It only ends
    // the game.
    ASSERT_EQ(w->touch("PopupDataBackupResult/bt_yes"), TouchResult::Clicked);
    w->runFrames(1);
    EXPECT_EQ(w.platform().quitCalls, 1);
}

// The server's "200" may arrive after the backup panel was closed: the server holds the progress
// then, so the device starts over all the same (or a later restore would pay it twice). A restore
// that arrives late is kept the same way.
TEST_F(LobbyTest, ABackupOrRestoreReplyArrivingAfterThePanelClosedIsStillApplied) {
    // Both directions run in the same world, so the records are set anew in each pass. The second
    // pass would otherwise start from what the first one left.
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        signedIn();
        GameData& gd = GameData::Instance();
        gd.game.gameMoney = "777000";
        gd.game.myItem = 3;
        gd.eventLog.eventLog1 = "55";
        ASSERT_TRUE(gd.saveAll().ok());
        w.http().clearScript();
        w.http().script("velmora/game_data_save_check.php", FakeHttp::json(envelope("200")));
        w.http().script("velmora/game_data_load.php",
                        FakeHttp::json(envelope("200", R"({"game_money":"5550000","coffer_money":"9","item":2})")));
        enterLobby();
        // The hold starts only after the lobby has loaded, so its own start-up requests are not
        // caught in it and only the backup or restore waits.
        w.http().hold(true);
        if (restore)
            confirm(w, "bt_data_load", "PopupDataLoad");
        else
            confirm(w, "bt_data_save", "PopupDataSave");
        // The panel is closed while the request is out. This is the situation under test: the
        // request was sent, and whoever was waiting for it is gone.
        ui().hide(UI_LOBY::POPUP_DATA_BACKUP);
        w->runFrames(3);
        w.http().release();
        w->runFrames(5);
        EXPECT_EQ(gd.game.gameMoney, restore ? "5550000" : "1000000000");
        EXPECT_EQ(gd.game.myItem, restore ? 2 : 10);
        EXPECT_EQ(gd.eventLog.eventLog1, restore ? "9" : "0");
        EXPECT_NE(storedGame().find(restore ? R"("gameMoney":"5550000")" : R"("gameMoney":"1000000000")"),
                  std::string::npos);
        EXPECT_FALSE(ui().isShown(UI_LOBY::LOADING));
        EXPECT_TRUE(ui().isShown(UI_LOBY::POPUP_DATA_BACKUP_RESULT));
    }
}

TEST_F(LobbyTest, ARestoreReplacesTheRecordsAndABadBackupChangesNothing) {
    signedIn();
    // The first backup holds a negative amount and has to be rejected as a whole, the second is
    // valid. Both come through the same buttons, so the first must leave the panel usable.
    w.http().script("velmora/game_data_load.php",
                    {FakeHttp::json(envelope("200", R"({"game_money":"-1","coffer_money":"","item":2})")),
                     FakeHttp::json(envelope("200", R"({"game_money":"5550000","coffer_money":"","item":2})"))});
    enterLobby();
    confirm(w, "bt_data_load", "PopupDataLoad");
    ASSERT_TRUE(ui().isShown(UI_LOBY::POPUP_DATA_BACKUP_RESULT));
    EXPECT_EQ(text(UI_LOBY::POPUP_DATA_BACKUP_RESULT, "Text")->text(), tr("data_load_bad"));
    EXPECT_EQ(money(), "1000000000");
    ASSERT_EQ(w->touch("PopupDataBackupResult/bt_yes"), TouchResult::Clicked);  // "ok" only closes it
    w->runFrames(1);
    EXPECT_EQ(w.platform().quitCalls, 0);
    // The backup panel is still open under the closed result, so the second try starts from its
    // button and does not go through confirm() again.
    ASSERT_EQ(w->touch("bt_data_load"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("PopupDataLoad/bt_yes"), TouchResult::Clicked);
    w->runFrames(3);
    EXPECT_EQ(money(), "5550000");
    EXPECT_EQ(GameData::Instance().game.myItem, 2);
    // The backup had an empty coffer, and it is restored as an empty text, not turned into "0".
    EXPECT_EQ(GameData::Instance().eventLog.eventLog1, "");
    EXPECT_NE(storedGame().find("5550000"), std::string::npos);
    ASSERT_EQ(w->touch("PopupDataBackupResult/bt_yes"), TouchResult::Clicked);
    w->runFrames(1);
    // The same button that merely closed the failed result now quits, because this time the
    // records were replaced.
    EXPECT_EQ(w.platform().quitCalls, 1);
}

// The server takes its copy at the first restore. When that answer is lost, the restore's token,
// stored before the request left, goes out again with the next restore, so the server can answer it
// with the same copy; the token is cleared with the stored records, and a fresh restore after that
// carries a new token (which the server answers "300").
TEST_F(LobbyTest, ARestoreWhoseAnswerWasLostIsSentAgainWithItsTokenUntilItsRecordsAreStored) {
    signedIn();
    const std::string copy = R"({"game_money":"5550000","coffer_money":"9","item":2})";
    // The three answers match the three restores below: one lost, one that delivers the copy, and
    // one refused because the copy was already taken.
    w.http().script("velmora/game_data_load.php",
                    {FakeHttp::failure("the connection was reset"), FakeHttp::json(envelope("200", copy)),
                     FakeHttp::json(envelope("300", json{{"restored_at", 1800000500}}))});
    enterLobby();
    // This gives the token of the request with index n. A request that was never sent reads "none"
    // and one without a token reads empty, so the two failures can be told apart.
    auto tokenSent = [&](std::size_t n) {
        auto sent = w.http().sentTo("velmora/game_data_load.php");
        return sent.size() > n ? json::parse(sent[n].body).value("restore_token", std::string()) : std::string("none");
    };
    // eventLog3 holds the token of a restore still under way. It is read from the store, not from
    // memory, because only a stored token survives a closed game.
    auto storedToken = [&] { return json::parse(w.store->values().at("EVENT_LOG"))["eventLog3"].get<std::string>(); };

    // The hold makes the order visible: the request is out, its answer has not come, and the token
    // must already be in the store.
    w.http().hold(true);
    confirm(w, "bt_data_load", "PopupDataLoad");
    const std::string token = tokenSent(0);
    EXPECT_TRUE(isRestoreToken(token)) << token;
    EXPECT_EQ(storedToken(), token) << "stored before the answer can arrive";
    w.http().release();
    w->runFrames(3);
    EXPECT_EQ(text(UI_LOBY::POPUP_DATA_BACKUP_RESULT, "Text")->text(), tr("net_error_2"));
    EXPECT_EQ(money(), "1000000000");
    EXPECT_EQ(storedToken(), token) << "a lost answer keeps the token";

    // A restart in between (the game was closed) reads the token back from the record.
    ASSERT_TRUE(GameData::Instance().init().ok());
    // init() loads the records from the store again, so the token read here went through saving
    // and loading.
    EXPECT_EQ(GameData::Instance().eventLog.eventLog3, token);

    ASSERT_EQ(w->touch("PopupDataBackupResult/bt_yes"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("bt_data_load"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("PopupDataLoad/bt_yes"), TouchResult::Clicked);
    w->runFrames(3);
    EXPECT_EQ(tokenSent(1), token) << "the retry carries the same token";
    EXPECT_EQ(text(UI_LOBY::POPUP_DATA_BACKUP_RESULT, "Text")->text(), tr("data_load_result_1"));
    EXPECT_EQ(money(), "5550000");
    EXPECT_NE(storedGame().find(R"("gameMoney":"5550000")"), std::string::npos);
    // Were the token still stored, the next restore would send it again and could be given the
    // same copy a second time.
    EXPECT_EQ(storedToken(), "") << "cleared in the save that stored the records";

    // A fresh restore is a new one: a new token, and the server's "300" says the copy was taken.
    GameData::Instance().game.gameMoney = "10";  // a hand lost since
    // The result is hidden directly, since touching its button after a successful restore would
    // quit the game.
    ui().hide(UI_LOBY::POPUP_DATA_BACKUP_RESULT);
    ASSERT_EQ(w->touch("bt_data_load"), TouchResult::Clicked);
    w->runFrames(1);
    ASSERT_EQ(w->touch("PopupDataLoad/bt_yes"), TouchResult::Clicked);
    w->runFrames(3);
    const std::string fresh = tokenSent(2);
    EXPECT_TRUE(isRestoreToken(fresh)) << fresh;
    EXPECT_NE(fresh, token);
    EXPECT_EQ(text(UI_LOBY::POPUP_DATA_BACKUP_RESULT, "Text")->text(), tr("data_load_taken"));
    // The refused restore leaves the 10 in place. A copy that has been taken cannot be used again
    // to win back lost money.
    EXPECT_EQ(money(), "10");
}

}  // namespace
}  // namespace velmora
