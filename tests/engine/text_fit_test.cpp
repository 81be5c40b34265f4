#include "engine/text_fit.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics.hpp"
#include "engine/testing.hpp"

namespace velmora {
namespace {

// With every byte 10 wide, the cut is easy to read; characters are never split.
TEST(TextFit, CutsToTheLongestStartThatFitsWithItsEllipsis) {
    auto bytesWide = [](const std::string& s) { return 10.0f * static_cast<float>(s.size()); };
    struct Case {
        std::string text;
        float width;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdef", 60, "abcdef"},      // fits exactly
        {"abcdefg", 60, "abc\u2026"},  // the ellipsis takes three bytes' room
        {"abcdefg", 30, "\u2026"},     // nothing else fits
        {"abcdefg", 10, "\u2026"},     // not even the ellipsis: it is all that is left
        {"", 0, ""},
        {"\uD55C\uAE00\uC774\uB984", 90, "\uD55C\uAE00\u2026"},  // Hangul: three bytes a character
        {"ab\uD55Ccd", 60, "ab\u2026"},                          // a cut never falls inside a character
        {std::string(100'000, 'x'), 100, "xxxxxxx\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + " in " + std::to_string(c.width));
        EXPECT_EQ(fitWithEllipsis(c.text, c.width, bytesWide), c.shown);
    }
}

// In the game's font: a very long name is cut to its object's width, a short one is left alone.
TEST(TextFit, AnObjectShowsItsTextCutToItsWidthInItsFont) {
    TestEngine t;
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
        {"name": "name", "size": [170, 36], "Text": {"size": 24, "align": "left"}}]}]})");
    auto* text = s.findComponent<UIText>("name");
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    TTF_Font* font = TTF_OpenFont(t.engine().options().fontPath.c_str(), 24);
    ASSERT_NE(font, nullptr) << "the game's font is needed";
    auto width = [&](const std::string& str) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, str.c_str(), &w, &h);
        return w;
    };
    for (const std::string& name :
         {std::string(100'000, 'W'), std::string("\uD3EC\uCEE4\uC655") + std::string(3000, 'm')}) {
        setTextFitted(*text, name);
        const std::string& shown = text->text();
        EXPECT_LT(shown.size(), 100u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
        EXPECT_LE(width(shown), 170);
        EXPECT_EQ(name.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << "a start of the name";
    }
    setTextFitted(*text, "\uD3EC\uCEE4\uC655");
    EXPECT_EQ(text->text(), "\uD3EC\uCEE4\uC655");
    TTF_CloseFont(font);
}

}  // namespace
}  // namespace velmora
