/*
 * Connects the game to the desktop or browser it runs in, and gives tests a double that records
 * what was asked. In both classes a link must pass isOpenableUrl before it is recorded or
 * launched; the folder set by allowLocalPages widens that check for the whole process. Sharing
 * falls back to the clipboard, which keeps a copy in memory for when SDL's video is not running.
 * Device model, language and identifier are looked up in system sources first and end in a fixed
 * answer. quit() relies on onQuit, so it ends nothing until that hook is set.
 */
#include "engine/platform/platform.hpp"

#include "engine/log.hpp"
#include "engine/platform/web.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace velmora {

namespace {
std::string& localPagesFolder() {
    static std::string folder;
    return folder;
}

// One of the game's own shipped pages: a plain file name ending in ".html" right under the folder.
bool isLocalPage(const std::string& url) {
    const std::string& folder = localPagesFolder();
    if (folder.empty() || url.size() <= folder.size() || url.compare(0, folder.size(), folder) != 0) return false;
    const std::string name = url.substr(folder.size());
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".html") != 0) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return name.find("..") == std::string::npos;
}
}  // namespace

void allowLocalPages(std::string fileUrlFolder) { localPagesFolder() = std::move(fileUrlFolder); }

bool isOpenableUrl(const std::string& url) {
    if (isLocalPage(url)) return true;
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t hostStart;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart) return false;
    char first = url[hostStart];
    if (first == '/' || first == '?' || first == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

DesktopPlatform::DesktopPlatform(bool launchLinks, std::string deepLink, std::string languageOverride)
    : launch_(launchLinks), deepLink_(std::move(deepLink)), language_(std::move(languageOverride)) {}

bool DesktopPlatform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logWarn("not opening '{}': only http and https links are opened", url);
        return false;
    }
    // Recorded before the launch, so openedUrls() also lists links that then failed to open.
    opened_.push_back(url);
    if (!launch_) {
        logInfo("open link: {}", url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the link opens in a new tab.
    if (!web::openLink(url)) {
        logWarn("the browser did not open {}", url);
        return false;
    }
#else
    // The link is one argument of xdg-open; no shell ever sees it.
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        logWarn("cannot start xdg-open for {} (error {})", url, rc);
        return false;
    }
    // An ended child stays a zombie until it is waited for; the detached thread does that without
    // holding up the frame.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
#endif
    logInfo("opened link: {}", url);
    return true;
}

bool DesktopPlatform::shareText(const std::string& subject, const std::string& text) {
    memoryClipboard_ = text;
    // In a browser with a share sheet (a phone's), the sheet; elsewhere the clipboard.
    if (launch_ && web::shareText(subject, text)) {
        logInfo("share '{}': handed to the browser's share sheet: {}", subject, text);
        return true;
    }
    setClipboard(text);
    logInfo("share '{}': copied to the clipboard: {}", subject, text);
    return false;
}

void DesktopPlatform::setClipboard(const std::string& text) {
    memoryClipboard_ = text;
    if (launch_) web::copyText(text);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

std::string DesktopPlatform::clipboard() {
    // The system clipboard comes first, since another program may have changed it. SDL's string is
    // copied before it is freed with SDL_free.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
    return memoryClipboard_;
}

std::string DesktopPlatform::deviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model)) {
        while (!model.empty() && std::isspace(static_cast<unsigned char>(model.back()))) model.pop_back();
        if (!model.empty()) return model;
    }
    utsname u{};
    // Without a product name the answer is the system and machine type, such as "Linux x86_64".
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "desktop";
}

std::string DesktopPlatform::systemLanguage() {
    if (!language_.empty()) return language_;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string lang = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v);
            // "ko_KR.UTF-8" is cut at the underscore to "ko". With none of these characters
            // find_first_of gives npos and the whole value is kept.
            return s.substr(0, s.find_first_of("_.@-"));
        }
    }
    return "en";
}

std::string DesktopPlatform::advertisingId() {
    // A desktop has no advertising identifier; the machine id stands in, shaped like one.
    std::ifstream in("/etc/machine-id");
    std::string id;
    // The first 32 characters are cut into groups of 8, 4, 4, 4 and 12. A missing or shorter line
    // falls through to the fixed identifier.
    if (in && std::getline(in, id) && id.size() >= 32)
        return id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) + "-" +
               id.substr(20, 12);
    return "00000000-0000-0000-0000-000000000000";
}

void DesktopPlatform::keepScreenOn(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopPlatform::quit() {
    if (onQuit) onQuit();
}

bool FakePlatform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) return false;
    opened.push_back(url);
    return true;
}
bool FakePlatform::shareText(const std::string& subject, const std::string& text) {
    shared.push_back(subject + "\n" + text);
    // Like the desktop, the text reaches the clipboard only when no share sheet takes it.
    if (!shareSheet) clipboardText = text;
    return shareSheet;
}
void FakePlatform::quit() {
    ++quitCalls;
    if (onQuit) onQuit();
}

}  // namespace velmora
