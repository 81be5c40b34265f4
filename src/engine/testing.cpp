/*
 * Builds an engine for tests with a fake platform and fake HTTP, which are handed to the engine
 * while plain pointers to them are kept for the test; loadLayout registers an inline layout as a
 * scene and loads it at once.
 */
#include "engine/testing.hpp"

#include "engine/log.hpp"
#include "engine/registry.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velmora {

TestEngine::TestEngine(TestEngineOptions options) {
    EngineOptions eo;
    eo.headless = true;
    eo.clock = options.clock;
    eo.lang = options.lang;
    eo.width = options.width;
    eo.height = options.height;
    eo.rethrowTaskErrors = true;
    auto fake = std::make_unique<FakePlatform>();
    fake->language = options.lang;
    platform_ = fake.get();
    eo.platform = std::move(fake);
    auto http = std::make_unique<FakeHttp>();
    http_ = http.get();
    eo.http = std::move(http);
    engine_ = std::make_unique<Engine>(std::move(eo));
}

TestEngine::~TestEngine() { engine_.reset(); }

Scene& TestEngine::loadLayout(const std::string& layoutJson, std::function<void(Scene&)> setup,
                              const std::string& name) {
    // The counter gives each inline layout its own asset path, so a second one under the same
    // scene name does not replace the first one's JSON.
    std::string layout = "__test_layout_" + std::to_string(++counter_);
    engine_->assets().putJson("layouts/" + layout + ".json", Json::parse(layoutJson));
    SceneRegistry::instance().add(SceneDefinition{name, layout, std::move(setup)});
    return load(name);
}

Scene& TestEngine::load(const std::string& name) {
    if (!engine_->loadSceneNow(name)) throw std::runtime_error("no scene " + name);
    return *engine_->scene();
}

}  // namespace velmora
