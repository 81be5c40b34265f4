// Engine costs: resuming many waiting sequences, one frame's update of a busy scene (no drawing), and
// drawing a static screen with warm caches.
#include "engine/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/testing.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace velmora {
namespace {

Task everyFrame(long* counter) {
    for (;;) {
        co_await nextFrame();
        ++*counter;
    }
}

Task everyTimer(long* counter) {
    for (;;) {
        co_await wait(1.0 / 60.0);
        ++*counter;
    }
}

// One frame of the scheduler with 1,000 sequences waiting for it.
void BM_Resume1000FrameWaiters(benchmark::State& state) {
    Ticks now = 0;
    Scheduler s(&now);
    long resumed = 0;
    for (int i = 0; i < 1000; ++i) s.start(everyFrame(&resumed));
    for (auto _ : state) {
        now += kTicksPerFrame;
        s.tick();
    }
    state.counters["resumed/frame"] = double(resumed) / double(state.iterations());
}
BENCHMARK(BM_Resume1000FrameWaiters)->Unit(benchmark::kMicrosecond);

// The same with 1,000 timers that fall due every frame.
void BM_Resume1000Timers(benchmark::State& state) {
    Ticks now = 0;
    Scheduler s(&now);
    long resumed = 0;
    for (int i = 0; i < 1000; ++i) s.start(everyTimer(&resumed));
    for (auto _ : state) {
        now += kTicksPerFrame;
        s.tick();
    }
    state.counters["resumed/frame"] = double(resumed) / double(state.iterations());
}
BENCHMARK(BM_Resume1000Timers)->Unit(benchmark::kMicrosecond);

std::string busyScene() {
    std::string nodes = R"({"name": "Main Camera", "Camera": {}})";
    for (int i = 0; i < 60; ++i)
        nodes += R"(, {"name": "card)" + std::to_string(i) + R"(", "pos": [)" + std::to_string(-9 + (i % 15) * 1.2) +
                 ", " + std::to_string(-4 + (i / 15) * 2.0) + R"(], "layer": "Default", "order": )" +
                 std::to_string(i) + R"(, "SpriteRenderer": {"sprite": "c_1"}})";
    nodes += R"(, {"name": "Canvas", "Canvas": {}, "children": [)";
    for (int i = 0; i < 30; ++i) {
        if (i) nodes += ",";
        nodes += R"({"name": "text)" + std::to_string(i) + R"(", "pos": [)" + std::to_string(-800 + (i % 6) * 300) +
                 ", " + std::to_string(-400 + (i / 6) * 180) +
                 R"(], "Text": {"text": "<color=#FFD700>1억</color> 2345만냥", "size": 36}})";
    }
    nodes += "]}";
    return R"({"nodes": [)" + nodes + "]}";
}

// One frame's update of a table-sized scene: 60 sprites, 30 texts, 20 running tweens, no drawing.
void BM_FrameUpdateBusyScene(benchmark::State& state) {
    Log::setQuiet(true);
    TestEngine t({ClockMode::FixedStep});
    Scene& s = t.loadLayout(busyScene());
    for (int i = 0; i < 20; ++i) {
        Node* n = s.find("card" + std::to_string(i));
        t->tweens().move(*n, {0, 0, 0}, 1.0f).ease(Ease::OutExpo).loops(-1, LoopType::Yoyo);
    }
    t->step();
    for (auto _ : state) t->step();
    state.counters["tweens"] = double(t->tweens().activeCount());
    Log::setQuiet(false);
}
BENCHMARK(BM_FrameUpdateBusyScene)->Unit(benchmark::kMicrosecond);

// Drawing that scene again and again (textures and glyph runs cached) with the software renderer.
void BM_DrawStaticScene(benchmark::State& state) {
    Log::setQuiet(true);
    TestEngine t({ClockMode::FixedStep, "ko", 1280, 720});
    t.loadLayout(busyScene());
    t->step();
    auto r = Renderer::offscreen(1280, 720, {t->options().fontPath, t->options().boldFontPath});
    std::uint64_t frame = 0;
    r->drawFrame(t->drawList(), t->mainCamera(), ++frame);
    for (auto _ : state) r->drawFrame(t->drawList(), t->mainCamera(), ++frame);
    state.counters["textures"] = double(r->cachedTextures());
    Log::setQuiet(false);
}
BENCHMARK(BM_DrawStaticScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
