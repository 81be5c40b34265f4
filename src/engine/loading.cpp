/*
 * Runs the two waiting pieces on timed coroutines while a spinner turns. A scene change stores its
 * target in a static name, loads the loading scene, and that scene's task then loads the target.
 * The overlay instead keeps a handle to its task, so that new data or hiding can cancel a report
 * still pending.
 */
#include "engine/loading.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/platform/web.hpp"

namespace velmora {

std::string SceneLoading::LOAD_SCENE_NAME;

void spin(Node& n, float degrees) {
    Vec3 r = n.localRotation();
    // Wrapping keeps the angle small however long the spinner runs: 350 + 20 gives 10. The x and y
    // rotation are left alone.
    float z = std::fmod(r.z + degrees, 360.0f);
    n.setLocalRotation({r.x, r.y, z});
}

void SceneLoading::loadThrough(const std::string& target) {
    LOAD_SCENE_NAME = target;
    Engine::current().loadScene("LoadingScene");
}

void SceneLoading::awake() { loading = find("loading"); }

namespace {
Task loadLater(double delay) {
    co_await wait(delay);
    // Copied after the delay, so a later change of the static name cannot switch targets while the
    // files are being polled.
    const std::string target = SceneLoading::LOAD_SCENE_NAME;
    // In the browser a scene's pictures may still be downloading: the spinner turns until they are in.
    while (!target.empty() && !web::sceneFilesReady(target)) co_await wait(0.1);
    if (target.empty() || !Engine::current().loadScene(target))
        logError("the loading scene has no scene to load ('{}')", target);
}

// Holds the overlay by plain pointer, so the wait must be stopped before the overlay goes away.
Task reportLater(Loading* self, int index, double time) {
    co_await wait(time);
    auto callback = self->callback_on_touch;  // the callback may replace itself
    if (callback) callback(index);
}
}  // namespace

void SceneLoading::start() { startTask(loadLater(kDelay)); }

void SceneLoading::update(float dt) {
    if (loading) spin(*loading, kSpinDegreesPerSecond * dt);
}

void Loading::awake() { loading = find("loading"); }

void Loading::setData(int idx, double time) {
    index = idx;
    if (loading) {
        float x = idx == 0 ? -400.0f : idx == 1 ? 400.0f : 0.0f;
        loading->setLocalPosition({x, 0, loading->localPosition().z});
    }
    timer_.stop();  // a second setData replaces the first report
    timer_ = startTask(reportLater(this, idx, time));
    // A task that is not running straight after its start on a hidden overlay will not report, so
    // the owner would wait in vain.
    if (!timer_.running() && !isActiveAndEnabled())
        logWarn("the loading overlay was given data while hidden; show it first");
}

void Loading::update(float dt) {
    if (loading) spin(*loading, SceneLoading::kSpinDegreesPerSecond * dt);
}

void Loading::onDisable() { timer_.stop(); }

}  // namespace velmora
