// The lobby and its pop-ups as a player sees them, in Korean and English at every text size the
// options offer: each text on the surface the player works on (the pop-up in front, or the lobby
// when none is open) is measured as drawn. No text leaves the picture and no two texts overlap. A
// larger text also keeps a button's label on its button, clear of the button's icon and off the
// other buttons wherever the game's own size does (a caption under its button, or a room's words
// over its lock, are meant so). VELMORA_LAYOUT_PNG=DIR writes each picture to DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "lobby_fixture.hpp"
#include "support/text_layout.hpp"

namespace velmora::testing_lobby {
namespace {

using namespace velmora::text_layout;

// Every pop-up of the lobby with words in it, reached the way a player reaches it.
struct Surface {
    const char* what;
    UI_LOBY page;
    std::function<void(LobbyFixture&)> open;
    bool broke = false, giftDue = false, noDesign = false;
    std::optional<UI_LOBY> pageEn = std::nullopt;  // the panel in English, where it is another
};

const Surface kSurfaces[] = {
    {"lobby", UI_LOBY::LOBY, [](LobbyFixture&) {}},
    {"item panel", UI_LOBY::STORE, [](LobbyFixture& f) { f.touch("Loby/MyItem"); }, false, false, false,
     UI_LOBY::STORE_EN},
    {"free item confirmation", UI_LOBY::POPUP_AD_VIEW,
     [](LobbyFixture& f) {
         f.touch("Loby/MyItem");
         f.touch("FreeSlot");
     }},
    {"coffer", UI_LOBY::POPUP_COFFER, [](LobbyFixture& f) { f.touch("MyCoffer"); }},
    {"lucky box", UI_LOBY::LUCKY_BOX, [](LobbyFixture& f) { f.touch("FreeCharge"); }},
    {"lucky box confirmation", UI_LOBY::LUCKY_BOX_AD,
     [](LobbyFixture& f) {
         f.touch("FreeCharge");
         f.touch("Box0");
     }},
    {"options", UI_LOBY::POPUP_OPTION, [](LobbyFixture& f) { f.touch("Loby/Option"); }},
    {"play limit", UI_LOBY::POPUP_PLAY_LIMIT,
     [](LobbyFixture& f) {
         f.touch("Loby/Option");
         f.touch("bt_play_limit");
     }},
    {"sign-in prompt", UI_LOBY::POPUP_GOOGLE_LOGIN, [](LobbyFixture& f) { f.touch("Loby/Recommend"); }},
    {"refill", UI_LOBY::BANKRUPTCY, [](LobbyFixture&) {}, true},
    {"daily gift", UI_LOBY::POPUP_DAY_GIFT_ITEM, [](LobbyFixture&) {}, false, true},
    {"card design choice", UI_LOBY::POPUP_CARD_CHOICE, [](LobbyFixture& f) { f.touch("Room0"); }, false, false, true},
    {"quit question", UI_LOBY::POPUP_EXIT, [](LobbyFixture& f) { f.t->pressBack(); }},
};

struct LayoutCase {
    const char* lang;
    int textScale;
};

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::string(info.param.lang) + "_text" + std::to_string(info.param.textScale);
}

class LobbyOnScreen : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LobbyOnScreen, TextsStayOnTheirButtonsApartAndInThePicture) {
    const LayoutCase& c = GetParam();
    const TextScaleFor textScale(c.textScale);
    const char* pngDir = std::getenv("VELMORA_LAYOUT_PNG");
    for (const Surface& s : kSurfaces) {
        SCOPED_TRACE(s.what);
        LobbyFixture f;
        f.save.setUp.language = c.lang;
        f.save.setUp.gift_date = s.giftDue ? "" : "2025-03-10";
        if (s.broke) f.save.game.gameMoney = "5000";
        if (s.noDesign) f.save.adTime.adTime1 = "";
        Engine& e = f.t.engine();
        e.language().setLocale(c.lang);
        e.language().setSystemLanguageKorean(std::string_view(c.lang) == "ko");
        f.open();
        s.open(f);
        f.t->runFrames(30);  // pop-ups have grown to their size
        const UI_LOBY page = std::string_view(c.lang) == "en" && s.pageEn ? *s.pageEn : s.page;
        if (!f.shown(page)) {
            ADD_FAILURE() << "the pop-up is not shown";
            continue;
        }
        const Node* surface = LobyUIManager::Instance().get_uipage(page);

        expectReadableAt(e, surface, c.textScale,
                         pngDir ? std::string(pngDir) + "/lobby_" + caseName({c, 0}) + "_" + s.what + ".png" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, LobbyOnScreen,
                         ::testing::Values(LayoutCase{"ko", 100}, LayoutCase{"en", 100}, LayoutCase{"ko", 125},
                                           LayoutCase{"en", 125}, LayoutCase{"ko", 150}, LayoutCase{"en", 150}),
                         caseName);

}  // namespace
}  // namespace velmora::testing_lobby
