#pragma once
// Waiting pieces: the loading scene that every change between the intro, the lobby and the table passes
// through, and the loading overlay that a scene shows over itself while a request or a short pause runs.

#include "engine/node.hpp"

#include <functional>
#include <string>

namespace velmora {

// The controller of "LoadingScene": loads LOAD_SCENE_NAME 0.3 s after the scene starts (in the browser,
// not before the target's files have arrived), turning the spinner "loading" meanwhile.
class SceneLoading : public Component {
public:
    // The scene to load after the loading scene (set by the scene that leaves).
    static std::string LOAD_SCENE_NAME;
    static constexpr double kDelay = 0.3;
    static constexpr float kSpinDegreesPerSecond = 500.0f;

    // The caller's way to change scene: remember the target and load the loading scene.
    static void loadThrough(const std::string& target);

    Node* loading = nullptr;  // the spinner

    void awake() override;
    void start() override;
    void update(float dt) override;
};

// The overlay: setData(index, time) places the spinner by index (x -400 for 0, 400 for 1, else 0) and
// reports `index` through callback_on_touch once, `time` seconds later. Hiding the overlay cancels a
// pending report, so a report never reaches an owner that has given the overlay up.
class Loading : public Component {
public:
    Node* loading = nullptr;
    int index = 0;
    std::function<void(int)> callback_on_touch;

    void setData(int index, double time);
    bool reportPending() const { return timer_.running(); }

    void awake() override;
    void update(float dt) override;
    void onDisable() override;

private:
    TaskHandle timer_;
};

// Rotates an object about the axis facing the player: positive degrees turn it counter-clockwise.
void spin(Node& n, float degrees);

}  // namespace velmora
