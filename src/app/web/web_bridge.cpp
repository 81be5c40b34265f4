// What the page of the browser build may ask the running game: where an object is on the canvas, what
// a text shows, which scene is open. The page's own test uses these to click through the game with real
// pointer events and to read the money shown.
#ifdef __EMSCRIPTEN__
#include "data/sound_manager.hpp"
#include "data/store_utility.hpp"
#include "data/tables/game_info.hpp"
#include "engine/draw_list.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {
std::string g_answer;  // the last answer, alive until the next call

// The control a touch on this object reaches (the nearest enabled button or toggle above it).
velmora::Selectable* controlOf(velmora::Node* n) {
    for (; n; n = n->parent())
        if (auto* c = n->getComponent<velmora::Selectable>(); c && c->enabled()) return c;
    return nullptr;
}

std::string jsonText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out;
}
}  // namespace

extern "C" {

// {"x": .., "y": .., "enabled": .., "reachable": ..} in canvas pixels, or "" when no object of that
// name is shown; "enabled" is false for a button that ignores touches, "reachable" false for one that
// something else covers there (a pop-up over it).
EMSCRIPTEN_KEEPALIVE const char* velmora_point_of(const char* name) {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent())
        if (auto p = e->screenPointOf(name)) {
            bool enabled = true;
            if (velmora::Node* n = e->find(name))
                if (auto* b = n->getComponent<velmora::Button>()) enabled = b->interactable();
            // What a touch there reaches: an object of that name (or inside one), or something on top.
            const std::string_view last = std::string_view(name).substr(std::string_view(name).rfind('/') + 1);
            bool reachable = false;
            for (velmora::Node* at = e->hitTest(e->screenToWorld(*p)).node; at && !reachable; at = at->parent())
                reachable = at->name() == last;
            g_answer = fmt::format(R"({{"x":{:.1f},"y":{:.1f},"enabled":{},"reachable":{}}})", p->x, p->y, enabled,
                                   reachable);
        }
    return g_answer.c_str();
}

// The saved text under a key of the game's store ("GAME", "SET_UP", ...), or "".
EMSCRIPTEN_KEEPALIVE const char* velmora_saved(const char* key) {
    g_answer = velmora::StoreUtility::dataLoad(key).value_or("");
    return g_answer.c_str();
}

// The text shown by the first shown object of that name with a text, or ""; for an object with a text
// field, what is typed there (not its placeholder).
EMSCRIPTEN_KEEPALIVE const char* velmora_text_of(const char* name) {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent())
        if (velmora::Node* n = e->find(name); n && n->activeInHierarchy()) {
            if (auto* f = n->getComponentInChildren<velmora::InputField>(false))
                g_answer = f->text();  // what is typed, not its placeholder
            else if (auto* t = n->getComponentInChildren<velmora::UIText>(false))
                g_answer = t->text();
            else if (auto* m = n->getComponentInChildren<velmora::TextMesh>(false))
                g_answer = m->text();
        }
    return g_answer.c_str();
}

// The inviter the link that opened the game named (GameInfo::recommend_id), or "".
EMSCRIPTEN_KEEPALIVE const char* velmora_inviter() {
    g_answer = velmora::GameInfo::recommend_id;
    return g_answer.c_str();
}

// The browser's back (a phone's back gesture) is the game's back key.
EMSCRIPTEN_KEEPALIVE const char* velmora_back(const char*) {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent()) e->pressBack();
    return g_answer.c_str();
}

// A package of files (a scene's pictures, the sounds) has arrived in the page's file system: the
// pictures and sounds that were missing are looked up again.
EMSCRIPTEN_KEEPALIVE const char* velmora_files_arrived(const char*) {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent()) {
        // The intro's fonts hold only the game's own texts; a later package brings the whole fonts
        // (every syllable a player's name may use) beside them, and they take the small ones' place
        // for every font opened from now on. A font already open keeps reading the file it opened.
        const velmora::EngineOptions& o = e->options();
        for (const std::filesystem::path& font : {o.fontPath, o.boldFontPath}) {
            const std::filesystem::path whole = font.parent_path() / "whole" / font.filename();
            std::error_code ec;
            if (!std::filesystem::is_regular_file(whole, ec)) continue;
            std::filesystem::rename(whole, font, ec);
            if (ec) std::fprintf(stderr, "the font %s could not be replaced: %s\n", font.c_str(), ec.message().c_str());
        }
        e->assets().rescan();
    }
    velmora::SoundManager::Instance().forgetMissing();
    return g_answer.c_str();
}

