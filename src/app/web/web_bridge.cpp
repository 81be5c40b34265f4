// What the page of the browser build may ask the running game: where an object is on the canvas, what
// a text shows, which scene is open. The page's own test uses these to click through the game with real
// pointer events and to read the money shown.
#ifdef __EMSCRIPTEN__
#include "data/sound_manager.hpp"
#include "data/store_utility.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"

#include <emscripten.h>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
std::string g_answer;  // the last answer, alive until the next call
}

extern "C" {

// {"x": .., "y": .., "enabled": ..} in canvas pixels, or "" when no object of that name is shown;
// "enabled" is false for a button that ignores touches.
EMSCRIPTEN_KEEPALIVE const char* velmora_point_of(const char* name) {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent())
        if (auto p = e->screenPointOf(name)) {
            bool enabled = true;
            if (velmora::Node* n = e->find(name))
                if (auto* b = n->getComponent<velmora::Button>()) enabled = b->interactable();
            g_answer = fmt::format(R"({{"x":{:.1f},"y":{:.1f},"enabled":{}}})", p->x, p->y, enabled);
        }
    return g_answer.c_str();
}

// The saved text under a key of the game's store ("GAME", "SET_UP", ...), or "".
EMSCRIPTEN_KEEPALIVE const char* velmora_saved(const char* key) {
    g_answer = velmora::StoreUtility::dataLoad(key).value_or("");
    return g_answer.c_str();
}

// The text shown by the first shown object of that name with a text, or "".
EMSCRIPTEN_KEEPALIVE const char* velmora_text_of(const char* name) {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent())
        if (velmora::Node* n = e->find(name); n && n->activeInHierarchy()) {
            if (auto* t = n->getComponentInChildren<velmora::UIText>(false))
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
        // (every syllable a player's name may use) beside them, and they take the small ones' place.
        const velmora::EngineOptions& o = e->options();
        bool swapped = false;
        for (const std::filesystem::path& font : {o.fontPath, o.boldFontPath}) {
            const std::filesystem::path whole = font.parent_path() / "whole" / font.filename();
            std::error_code ec;
            if (!std::filesystem::is_regular_file(whole, ec)) continue;
            if (!swapped) e->fontsChanged();  // nothing keeps the small files open while they go
            swapped = true;
            std::filesystem::rename(whole, font, ec);
            if (ec) std::fprintf(stderr, "the font %s could not be replaced: %s\n", font.c_str(), ec.message().c_str());
        }
        if (swapped) e->fontsChanged();
        e->assets().rescan();
    }
    velmora::SoundManager::Instance().forgetMissing();
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_scene() {
    g_answer.clear();
    if (auto* e = velmora::Engine::tryCurrent()) g_answer = e->sceneName();
    return g_answer.c_str();
}
}
#endif
