#pragma once
// The command line of the `velmora` program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/online/online_options.hpp"
#include "table/table_options.hpp"

namespace velmora {

struct AppOptions {
    bool headless = false;
    std::string lang;               // "ko" | "en" | "" (system language)
    std::filesystem::path dataDir;  // "" = default
    std::optional<std::uint64_t> seed;
    std::filesystem::path screenshot;  // "" = none
    double screenshotDelay = 1.0;      // idle seconds after the last scene load
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string scene;  // "" = the normal start
    std::filesystem::path assets;
    std::string deepLink;
    bool software = false;         // --software, the same as --renderer software
    std::string renderer;          // "gl" | "software" | "" (the game picks)
    std::string cardDesign;        // --card-design: this run's card design ("" = the saved one)
    int textScale = 0;             // --text-scale: this run's text size in percent (0 = the saved one)
    bool keyHints = false;         // --key-hints: the buttons show their keys from the start
    std::optional<double> runFor;  // stop after this much engine time
    bool help = false;
    bool version = false;                 // --version: print the version shown to players and exit
    std::filesystem::path script;         // --script FILE: scripted play ("" = none)
    std::string now;                      // --now "yyyy-MM-dd HH:mm:ss": the game's clock starts there
    bool printSave = false;               // --print-save: print the saved records and exit
    std::filesystem::path replay;         // --replay FILE: play the logged hands of FILE again ("" = none)
    std::optional<long long> replayHand;  // --hand N: only the hand numbered N of that file
    std::string ads = "fill";             // --ads: how the stand-in ad networks fill
    std::string adClose;                  // --ad-close: "early", "end" or "" (headless autoplay: end)
    TableOptions table;                   // --room, --vip, --hands, --autoplay, --speed, --log
    OnlineOptions online;                 // --server, --offline, --server-config, --signin
};

struct OptionsError {
    std::string message;
};

std::variant<AppOptions, OptionsError> parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace velmora