// The page's window changed its size (a resize, a phone turned): "WxH" in CSS pixels. The canvas and
// the game's picture take the new shape at once; the camera fits the table to it from the next frame.
EMSCRIPTEN_KEEPALIVE const char* velmora_resize(const char* size) {
    g_answer.clear();
    int w = 0, h = 0;
    if (std::sscanf(size, "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384) return g_answer.c_str();
    if (auto* e = velmora::Engine::tryCurrent())
        if (SDL_Window* win = e->window()) {
            int oldW = 0, oldH = 0;
            SDL_GetWindowSize(win, &oldW, &oldH);
            if (oldW != w || oldH != h) SDL_SetWindowSize(win, w, h);
            e->requestFrame();
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(win, &dw, &dh);
            g_answer = fmt::format("{}x{}", dw, dh);
        }
    return g_answer.c_str();
}

// Every control the player can touch now, with the area that takes its touches, in canvas pixels:
// [{"name": "Parent/child", "x", "y", "w", "h", "enabled"}, ...]. An area is the bounding box of the
// pictures and colliders that lead to the control; a control covered at its middle (behind a pop-up)
// is left out.
EMSCRIPTEN_KEEPALIVE const char* velmora_touch_areas(const char*) {
    g_answer = "[";
    auto* e = velmora::Engine::tryCurrent();
    if (!e) return (g_answer += "]").c_str();
    struct Area {
        velmora::Node* node;
        float x0, y0, x1, y1;
        bool enabled;
    };
    std::map<const void*, Area> areas;
    std::vector<const void*> order;
    const auto& items = e->drawList();
    for (const auto& it : items) {
        velmora::Rect local;
        if (it.graphic && it.graphic->raycastTarget())
            local = it.graphic->localRect();
        else if (it.collider && it.collider->onTouch)
            local = it.collider->localRect();
        else
            continue;
        velmora::Selectable* control = controlOf(it.node);
        if (!control && !it.collider) continue;
        const void* key = control ? static_cast<const void*>(control) : static_cast<const void*>(it.collider);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (velmora::Vec2 corner :
             {velmora::Vec2{local.x, local.y}, velmora::Vec2{local.x + local.w, local.y},
              velmora::Vec2{local.x, local.y + local.h}, velmora::Vec2{local.x + local.w, local.y + local.h}}) {
            velmora::Vec2 w = it.world.apply(corner);
            if (it.clipped) {
                w.x = std::clamp(w.x, it.clip.x, it.clip.x + it.clip.w);
                w.y = std::clamp(w.y, it.clip.y, it.clip.y + it.clip.h);
            }
            const velmora::Vec2 p = e->worldToScreen(w);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) continue;  // clipped away in a scroll list
        velmora::Node* node = control ? &control->node() : it.node;
        auto [at, fresh] = areas.try_emplace(key, Area{node, x0, y0, x1, y1, !control || control->interactable()});
        if (fresh) {
            order.push_back(key);
        } else {
            at->second.x0 = std::min(at->second.x0, x0), at->second.y0 = std::min(at->second.y0, y0);
            at->second.x1 = std::max(at->second.x1, x1), at->second.y1 = std::max(at->second.y1, y1);
        }
    }
    bool first = true;
    for (const void* key : order) {
        const Area& a = areas[key];
        // Reachable: a touch in the middle of the area lands on this control, not on what covers it.
        const velmora::Vec2 mid = e->screenToWorld({(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2});
        const velmora::HitResult hit = e->hitTest(mid);
        const void* reached = controlOf(hit.node) ? static_cast<const void*>(controlOf(hit.node))
                                                  : static_cast<const void*>(hit.collider);
        if (reached != key) continue;
        std::string name = a.node->name();
        if (velmora::Node* parent = a.node->parent()) name = parent->name() + "/" + name;
        g_answer += fmt::format(R"({}{{"name":"{}","x":{:.1f},"y":{:.1f},"w":{:.1f},"h":{:.1f},"enabled":{}}})",
                                first ? "" : ",", jsonText(name), a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0, a.enabled);
        first = false;
    }
    g_answer += "]";
    return g_answer.c_str();
}

// Text typed into the page's editable element (a phone's keyboard): "\b" is the backspace key, anything
// else the typed text.
EMSCRIPTEN_KEEPALIVE const char* velmora_typed(const char* text) {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent()) {
        if (std::string_view(text) == "\b")
            e->pressBackspace();
        else
            e->typeText(text);
        e->requestFrame();
    }
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_scene() {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent()) g_answer = e->sceneName();
    return g_answer.c_str();
}
}
#endif
