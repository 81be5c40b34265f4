// velmora: the game.
#include "app/app.hpp"
#include "app/online/deep_link_inbox.hpp"
#include "app/options.hpp"
#include "app/print_save.hpp"
#include "app/replay_run.hpp"
#include "app/script_runner.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/utility.hpp"
#include "shop/hand_history_panel.hpp"
#include "table/table_run.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <string>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are allocated and freed in blocks of megabytes as scenes come and go. A fixed
    // threshold keeps every such block in its own mapping, handed back to the system when freed;
    // glibc would otherwise raise the threshold after the first free and keep later blocks in the
    // heap, where the freed space stays with the process.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = velmora::parseOptions(args);
    if (auto* err = std::get_if<velmora::OptionsError>(&parsed)) {
        std::fprintf(stderr, "velmora: %s\n%s", err->message.c_str(), velmora::usageText().c_str());
        return 2;
    }
    const auto& options = std::get<velmora::AppOptions>(parsed);
    if (options.help) {
        std::fputs(velmora::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velmora %s\n", std::string(velmora::GameInfo::VERSION).c_str());
        return 0;
    }
    if (options.printSave) {
        auto printed = velmora::printSave(options.dataDir.empty() ? std::filesystem::path(velmora::Utility::GetPath())
                                                                  : options.dataDir);
        std::fprintf(printed.status == 0 ? stdout : stderr, "%s%s\n",
                     printed.status == 0 ? "" : "velmora: ", printed.text.c_str());
        return printed.status;
    }
    velmora::AppOptions watching;
    if (!options.replay.empty()) {
        // In a window the hand is watched at the table; headless it is checked against the rules,
        // unless a script or a screenshot is to look at the table.
        const bool watch = !options.headless || !options.script.empty() || !options.screenshot.empty();
        if (!watch) return velmora::runReplay(options.replay, options.replayHand, options.table.logPath);
        auto hand = velmora::replayHandToWatch(options.replay, options.replayHand);
        if (!hand) return 2;
        velmora::TableReplayRequest::set({std::move(*hand), "", 0, 0});
        watching = options;
        watching.scene = "PlayScene";
    }
    const velmora::AppOptions& runOptions = options.replay.empty() ? options : watching;
    velmora::Script script;
    if (!options.script.empty()) {
        auto loaded = velmora::loadScript(options.script);
        if (auto* err = std::get_if<velmora::ScriptError>(&loaded)) {
            if (err->line > 0)
                std::fprintf(stderr, "velmora: script %s:%d: %s\n", options.script.string().c_str(), err->line,
                             err->message.c_str());
            else
                std::fprintf(stderr, "velmora: script %s: %s\n", options.script.string().c_str(), err->message.c_str());
            return 2;
        }
        script = std::get<velmora::Script>(std::move(loaded));
    }
#ifdef __EMSCRIPTEN__
    // In the browser the saved game lives below /persist, which the page keeps in IndexedDB; and the
    // game outlives main(): the browser calls its frames after main has returned.
    setenv("XDG_DATA_HOME", "/persist", 1);
    static std::unique_ptr<velmora::App> kept;
    kept = std::make_unique<velmora::App>(runOptions);
    velmora::App& app = *kept;
#else
    auto owned = std::make_unique<velmora::App>(runOptions);
    velmora::App& app = *owned;
#endif
    if (!app.error().empty() && !options.deepLink.empty() && app.error().find("still running") != std::string::npos) {
        // The game already runs on this data folder: the link goes to it.
        const auto dir = options.dataDir.empty() ? std::filesystem::path(velmora::Utility::GetPath()) : options.dataDir;
        if (velmora::handOverDeepLink(dir, options.deepLink)) {
            std::fprintf(stdout, "velmora: the link went to the game that is already running\n");
            return 0;
        }
    }
    if (!app.error().empty()) {
        std::fprintf(stderr, "velmora: %s\n", app.error().c_str());
#ifndef __EMSCRIPTEN__
        // A player who started the game from a desktop sees no terminal: the reason is shown in a
        // message box too (in place of the game's window), and the game ends once it is closed.
        if (!options.headless) {
            const std::string reason = app.error();
            owned.reset();
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velmora Hold'em", reason.c_str(), nullptr) != 0)
                std::fprintf(stderr, "velmora: the message box could not be shown: %s\n", SDL_GetError());
        }
#endif
        return 1;
    }
    if (!options.script.empty()) app.runScript(std::move(script), options.script.string());
    int status = app.run();
    if (!options.script.empty() && status == 0 && !velmora::ScriptRunner::finished()) {
        std::fprintf(stderr, "velmora: script %s:%d: the game ended before the script did\n",
                     options.script.string().c_str(), velmora::ScriptRunner::stoppedAtLine());
        status = 1;
    }
    int logStatus = velmora::TableRun::end();  // 1 when the hand log could not be written in full
    return status != 0 ? status : logStatus;
}
