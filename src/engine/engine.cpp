/*
 * Runs the game: it holds the clock, the current scene, a persistent tree that outlives scenes,
 * the window and the input, and advances them one frame at a time in step(). A frame moves the
 * time, reads events, runs updates, tasks and tweens, carries out the deletions and the scene
 * change put off until then, and draws last, if needed. run, runFor, runUntil and runFrames are
 * loops around step(). Drawing and hit tests share the list cached by drawList(), and scripted
 * touches use the same input calls as the mouse.
 */
#include "engine/engine.hpp"

#include "engine/graphics.hpp"
#include "engine/layout.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/web.hpp"
#include "engine/registry.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace velmora {

namespace {
// The engine that current() and tryCurrent() hand out. It is not owned here; the constructor sets
// it and the destructor clears it.
Engine* g_current = nullptr;

void registerBuiltins() {
    auto& r = ComponentRegistry::instance();
    r.add("SpriteRenderer", [] { return std::make_unique<SpriteRenderer>(); });
    r.add("Image", [] { return std::make_unique<Image>(); });
    r.add("Text", [] { return std::make_unique<UIText>(); });
    r.add("TextMesh", [] { return std::make_unique<TextMesh>(); });
    r.add("Canvas", [] { return std::make_unique<Canvas>(); });
    r.add("Camera", [] { return std::make_unique<Camera>(); });
    r.add("Button", [] { return std::make_unique<Button>(); });
    r.add("Toggle", [] { return std::make_unique<Toggle>(); });
    r.add("ToggleGroup", [] { return std::make_unique<ToggleGroup>(); });
    r.add("InputField", [] { return std::make_unique<InputField>(); });
    r.add("ScrollRect", [] { return std::make_unique<ScrollRect>(); });
    r.add("VerticalLayout", [] { return std::make_unique<VerticalLayout>(); });
    r.add("BoxCollider2D", [] { return std::make_unique<BoxCollider2D>(); });
    r.add("Loading", [] { return std::make_unique<Loading>(); });
    // The registry is shared and not part of an engine, so a second engine may find the name
    // already there. The check also leaves a LoadingScene registered elsewhere in place.
    if (!SceneRegistry::instance().find("LoadingScene"))
        SceneRegistry::instance().add(SceneDefinition{"LoadingScene", "LoadingScene", [](Scene& s) {
                                                          addControllerToScene(s, std::make_unique<SceneLoading>());
                                                      }});
}

// Begins at n itself. A disabled component does not end the search; it goes on with the parent.
template <class T>
T* nearestUp(Node* n) {
    for (; n; n = n->parent())
        if (auto* c = n->getComponent<T>(); c && c->enabled()) return c;
    return nullptr;
}

// A node counts as being within itself.
bool isWithin(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

bool endsWith(std::string_view s, std::string_view tail) {
    // The size check comes first because the unsigned subtraction after it would wrap around for a
    // tail longer than s.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The objects a scripted touch means: those with that name, or whose path ends with it ("Popup/bt_ok",
// at a name boundary), depth first in child order.
void collectTouchCandidates(Node& n, std::string_view name, bool isPath, std::vector<Node*>& found) {
    // Inactive nodes are still collected, so that callers can tell a hidden object from one that
    // does not exist.
    if (n.destroyed()) return;
    if (isPath) {
        // A path can only end with `name` when the object's own name and `name` end alike; the whole
        // path is built only for those.
        const std::string& own = n.name();
        if (endsWith(name, own) || endsWith(own, name)) {
            // The character before the match must be a slash: "Popup/bt_ok" matches the path
            // "Main/Popup/bt_ok" but not "Main/BigPopup/bt_ok", where a "g" stands before it.
            std::string p = n.path();
            if (endsWith(p, name) && (p.size() == name.size() || p[p.size() - name.size() - 1] == '/'))
                found.push_back(&n);
        }
    } else if (n.name() == name) {
        found.push_back(&n);
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) collectTouchCandidates(*n.child(i), name, isPath, found);
}

// What a touch that reaches `target` (the control found above the touched object, or none) will answer,
// decided before the touch is delivered: a click handler may switch its own button off, and that must
// not turn a delivered click into "disabled".
TouchResult outcomeOf(const Selectable* target, bool onCollider) {
    if (target) return target->interactable() ? TouchResult::Clicked : TouchResult::Disabled;
    return onCollider ? TouchResult::Clicked : TouchResult::NoTarget;
}
}  // namespace

// For code that cannot work without an engine: the process aborts when there is none. Use
// tryCurrent() where a null result can be handled.
Engine& Engine::current() {
    if (!g_current) {
        logError("no engine is running");
        std::abort();
    }
    return *g_current;
}
Engine* Engine::tryCurrent() { return g_current; }

// Members are initialised in the order of their declaration, so options_ has to be declared before
// those that read it here. The scheduler and the tweens keep the address of now_, which ties them
// to this object. Without an explicit clock, headless runs get the virtual one and windowed runs
// the wall clock.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      clock_(options_.clock.value_or(options_.headless ? ClockMode::Virtual : ClockMode::Wall)),
      scheduler_(std::make_unique<Scheduler>(&now_)),
      tweens_(&now_),
      input_(*this),
      assets_(Assets::defaultRoots(options_.assetsDir)),
      screenW_(options_.width),
      screenH_(options_.height) {
    if (g_current) logWarn("a second engine replaces the running one");
    g_current = this;
    scheduler_->setRethrow(options_.rethrowTaskErrors);
    registerBuiltins();

    // Has to be set before SDL_Init, where SDL would otherwise install its own handlers and turn
    // an interrupt signal into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) logError("SDL: {}", SDL_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    wallStart_ = lastWall_ = SDL_GetPerformanceCounter();

    // Entries that are not strings are skipped. When the file is absent or holds no array, the
    // single layer "Default" remains.
    if (const Json* layers = assets_.json("layouts/sorting_layers.json"); layers && layers->is_array()) {
        std::vector<std::string> names;
        for (const auto& l : *layers)
            if (l.is_string()) names.push_back(l.get<std::string>());
        layers_.set(std::move(names));
    }

    platform_ = options_.platform
                    ? std::move(options_.platform)
                    : std::make_unique<DesktopPlatform>(!options_.headless, options_.deepLink, options_.lang);
    platform_->onQuit = [this] { quit(); };
#ifdef __EMSCRIPTEN__
    http_ = options_.http ? std::move(options_.http) : makeBrowserHttp();
#else
    http_ = options_.http ? std::move(options_.http) : makeCurlHttp();
#endif

    language_.load(assets_);
    // A language given in the options wins over the one the platform reports.
    std::string locale = options_.lang.empty() ? LanguageTable::localeFor(platform_->systemLanguage())
                                               : LanguageTable::localeFor(options_.lang);
    language_.setLocale(locale);
    language_.setSystemLanguageKorean(locale == "ko");

    persistent_ = std::make_unique<Node>("Persistent");
    persistent_->bringToLife();

    if (!options_.headless) initVideo();
}

// Opens the window and its renderer. A failure is logged and returned from, leaving window_ or
// renderer_ null; the engine then runs on without drawing to a window, which is why later code
// tests both pointers.
void Engine::initVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("no video: {}", SDL_GetError());
        return;
    }
    // OpenGL on a software rasteriser costs several times the CPU of SDL's own software renderer
    // for the same picture, so the engine takes the software renderer there unless told otherwise.
    softwareDrawing_ = options_.softwareRenderer;
    // An explicit choice skips the detection, and softwareRenderer wins if both options are set.
    // Otherwise the cheaper knownCpuOnlyOpenGl() answer is asked for first, and the renderer's
    // name only when that gives none.
    if (!softwareDrawing_ && !options_.glRenderer) {
        std::optional<std::string> why = Renderer::knownCpuOnlyOpenGl();
        if (!why)
            if (auto gl = Renderer::openGlRendererName(); gl && Renderer::isSoftwareRasteriser(*gl)) why = *gl;
        if (why) {
            softwareDrawing_ = true;
            logInfo(
                "OpenGL would run on the CPU here ({}): drawing with the software renderer (--renderer gl "
                "keeps OpenGL)",
                *why);
        }
    }
    // The software renderer copies its picture straight to the window, not through an emulated GL.
    if (softwareDrawing_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Velmora Hold'em", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        logError("cannot open a window: {}", SDL_GetError());
        return;
    }
    renderer_ = Renderer::forWindow(window_, softwareDrawing_, options_.vsync,
                                    {options_.fontPath, options_.boldFontPath});
    if (renderer_) {
        screenW_ = renderer_->width();
        screenH_ = renderer_->height();
    }
    // SDL2 switches text input on by itself on desktops when video starts. It stays off until
    // setTextInput(true) asks for it.
    SDL_StopTextInput();
}

