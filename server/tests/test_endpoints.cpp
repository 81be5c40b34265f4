// Every endpoint through real HTTP on loopback, each code it answers, on both storage engines.
#include <optional>

#include "core/money.hpp"
#include "server_fixture.hpp"

namespace velmora::server::testing {
namespace {

using nlohmann::json;

// Drives the server with real requests and checks the result code and fields of each reply, and in
// many tests also what storage holds afterwards. A test usually enrols its players with join,
// which binds the secret "secret-" plus the id, and then posts packets under that secret. The
// result code is text inside the JSON body and separate from the HTTP status. The clock is now_,
// moved by hand, so times can be compared exactly. Changes to config_ are followed by stop and
// start, and steps within a test build on the state left by earlier ones.
class Endpoints : public ServerFixture {};

TEST_P(Endpoints, GameListAndVersionCheckAnswerTheConfiguration) {
    Answer list = post("game_list.php", json{{"package_name", "kr.co.quarvel.velmora"},
                                             {"adult_check", "0"},
                                             {"global_check", "0"},
                                             {"store", "google"}});
    ASSERT_EQ(list.code(), "200");
    ASSERT_TRUE(list.data().is_array());
    // Stops the test when the list is empty, since element 0 is taken next.
    ASSERT_FALSE(list.data().empty());
    const json& first = list.data()[0];
    for (const char* key : {"package_name", "game_title", "game_icon_uri", "game_banner_uri", "game_download_uri"}) {
        EXPECT_TRUE(first[key].is_string()) << key;
    }
    // is_number_integer is false for the text "1" and for 1.0, so these fields have to arrive as
    // JSON integers.
    for (const char* key : {"cache_clear", "reward", "new_best"}) EXPECT_TRUE(first[key].is_number_integer()) << key;
    // Relative picture addresses come back under the address the request used.
    EXPECT_EQ(first["game_icon_uri"], "http://127.0.0.1:" + std::to_string(port_) + "/api/pictures/icon_velmora.png");
    EXPECT_TRUE(list.body["log_page_url"].is_string());

    Answer version = post("version_check.php", json{{"package_name", "kr.co.quarvel.velmora"}, {"store", "google"}});
    ASSERT_EQ(version.code(), "200");
    for (const char* key : {"main_version", "sub_version", "ad_viewable", "gcross_viewable", "view_adult_mode",
                            "view_adult_mode_open_version"}) {
        EXPECT_TRUE(version.data()[key].is_number_integer()) << key;
    }
    for (const char* key : {"banner_uri", "ad_package_name", "ad_title", "download_uri"}) {
        EXPECT_TRUE(version.data()[key].is_string()) << key;
    }
    EXPECT_EQ(version.data()["main_version"], 22);

    // The built-in configuration's pictures are real PNG files served by the server itself.
    std::vector<std::string> pictures{version.data()["banner_uri"]};
    for (const auto& g : list.data()) {
        pictures.push_back(g["game_icon_uri"]);
        pictures.push_back(g["game_banner_uri"]);
    }
    auto c = client();
    for (const std::string& uri : pictures) {
        std::string path = uri.substr(uri.find("/api/"));
        auto res = c->Get(path.c_str());
        // httplib returns an empty result when the request itself failed, so this has to be
        // checked before res-> is used.
        ASSERT_TRUE(res) << uri;
        EXPECT_EQ(res->status, 200) << uri;
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png") << uri;
        // A PNG file starts with these eight bytes. None of them is zero, so comparing with a C
        // string covers all eight.
        EXPECT_EQ(res->body.substr(0, 8), "\x89PNG\r\n\x1a\n") << uri;
    }
}

TEST_P(Endpoints, MemberReportCreatesUpdatesAndBindsTheSecret) {
    // Creation and update happen at different times, so the two stamps can be told apart:
    // first_seen has to stay 1000 while last_seen moves to 2000.
    now_ = 1000;
    ASSERT_EQ(post("velmora/member.php", memberPacket("m1", "Kim"), "s1").body["result_msg"], "member created");
    now_ = 2000;
    json update = memberPacket("m1", "Lee");
    update["phone_model"] = "phone-2";
    ASSERT_EQ(post("velmora/member.php", update, "s1").code(), "200");
    auto m = server_->storage().member("m1");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->user_name, "Lee");
    EXPECT_EQ(m->phone_model, "phone-2");
    EXPECT_EQ(m->first_seen, 1000);
    EXPECT_EQ(m->last_seen, 2000);

