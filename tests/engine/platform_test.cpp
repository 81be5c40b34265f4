// Links opened outside the game: only web links, handed over as one argument, logged when headless.
#include "engine/log.hpp"
#include "engine/platform/platform.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(OpenLinks, OnlyWebLinksWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.velmora.holdem", true},
        {"http://example.com/page?from_game=a&to_game=b", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << c.url;
}

TEST(OpenLinks, AHeadlessDesktopLogsTheLinkInsteadOfStartingAProgram) {
    Log::startCapture();
    DesktopPlatform p(false, "velmora://invite?id=123", "ko");
    // An accepted link returns true even though no program is started; it is recorded and logged
    // instead.
    EXPECT_TRUE(p.openUrl("https://example.com/terms"));
    EXPECT_FALSE(p.openUrl("file:///etc/passwd"));
    // The refused file link returned false and must not show up here either.
    EXPECT_EQ(p.openedUrls(), (std::vector<std::string>{"https://example.com/terms"}));
    EXPECT_TRUE(Log::capturedContains("open link: https://example.com/terms"));
    // The link and the language are the values passed to the constructor, handed back unchanged.
    EXPECT_EQ(p.deepLink(), "velmora://invite?id=123");
    EXPECT_EQ(p.systemLanguage(), "ko");
    EXPECT_FALSE(p.deviceModel().empty());
    Log::stopCapture();
}

}  // namespace
}  // namespace velmora
