#pragma once
// The engine: the frame loop, its clock, the current scene, and the services every scene uses.
//
// Each frame: input events are routed, then every active component is updated (start() first for new
// ones), then the timed sequences that are due resume, then the tweens advance; destroyed objects are
// removed and a requested scene load happens at the end of the frame; the window (if any) is drawn.
//
// Clock modes: Wall (the window: real time), Virtual (headless: 1/60 s per frame, but when nothing needs
// every frame it jumps straight to the next due timer or tween event, so a 10 s sequence costs a handful
// of frames), FixedStep (1/60 s per frame, never jumping).

#include "engine/assets.hpp"
#include "engine/draw_list.hpp"
#include "engine/input.hpp"
#include "engine/language_table.hpp"
#include "engine/node.hpp"
#include "engine/platform/http.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene.hpp"
#include "engine/task.hpp"
#include "engine/time.hpp"
#include "engine/tween.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace velmora {

class Camera;
class Platform;
class Renderer;

struct EngineOptions {
    bool headless = false;           // no window; drawing only for screenshots
    std::optional<ClockMode> clock;  // default: Wall with a window, Virtual headless
    int width = 1280, height = 720;  // window size, and the size of headless screenshots
    bool fullscreen = false;
    std::string lang;                   // "ko", "en", or "" for the system language
    std::filesystem::path assetsDir;    // searched first
    std::filesystem::path dataDir;      // the persistent data folder ("" = the user's data folder)
    std::optional<std::uint64_t> seed;  // for the game's random sources
    std::string deepLink;               // the link the app was opened with
    bool rethrowTaskErrors = false;     // tests: an error inside a sequence fails the frame
    bool softwareRenderer = false;      // the window draws with SDL's software renderer
    bool glRenderer = false;            // the window draws with OpenGL even where OpenGL itself runs
                                        // on the CPU; with neither, the engine picks (software then)
    bool vsync = true;
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf";
    std::filesystem::path boldFontPath = "/usr/share/fonts/truetype/nanum/NanumBarunGothicBold.ttf";
    std::unique_ptr<Platform> platform;  // null: the desktop platform
    std::unique_ptr<Http> http;          // null: the desktop backend (libcurl)
};

// Keeps the virtual clock stepping frame by frame while held (work in the real world is pending).
class FrameLease {
public:
    FrameLease() = default;
    explicit FrameLease(int* counter) : counter_(counter) { ++*counter_; }
    FrameLease(FrameLease&& o) noexcept : counter_(std::exchange(o.counter_, nullptr)) {}
    FrameLease& operator=(FrameLease&& o) noexcept {
        release();
        counter_ = std::exchange(o.counter_, nullptr);
        return *this;
    }
    ~FrameLease() { release(); }
    void release() {
        if (counter_) --*counter_;
        counter_ = nullptr;
    }

private:
    int* counter_ = nullptr;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (one at a time).
    static Engine& current();
    static Engine* tryCurrent();
    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // --- scenes ---
    // Replaces the current scene at the end of this frame. False when no scene has that name.
    bool loadScene(const std::string& name);
    // Replaces it at once (start-up and tests; never from inside the frame's update).
    bool loadSceneNow(const std::string& name);
    Scene* scene() { return scene_.get(); }
    const std::string& sceneName() const;
    // Objects below the persistent root survive scene loads.
    Node& persistentRoot() { return *persistent_; }
    void dontDestroyOnLoad(Node& n);
    // A live copy of a template ("Prefabs/Ranking") below `parent`; null when the template is missing.
    Node* instantiate(const std::string& templateName, Node& parent);
    // A live copy of an object below `parent`.
    Node* instantiate(const Node& original, Node& parent);
    // The first component of the type in the current scene or among the persistent objects.
    template <class T>
    T* findObjectOfType(bool includeInactive = true);
    // An object by name: the scene first, then the persistent objects.
    Node* find(std::string_view name);