// The order matters: the node trees go while the tweens and the scheduler still exist, since
// deleting nodes can lead back to them through onNodeDeleted(), and the renderer goes before the
// window it draws to.
Engine::~Engine() {
    scene_.reset();
    persistent_.reset();
    tweens_.killAll();
    scheduler_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // An engine that was replaced by a newer one must not clear its successor's entry.
    if (g_current == this) g_current = nullptr;
}

// --- scenes -------------------------------------------------------------------------------------------

const std::string& Engine::sceneName() const {
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

// Only notes the name; the change happens in endOfFrame(), so the calling code keeps its scene
// until the frame is done. An unknown name is refused at once and leaves an earlier request
// standing. Of several requests in one frame the last one counts.
bool Engine::loadScene(const std::string& name) {
    if (!SceneRegistry::instance().find(name)) {
        logError("no scene named '{}'", name);
        return false;
    }
    pendingLoad_ = name;
    requestFrame();
    return true;
}

// Replaces the scene before returning, so the caller must not use nodes or components of the old
// scene afterwards. Code that belongs to the scene should call loadScene() instead.
bool Engine::loadSceneNow(const std::string& name) {
    if (!SceneRegistry::instance().find(name)) {
        logError("no scene named '{}'", name);
        return false;
    }
    doLoad(name);
    return true;
}

void Engine::doLoad(const std::string& name) {
    const SceneDefinition* def = SceneRegistry::instance().find(name);
    if (!def) return;
    pendingLoad_.reset();
    // Focus is given up while the field still exists; once the old scene is deleted the pointer
    // would dangle.
    if (InputField* f = input_.focused()) input_.clearFocus(f);
    scene_.reset();
    scene_ = std::make_unique<Scene>(name, def->layout);
    LayoutBuilder builder(assets_);
    builder.buildScene(def->layout, scene_->root());
    // The idle time before a requested screenshot is counted from here.
    scene_->loadedAt = time();
    // The last scene's textures go once the new one is on screen.
    if (renderer_) renderer_->sceneChanged();
    // The tree is complete and alive before setup runs, so controllers added there can look up the
    // nodes of the layout.
    scene_->root().bringToLife();
    if (def->setup) def->setup(*scene_);
    requestFrame();
    logDebug("scene '{}' loaded", name);
    web::sceneLoaded(name);
}

// Moves the node directly under the persistent root, out of reach of the next scene change. A node
// already somewhere in that tree keeps its place.
void Engine::dontDestroyOnLoad(Node& n) {
    if (&n.root() == persistent_.get()) return;
    n.setParent(*persistent_);
}

// The parent owns the new node and the returned pointer only refers to it. Null means that no node
// could be built from the template.
Node* Engine::instantiate(const std::string& templateName, Node& parent) {
    LayoutBuilder builder(assets_);
    auto n = builder.buildTemplate(templateName);
    if (!n) return nullptr;
    requestFrame();
    return &parent.addChild(std::move(n));
}

Node* Engine::instantiate(const Node& original, Node& parent) {
    requestFrame();
    return &parent.addChild(original.clone());
}

Node* Engine::find(std::string_view name) {
    // A miss in the scene is no failure while the persistent tree may still have the node. Logging
    // is therefore off during both searches, and one miss is recorded by hand when both come back
    // empty.
    LookupLog::setEnabled(false);
    Node* n = scene_ ? scene_->root().findDeep(name) : nullptr;
    if (!n) n = persistent_->findDeep(name);
    LookupLog::setEnabled(true);
    if (!n) LookupLog::record(scene_ ? scene_->layoutName() : std::string{}, name, false);
    return n;
}

// The scene's camera goes before a persistent one. Null is a normal result, and the coordinate
// conversions below have a fallback for it.
Camera* Engine::mainCamera() {
    if (scene_)
        if (Camera* c = scene_->camera()) return c;
    for (Camera* c : persistent_->getComponentsInChildren<Camera>(false))
        if (c->enabled()) return c;
    return nullptr;
}

// --- the loop -------------------------------------------------------------------------------------------

bool Engine::needsEveryFrame() const {
    // While one of these holds, the virtual clock may not jump ahead: something could happen in
    // the very next frame that no due time announces.
    return frameRequested_ || leases_ > 0 || http_->inFlight() > 0 || pendingLoad_ || !pendingDestroy_.empty() ||
           input_.touchHeld() || scheduler_->needsEveryFrame();
}

void Engine::advanceClock() {
    Ticks step = kTicksPerFrame;
    switch (clock_) {
        case ClockMode::Wall: {
            // The result is kept to at least one tick, so time moves on even between two readings
            // that are equal. After a stall of 0.5 s the step is 0.1 s, and the other 0.4 s are
            // dropped, not caught up later.
            std::uint64_t nowWall = SDL_GetPerformanceCounter();
            double elapsed = double(nowWall - lastWall_) / double(SDL_GetPerformanceFrequency());
            lastWall_ = nowWall;
            // A stall (a dragged window, a debugger) counts as at most a tenth of a second.
            step = std::clamp<Ticks>(secondsToTicks(elapsed), 1, kTicksPerSecond / 10);
            break;
        }
        case ClockMode::FixedStep: break;
        case ClockMode::Virtual: {
            // With nothing to do each frame, time leaps to the nearest known event. A task due in
            // 2 seconds makes this step 2 seconds long, so the wait costs one frame; an event
            // nearer than a normal frame leaves the step as it is.
            if (needsEveryFrame()) break;
            std::optional<Ticks> target;
            auto consider = [&](Ticks t) {
                if (!target || t < *target) target = t;
            };
            if (auto due = scheduler_->nextDue()) consider(*due - now_);
            // nextEvent() is already relative to now, unlike nextDue() above. Rounding up avoids
            // stopping just short of the event, and the 1e-6 keeps floating-point noise from
            // adding a tick: 100.0000000001 gives 100, not 101.
            if (auto ev = tweens_.nextEvent()) consider(static_cast<Ticks>(std::ceil(*ev * kTicksPerSecond - 1e-6)));
            if (screenshotFile_ && scene_) consider(secondsToTicks(scene_->loadedAt + screenshotIdle_) - now_);
            // Keeps a leap from passing the end that run() or runFor() is to stop at.
            if (stopAfter_) consider(secondsToTicks(*stopAfter_) - now_);
            if (target && *target > step) step = *target;
            break;
        }
    }
    now_ += step;
    dt_ = static_cast<float>(ticksToSeconds(step));
}

void Engine::step() {
    inFrame_ = true;
    std::uint64_t frameStart = SDL_GetPerformanceCounter();
    ++frame_;
    advanceClock();
    // Cleared after advanceClock() has read it and before any game code runs, so a request made
    // during this frame holds for the next one.
    frameRequested_ = false;
    if (window_) pollEvents();
    input_.beginFrame();
    // In the window the frame never waits for the network; on the virtual clock it waits up to one
    // frame's worth, so that virtual time keeps pace with the replies.
    if (http_->inFlight() > 0) http_->pump(clock_ == ClockMode::Wall ? 0.0 : 1.0 / 60.0);
    if (!hooks_.empty()) {
        // Works on a copy because a hook may add or remove hooks while the loop runs. A hook
        // removed by another one can thus still be called once in this frame.
        auto hooks = hooks_;
        for (auto& [id, h] : hooks) h();
    }
    persistent_->runUpdate(dt_);
    if (scene_) scene_->root().runUpdate(dt_);
    scheduler_->tick();
    tweens_.update(dt_);
    // A close that no scene took (one that has nothing to lose, or no scene at all) quits at once.
    if (input_.closeRequested() && !input_.closeTaken()) quit();
    endOfFrame();
    inFrame_ = false;

    // The pending load is excluded so that the picture does not show a scene about to be replaced.
    // The 1e-9 allows for rounding when ticks become seconds, as the virtual clock stops right at
    // the due time.
    bool shotDue = screenshotFile_ && !pendingLoad_ && scene_ && time() - scene_->loadedAt >= screenshotIdle_ - 1e-9;
    if (renderer_ && window_) {
        const auto& items = drawList();
        Camera* cam = mainCamera();
        std::uint64_t sig = drawSignature(items);
        if (cam) {
            auto vp = cam->viewportPixels(screenW_, screenH_);
            sig ^= (std::uint64_t(vp.x) << 48) ^ (std::uint64_t(vp.y) << 32) ^ (std::uint64_t(vp.w) << 16) ^
                   std::uint64_t(vp.h);
            sig ^= std::uint64_t(cam->background.r8()) << 8 ^ cam->background.g8() ^
                   (std::uint64_t(cam->background.b8()) << 24);
        }
        // A frame identical to the one on screen is not drawn again: a still screen costs next to nothing.
        bool draw = forceRedraw_ || sig != lastFrameSignature_ || shotDue;
        // A due screenshot forces drawing even on a still screen, so that savePng() below has a
        // frame of this step to save.
        if (draw) {
            renderer_->drawFrame(items, cam, frame_);
            ++framesDrawn_;
            lastFrameSignature_ = sig;
            forceRedraw_ = false;
        }
        if (shotDue) {
            if (renderer_->savePng(*screenshotFile_)) logInfo("screenshot written to {}", screenshotFile_->string());
            // The request is dropped and the engine quits even if the file could not be written,
            // so a failing save is not tried again each frame.
            screenshotFile_.reset();
            quit();
        }
        if (draw) renderer_->present();
        if (draw && web::inBrowser())
            web::frameDrawn(1000.0 * double(SDL_GetPerformanceCounter() - frameStart) /
                            double(SDL_GetPerformanceFrequency()));
        // In the browser the page's animation frames pace the loop; the game never waits itself.
        if (clock_ == ClockMode::Wall && !web::inBrowser() && (!draw || softwareDrawing_ || !options_.vsync)) {
            // Waits out the rest of a sixtieth of a second where no vsynced present has paced the
            // frame. With 5 ms spent, about 11.67 ms are left and SDL_Delay gets 11; the fraction
            // is cut off.
            double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
            double left = 1.0 / 60.0 - spent;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    } else if (shotDue) {
        saveScreenshot(*screenshotFile_);
        screenshotFile_.reset();
        quit();
    }
}

void Engine::endOfFrame() {
    if (!pendingDestroy_.empty()) {
        // The list is moved out first because deleting a node may call deferDestroy() again. Such
        // late entries land in the emptied member and wait for the next frame.
        auto pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& [n, life] : pending) {
            if (life.expired()) continue;  // went with a destroyed ancestor
            // Only a node with a parent is deleted here, since the parent is what owns it; a root
            // belongs to a scene or to the engine.
            if (Node* p = n->parent()) {
                std::unique_ptr<Node> gone(p->detachChild(n));
            }
        }
    }
    if (pendingLoad_) doLoad(*pendingLoad_);
}

int Engine::run() {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls one frame of the game on each of its animation frames, and
    // this call does not return (main's stack is left as it is, so what main holds lives on).
    if (window_) {
        emscripten_set_main_loop_arg(
            [](void* self) {
                auto* e = static_cast<Engine*>(self);
                e->step();
                // The same stop conditions as in the loop below, tested after each frame because
                // the browser does the calling.
                if (e->quit_ || (e->stopAfter_ && e->time() >= *e->stopAfter_ - 1e-9)) {
                    emscripten_cancel_main_loop();
                    web::gameEnded();
                }
            },
            this, 0, 1);
        return exitStatus_;
    }
#endif
    while (!quit_) {
        step();
        if (stopAfter_ && time() >= *stopAfter_ - 1e-9) break;
    }
    if (window_) logDebug("{} frames run, {} drawn", frame_, framesDrawn_);
    return exitStatus_;
}

// Sets stopAfter_ for the duration so that the virtual clock does not leap past the end, then
// restores it for an enclosing run. Returns early when the engine quits.
void Engine::runFor(double seconds) {
    double end = time() + seconds;
    auto saved = stopAfter_;
    stopAfter_ = end;
    while (!quit_ && time() < end - 1e-9) step();
    stopAfter_ = saved;
}

// The condition is tested before the first frame, so one that already holds costs no time, and
// then only between frames. False means the time ran out or the engine quit first.
bool Engine::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    double end = time() + maxSeconds;
    auto saved = stopAfter_;
    stopAfter_ = end;
    bool ok = condition();
    while (!ok && !quit_ && time() < end - 1e-9) {
        step();
        ok = condition();
    }
    stopAfter_ = saved;
    return ok;
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) step();
}

