// The lobby and its pop-ups as a player sees them, in Korean and English at every text size the
// options offer: each text on the surface the player works on (the pop-up in front, or the lobby
// when none is open) is measured as drawn. No text leaves the picture and no two texts overlap. A
// larger text also keeps a button's label on its button and clear of the button's icon wherever the
// game's own size does (a caption under its button, or a room's words over its lock, are meant so).
// VELMORA_LAYOUT_PNG=DIR writes each picture to DIR.
#include <set>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui.hpp"
#include "lobby_fixture.hpp"

namespace velmora::testing_lobby {
namespace {

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y down
    bool overlaps(const Box& o, float margin) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > margin && std::min(y1, o.y1) - std::max(y0, o.y0) > margin;
    }
    bool inside(const Box& o, float margin) const {
        return x0 >= o.x0 - margin && y0 >= o.y0 - margin && x1 <= o.x1 + margin && y1 <= o.y1 + margin;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << int(b.x0) << "," << int(b.y0) << ")-(" << int(b.x1) << "," << int(b.y1) << ")";
}

// What a text's letters cover inside its object, in local units (y up).
Rect inkRect(const TextBase& t) {
    const Node& n = t.node();
    const Vec2 m = t.measured;
    if (!n.hasSize()) return t.localRect();
    const float bw = n.size().x, bh = n.size().y;
    const float x = t.hAlign == HAlign::Left ? -bw / 2 : t.hAlign == HAlign::Right ? bw / 2 - m.x : -m.x / 2;
    const float y = t.vAlign == VAlign::Top ? bh / 2 - m.y : t.vAlign == VAlign::Bottom ? -bh / 2 : -m.y / 2;
    return {x, y, m.x, m.y};
}

Box onScreen(const Affine& m, const Rect& r) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        const Vec2 s = m.apply(c);
        b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
    }
    return b;
}

std::string pathOf(const Node* n, const Node* root) {
    std::string p;
    for (; n && n != root; n = n->parent()) p = "/" + n->name() + p;
    return p.empty() ? "/" : p;
}

bool below(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

const Node* buttonOf(const Node* n, const Node* root) {
    for (; n && n != root; n = n->parent())
        if (n->getComponent<Button>()) return n;
    return nullptr;
}

struct Measured {
    std::string name;
    Box box;
    const Node* node;
    const Node* button;  // the button the text or picture is on, if any
};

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

struct Picture {
    std::vector<Measured> texts, buttons, icons;
};

Picture measure(Engine& e, Renderer& r, const Node* surface, std::uint64_t frame) {
    const auto& items = e.drawList();
    Camera* cam = e.mainCamera();
    r.drawFrame(items, cam, frame);  // the texts learn their size
    const Affine toScreen = cam->worldToScreen(r.width(), r.height());
    Picture pic;
    for (const DrawItem& item : items) {
        Graphic* g = item.graphic;
        if (!g || !below(item.node, surface) || (g->color() * item.tint).a < 0.05f) continue;
        const Affine m = toScreen * item.world;
        const Node* bt = buttonOf(item.node, surface);
        if (auto* t = dynamic_cast<TextBase*>(g)) {
            if (t->plainText().empty()) continue;
            pic.texts.push_back({pathOf(item.node, surface), onScreen(m, inkRect(*t)), item.node, bt});
        } else if (bt && dynamic_cast<Image*>(g)) {
            Measured part{pathOf(item.node, surface), onScreen(m, g->localRect()), item.node, bt};
            (item.node == bt ? pic.buttons : pic.icons).push_back(part);
        }
    }
    return pic;
}

constexpr float kMargin = 3;  // pixels

// The labels that leave their button, and the label and icon pairs that touch, as "label|icon".
std::set<std::string> buttonFaults(const Picture& pic) {
    std::set<std::string> faults;
    for (const Measured& a : pic.texts) {
        if (!a.button) continue;
        for (const Measured& b : pic.buttons)
            if (b.node == a.button && !a.box.inside(b.box, kMargin)) faults.insert(a.name);
        for (const Measured& icon : pic.icons)
            if (icon.button == a.button && a.box.overlaps(icon.box, kMargin)) faults.insert(a.name + "|" + icon.name);
    }
    return faults;
}

struct LayoutCase {
    const char* lang;
    int textScale;
};

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::string(info.param.lang) + "_text" + std::to_string(info.param.textScale);
}

struct TextScaleFor {
    explicit TextScaleFor(int percent) { TextBase::setScale(static_cast<float>(percent) / 100.0f); }
    ~TextScaleFor() { TextBase::setScale(1.0f); }
};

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

        auto r = Renderer::offscreen(1920, 1080, {e.options().fontPath, e.options().boldFontPath});
        ASSERT_NE(r, nullptr);
        // The game's own size first, as the reference for the buttons.
        TextBase::setScale(1.0f);
        const std::set<std::string> meant = buttonFaults(measure(e, *r, surface, 1));
        TextBase::setScale(static_cast<float>(c.textScale) / 100.0f);
        const Picture pic = measure(e, *r, surface, 2);
        if (pngDir) r->savePng(std::string(pngDir) + "/lobby_" + caseName({c, 0}) + "_" + s.what + ".png");
        ASSERT_FALSE(pic.texts.empty());
        const Box screen{0, 0, 1920, 1080};
        for (std::size_t i = 0; i < pic.texts.size(); ++i) {
            const Measured& a = pic.texts[i];
            EXPECT_TRUE(a.box.inside(screen, kMargin)) << a.name << " " << a.box << " leaves the picture";
            for (std::size_t j = i + 1; j < pic.texts.size(); ++j)
                EXPECT_FALSE(a.box.overlaps(pic.texts[j].box, kMargin))
                    << a.name << " " << a.box << " overlaps " << pic.texts[j].name << " " << pic.texts[j].box;
        }
        for (const std::string& fault : buttonFaults(pic))
            EXPECT_TRUE(meant.count(fault)) << fault << ": the label leaves its button or covers its icon only when larger";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, LobbyOnScreen,
                         ::testing::Values(LayoutCase{"ko", 100}, LayoutCase{"en", 100}, LayoutCase{"ko", 125},
                                           LayoutCase{"en", 125}, LayoutCase{"ko", 150}, LayoutCase{"en", 150}),
                         caseName);

}  // namespace
}  // namespace velmora::testing_lobby
