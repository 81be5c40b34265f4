// The server client: what goes out (body as given, headers, packets in field order), what comes back
// (success, error status never parsed, unreadable answers), the net log, and abandonment when the
// object that asked goes away.
#include "services/server_client.hpp"

#include "core/json_read.hpp"
#include "data/run_log.hpp"
#include "data/tables/game_info.hpp"
#include "engine/testing.hpp"
#include "services/packets.hpp"
#include "services/server_reply.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

// Runs ServerClient against a scripted FakeHttp, then checks the plain functions around it:
// reading a reply, writing packets and deriving addresses. In the fixture tests a request starts
// as a task on a scene node, the test engine runs frames until the callback fills an Outcome, and
// "net" log lines gather in netLines on the way. ServerClient keeps its base address and secret in
// static state, so tests that change them call reset() around their work. The later tests need no
// engine and walk tables of cases, passing the input of the row to each check so that a failure
// names it.
struct Outcome {
    std::string result, data;
};

// ServerClient and RunLog outlive a single test, so both are put back in SetUp and TearDown; a
// base or secret left behind would leak into the next test.
class ServerClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerClient::reset();
        // A base has to be set, because with an empty one a request fails as "offline" before it
        // reaches the fake HTTP layer.
        ServerClient::setApiBase("http://127.0.0.1:9/api/");
        // The sink captures this, so it must be replaced before the fixture dies. Events other
        // than "net" are dropped, which lets the tests count one line per request.
        RunLog::setSink([this](std::string_view ev, const nlohmann::ordered_json& l) {
            if (ev == "net") netLines.push_back(l);
        });
        scene = &t.loadLayout(R"({"nodes": [{"name": "Panel"}]})");
        panel = scene->root().find("Panel");
    }
    void TearDown() override {
        ServerClient::reset();
        // Clears the sink while netLines still exists; a later log event would otherwise write
        // through a dangling this.
        RunLog::setSink({});
    }

    // Sends on the panel and runs until the callback or a few seconds.
    std::optional<Outcome> exchange(std::string_view endpoint, std::string json) {
        // Filled from inside the task by reference. It stays empty when the callback does not run,
        // which sets "no answer at all" apart from an "error" result.
        std::optional<Outcome> got;
        panel->startTask(
            sendData(ServerClient::url(endpoint), std::move(json), [&](const std::string& r, const std::string& d) {
                got = Outcome{r, d};
            }));
        // Stops as soon as the callback has run. After 5 seconds it gives up, so a lost callback
        // shows as a failed ASSERT_TRUE(got) in the caller and not as a hang.
        t->runUntil([&] { return got.has_value(); }, 5);
        return got;
    }

    // Declared before the other members and so destroyed after them; scene and panel are plain
    // pointers to what it loaded.
    TestEngine t;
    Scene* scene = nullptr;
    Node* panel = nullptr;
    std::vector<nlohmann::ordered_json> netLines;
};

TEST_F(ServerClientTest, PostsTheTextAsGivenAsJsonWithTheSecretAndHandsBackTheBody) {
    ServerClient::setSecret("installation-secret");
    t.http().script("velmora/ranking_view.php", FakeHttp::json(R"({"result_code":"200","result_msg":"ok"})"));
    // The space before the colon would vanish if the text were parsed and dumped again, so the
    // later comparison with sent.body proves it went out untouched.
    const std::string body = R"({"user_id" : "A1"})";
    auto got = exchange(ServerEndpoint::RANKING_VIEW_REQUEST_URL, body);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, "success");
    EXPECT_EQ(got->data, R"({"result_code":"200","result_msg":"ok"})");
    ASSERT_EQ(t.http().requests.size(), 1u);
    const HttpRequest& sent = t.http().requests[0];
    EXPECT_EQ(sent.url, "http://127.0.0.1:9/api/velmora/ranking_view.php");
    EXPECT_EQ(sent.method, HttpRequest::Method::Post);
    EXPECT_EQ(sent.body, body);
    using Header = std::pair<std::string, std::string>;
    // Comparing the whole vector also fails on an extra header or a changed order, not just on a
    // missing one.
    EXPECT_EQ(sent.headers, (std::vector<Header>{{"Content-Type", "application/json"},
                                                 {"Authorization", "Bearer installation-secret"}}));
    ASSERT_EQ(netLines.size(), 1u);
    // The log holds the endpoint without the API base, although the request itself went to the
    // joined address.
    EXPECT_EQ(netLines[0]["endpoint"], "velmora/ranking_view.php");
    EXPECT_EQ(netLines[0]["code"], "200");
    EXPECT_TRUE(netLines[0].contains("ms"));
    // Searches the whole dumped line, so the secret is caught in whichever field it might turn up.
    EXPECT_EQ(netLines[0].dump().find("installation-secret"), std::string::npos);
}