// Only sets flags: the current step() still runs to its end, drawing included, before the loops
// notice. A later call overwrites the status of an earlier one.
void Engine::quit(int status) {
    quit_ = true;
    exitStatus_ = status;
}

// Idle time means time since the scene was loaded, not since the last input. If that much has
// passed already, the picture is taken at the end of the next frame. The engine quits afterwards.
void Engine::screenshotWhenIdle(std::filesystem::path file, double idleSeconds) {
    screenshotFile_ = std::move(file);
    screenshotIdle_ = idleSeconds;
}

int Engine::addFrameHook(std::function<void()> hook) {
    int id = nextHook_++;
    hooks_[id] = std::move(hook);
    return id;
}
void Engine::removeFrameHook(int id) { hooks_.erase(id); }

// Safe to call from the node's own code, as the deletion waits for endOfFrame(). The life token
// stored with the pointer tells there whether the node is already gone, which also covers a node
// entered twice.
void Engine::deferDestroy(Node& n) {
    pendingDestroy_.emplace_back(&n, n.life());
    requestFrame();
}

// Without this a running tween would go on writing to a node that no longer exists.
void Engine::onNodeDeleted(Node& n) { tweens_.killOwned(n); }

void Engine::setTextInput(bool on) {
    if (on == textInput_) return;
    textInput_ = on;
    // The wanted state is remembered above even without a window, so headless runs follow the same
    // path up to here.
    if (!window_) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    web::textInput(on);  // a phone's keyboard comes with an editable element of the page
}

