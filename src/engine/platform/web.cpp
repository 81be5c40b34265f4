/*
 * In the browser build the notifications call a hook on the page's Module object if the page has
 * set one, while openLink uses window.open directly. Other builds get stubs under the same names.
 */
#include "engine/platform/web.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace velmora::web {

#ifdef __EMSCRIPTEN__

bool inBrowser() { return true; }

void sceneLoaded(const std::string& name) {
    // The script gets a pointer into the program's memory and runs before the call returns, so
    // name is still alive when UTF8ToString reads it.
    EM_ASM({ if (Module.velmoraSceneLoaded) Module.velmoraSceneLoaded(UTF8ToString($0)); }, name.c_str());
}

void frameDrawn(double cpuMs) {
    EM_ASM({ if (Module.velmoraFrameDrawn) Module.velmoraFrameDrawn($0); }, cpuMs);
}

void persistSaves() {
    EM_ASM({ if (Module.velmoraPersist) Module.velmoraPersist(); });
}

bool openLink(const std::string& url) {
    // The opened page gets no handle on the game's page.
    return EM_ASM_INT({
               var w = window.open(UTF8ToString($0), '_blank');
               if (w) w.opener = null;
               return w ? 1 : 0;
           }, url.c_str()) != 0;
}

void gameEnded() {
    EM_ASM({ if (Module.velmoraEnded) Module.velmoraEnded(); });
}

#else

bool inBrowser() { return false; }
void sceneLoaded(const std::string&) {}
void frameDrawn(double) {}
void persistSaves() {}
// False tells the caller that no link was opened.
bool openLink(const std::string&) { return false; }
void gameEnded() {}

#endif

}  // namespace velmora::web
