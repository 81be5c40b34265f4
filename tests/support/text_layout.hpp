#pragma once
// The texts of a surface (a pop-up, or a scene's own panel) measured as the renderer draws them, for
// the layout tests at every text size: where each text's letters, each button and each picture on a
// button lie on screen.
//
//   const TextScaleFor scale(150);                        // the player's text size, put back after
//   Picture pic = measureTexts(engine, *renderer, popupNode, frame);
//   for (const std::string& f : buttonFaults(pic)) ...    // labels off their button or on an icon
#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw_list.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui.hpp"

namespace velmora::text_layout {

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y down
    bool overlaps(const Box& o, float margin) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > margin && std::min(y1, o.y1) - std::max(y0, o.y0) > margin;
    }
    bool inside(const Box& o, float margin) const {
        return x0 >= o.x0 - margin && y0 >= o.y0 - margin && x1 <= o.x1 + margin && y1 <= o.y1 + margin;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << int(b.x0) << "," << int(b.y0) << ")-(" << int(b.x1) << "," << int(b.y1) << ")";
}

// What a text's letters cover inside its object, in local units (y up).
inline Rect inkRect(const TextBase& t) {
    const Node& n = t.node();
    const Vec2 m = t.measured;
    if (!n.hasSize()) return t.localRect();
    const float bw = n.size().x, bh = n.size().y;
    const float x = t.hAlign == HAlign::Left ? -bw / 2 : t.hAlign == HAlign::Right ? bw / 2 - m.x : -m.x / 2;
    const float y = t.vAlign == VAlign::Top ? bh / 2 - m.y : t.vAlign == VAlign::Bottom ? -bh / 2 : -m.y / 2;
    return {x, y, m.x, m.y};
}

inline Box onScreen(const Affine& m, const Rect& r) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        const Vec2 s = m.apply(c);
        b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
    }
    return b;
}

inline std::string pathOf(const Node* n, const Node* root) {
    std::string p;
    for (; n && n != root; n = n->parent()) p = "/" + n->name() + p;
    return p.empty() ? "/" : p;
}

inline bool below(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

inline const Node* buttonOf(const Node* n, const Node* root) {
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

struct Picture {
    std::vector<Measured> texts, buttons, icons;
};

inline Picture measureTexts(Engine& e, Renderer& r, const Node* surface, std::uint64_t frame) {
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

inline constexpr float kMargin = 3;  // pixels

// The labels that leave their button, the label and icon pairs that touch, as "label|icon", and the
// texts that reach onto a button they are not on, as "text|button".
inline std::set<std::string> buttonFaults(const Picture& pic) {
    std::set<std::string> faults;
    for (const Measured& a : pic.texts) {
        for (const Measured& b : pic.buttons)
            if (b.node != a.button && a.box.overlaps(b.box, kMargin)) faults.insert(a.name + "|" + b.name);
        if (!a.button) continue;
        for (const Measured& b : pic.buttons)
            if (b.node == a.button && !a.box.inside(b.box, kMargin)) faults.insert(a.name);
        for (const Measured& icon : pic.icons)
            if (icon.button == a.button && a.box.overlaps(icon.box, kMargin)) faults.insert(a.name + "|" + icon.name);
    }
    return faults;
}

struct TextScaleFor {
    explicit TextScaleFor(int percent) { TextBase::setScale(static_cast<float>(percent) / 100.0f); }
    ~TextScaleFor() { TextBase::setScale(1.0f); }
};

// What every surface is checked for at a text size: measured first at the game's own size (the
// reference for its buttons), then at `percent`, where no text may leave the 1920 x 1080 picture or
// meet another, and a label that keeps to its button and clear of its icons at 100 % must do so larger
// too. `png`, when not empty, keeps the larger picture. The text size is left as it was found.
inline void expectReadableAt(Engine& e, const Node* surface, int percent, const std::string& png) {
    struct PutBack {
        float scale = TextBase::scale();
        ~PutBack() { TextBase::setScale(scale); }
    } putBack;
    auto r = Renderer::offscreen(1920, 1080, {e.options().fontPath, e.options().boldFontPath});
    ASSERT_NE(r, nullptr);
    TextBase::setScale(1.0f);
    const std::set<std::string> meant = buttonFaults(measureTexts(e, *r, surface, 1));
    TextBase::setScale(static_cast<float>(percent) / 100.0f);
    const Picture pic = measureTexts(e, *r, surface, 2);
    if (!png.empty()) r->savePng(png);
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
        EXPECT_TRUE(meant.count(fault)) << fault << ": the label leaves its button or covers an icon only when larger";
}

}  // namespace velmora::text_layout