// --- events ---------------------------------------------------------------------------------------------

void Engine::pollEvents() {
    SDL_Event e;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    if (renderer_) {
        screenW_ = renderer_->width();
        screenH_ = renderer_->height();
    }
    // Mouse positions come in window units while the renderer counts pixels, and the two differ on
    // high-density displays: in a window 1000 wide with 2000 pixels, x = 100 becomes 200. The
    // lower bound of 1 avoids a division by zero.
    auto toScreen = [&](int x, int y) {
        return Vec2{float(x) * screenW_ / std::max(1, winW), float(y) * screenH_ / std::max(1, winH)};
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The scene may ask first (a hand in play, the lobby); see the end of step().
                input_.closeKey();
                break;
            case SDL_MOUSEBUTTONDOWN:
                logDebug("mouse down {} at {},{} (window {}x{})", int(e.button.button), e.button.x, e.button.y, winW,
                         winH);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 s = toScreen(e.button.x, e.button.y);
                    input_.pressAt(screenToWorld(s), s);
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    input_.secondaryPressAt(screenToWorld(toScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                logDebug("mouse up {} at {},{}", int(e.button.button), e.button.x, e.button.y);
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_.releaseAt(screenToWorld(toScreen(e.button.x, e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Movement matters only while the left button is held, as a drag; plain hovering
                // is ignored.
                if (e.motion.state & SDL_BUTTON_LMASK) input_.moveTo(screenToWorld(toScreen(e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                // The position is asked for separately, so the wheel acts on what lies under the
                // pointer.
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                input_.wheel(screenToWorld(toScreen(mx, my)), static_cast<float>(e.wheel.y));
                break;
            }
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                // Shift is allowed, since a key code names the unshifted key and Shift+A still
                // arrives as "a". Ctrl, Alt and the system key are left to shortcuts.
                const bool plain = (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
                switch (k) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK: input_.backKey(); break;
                    case SDLK_BACKSPACE: input_.backspaceKey(); break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        if (!e.key.repeat) input_.keyPress("enter");
                        break;
                    case SDLK_TAB: input_.keyPress(shift ? "shift+tab" : "tab"); break;
                    default:
                        // A held key repeats only Tab; a betting key pressed once acts once.
                        if (e.key.repeat || !plain) break;
                        // Digits and letters have consecutive key codes, so the distance from the
                        // first gives the character. On the keypad SDL places 0 after 9, which is
                        // why it has a branch of its own.
                        if (k >= SDLK_0 && k <= SDLK_9)
                            input_.keyPress(std::string(1, char('0' + (k - SDLK_0))));
                        else if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
                            input_.keyPress(std::string(1, char('1' + (k - SDLK_KP_1))));
                        else if (k == SDLK_KP_0)
                            input_.keyPress("0");
                        else if (k >= SDLK_a && k <= SDLK_z)
                            input_.keyPress(std::string(1, char('a' + (k - SDLK_a))));
                        break;
                }
                break;
            }
            case SDL_TEXTINPUT: input_.textTyped(e.text.text); break;
            case SDL_WINDOWEVENT:
                forceRedraw_ = true;  // exposed, resized, restored: draw again
                break;
            default: break;
        }
    }
}

// --- drawing and hit tests --------------------------------------------------------------------------------

const std::vector<DrawItem>& Engine::drawList() {
    // The list is reused as long as neither the graph version nor the scene has changed. Whatever
    // alters what is collected must therefore raise the version through Node::noteGraphChange(),
    // or drawing and touches keep using the old list.
    if (drawCacheValid_ && drawCacheVersion_ == Node::graphVersion() && drawCacheScene_ == scene_.get())
        return drawCache_;
    drawCache_.clear();
    unsigned seq = 0;
    if (scene_) collectDrawList(scene_->root(), layers_, drawCache_, seq);
    // Collected second with the same counter, so persistent objects lie above the scene's where
    // layer and order are equal.
    collectDrawList(*persistent_, layers_, drawCache_, seq);
    sortDrawList(drawCache_);
    drawCacheVersion_ = Node::graphVersion();
    drawCacheScene_ = scene_.get();
    drawCacheValid_ = true;
    return drawCache_;
}

// With a window the frame is drawn again and saved from its renderer; otherwise a renderer without
// a window is made for this one picture. False means there was no such renderer or the file could
// not be written.
bool Engine::saveScreenshot(const std::filesystem::path& file) {
    if (renderer_ && window_) {
        renderer_->drawFrame(drawList(), mainCamera(), frame_);
        return renderer_->savePng(file);
    }
    auto shot = Renderer::offscreen(options_.width, options_.height, {options_.fontPath, options_.boldFontPath});
    if (!shot) return false;
    // The screen size is swapped for that of the picture while it is drawn, so code asking the
    // engine for the size gets matching numbers, and is put back afterwards.
    int w = screenW_, h = screenH_;
    screenW_ = options_.width;
    screenH_ = options_.height;
    shot->drawFrame(drawList(), mainCamera(), frame_);
    screenW_ = w;
    screenH_ = h;
    bool ok = shot->savePng(file);
    if (ok) logInfo("screenshot written to {}", file.string());
    return ok;
}

HitResult Engine::hitTest(Vec2 world) { return velmora::hitTest(drawList(), world); }

BoxCollider2D* Engine::overlapPoint(Vec2 world) { return topCollider(drawList(), world); }

Vec2 Engine::screenToWorld(Vec2 screen) {
    if (Camera* c = mainCamera()) return c->screenToWorld(screen, screenW_, screenH_);
    // Without a camera the view is 10.8 world units high, centred on the origin with y pointing
    // up. On a 1920 by 1080 screen k is 0.01, so the corner (0, 0) becomes (-9.6, 5.4).
    float k = 10.8f / std::max(1, screenH_);
    return {(screen.x - screenW_ / 2.0f) * k, (screenH_ / 2.0f - screen.y) * k};
}

Vec2 Engine::worldToScreen(Vec2 world) {
    if (Camera* c = mainCamera()) return c->worldToScreen(screenW_, screenH_).apply(world);
    // The inverse of the fallback in screenToWorld(): at a height of 1080 k is 100, and on a
    // screen 1920 wide the point (1, 1) lands on (1060, 440).
    float k = std::max(1, screenH_) / 10.8f;
    return {screenW_ / 2.0f + world.x * k, screenH_ / 2.0f - world.y * k};
}

// Picks where a finger would aim, in world coordinates: the centre of the first enabled graphic
// that takes touches, else of the collider, else of the first enabled graphic, else the node's
// position.
Vec2 Engine::nodeTouchPoint(Node& n) const {
    Graphic* any = nullptr;
    for (const auto& c : n.components()) {
        if (auto* g = c->kind() == ComponentKind::Graphic ? static_cast<Graphic*>(c.get()) : nullptr;
            g && g->enabled()) {
            if (g->raycastTarget()) return n.localToWorld(g->localRect().center());
            if (!any) any = g;
        }
    }
    if (auto* col = n.getComponent<BoxCollider2D>()) return n.localToWorld(col->localRect().center());
    if (any) return n.localToWorld(any->localRect().center());
    return n.position().xy();
}

// Tries the visible objects of that name in turn and touches the first one a real press would
// reach; the rest are left alone. If none can be reached, Blocked tells that something lay on top
// of at least one, and NoTarget that nothing was hit at any of their points.
TouchResult Engine::touch(std::string_view name) {
    // Candidates: objects with that name, or whose path ends with it ("Popup/bt_ok").
    std::vector<Node*> found;
    const bool isPath = name.find('/') != std::string_view::npos;
    if (scene_) collectTouchCandidates(scene_->root(), name, isPath, found);
    collectTouchCandidates(*persistent_, name, isPath, found);
    if (found.empty()) {
        logDebug("touch '{}': no such object", name);
        return TouchResult::NotFound;
    }
    std::vector<Node*> shown;
    for (Node* n : found)
        if (n->activeInHierarchy()) shown.push_back(n);
    if (shown.empty()) {
        logDebug("touch '{}': hidden", name);
        return TouchResult::Hidden;
    }
    TouchResult result = TouchResult::NoTarget;
    for (Node* n : shown) {
        Vec2 p = nodeTouchPoint(*n);
        HitResult hit = hitTest(p);
        if (!hit.node) continue;
        Selectable* own = nearestUp<Selectable>(n);
        Selectable* routed = nearestUp<Selectable>(hit.node);
        // The touch counts as reaching n when it hits n or something inside it, or when both
        // belong to the same control. A label in a button thus passes even if the button's
        // background is what takes the hit.
        bool reaches = isWithin(hit.node, n) || (own && routed == own);
        if (!reaches) {
            logDebug("touch '{}': '{}' lies on top", name, hit.node->path());
            result = TouchResult::Blocked;
            continue;
        }
        const TouchResult outcome = outcomeOf(routed, hit.collider != nullptr);
        input_.pressAt(p, worldToScreen(p));
        input_.releaseAt(p);
        // Returns without looking at further candidates, since the click may have changed the tree
        // and left those pointers stale.
        return outcome;
    }
    return result;
}

// Takes the first visible match without checking whether something covers it. No value means that
// the object is missing or hidden.
std::optional<Vec2> Engine::screenPointOf(std::string_view name) {
    std::vector<Node*> found;
    const bool isPath = name.find('/') != std::string_view::npos;
    if (scene_) collectTouchCandidates(scene_->root(), name, isPath, found);
    collectTouchCandidates(*persistent_, name, isPath, found);
    for (Node* n : found)
        if (n->activeInHierarchy()) return worldToScreen(nodeTouchPoint(*n));
    return std::nullopt;
}

// Sends a secondary press, the same call a right click makes, to the first visible match. Clicked
// here says only that the press was sent; unlike touch(), this does not check what lies on top.
TouchResult Engine::hold(std::string_view name) {
    std::vector<Node*> found;
    const bool isPath = name.find('/') != std::string_view::npos;
    if (scene_) collectTouchCandidates(scene_->root(), name, isPath, found);
    collectTouchCandidates(*persistent_, name, isPath, found);
    if (found.empty()) return TouchResult::NotFound;
    for (Node* n : found) {
        if (!n->activeInHierarchy()) continue;
        input_.secondaryPressAt(nodeTouchPoint(*n));
        return TouchResult::Clicked;
    }
    return TouchResult::Hidden;
}

// The press and release are delivered even when nothing is hit, as with a real touch on an empty
// spot. The result is worked out beforehand, because the handlers may change or delete what was
// hit.
TouchResult Engine::touchAt(Vec2 world) {
    HitResult hit = hitTest(world);
    const TouchResult outcome = hit.node ? outcomeOf(nearestUp<Selectable>(hit.node), hit.collider != nullptr)
                                         : TouchResult::NoTarget;
    input_.pressAt(world, worldToScreen(world));
    input_.releaseAt(world);
    return outcome;
}

}  // namespace velmora
