#pragma once
// What ties the engine's platform to the interfaces the game declares: the rules read the engine's
// string table, the shared utilities reach the device's clipboard and advertising identifier, and
// analytics go to a file in the data folder. The engine itself knows none of these interfaces.
//
// One GameBindings lives as long as its engine (the program's App makes one; tests that need the
// game's texts or device services make their own). Its destructor restores the stand-ins.

#include <filesystem>
#include <memory>

namespace velmora {

class Engine;
class JsonLinesAnalyticsSink;
class LanguageTextSource;
class PlatformServicesBridge;

class GameBindings {
public:
    explicit GameBindings(Engine& engine);
    ~GameBindings();
    GameBindings(const GameBindings&) = delete;
    GameBindings& operator=(const GameBindings&) = delete;

    // Analytics events from now on go to `file` (JSON lines, appended).
    void writeAnalyticsTo(const std::filesystem::path& file);

private:
    std::unique_ptr<LanguageTextSource> text_;
    std::unique_ptr<PlatformServicesBridge> services_;
    std::unique_ptr<JsonLinesAnalyticsSink> analytics_;
};

}  // namespace velmora
