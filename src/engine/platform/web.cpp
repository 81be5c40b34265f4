/*
 * Gives the engine one set of calls to the web page around the game, with a second set of bodies
 * for builds outside the browser. In the browser each call runs JavaScript at once through EM_ASM;
 * strings cross as pointers that UTF8ToString copies, so they need to live only for the call. The
 * hooks on Module are optional: each is tested first, a missing notification is skipped, and a
 * missing question counts as yes.
 */
#include "engine/platform/web.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace velmora::web {

#ifdef __EMSCRIPTEN__
// The page's side is JavaScript inside EM_ASM: clang-format would read it as C++ (and split `!==`).
// clang-format off

bool inBrowser() { return true; }

void sceneLoaded(const std::string& name) {
    EM_ASM({ if (Module.velmoraSceneLoaded) Module.velmoraSceneLoaded(UTF8ToString($0)); }, name.c_str());
}

void frameDrawn(double cpuMs) {
    EM_ASM({ if (Module.velmoraFrameDrawn) Module.velmoraFrameDrawn($0); }, cpuMs);
}

void persistSaves() {
    EM_ASM({ if (Module.velmoraPersist) Module.velmoraPersist(); });
}

void textInput(bool on) {
    EM_ASM({ if (Module.velmoraTextInput) Module.velmoraTextInput($0 != 0); }, on ? 1 : 0);
}

bool savesStored() {
    return EM_ASM_INT({ return !Module.velmoraSavesStored || Module.velmoraSavesStored() ? 1 : 0; }) != 0;
}

// window.open gives null when the browser blocks the new tab, which becomes false here.
bool openLink(const std::string& url) {
    // The opened page gets no handle on the game's page.
    return EM_ASM_INT({
               var w = window.open(UTF8ToString($0), '_blank');
               if (w) w.opener = null;
               return w ? 1 : 0;
           }, url.c_str()) != 0;
}

// True means the sheet was asked for, not that the player shared: navigator.share settles later,
// and a failure then goes to the catch. Without navigator.share the result is false and the caller
// uses the clipboard.
bool shareText(const std::string& subject, const std::string& text) {
    return EM_ASM_INT({
               var title = UTF8ToString($0);
               var link = UTF8ToString($1);
               if (!navigator.share) return 0;
               navigator.share({ title: title, text: title, url: link }).catch(function (e) {
                 // Closing the sheet is the player's choice; anything else leaves the link on the clipboard.
                 if (e.name !== 'AbortError' && navigator.clipboard) navigator.clipboard.writeText(link).catch(function () {});
               });
               if (Module.velmoraShared) Module.velmoraShared(title, link);
               return 1;
           }, subject.c_str(), text.c_str()) != 0;
}

// The write finishes after this returns, so a refusal reaches only the console, not the caller.
void copyText(const std::string& text) {
    EM_ASM({
        var text = UTF8ToString($0);
        if (navigator.clipboard) navigator.clipboard.writeText(text).catch(function (e) {
          console.warn('velmora: the clipboard refused the text:', e.message);
        });
    }, text.c_str());
}

void gameEnded() {
    EM_ASM({ if (Module.velmoraEnded) Module.velmoraEnded(); });
}

bool sceneFilesReady(const std::string& scene) {
    return EM_ASM_INT({
               return Module.velmoraSceneFilesReady ? (Module.velmoraSceneFilesReady(UTF8ToString($0)) ? 1 : 0) : 1;
           }, scene.c_str()) != 0;
}

// clang-format on
#else

bool inBrowser() { return false; }
void sceneLoaded(const std::string&) {}
void frameDrawn(double) {}
void persistSaves() {}
bool savesStored() { return true; }
void textInput(bool) {}
bool openLink(const std::string&) { return false; }
// False sends DesktopPlatform::shareText on to the clipboard.
bool shareText(const std::string&, const std::string&) { return false; }
void copyText(const std::string&) {}
void gameEnded() {}
bool sceneFilesReady(const std::string&) { return true; }

#endif

}  // namespace velmora::web
