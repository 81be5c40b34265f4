#pragma once
// Starts the game's pieces the way the program does (its engine start-up, then the saved game in
// memory and a recording sound backend, so a measurement never touches the real save or plays
// sound) and the table's run on top, for the measurements.
#include <memory>
#include <string>

#include "app/app.hpp"
#include "app/bindings/game_bindings.hpp"
#include "app/options.hpp"
#include "engine/engine.hpp"

namespace velmora::bench {

// The program's options (the ones the engine start-up reads, and the table's) with the
// measurements' defaults, and the player's saved money.
struct SessionOptions : AppOptions {
    SessionOptions() {
        headless = true;
        width = 1920;
        height = 1080;
        lang = "ko";
        seed = 1;
    }
    std::string money;  // the player's saved money ("" = a new player's)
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
    std::unique_ptr<GameBindings> bindings_;  // the language of money texts and names, as in the game
    SessionOptions options_;
};

}  // namespace velmora::bench
