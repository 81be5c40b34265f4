// The intro's pop-ups as a player sees them, in Korean and English at every text size the options
// offer: the caution notice, the recommended and the required update, the house advertisement, the
// promotion of other games and the play limit, each reached the way a start of the game reaches it
// against a scripted server. No text leaves the picture or meets another, and a larger label keeps to
// its button, off its icon and off the other buttons wherever the game's own size does.
// VELMORA_LAYOUT_PNG=DIR writes each picture to DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "data/game_data.hpp"
#include "data/tables/game_clock.hpp"
#include "online_fixture.hpp"
#include "services/intro_ui_manager.hpp"
#include "support/text_layout.hpp"

namespace velmora {
namespace {

using namespace testing_online;
using namespace velmora::text_layout;
using nlohmann::json;

// The version reply of a server at the game's version, changed by `fields`.
void scriptVersion(OnlineWorld& w, json fields) {
    json v{{"main_version", 22}, {"sub_version", 22}, {"ad_viewable", 0}, {"gcross_viewable", 0}};
    v.update(fields);
    w.http().script("version_check.php", FakeHttp::json(envelope("200", v)));
}

// A promotion list of three games with long titles, and their pictures.
void scriptPromotion(OnlineWorld& w) {
    json games = json::array();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        games.push_back({{"package_name", "com.maker.game" + n},
                         {"game_title", "The Very Long Title of Another Card Game " + n},
                         {"cache_clear", 1},
                         {"game_icon_uri", "http://h/icon" + n + ".png"},
                         {"game_banner_uri", "http://h/banner" + n + ".png"},
                         {"game_download_uri", "https://store.example/game" + n},
                         {"reward", 0},
                         {"new_best", i}});
        w.http().script("icon" + n + ".png", FakeHttp::json(pngBytes()));
        w.http().script("banner" + n + ".png", FakeHttp::json(pngBytes()));
    }
    w.http().script("game_list.php", FakeHttp::json(envelope("200", games, {{"log_page_url", ""}})));
    scriptVersion(w, {{"ad_viewable", 2}, {"gcross_viewable", 1}});
}

struct Surface {
    const char* what;
    UI_INTRO page;
    std::function<void(OnlineWorld&)> before;  // the saved game and the server's replies
    bool afterCaution;                         // reached once the caution notice is closed
};

const Surface kSurfaces[] = {
    {"caution", UI_INTRO::POPUP_CAUTION, [](OnlineWorld&) {}, false},
    {"recommended update", UI_INTRO::POPUP_VERSION_UPDATE,
     [](OnlineWorld& w) {
         scriptVersion(w, {{"sub_version", 23}});
     },
     true},
    {"required update", UI_INTRO::POPUP_VERSION_UPDATE,
     [](OnlineWorld& w) {
         scriptVersion(w, {{"main_version", 23}});
     },
     true},
    {"house ad", UI_INTRO::HOUSE_AD,
     [](OnlineWorld& w) {
         scriptVersion(w, {{"ad_viewable", 1},
                           {"banner_uri", "http://h/house.png"},
                           {"ad_title", "The Very Long Title of Another Card Game"},
                           {"download_uri", "https://store.example/house"}});
         w.http().script("house.png", FakeHttp::json(pngBytes()));
     },
     true},
    {"promotion", UI_INTRO::GCROSS, scriptPromotion, true},
    {"play limit", UI_INTRO::POPUP_PLAY_LIMIT_VIEW,
     [](OnlineWorld&) {
         GameData& gd = GameData::Instance();
         gd.setUp.restrictions_date = GameClock::now().date().addDays(GameData::SetUp::PLAY_LIMIT_MOST_DAYS).dateText();
         ASSERT_TRUE(gd.save(GameData::SET_UP).ok());
     },
     false},
};

struct LayoutCase {
    const char* lang;
    int textScale;
};

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::string(info.param.lang) + "_text" + std::to_string(info.param.textScale);
}

class IntroOnScreen : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(IntroOnScreen, TextsStayOnTheirButtonsApartAndInThePicture) {
    const LayoutCase& c = GetParam();
    const char* pngDir = std::getenv("VELMORA_LAYOUT_PNG");
    for (const Surface& s : kSurfaces) {
        SCOPED_TRACE(s.what);
        OnlineWorld w(c.lang);
        w.http().script("game_list.php", FakeHttp::json(envelope("200", json::array(), {{"log_page_url", ""}})));
        scriptVersion(w, json::object());
        s.before(w);
        w.test().load("IntroScene");
        w->runFor(4);  // the replies and their pictures have arrived
        if (s.afterCaution) {
            ASSERT_EQ(w->touch("Caution/bt_ok"), TouchResult::Clicked);
            w->runFrames(2);
        }
        w->runFrames(30);  // the pop-up has grown to its size
        ASSERT_TRUE(IntroUIManager::Instance().isShown(s.page));
        Engine& e = w.engine();
        const Node* surface = IntroUIManager::Instance().get_uipage(s.page);
        expectReadableAt(e, surface, c.textScale,
                         pngDir ? std::string(pngDir) + "/intro_" + caseName({c, 0}) + "_" + s.what + ".png" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, IntroOnScreen,
                         ::testing::Values(LayoutCase{"ko", 100}, LayoutCase{"en", 100}, LayoutCase{"ko", 125},
                                           LayoutCase{"en", 125}, LayoutCase{"ko", 150}, LayoutCase{"en", 150}),
                         caseName);

}  // namespace
}  // namespace velmora
