// The invitation link: the public address the game builds it from, and the page it opens.
#include "invite_page.hpp"

#include "server_fixture.hpp"

namespace velmora::server::testing {
namespace {

using nlohmann::json;

class Invitation : public ServerFixture {
protected:
    std::string versionPublicAddress() {
        Answer version = post("version_check.php",
                              json{{"package_name", "kr.co.quarvel.velmora"}, {"store", "google"}});
        EXPECT_EQ(version.code(), "200");
        return version.data().value("public_address", std::string("(none)"));
    }
};

TEST_P(Invitation, TheVersionReplyNamesTheConfiguredPublicAddressElseTheOneTheGameUsed) {
    EXPECT_EQ(versionPublicAddress(), "http://127.0.0.1:" + std::to_string(port_) + "/api/");
    config_.public_address = "https://play.example.com/api/";
    stop();
    start();
    EXPECT_EQ(versionPublicAddress(), "https://play.example.com/api/");
}

TEST_P(Invitation, TheSharedLinkOpensAPageWithTheGamesLinkAndTheBrowserGame) {
    auto c = client();
    auto res = c->Get("/api/recommend.php?store=google&package_name=kr.co.quarvel.velmora&id=3fa9c01d");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(res->body.find(R"(href="velmora://invite?3fa9c01d")"), std::string::npos) << res->body;
    EXPECT_NE(res->body.find(R"(href="/?invite=3fa9c01d")"), std::string::npos) << res->body;
    // The page is the link's answer only: the API endpoints beside it are still POST only.
    auto other = c->Get("/api/recommend_input.php");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 405);
}

VELMORA_BOTH_ENGINES(Invitation);

TEST(InvitationPage, AnIdFromTheLinkCannotLeaveItsPlaceInThePage) {
    struct Case {
        std::string id;
        std::string app;  // the game's link as it stands in the page
        std::string web;
    } cases[] = {
        {"abc", "velmora://invite?abc", "/?invite=abc"},
        // Quotes and brackets would end the attribute or open a tag; & and # would add to the query.
        {R"(x"><script>alert(1)</script>)", "velmora://invite?x%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E",
         "/?invite=x%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E"},
        {"a&b=c#d?e", "velmora://invite?a%26b%3Dc%23d%3Fe", "/?invite=a%26b%3Dc%23d%3Fe"},
        {"{APP}{ID}", "velmora://invite?%7BAPP%7D%7BID%7D", "/?invite=%7BAPP%7D%7BID%7D"},
        // No inviter: the links still open the game, without one.
        {"", "velmora://invite", "/"},
    };
    for (const auto& k : cases) {
        const std::string page = invitationPage(k.id);
        EXPECT_NE(page.find("href=\"" + k.app + "\""), std::string::npos) << k.id;
        EXPECT_NE(page.find("href=\"" + k.web + "\""), std::string::npos) << k.id;
        EXPECT_EQ(page.find("<script>alert"), std::string::npos) << k.id;
    }
    // The id is shown as text, escaped.
    EXPECT_NE(invitationPage("<b>").find("<code>&lt;b&gt;</code>"), std::string::npos);
}

}  // namespace
}  // namespace velmora::server::testing