TEST_F(ServerClientTest, FailuresReachTheCallbackAsErrorsAndAnErrorStatusIsNeverParsed) {
    struct Case {
        const char* name;
        FakeHttp::Reply reply;
        std::string result, data;
        std::string logged;  // the net log's "code", or "!" + its "error"
    };
    // The 500 row carries a body that would read as code 200, so getting the HTTP status text
    // instead shows that the status decides first. In the last row the number 301 is expected in
    // the log as the text "301".
    const Case cases[] = {
        {"error status with a good body", FakeHttp::status(500, R"({"result_code":"200"})"), "error",
         "HTTP 500 Internal Server Error", "!HTTP 500 Internal Server Error"},
        {"no answer", FakeHttp::failure("Timeout was reached"), "error", "Timeout was reached", "!Timeout was reached"},
        // A success that is no reply still reaches the caller as "success"; reading it turns it into an error.
        {"html page", FakeHttp::json("<html>busy</html>"), "success", "<html>busy</html>",
         "!the answer is not a server reply"},
        {"number code", FakeHttp::json(R"({"result_code":301})"), "success", R"({"result_code":301})", "301"},
    };
    for (const Case& c : cases) {
        // Lines from the previous case must go, or the size check below would count them too.
        netLines.clear();
        t.http().script("game_list.php", c.reply);
        auto got = exchange(ServerEndpoint::GAME_LIST_REQUEST_URL, "{}");
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->result, c.result) << c.name;
        EXPECT_EQ(got->data, c.data) << c.name;
        ASSERT_EQ(netLines.size(), 1u) << c.name;
        // The mark picks the log field: "!Timeout was reached" compares "error" with "Timeout was
        // reached", while "301" compares "code". A missing field reads as null here and fails the
        // comparison.
        if (c.logged[0] == '!')
            EXPECT_EQ(netLines[0]["error"], c.logged.substr(1)) << c.name;
        else
            EXPECT_EQ(netLines[0]["code"], c.logged) << c.name;
    }
}

TEST_F(ServerClientTest, OfflineEveryRequestFailsWithoutGoingOut) {
    // Replaces the base from SetUp. The callback still has to run, so callers need no separate
    // path for being offline.
    ServerClient::setApiBase("");
    auto got = exchange(ServerEndpoint::GAME_LIST_REQUEST_URL, "{}");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, "error");
    EXPECT_EQ(got->data, "offline");
    EXPECT_TRUE(t.http().requests.empty());
}

TEST_F(ServerClientTest, ARequestIsAbandonedWhenItsObjectIsHiddenOrDestroyed) {
    for (bool destroy : {false, true}) {
        // Keeps the reply back so that the request is still under way when its owner goes.
        t.http().hold(true);
        t.http().script("velmora/game_data_load.php", FakeHttp::json(R"({"result_code":"200"})"));
        // Each round gets its own copy of the panel, so hiding or destroying it leaves the
        // original usable for the next round.
        Node* owner = t->instantiate(*panel, scene->root());
        int calls = 0;
        owner->startTask(sendData(ServerClient::url(ServerEndpoint::GAME_DATA_LOAD_REQUEST_URL), "{}",
                                  [&](const std::string&, const std::string&) { ++calls; }));
        // Lets the task start and send its request; without this there would be nothing to cancel.
        t->runFrames(2);
        // The counter runs on across both rounds, so the check looks at the difference and not at
        // a total.
        const int cancelledBefore = t.http().cancelled;
        if (destroy)
            owner->destroy();
        else
            owner->setActive(false);
        t->runFrames(1);
        EXPECT_EQ(t.http().cancelled, cancelledBefore + 1) << (destroy ? "destroyed" : "hidden");
        // Now the reply could arrive. If the request had merely been delayed, calls would become 1
        // during the next second.
        t.http().release();
        t->runFor(1);
        EXPECT_EQ(calls, 0) << (destroy ? "destroyed" : "hidden");
        // Only the hidden owner may still be touched; after destroy() the pointer must not be
        // used.
        if (!destroy) {
            owner->setActive(true);  // shown again: the old request stays dead
            t->runFor(1);
            EXPECT_EQ(calls, 0);
        }
    }
}

