// The game's interfaces served by the engine: the rules read the engine's string table, the shared
// utilities reach the engine's platform, and the stand-ins come back when the bindings go.
#include "app/bindings/game_bindings.hpp"

#include "core/language.hpp"
#include "data/tables/platform_services.hpp"
#include "data/tables/utility.hpp"
#include "engine/testing.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(GameBindings, TheRulesReadTheEnginesTableAndItsLocale) {
    TestEngine t;
    t->language().setTable("ko", {{"blind", "블라인드"}});
    t->language().setTable("en", {{"blind", "Blind"}});
    {
        GameBindings bindings(t.engine());
        EXPECT_EQ(textSource().text("blind"), "블라인드");
        EXPECT_TRUE(textSource().isSystemLanguageKorean());
        t->language().setLocale("en");
        t->language().setSystemLanguageKorean(false);
        EXPECT_EQ(textSource().text("blind"), "Blind");
        EXPECT_EQ(textSource().locale(), "en");
        EXPECT_FALSE(textSource().isSystemLanguageKorean());
        // A hand name the string files lack still reads as the rules' own word.
        EXPECT_EQ(textSource().text("jokbo_1"), BuiltinTextSource("en", false).text("jokbo_1"));
    }
    EXPECT_EQ(textSource().text("blind"), "blind");  // the built-in table again
}

TEST(GameBindings, TheClipboardAndAdvertisingIdComeFromThePlatform) {
    TestEngine t;
    t.platform().adId = "11111111-2222-3333-4444-555555555555";
    {
        GameBindings bindings(t.engine());
        Utility::CopyToClipboard("ABC123");
        EXPECT_EQ(t.platform().clipboardText, "ABC123");
        EXPECT_EQ(Utility::GetADID(), "11111111-2222-3333-4444-555555555555");
    }
    EXPECT_NE(Utility::GetADID(), "11111111-2222-3333-4444-555555555555");
}

}  // namespace
}  // namespace velmora
