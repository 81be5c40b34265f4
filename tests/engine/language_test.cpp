// The string table: lookups in the selected locale, fallbacks, and texts that follow a locale change.
#include "engine/graphics.hpp"
#include "engine/testing.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(LanguageTable, LooksUpTheSelectedLocaleAndFallsBackToTheOtherThenToTheKey) {
    LanguageTable table;
    // Each table has one key that the other lacks, so both steps of the fallback can be told
    // apart.
    table.setTable("ko", {{"ok", "확인"}, {"only_ko", "한국어만"}});
    table.setTable("en", {{"ok", "OK"}, {"only_en", "English only"}});
    table.setLocale("ko");
    EXPECT_EQ(table.text("ok"), "확인");
    // The key is missing in Korean, so the English text is used. The next key is in neither table
    // and comes back as it is.
    EXPECT_EQ(table.text("only_en"), "English only");
    EXPECT_EQ(table.text("nowhere"), "nowhere");
    table.setLocale("en");
    EXPECT_EQ(table.text("ok"), "OK");
    table.setLocale("fr");  // anything else is English
    EXPECT_EQ(table.locale(), "en");
}

TEST(LanguageTable, LocaleFromTheSystemLanguageCode) {
    struct Case {
        const char* code;
        const char* locale;
    };
    // Only the whole language part counts, in either case: "ko" may be followed by "_" or "-" or
    // nothing, while "kok" is another language. An empty code gives English.
    for (Case c : {Case{"ko", "ko"}, Case{"ko_KR.UTF-8", "ko"}, Case{"ko-KR", "ko"}, Case{"KO", "ko"},
                   Case{"en_US", "en"}, Case{"kok", "en"}, Case{"", "en"}, Case{"ja", "en"}})
        EXPECT_EQ(LanguageTable::localeFor(c.code), c.locale) << c.code;
}

TEST(LanguageTable, TextsByKeyFollowALocaleChange) {
    TestEngine t;
    t->language().setTable("ko", {{"blind", "블라인드"}});
    t->language().setTable("en", {{"blind", "Blind"}});
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Canvas", "Canvas": {}, "children": [
        {"name": "roomInfo", "Text": {"key": "blind"}}]}]})");
    auto* text = s.findComponent<UIText>("roomInfo");
    // No locale was set here: the test engine starts in Korean.
    EXPECT_EQ(text->text(), "블라인드");
    EXPECT_EQ(tr("blind"), "블라인드");
    t->language().setLocale("en");
    // The text changes with the locale at once, without a frame.
    EXPECT_EQ(text->text(), "Blind");
    text->setText("plain");  // a text set by code no longer follows the key
    t->language().setLocale("ko");
    EXPECT_EQ(text->text(), "plain");
}

TEST(LanguageTable, TheGamesTablesHaveTheSameKeysInBothLanguages) {
    TestEngine t;
    const auto& ko = t->language().table("ko");
    const auto& en = t->language().table("en");
    // Two empty tables would pass both loops below, so this check comes first.
    ASSERT_FALSE(ko.empty());
    // Both directions are needed, since each loop finds only the keys missing from the other
    // table.
    for (const auto& [k, v] : ko) EXPECT_TRUE(en.count(k)) << "missing in en: " << k;
    for (const auto& [k, v] : en) EXPECT_TRUE(ko.count(k)) << "missing in ko: " << k;
}

TEST(RichText, ColourTagsSplitTheTextIntoRunsAndUnknownTagsStayText) {
    Color white = Color::white();
    auto runs = parseRichText("<color=#FF0000>1</color>억 <color=#00FF00>2345</color>만냥\n<x>", white);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "1");
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[1].text, "억 ");
    EXPECT_EQ(runs[1].color, white);
    EXPECT_EQ(runs[2].text, "2345");
    EXPECT_EQ(runs[3].text, "만냥");
    // The line break is not part of any text. It ends this run and sets the newline flag on the
    // run that starts the next line.
    EXPECT_TRUE(runs[4].newline);
    EXPECT_EQ(runs[4].text, "<x>");
    // A closing tag goes back to the colour around it: "a" is red, "b" blue, and "c" red again,
    // not white.
    auto nested = parseRichText("<color=#FF0000>a<color=#0000FF>b</color>c</color>", white);
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(nested[1].color, Color(0, 0, 1, 1));
    EXPECT_EQ(nested[2].color, Color(1, 0, 0, 1));
    // With the last argument false, tags are not parsed and stay in the text.
    EXPECT_EQ(parseRichText("<color=#FF0000>a", white, false)[0].text, "<color=#FF0000>a");
}

}  // namespace
}  // namespace velmora
