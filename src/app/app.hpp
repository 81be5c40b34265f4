#pragma once
// Starting the game: the engine from the options, the saved game, sound and analytics, the first scene.

#include "app/options.hpp"
#include "app/script_runner.hpp"

#include <memory>
#include <string>

namespace velmora {

class Engine;
class GameBindings;
class OnlineBindings;

// The scene the game starts in: the intro once it exists; until then the loading scene leading to the
// development scene.
std::string startSceneName();

// The first step of every run, the program's and the measurements': the engine made from the
// options, the presentation components registered, and with --seed both of the game's random
// sources seeded (the shuffle's from the seed, the other draws' from the seed + 1).
std::unique_ptr<Engine> startEngine(const AppOptions& options);

class App {
public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Empty when everything is ready; otherwise the message for the player (the game does not start).
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }
    // Plays the script on the run (see script_runner.hpp); the run's status is then the script's.
    void runScript(Script script, std::string name);
    int run();

private:
    void showLobbyNotice();
    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameBindings> bindings_;
    std::unique_ptr<OnlineBindings> online_;
    std::string error_;
};

}  // namespace velmora
