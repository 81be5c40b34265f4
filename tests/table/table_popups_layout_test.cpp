// The table's pop-ups as a player sees them, in Korean and English at every text size the options
// offer, on a 16:9 screen: the quit or leave question, the item panel, its free item's advertisement
// question and the hand history, each opened from its button during a hand, and the money charge
// after a heavy loss and the hidden change's advertisement question, opened as the hand opens them. No text of the
// pop-up leaves the picture or meets another, and a larger label keeps to its button, off its icon and off the other
// buttons wherever the game's own size does. VELMORA_LAYOUT_PNG=DIR writes each picture to DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "support/text_layout.hpp"
#include "table/game_ui_manager.hpp"
#include "table_fixture.hpp"

namespace velmora::testing_table {
namespace {

using namespace velmora::text_layout;

struct PopupCase {
    const char* what;
    std::vector<const char*> buttons;        // touched in turn on the table to open it
    std::function<void(GameManager&)> open;  // or how the hand opens it
    UI_GAME page, pageEn;
};

const PopupCase kPopups[] = {
    {"leave question", {"GameExit"}, {}, UI_GAME::POPUP_EXIT, UI_GAME::POPUP_EXIT},
    {"item panel", {"MyItem"}, {}, UI_GAME::STORE, UI_GAME::STORE_EN},
    {"free item question", {"MyItem", "FreeSlot"}, {}, UI_GAME::POPUP_AD_VIEW, UI_GAME::POPUP_AD_VIEW},
    {"hand history", {"HandHistory"}, {}, UI_GAME::POPUP_HAND_HISTORY, UI_GAME::POPUP_HAND_HISTORY},
    {"money charge",
     {},
     [](GameManager& gm) { gm.popupResultMoneyCharge(Money::parse("1234567890123").value()); },
     UI_GAME::RESULT_MONEY_CHARGE,
     UI_GAME::RESULT_MONEY_CHARGE},
    {"hidden change question",
     {},
     [](GameManager& gm) { gm.popupHidenChange(); },
     UI_GAME::POPUP_HIDEN_CHANGE,
     UI_GAME::POPUP_HIDEN_CHANGE},
};

struct LayoutCase {
    const char* lang;
    int textScale;
};

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::string(info.param.lang) + "_text" + std::to_string(info.param.textScale);
}

class TablePopupsOnScreen : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TablePopupsOnScreen, TextsStayOnTheirButtonsApartAndInThePicture) {
    const LayoutCase& c = GetParam();
    const char* pngDir = std::getenv("VELMORA_LAYOUT_PNG");
    for (const PopupCase& p : kPopups) {
        SCOPED_TRACE(p.what);
        Visit v;
        v.room = 0;
        v.lang = c.lang;
        v.hands = 2;
        if (p.open) v.policy = AutoplayPolicy::NONE;  // the stand-in player would answer it at once
        TableVisit visit(v);
        visit.test().load("PlayScene");
        Engine& e = visit.engine();
        visit.test()->runFor(4);  // the first hand is dealt
        for (const char* button : p.buttons) {
            ASSERT_EQ(visit.test()->touch(button), TouchResult::Clicked) << button;
            visit.test()->runFrames(1);
        }
        if (p.open) {
            ASSERT_NE(GameManager::current(), nullptr);
            p.open(*GameManager::current());
        }
        visit.test()->runFrames(30);  // the pop-up has grown to its size
        const UI_GAME page = std::string_view(c.lang) == "en" ? p.pageEn : p.page;
        ASSERT_TRUE(GameUIManager::Instance().isShown(page));
        const Node* surface = GameUIManager::Instance().get_uipage(page);
        expectReadableAt(e, surface, c.textScale,
                         pngDir ? std::string(pngDir) + "/table_" + caseName({c, 0}) + "_" + p.what + ".png" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TablePopupsOnScreen,
                         ::testing::Values(LayoutCase{"ko", 100}, LayoutCase{"en", 100}, LayoutCase{"ko", 125},
                                           LayoutCase{"en", 125}, LayoutCase{"ko", 150}, LayoutCase{"en", 150}),
                         caseName);

}  // namespace
}  // namespace velmora::testing_table
