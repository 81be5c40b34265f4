#pragma once
// Starts the game's pieces the way the program does (engine, presentation components, the saved game
// in memory, a sound backend) and the table's run on top, for the measurements.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "table/table_options.hpp"

namespace velmora::bench {

struct SessionOptions {
    bool headless = true;
    int width = 1920, height = 1080;
    std::string lang = "ko";
    std::uint64_t seed = 1;
    bool software = false;
    std::string money;  // the player's saved money ("" = a new player's)
    TableOptions table;
};

class Session {
public:
    explicit Session(const SessionOptions& o);
    ~Session();
    Engine& engine() { return *engine_; }
    // Loads the first scene of the run ("PlayScene" for a table run).
    bool start();

private:
    std::unique_ptr<Engine> engine_;
    SessionOptions options_;
};

}  // namespace velmora::bench