    // status is the HTTP status, code the result_code in the body. A refusal over the secret comes
    // as HTTP 200 with "403", while an unusable id gives 400 in both places.
    struct Case {
        const char* what;
        json packet;
        std::string secret;
        int status;
        const char* code;
    } cases[] = {
        {"another secret", memberPacket("m1", "Thief"), "s2", 200, "403"},
        {"no secret", memberPacket("m1", "Thief"), "", 200, "403"},
        {"new member without a secret", memberPacket("m2"), "", 200, "403"},
        {"empty id", memberPacket(""), "s1", 400, "400"},
        {"a computer player's id", memberPacket("computer:0001"), "s1", 400, "400"},
    };
    for (const auto& c : cases) {
        Answer a = post("velmora/member.php", c.packet, c.secret);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.code(), c.code) << c.what;
    }
    // The name from the accepted update is still there, so neither "Thief" packet was applied, and
    // the refused m2 was not created.
    EXPECT_EQ(server_->storage().member("m1")->user_name, "Lee");
    EXPECT_FALSE(server_->storage().member("m2"));
}

TEST_P(Endpoints, EveryPlayerEndpointRefusesAnotherInstallationsSecret) {
    join("owner");
    json save = savePacket("owner", R"({"game_money":"5","coffer_money":"","item":1})");
    // Gives owner a backup first. Without one, a load that ignored the secret would have nothing
    // to hand out and take away.
    ASSERT_EQ(post("velmora/game_data_save_check.php", save, "secret-owner").code(), "200");
    struct Case {
        const char* path;
        json packet;
    } cases[] = {
        {"velmora/ranking_input.php", rankPacket("owner", 0, 1)},
        {"velmora/ranking_view.php", json{{"user_id", "owner"}}},
        {"velmora/game_data_save_check.php", save},
        {"velmora/game_data_save.php", save},
        {"velmora/game_data_load.php", json{{"user_id", "owner"}}},
        {"recommend_reward.php", rewardPacket("owner")},
        {"recommend_input.php", inputPacket("owner", "someone")},
    };
    for (const auto& c : cases) {
        // Tries each address with no secret at all and with one that differs from the bound one;
        // both have to end in the same refusal.
        for (const std::string secret : {"", "secret-other"}) {
            Answer a = post(c.path, c.packet, secret);
            EXPECT_EQ(a.status, 200) << c.path;
            EXPECT_EQ(a.code(), "403") << c.path << " with secret '" << secret << "'";
        }
    }
    // Nothing the refused requests carried was stored.
    EXPECT_EQ(server_->storage().rankedCount(), 0u);
    EXPECT_EQ(*server_->storage().loadBackup("owner"), R"({"game_money":"5","coffer_money":"","item":1})");
}

TEST_P(Endpoints, MalformedBodiesAreRefusedAndChangeNothing) {
    // p is a member and the requests below carry its secret, so a refusal comes from the body and
    // not from the secret.
    join("p");
    const std::string member = "velmora/member.php";
    const std::string rank = "velmora/ranking_input.php";
    // Some rows need a word. The bytes 0xFF 0xFE cannot occur in UTF-8. 18446744073709551616 is
    // 2^64, one more than an unsigned 64-bit integer holds, so the JSON library reads it as a
    // floating-point number, much like the 1.5 above it. In the last row the name alone has 70 *
    // 1024 = 71,680 characters, and the size is refused with 413 even though fields are missing
    // too.
    struct Case {
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        {member, "", 400},
        {member, "not json", 400},
        {member, "[1,2]", 400},
        {member, "\"text\"", 400},
        {member, R"({"user_id":"p","user_name":"x"})", 400},  // fields missing
        {member, R"({"user_id":5,"user_name":"x","phone_model":"","sdk_version":"","game_version":"","store":""})",
         400},
        {member,
         std::string(R"({"user_id":"p","user_name":")") + "\xff\xfe" +
             R"(","phone_model":"","sdk_version":"","game_version":"","store":""})",
         400},
        {member,
         R"({"user_id":")" + std::string(200, 'x') +
             R"(","user_name":"","phone_model":"","sdk_version":"","game_version":"","store":""})",
         400},
        {rank, R"({"user_id":"p","score0":0,"score1":"100"})", 400},
        {rank, R"({"user_id":"p","score0":-1,"score1":100})", 400},
        {rank, R"({"user_id":"p","score0":0,"score1":1.5})", 400},
        {rank, R"({"user_id":"p","score0":0,"score1":18446744073709551616})", 400},
        {rank, R"({"user_id":"p","score0":0})", 400},
        {"velmora/game_data_save.php", R"({"user_id":"p","save_data":{"game_money":"1"}})", 400},
        {"velmora/game_data_load.php", R"({"user_id":null})", 400},
        {"velmora/game_data_load.php", R"({"user_id":"p","restore_token":5})", 400},
        {member, R"({"user_id":"p","user_name":")" + std::string(70 * 1024, 'x') + R"("})", 413},
    };
    for (const auto& c : cases) {
        Answer a = post(c.path, c.body, "secret-p");
        // Only the first 80 characters go into the message, because one of the bodies is longer
        // than 70 KiB.
        EXPECT_EQ(a.status, c.status) << c.path << " " << c.body.substr(0, 80);
        // For malformed bodies the HTTP status and the result_code agree, unlike the refusals over
        // a secret.
        EXPECT_EQ(a.code(), std::to_string(c.status)) << c.body.substr(0, 80);
        EXPECT_TRUE(a.body.is_object() && a.body["result_msg"].is_string()) << "a clear message";
    }
    // "player" is the name join reported, as it was given no other; a name from one of the refused
    // packets would show up here.
    EXPECT_EQ(server_->storage().member("p")->user_name, "player");
    EXPECT_EQ(server_->storage().rankedCount(), 0u);
    EXPECT_FALSE(server_->storage().loadBackup("p"));
}