    // --- the loop ---
    void step();                  // one frame
    int run();                    // until quit(); returns the exit status
    void runFor(double seconds);  // frames until `seconds` of engine time have passed
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);
    void runFrames(int n);
    void quit(int status = 0);
    bool quitting() const { return quit_; }
    // The loop ends after a screenshot once the scene has been idle for `idleSeconds`.
    void screenshotWhenIdle(std::filesystem::path file, double idleSeconds = 1.0);
    void stopAfter(double seconds) { stopAfter_ = seconds; }

    // --- time ---
    double time() const { return ticksToSeconds(now_); }
    Ticks ticks() const { return now_; }
    float deltaTime() const { return dt_; }
    std::uint64_t frameCount() const { return frame_; }
    ClockMode clockMode() const { return clock_; }
    void setClockMode(ClockMode m) { clock_ = m; }

    // --- services ---
    Scheduler& scheduler() { return *scheduler_; }
    // A task that belongs to no object (stopped only when the engine ends).
    TaskHandle startTask(Task task) { return scheduler_->start(std::move(task)); }
    Tweens& tweens() { return tweens_; }
    Input& input() { return input_; }
    Assets& assets() { return assets_; }
    LanguageTable& language() { return language_; }
    Platform& platform() { return *platform_; }
    // HTTP requests; pumped at the start of every frame, and while any is in flight the virtual
    // clock steps frame by frame, waiting up to a frame's time for the network, so it never runs
    // ahead of a reply.
    Http& http() { return *http_; }
    SortingLayers& sortingLayers() { return layers_; }
    Camera* mainCamera();
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Called once per frame before the components (network pumps and the like).
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);
    FrameLease keepFramesTicking() { return FrameLease(&leases_); }

    // --- drawing ---
    // Draws the current frame (in software when headless) and writes it as PNG.
    bool saveScreenshot(const std::filesystem::path& file);

    // --- hit tests and scripted input ---
    HitResult hitTest(Vec2 world);
    // The topmost enabled collider under a world point (the table's touch query).
    BoxCollider2D* overlapPoint(Vec2 world);
    // A touch in the middle of the named object (the first active one with that name, or a path
    // ending "Panel/bt_ok"), routed like a real one: it reaches only what lies on top there.
    TouchResult touch(std::string_view name);
    TouchResult touchAt(Vec2 world);
    // A secondary press (a right click) in the middle of the named object, whatever lies on top:
    // Clicked, or NotFound / Hidden.
    TouchResult hold(std::string_view name);
    // Where a touch of the named object would land, in screen pixels (the window's drawable); none
    // when no object of that name is shown. The browser build's page test clicks there.
    std::optional<Vec2> screenPointOf(std::string_view name);
    void pressBack() { input_.backKey(); }
    // The window's close button.
    void pressClose() { input_.closeKey(); }
    void typeText(std::string_view utf8) { input_.textTyped(utf8); }
    // The backspace key (the text field being edited loses its last character).
    void pressBackspace() { input_.backspaceKey(); }
    // A key by name, as from the keyboard (Input::keyPress).
    bool pressKey(std::string_view name) { return input_.keyPress(name); }
    Vec2 screenToWorld(Vec2 screen);
    Vec2 worldToScreen(Vec2 world);
    // The point a touch of this object lands on, in world units (the middle of what takes touches).
    Vec2 nodeTouchPoint(Node& n) const;

    // --- internals used by the scene graph ---
    void deferDestroy(Node& n);
    void onNodeDeleted(Node& n);
    void requestFrame() { frameRequested_ = true; }
    void setTextInput(bool on);
    // What is drawn, back to front (also what touches look at, from the front). Collected again only
    // after something in the scene graph changed.
    const std::vector<DrawItem>& drawList();

private:
    void initVideo();
    void pollEvents();
    void advanceClock();
    void endOfFrame();
    void doLoad(const std::string& name);
    bool needsEveryFrame() const;
    void checkScreenshot();

    EngineOptions options_;
    ClockMode clock_;
    Ticks now_ = 0;
    float dt_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t wallStart_ = 0, lastWall_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    Tweens tweens_;
    Input input_;
    Assets assets_;
    LanguageTable language_;
    SortingLayers layers_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Node> persistent_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    int screenW_, screenH_;
    std::optional<std::string> pendingLoad_;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> pendingDestroy_;
    std::map<int, std::function<void()>> hooks_;
    int nextHook_ = 1;
    int leases_ = 0;
    bool frameRequested_ = true;
    bool quit_ = false;
    int exitStatus_ = 0;
    bool inFrame_ = false;
    std::optional<std::filesystem::path> screenshotFile_;
    double screenshotIdle_ = 1.0;
    std::optional<double> stopAfter_;
    // The sorted draw list, kept while no object changes (Node::graphVersion) and the scene stays.
    std::vector<DrawItem> drawCache_;
    std::uint64_t drawCacheVersion_ = 0;
    const Scene* drawCacheScene_ = nullptr;
    bool drawCacheValid_ = false;
    bool textInput_ = false;
    std::uint64_t lastFrameSignature_ = 0;
    bool forceRedraw_ = true;
    std::uint64_t framesDrawn_ = 0;
    bool softwareDrawing_ = false;

public:
    // Frames actually drawn in the window (a frame identical to the one on screen is not drawn again).
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The window draws with the software renderer (asked for, or picked because OpenGL runs on the CPU).
    bool softwareDrawing() const { return softwareDrawing_; }
    // The game's window (null when headless), for a host that sizes it from outside (the browser page).
    SDL_Window* window() const { return window_; }
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) {
    if (scene_)
        if (T* t = scene_->root().getComponentInChildren<T>(includeInactive)) return t;
    return persistent_->getComponentInChildren<T>(includeInactive);
}

}  // namespace velmora
