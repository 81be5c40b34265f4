#pragma once
// A headless engine for tests: no window, a virtual clock (or fixed steps), sequence errors thrown out
// of the frame, a fake platform and fake HTTP, Korean strings by default, and scenes written inline.
//
//   TestEngine t;
//   Scene& s = t.loadLayout(R"({"nodes": [{"name": "bt_ok", "size": [200, 80], "Image": {}, "Button": {}}]})");
//   int clicks = 0;
//   s.findComponent<Button>("bt_ok")->onClick([&] { ++clicks; });
//   EXPECT_EQ(t->touch("bt_ok"), TouchResult::Clicked);
//   t->runFor(2.0);   // two seconds of game time, in a few frames

#include "engine/engine.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace velmora {

struct TestEngineOptions {
    ClockMode clock = ClockMode::Virtual;
    std::string lang = "ko";
    int width = 1920, height = 1080;
};

class TestEngine {
public:
    explicit TestEngine(TestEngineOptions options = {});
    ~TestEngine();

    Engine& engine() { return *engine_; }
    Engine* operator->() { return engine_.get(); }
    FakePlatform& platform() { return *platform_; }
    // Answers every HTTP request from its script (requests nobody scripted fail as unreachable).
    FakeHttp& http() { return *http_; }

    // Loads a scene from an inline layout ({"nodes": [...]}) under the name `name`; `setup` runs once
    // the layout is alive (add a controller there).
    Scene& loadLayout(const std::string& layoutJson, std::function<void(Scene&)> setup = {},
                      const std::string& name = "TestScene");
    // Loads a registered scene.
    Scene& load(const std::string& name);

private:
    std::unique_ptr<Engine> engine_;
    FakePlatform* platform_ = nullptr;
    FakeHttp* http_ = nullptr;
    int counter_ = 0;
};

}  // namespace velmora