TEST_P(Endpoints, WrongMethodAndUnknownAddress) {
    auto c = client();
    auto get = c->Get("/api/velmora/member.php");
    ASSERT_TRUE(get);
    // The address exists but does not take a GET, hence 405 and not 404.
    EXPECT_EQ(get->status, 405);
    auto unknown = c->Post("/api/velmora/nothing.php", "{}", "application/json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // Even an unknown address is answered with a JSON body that carries a result_code; parse would
    // throw on anything else.
    EXPECT_EQ(json::parse(unknown->body)["result_code"], "404");
}

TEST_P(Endpoints, BackupCheckSaveAndLoad) {
    // Thirty digits, more than a 64-bit integer can hold, so the amount has to be kept as text all
    // the way.
    const std::string good = R"({"game_money":"123456789012345678901234567890","coffer_money":"","item":10})";
    const std::string other = R"({"game_money":"7","coffer_money":"3","item":0})";
    // stranger never joined. An unknown or empty id gets "401" here, which differs from the "403"
    // for a member's id with a wrong secret.
    EXPECT_EQ(post("velmora/game_data_save_check.php", savePacket("stranger", good), "x").code(), "401");
    EXPECT_EQ(post("velmora/game_data_load.php", json{{"user_id", "stranger"}}, "x").code(), "401");
    EXPECT_EQ(post("velmora/game_data_load.php", json{{"user_id", ""}}, "x").code(), "401");
    join("b");
    const std::string secret = "secret-b";
    // "300" depends on the address: from the load it means there is no backup, from the check that
    // there already is one.
    EXPECT_EQ(post("velmora/game_data_load.php", json{{"user_id", "b"}}, secret).code(), "300");
    EXPECT_EQ(post("velmora/game_data_save_check.php", savePacket("b", good), secret).code(), "200");
    // A second check finds the backup and leaves it as it was.
    EXPECT_EQ(post("velmora/game_data_save_check.php", savePacket("b", other), secret).code(), "300");
    Answer loaded = post("velmora/game_data_load.php", json{{"user_id", "b"}}, secret);
    ASSERT_EQ(loaded.code(), "200");
    ASSERT_TRUE(loaded.data().is_string());
    // The backup is JSON carried as a string inside the JSON reply, hence the second parse.
    // Comparing parsed values leaves key order and spacing out of it.
    EXPECT_EQ(json::parse(loaded.data().get<std::string>()), json::parse(good));
    // The overwrite replaces it.
    EXPECT_EQ(post("velmora/game_data_save.php", savePacket("b", other), secret).code(), "200");
    EXPECT_EQ(json::parse(post("velmora/game_data_load.php", json{{"user_id", "b"}}, secret).data().get<std::string>()),
              json::parse(other));
    // The load just above took the copy away, so it is stored again; the refusals below need a
    // backup in place to show that it stays.
    ASSERT_EQ(post("velmora/game_data_save.php", savePacket("b", other), secret).code(), "200");

    // Values the game could not restore are refused and the stored backup stays.
    for (const char* bad :
         {R"({"game_money":"-5","coffer_money":"","item":1})", R"({"game_money":"12a","coffer_money":"","item":1})",
          R"({"game_money":"","coffer_money":"","item":1})", R"({"game_money":5,"coffer_money":"","item":1})",
          R"({"game_money":"5","coffer_money":"x","item":1})", R"({"game_money":"5","coffer_money":"-1","item":1})",
          R"({"game_money":"5","item":1})", R"({"game_money":"5","coffer_money":"","item":-1})",
          R"({"game_money":"5","coffer_money":"","item":"3"})", R"({"game_money":"5","coffer_money":"","item":1.5})",
          R"({"game_money":"5","coffer_money":""})", "not json", "[]"}) {
        for (const char* path : {"velmora/game_data_save.php", "velmora/game_data_save_check.php"}) {
            Answer a = post(path, savePacket("b", bad), secret);
            EXPECT_NE(a.code(), "200") << path << " " << bad;
            // With a backup in place the check address answers "300" to a good packet. Ruling that
            // out too shows that bad content is refused there even when nothing would have been
            // written.
            EXPECT_NE(a.code(), "300") << path << " " << bad;
        }
    }
    EXPECT_EQ(json::parse(*server_->storage().loadBackup("b")), json::parse(other));
    // An empty coffer is kept empty.
    join("c");
    // Zero is an accepted amount, unlike an empty game_money.
    ASSERT_EQ(post("velmora/game_data_save.php", savePacket("c", R"({"game_money":"0","coffer_money":"","item":0})"),
                   "secret-c")
                  .code(),
              "200");
    EXPECT_EQ(json::parse(post("velmora/game_data_load.php", json{{"user_id", "c"}}, "secret-c")
                              .data()
                              .get<std::string>())["coffer_money"],
              "");
}

TEST_P(Endpoints, ABackupHoldsOnlyMoneyTheGameReadsBack) {
    join("m");
    const std::string secret = "secret-m";
    // If the limit were 3, most would be 999, past 1000 and padded 0005. most has to pass and
    // past, one digit longer, has to fail; padded is worth only 5, so its refusal shows that the
    // length of the text counts and not the amount.
    const std::string most(velmora::Money::MAX_TEXT_LENGTH, '9');
    const std::string past = "1" + std::string(velmora::Money::MAX_TEXT_LENGTH, '0');
    const std::string padded = std::string(velmora::Money::MAX_TEXT_LENGTH, '0') + "5";  // small, but too long a text
    // dump turns the object into text because save_data has to be a string; a nested object is
    // refused with 400.
    auto backup = [](const std::string& money, const std::string& coffer) {
        return json{{"game_money", money}, {"coffer_money", coffer}, {"item", 1}}.dump();
    };
    struct Case {
        std::string money, coffer;
        bool stored;
    } cases[] = {
        {most, "", true},   {"5", most, true},   {past, "", false},
        {"5", past, false}, {padded, "", false}, {"5", padded, false},
    };
    for (const auto& c : cases) {
        for (const char* path : {"velmora/game_data_save.php", "velmora/game_data_save_check.php"}) {
            // An empty token is passed and the result ignored, as only the removal matters.
            // Without it the first row would fail on its second path: the overwrite has just
            // stored a copy, so the check would answer "300" instead of "200".
            server_->storage().takeBackup("m", "", now_);  // each case starts without a backup
            Answer a = post(path, savePacket("m", backup(c.money, c.coffer)), secret);
            const std::string what = std::string(path) + " money of " + std::to_string(c.money.size()) +
                                     " digits, coffer of " + std::to_string(c.coffer.size());
            EXPECT_EQ(a.code(), c.stored ? "200" : "400") << what;
            EXPECT_EQ(server_->storage().loadBackup("m").has_value(), c.stored) << what;
        }
    }
}

TEST_P(Endpoints, ReferralCodesAndTheInvitersRewards) {
    config_.referral.newcomer_money = "500";
    // Twenty-three digits, more than a 64-bit integer holds or a double keeps exactly, so the sum
    // checked further down needs exact arithmetic.
    config_.referral.inviter_money = "12345678901234567890123";
    // The server is already running at this point, so it is restarted to work with the changed
    // rewards.
    stop();
    start();
    now_ = 100'000;
    join("inviter");
    join("n1");
    join("n2");
    auto input = [&](const std::string& who, const std::string& inviter) {
        return post("recommend_input.php", inputPacket(who, inviter), "secret-" + who);
    };
    auto reward = [&](const std::string& who) {
        return post("recommend_reward.php", rewardPacket(who), "secret-" + who);
    };

    // "201" is the answer when no reward is waiting; nobody has named inviter yet.
    EXPECT_EQ(reward("inviter").code(), "201");
    // The order of the rows matters, as each one meets what the earlier ones stored. The refused
    // attempts of n1 come first and must not use up its one registration. "303" needs n1 to have
    // named inviter already, and both "401" rows need n1 to be registered.
    struct Case {
        const char* what;
        std::string newcomer, inviter;
        const char* code;
    } cases[] = {
        {"unknown inviter", "n1", "nobody", "301"},
        {"empty inviter", "n1", "", "301"},
        {"a computer player", "n1", "computer:0001", "301"},
        {"oneself", "n1", "n1", "302"},
        {"first registration", "n1", "inviter", "200"},
        {"the inviter registering its own newcomer", "inviter", "n1", "303"},
        {"again, same inviter", "n1", "inviter", "401"},
        {"again, another inviter", "n1", "n2", "401"},
        {"a second newcomer", "n2", "inviter", "200"},
    };
    for (const auto& c : cases) {
        Answer a = input(c.newcomer, c.inviter);
        EXPECT_EQ(a.code(), c.code) << c.what;
        if (std::string(c.code) == "200") {
            // The newcomer's reward comes in this very reply, whereas the inviter's waits until
            // reward is called.
            EXPECT_EQ(a.data()["money"], "500") << c.what;
            EXPECT_TRUE(a.data()["item"].is_number_integer());
        }
    }
    // A newcomer who never sent the member report cannot register anyone.
    EXPECT_EQ(post("recommend_input.php", inputPacket("ghost", "inviter"), "secret-ghost").code(), "403");

    // Both rewards at once, summed exactly, then nothing until the next registration.
    Answer paid = reward("inviter");
    ASSERT_EQ(paid.code(), "200");
    // Two registrations were accepted, those of n1 and n2: 2 * 12345678901234567890123 =
    // 24691357802469135780246.
    EXPECT_EQ(paid.data()["money"], "24691357802469135780246");
    EXPECT_EQ(reward("inviter").code(), "201");
    EXPECT_EQ(reward("n1").code(), "201") << "a refused mutual registration leaves nothing for the newcomer";
    // A player who is not a member has nothing waiting.
    EXPECT_EQ(post("recommend_reward.php", rewardPacket("ghost"), "x").code(), "201");

    // Seven days after the first member report is the last moment to register.
    join("late");
    join("edge");
    // This adds 604,800 seconds. Both players joined at 100,000, so edge registers at 704,800,
    // exactly on the limit, and is accepted; late tries at 704,801 and gets "402".
    now_ += 7 * 24 * 3600;
    EXPECT_EQ(input("edge", "inviter").code(), "200");
    now_ += 1;
    EXPECT_EQ(input("late", "inviter").code(), "402");
    // A single reward, the one from edge: the earlier two were already paid, and the refused
    // attempt of late added nothing.
    EXPECT_EQ(reward("inviter").data()["money"], "12345678901234567890123");
}

TEST_P(Endpoints, RankingInputOrdersByExactMoneyThenByWhoReachedItFirst) {
    // Money that differs only in the last of twenty-odd digits, and equal money reached in turn.
    struct Player {
        const char* id;
        // s0 weighs more than s1: e has the largest s1 of all but an s0 of 0, so it ranks below b
        // and c. Those two differ by 1 at about 2.3 * 10^18, a difference a double would lose.
        std::uint64_t s0, s1;
    } players[] = {
        {"a", 0, 5'000'000'000},
        {"b", 1, 2'345'678'901'234'567'890ULL},
        {"c", 1, 2'345'678'901'234'567'891ULL},
        {"d", 0, 5'000'000'000},  // equal to a, reached later
        {"e", 0, 9'999'999'999'999'999'999ULL},
        {"f", 0, 0},
    };
    for (const auto& p : players) {
        join(p.id, std::string("name-") + p.id);
        // Moves the clock on before each report, so a reaches 5,000,000,000 three seconds before d
        // does. That gap alone decides between them.
        now_ += 1;
        ASSERT_EQ(post("velmora/ranking_input.php", rankPacket(p.id, p.s0, p.s1), std::string("secret-") + p.id).code(),
                  "200");
    }
    // Even f, which reports no money at all, has a place.
    const char* expected[] = {"c", "b", "e", "a", "d", "f"};
    Answer view = post("velmora/ranking_view.php", json{{"user_id", "a"}}, "secret-a");
    ASSERT_EQ(view.code(), "200");
    const json& list = view.data()["rank_list"];
    // The loop indexes expected by the length of the list, so the sizes have to agree first.
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]["user_name"], std::string("name-") + expected[i]) << i;
        // Ranks count from 1 and are sent as text, so index 0 carries "1".
        EXPECT_EQ(list[i]["rank"], std::to_string(i + 1));
    }
    EXPECT_EQ(list[0]["score0"], "1");
    EXPECT_EQ(list[0]["score1"], "2345678901234567891");
    EXPECT_EQ(view.data()["my_rank"]["rank"], "4");

    // Reporting the same money again keeps the earlier place; a changed money is reached anew.
    Answer again = post("velmora/ranking_input.php", rankPacket("a", 0, 5'000'000'000), "secret-a");
    EXPECT_EQ(again.data()["my_rank"]["rank"], "4");
    EXPECT_EQ(again.data()["my_rank_up"]["user_name"], "name-e");
    EXPECT_EQ(again.data()["my_rank_up"]["rank"], "3");
    EXPECT_EQ(again.data()["my_rank_down"]["user_name"], "name-d");
    EXPECT_EQ(again.data()["my_rank_down"]["rank"], "5");
    // a moves to one more and then back. Coming back counts as reaching the amount anew, at the
    // current clock, which is two seconds after d reported, so d is now ahead. The third report
    // repeats the same money, changes nothing and serves to read the rank.
    post("velmora/ranking_input.php", rankPacket("a", 0, 5'000'000'001), "secret-a");
    post("velmora/ranking_input.php", rankPacket("a", 0, 5'000'000'000), "secret-a");
    EXPECT_EQ(
        post("velmora/ranking_input.php", rankPacket("a", 0, 5'000'000'000), "secret-a").data()["my_rank"]["rank"],
        "5");

    // The best has nobody above, the last nobody below.
    Answer top = post("velmora/ranking_input.php", rankPacket("c", 1, 2'345'678'901'234'567'891ULL), "secret-c");
    EXPECT_EQ(top.data()["my_rank"]["rank"], "1");
    // The key itself is left out, not sent with an empty value.
    EXPECT_FALSE(top.data().contains("my_rank_up"));
    Answer last = post("velmora/ranking_input.php", rankPacket("f", 0, 0), "secret-f");
    EXPECT_EQ(last.data()["my_rank"]["rank"], "6");
    EXPECT_FALSE(last.data().contains("my_rank_down"));
}

TEST_P(Endpoints, ScoresWithoutAMemberArePlacedButNotStored) {
    join("m");
    post("velmora/ranking_input.php", rankPacket("m", 0, 1000), "secret-m");
    for (const std::string id : {"", "not-a-member"}) {
        // The secret is arbitrary: neither id belongs to a member, so there is no bound secret it
        // could fail against.
        Answer a = post("velmora/ranking_input.php", rankPacket(id, 0, 2000), "whatever");
        ASSERT_EQ(a.code(), "200") << id;
        // 2000 beats the 1000 of m, so the score is placed first and m moves to "2". The second id
        // gets the same answer only because the first score was not kept.
        EXPECT_EQ(a.data()["my_rank"]["rank"], "1");
        EXPECT_EQ(a.data()["my_rank_down"]["rank"], "2");
        EXPECT_FALSE(a.data().contains("my_rank_up"));
    }
    EXPECT_EQ(server_->storage().rankedCount(), 1u);
    Answer view = post("velmora/ranking_view.php", json{{"user_id", ""}});
    EXPECT_FALSE(view.data().contains("my_rank"));
    EXPECT_EQ(view.data()["rank_list"].size(), 1u);
}

TEST_P(Endpoints, RankingViewAnswersTheTopHundredAndTheOwnRank) {
    std::vector<BulkPlayer> many;
    for (int i = 0; i < 150; ++i) {
        // Money rises with i from 1000 to 1149, which makes n149 the best.
        many.push_back({"p" + std::to_string(i), "n" + std::to_string(i), "", std::to_string(1000 + i)});
    }
    // Fills storage directly instead of sending 150 member reports and scores over HTTP.
    server_->storage().bulkLoad(many, now_);
    join("me");
    post("velmora/ranking_input.php", rankPacket("me", 0, 1), "secret-me");
    Answer view = post("velmora/ranking_view.php", json{{"user_id", "me"}}, "secret-me");
    ASSERT_EQ(view.code(), "200");
    ASSERT_EQ(view.data()["rank_list"].size(), 100u);
    EXPECT_EQ(view.data()["rank_list"][0]["user_name"], "n149");
    EXPECT_EQ(view.data()["rank_list"][99]["rank"], "100");
    // The own rank is counted over the whole ranking, not within the hundred entries listed: all
    // 150 loaded players have more than the 1 of me.
    EXPECT_EQ(view.data()["my_rank"]["rank"], "151");
}

TEST_P(Endpoints, ComputerPlayersAreSeededOnceSoANewPlayerHasNeighbours) {
    config_.computers.count = 40;
    // The server works on the database behind db_, so it has to be down while db_ is replaced. The
    // restart also brings in the new count.
    stop();
    db_ = std::make_unique<TestDatabase>(GetParam());  // seeding happens on an empty database only
    start();
    EXPECT_EQ(server_->storage().rankedCount(), 40u);
    stop();
    start();  // a second start on the same database seeds nothing more
    EXPECT_EQ(server_->storage().rankedCount(), 40u);
    join("new");
    // Both neighbours can appear only if some seeded player ranks above this amount and another
    // below it.
    Answer a = post("velmora/ranking_input.php", rankPacket("new", 0, 1'000'000'000), "secret-new");
    EXPECT_TRUE(a.data().contains("my_rank_up"));
    EXPECT_TRUE(a.data().contains("my_rank_down"));
    EXPECT_FALSE(a.data()["my_rank_up"]["user_name"].get<std::string>().empty());
}

TEST_P(Endpoints, ARestoreTakesTheCopySoItCannotBeRestoredTwice) {
    join("r");
    const std::string secret = "secret-r";
    const std::string first = R"({"game_money":"900","coffer_money":"","item":3})";
    // Sends no restore_token, so a repeated call cannot be recognised as the same restore.
    auto restore = [&] { return post("velmora/game_data_load.php", json{{"user_id", "r"}}, secret); };

    // Never backed up: a plain "no backup".
    Answer none = restore();
    EXPECT_EQ(none.code(), "300");
    // This tells the two "300" answers apart: a player who never had a backup gets no result_data,
    // while one whose copy was taken finds restored_at there.
    EXPECT_FALSE(none.body.contains("result_data"));

    ASSERT_EQ(post("velmora/game_data_save_check.php", savePacket("r", first), secret).code(), "200");
    // Set just before the load, so restored_at can be compared with an exact time.
    now_ = 1'800'000'500;
    Answer taken = restore();
    ASSERT_EQ(taken.code(), "200");
    EXPECT_EQ(json::parse(taken.data().get<std::string>()), json::parse(first));
    // Again: "no backup", and when the copy was taken.
    Answer again = restore();
    EXPECT_EQ(again.code(), "300");
    EXPECT_EQ(again.data()["restored_at"], 1'800'000'500);
    EXPECT_FALSE(server_->storage().loadBackup("r"));

    // The next backup needs no overwrite and is taken once in turn.
    const std::string second = R"({"game_money":"50","coffer_money":"7","item":0})";
    ASSERT_EQ(post("velmora/game_data_save_check.php", savePacket("r", second), secret).code(), "200");
    EXPECT_EQ(json::parse(restore().data().get<std::string>()), json::parse(second));
    EXPECT_EQ(restore().code(), "300");
}

TEST_P(Endpoints, ARestoreSentAgainWithItsTokenGetsTheSameCopy) {
    join("t");
    const std::string secret = "secret-t";
    const std::string copy = R"({"game_money":"900","coffer_money":"4","item":3})";
    // No token and an empty token are different packets: std::nullopt leaves restore_token out,
    // while "" sends it as an empty string.
    auto restore = [&](const std::optional<std::string>& token, const std::string& with = "secret-t") {
        json packet{{"user_id", "t"}};
        if (token) packet["restore_token"] = *token;
        return post("velmora/game_data_load.php", packet, with);
    };
    ASSERT_EQ(post("velmora/game_data_save_check.php", savePacket("t", copy), secret).code(), "200");
    now_ = 1'800'000'700;
    ASSERT_EQ(restore("token-1").code(), "200");  // its answer never reaches the game

    // The same restore again gets the same copy, as often as it is sent; any other restore does not.
    struct Case {
        const char* what;
        std::optional<std::string> token;
        std::string secret;
        std::string code;
    } cases[] = {
        {"the same token", "token-1", secret, "200"},
        {"the same token once more", "token-1", secret, "200"},
        {"no token (an older game)", std::nullopt, secret, "300"},
        {"an empty token", "", secret, "300"},
        {"another token", "token-2", secret, "300"},
        {"the same token with another installation's secret", "token-1", "secret-other", "403"},
    };
    for (const auto& c : cases) {
        Answer a = restore(c.token, c.secret);
        EXPECT_EQ(a.code(), c.code) << c.what;
        if (c.code == "200") {
            EXPECT_EQ(json::parse(a.data().get<std::string>()), json::parse(copy)) << c.what;
        }
        if (c.code == "300") {
            EXPECT_EQ(a.data()["restored_at"], 1'800'000'700) << c.what;
        }
    }

    // A newer backup stored before the retry: the retry still gets the copy it took, and the newer
    // one waits for a restore of its own. Once that one is taken, the old token reaches nothing.
    const std::string next = R"({"game_money":"12","coffer_money":"","item":0})";
    ASSERT_EQ(post("velmora/game_data_save_check.php", savePacket("t", next), secret).code(), "200");
    EXPECT_EQ(json::parse(restore("token-1").data().get<std::string>()), json::parse(copy));
    ASSERT_TRUE(server_->storage().loadBackup("t"));
    EXPECT_EQ(json::parse(*server_->storage().loadBackup("t")), json::parse(next));
    // A token not seen before starts a restore of its own and takes next. From then on token-3 is
    // the one that gets its copy again, and token-1 has lost its claim.
    EXPECT_EQ(json::parse(restore("token-3").data().get<std::string>()), json::parse(next));
    EXPECT_EQ(restore("token-1").code(), "300");
    EXPECT_EQ(json::parse(restore("token-3").data().get<std::string>()), json::parse(next));
    // A copy taken without a token is never answered again, whatever token asks.
    ASSERT_EQ(post("velmora/game_data_save_check.php", savePacket("t", copy), secret).code(), "200");
    // This restore takes the place of the one made with token-3, so that token no longer gets
    // anything. An empty token does not count as a match for the missing one either.
    ASSERT_EQ(restore(std::nullopt).code(), "200");
    EXPECT_EQ(restore("").code(), "300");
    EXPECT_EQ(restore("token-3").code(), "300");
}

TEST_P(Endpoints, TwoRestoresAtTheSameMomentTakeTheCopyOnce) {
    const int devices = 8, rounds = 5;
    join("d");
    for (int round = 0; round < rounds; ++round) {
        json backup = {{"game_money", std::to_string(1000 + round)}, {"coffer_money", ""}, {"item", round}};
        // Uses the overwriting address, so each round begins with a fresh copy whatever the round
        // before left behind.
        ASSERT_EQ(post("velmora/game_data_save.php", savePacket("d", backup.dump()), "secret-d").code(), "200");
        std::atomic<int> restored{0}, refused{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < devices; ++t) {
            pool.emplace_back([&] {
                Answer a = post("velmora/game_data_load.php", json{{"user_id", "d"}}, "secret-d");
                // A reply with any other code, or a "300" without restored_at, is counted in
                // neither total, so the sums below would come out short.
                if (a.code() == "200")
                    ++restored;
                else if (a.code() == "300" && a.data().contains("restored_at"))
                    ++refused;
            });
        }
        // The counters are final only after every thread has ended. Destroying a std::thread that
        // was not joined would also end the whole program.
        for (auto& th : pool) th.join();
        // One of the eight gets the copy and the other seven get "300" with restored_at, which
        // shows that they arrived after it was taken.
        EXPECT_EQ(restored.load(), 1) << "round " << round;
        EXPECT_EQ(refused.load(), devices - 1) << "round " << round;
    }
}

// TEST_P only defines the tests; they run once an instantiation supplies the parameter, which
// GetParam() hands to TestDatabase.
VELMORA_BOTH_ENGINES(Endpoints);

}  // namespace
}  // namespace velmora::server::testing