// Builds nested empty arrays: deep(2) gives "[[]]".
std::string deep(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ServerReply, ReadsTheEnvelopeAndRefusesWhatIsNoReply) {
    struct Case {
        std::string result, body;
        bool answered;
        std::string code;
        bool hasData;
    };
    // The envelope object is itself one level. Data of MAX_JSON_DEPTH - 1 arrays therefore reaches
    // the limit exactly and is read, while MAX_JSON_DEPTH arrays go one level past it and are
    // refused.
    const Case cases[] = {
        {"success", R"({"result_code":"200","result_data":{"money":"5"}})", true, "200", true},
        {"success", R"({"result_code":200})", true, "200", false},    // a number reads as its digits
        {"success", R"({"result_code":201.0})", true, "201", false},  // even written as a float
        {"success", R"({"result_code":"300","result_data":null})", true, "300", false},
        {"success", R"({"result_msg":"no code"})", false, "", false},
        {"success", R"({"result_code":true})", false, "", false},
        {"success", R"(["result_code","200"])", false, "", false},  // not an object
        {"success", "", false, "", false},
        {"success", R"({"result_code":"200")", false, "", false},  // cut short
        {"error", R"({"result_code":"200"})", false, "", false},   // an error is never read
        // Data nested past any reply the server writes is no reply (and is never built: this deep it
        // would overflow the stack).
        {"success", R"({"result_code":"200","result_data":)" + deep(MAX_JSON_DEPTH) + "}", false, "", false},
        {"success", R"({"result_code":"200","result_data":)" + deep(300'000) + "}", false, "", false},
        {"success", R"({"result_code":"200","result_data":)" + deep(MAX_JSON_DEPTH - 1) + "}", true, "200", true},
    };
    for (const Case& c : cases) {
        ServerReply r = readReply(c.result, c.body);
        EXPECT_EQ(r.answered, c.answered) << c.body;
        EXPECT_EQ(r.code, c.code) << c.body;
        // Null data stands for "no data", so an absent result_data and an explicit null look the
        // same to the caller, and neither makes the reply unanswered.
        EXPECT_EQ(!r.data.is_null(), c.hasData) << c.body;
        if (!c.answered) {
            EXPECT_FALSE(r.error.empty()) << c.body;
        }
    }
}

TEST(ServerReply, FieldsReadAsTextOrIntegerWhicheverWayTheyArrive) {
    auto j = nlohmann::json::parse(
        R"({"s":"12","n":12,"big":18446744073709551615,"neg":"-3","f":1.5,"bad":"12x","o":{}})");
    EXPECT_EQ(reply_field::text(j, "s"), "12");
    EXPECT_EQ(reply_field::text(j, "n"), "12");
    // This is 2^64 - 1; its digits must survive exactly, which a detour through a double would not
    // allow.
    EXPECT_EQ(reply_field::text(j, "big"), "18446744073709551615");
    // An object has no text form here and reads like an absent field.
    EXPECT_EQ(reply_field::text(j, "o"), "");
    EXPECT_EQ(reply_field::text(j, "absent"), "");
    EXPECT_EQ(reply_field::integer(j, "s"), 12);
    EXPECT_EQ(reply_field::integer(j, "n"), 12);
    EXPECT_EQ(reply_field::integer(j, "neg"), -3);
    // A fraction yields the fallback and is not cut down to 1.
    EXPECT_EQ(reply_field::integer(j, "f", -1), -1);
    // The whole text must be a number; the leading 12 of "12x" does not count.
    EXPECT_EQ(reply_field::integer(j, "bad", -1), -1);
    EXPECT_EQ(reply_field::integer(j, "big", -1), -1);
    EXPECT_EQ(reply_field::integer(j, "absent", 7), 7);
}

TEST(Packets, EveryPacketWritesItsFieldsInOrderWithUnsetTextsEmpty) {
    // Must come before the table, since the packets are built and written out while it is
    // initialised, and the expected empty user_id relies on the reset state.
    GameInfo::resetRunState();
    struct Case {
        std::string json, expected;
    };
    // Comparing text rather than parsed JSON makes field order and number form part of the check.
    // The save_data row shows JSON carried as a string, with its inner quotes escaped.
    const Case cases[] = {
        {versionCheckPacket().toJson(), R"({"package_name":"kr.co.quarvel.velmora","store":"google"})"},
        {gameListPacket().toJson(),
         R"({"package_name":"kr.co.quarvel.velmora","adult_check":"0","global_check":"0","store":"google"})"},
        {memberInfoPacket("Desk 1").toJson(),
         R"({"user_id":"","user_name":"포커왕","phone_model":"Desk 1","sdk_version":"","game_version":"v 1.2.1","store":"google"})"},
        {RankInputPacket{"", 1, 18446744073709551615ull}.toJson(),
         R"({"user_id":"","score0":1,"score1":18446744073709551615})"},
        {RankingViewPacket{"A1"}.toJson(), R"({"user_id":"A1"})"},
        {recommendRewardPacket().toJson(), R"({"store":"google","package_name":"kr.co.quarvel.velmora","user_id":""})"},
        {recommendIdInputPacket("B2").toJson(),
         R"({"store":"google","package_name":"kr.co.quarvel.velmora","user_id":"","recommend_id":"B2"})"},
        {GameDataSavePacket{"A1", R"({"game_money":"5"})"}.toJson(),
         R"({"user_id":"A1","save_data":"{\"game_money\":\"5\"}"})"},
        {GameDataLoadPacket{}.toJson(), R"({"user_id":""})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.json, c.expected);
}

TEST(ServerSite, TheSiteAndTheServersNameComeFromTheApiBase) {
    struct Case {
        const char* base;
        const char* site;
        const char* name;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/api/", "http://127.0.0.1:8080/", "127.0.0.1:8080"},
        {"https://poker.example.org/game/api/", "https://poker.example.org/", "poker.example.org"},
        {"http://host:81", "http://host:81/", "host:81"},  // the client adds the final "/"
        {"", "", ""},                                      // offline: no site
    };
    for (const Case& c : cases) {
        ServerClient::reset();
        ServerClient::setApiBase(c.base);
        EXPECT_EQ(ServerClient::siteBase(), c.site) << c.base;
        // GameInfo holds its own copy of the site, which must follow the base without a separate
        // call.
        EXPECT_EQ(GameInfo::siteUrl, c.site) << c.base;
        EXPECT_EQ(ServerClient::serverName(), c.name) << c.base;
    }
    ServerClient::reset();
    ServerClient::setBuiltInBase("http://127.0.0.1:5000/api/");
    // Naming the built-in base does not select it; the answer turns true once the API base in use
    // equals it.
    EXPECT_FALSE(ServerClient::usesBuiltIn());
    ServerClient::setApiBase("http://127.0.0.1:5000/api/");
    EXPECT_TRUE(ServerClient::usesBuiltIn());
    ServerClient::setApiBase("http://shared.example.org/api/");
    EXPECT_FALSE(ServerClient::usesBuiltIn());
    ServerClient::reset();
}

TEST(ServerSite, TheInvitationBaseIsThePublicAddressTheServerNamedElseTheApiBase) {
    struct Case {
        const char* named;
        const char* base;
    };
    const Case cases[] = {
        {"https://play.example.org/api/", "https://play.example.org/api/"},
        {"https://play.example.org/api", "https://play.example.org/api/"},  // the final "/" added
        // Not a web address the player's friend could open: the API base stays.
        {"", "http://127.0.0.1:5000/api/"},
        {"javascript:alert(1)//", "http://127.0.0.1:5000/api/"},
        {"https://", "http://127.0.0.1:5000/api/"},
        {"https:///api/", "http://127.0.0.1:5000/api/"},
        {"https://h/\"><b>/", "http://127.0.0.1:5000/api/"},
    };
    for (const Case& c : cases) {
        ServerClient::reset();
        ServerClient::setApiBase("http://127.0.0.1:5000/api/");
        // Has to follow setApiBase, because changing the API base discards the public address, as
        // the end of this test shows.
        ServerClient::setPublicBase(c.named);
        EXPECT_EQ(ServerClient::publicBase(), c.base) << c.named;
    }
    // Another server names its own: the last one's address is not kept.
    ServerClient::setPublicBase("https://play.example.org/api/");
    ServerClient::setApiBase("http://other.example.org/api/");
    EXPECT_EQ(ServerClient::publicBase(), "http://other.example.org/api/");
    ServerClient::reset();
}

TEST(ServerSite, ATypedAddressBecomesAnApiBaseOrIsRefused) {
    struct Case {
        const char* typed;
        // Two kinds of "nothing": nullopt means the address is refused, while an empty string is
        // an accepted choice.
        std::optional<std::string> base;
    };
    // Outer blanks are trimmed and a final "/" is added, but an inner blank or a query refuses the
    // address. The scheme matches in either case and is kept as typed.
    const Case cases[] = {
        {"http://host:8080", "http://host:8080/api/"},  // no path: the server's default base path
        {"http://host:8080/", "http://host:8080/api/"},
        {"  https://poker.example.org/game/api  ", "https://poker.example.org/game/api/"},
        {"HTTP://Host/api/", "HTTP://Host/api/"},
        {"", ""},  // empty: the game's own server
        {"   ", ""},
        {"ftp://host/", std::nullopt},
        {"host:8080", std::nullopt},
        {"http://", std::nullopt},
        {"http:///api/", std::nullopt},
        {"http://ho st/", std::nullopt},
        {"http://host/?x=1", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    // The quotes in the message make blank input visible, so "" and "   " can be told apart.
    for (const Case& c : cases) EXPECT_EQ(apiBaseFromAddress(c.typed), c.base) << "'" << c.typed << "'";
}

}  // namespace
}  // namespace velmora
