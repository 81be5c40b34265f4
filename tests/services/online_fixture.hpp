#pragma once
// A headless world for the online scenes: the saved game in memory, the game's texts bound to the
// engine, a scripted HTTP server behind the API base, a sign-in whose answer the test chooses, and a
// promotion picture cache in memory. Everything global is put back when the world goes.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/bindings/game_bindings.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/store_utility.hpp"
#include "data/tables/game_info.hpp"
#include "engine/graphics.hpp"
#include "engine/loading.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/testing.hpp"
#include "fx/fx_components.hpp"
#include "services/game_services.hpp"
#include "services/gcross.hpp"
#include "services/server_client.hpp"

namespace velmora::testing_online {

inline constexpr const char* API = "http://127.0.0.1:9/api/";

// A sign-in that answers on the next frame with what the test set.
class ScriptedSignIn : public GameServices {
public:
    explicit ScriptedSignIn(Engine& e) : engine_(e) {}
    bool succeed = true;
    std::string userId = "0123456789abcdef", userName = "tester";
    int calls = 0;
    void authenticate(std::function<void(SignInResult)> done) override {
        ++calls;
        SignInResult r{succeed, succeed ? userName : "", succeed ? userId : ""};
        engine_.startTask(answer(std::move(done), std::move(r)));
    }
    std::string secret() const override { return std::string(64, 'f'); }

private:
    static Task answer(std::function<void(SignInResult)> done, SignInResult r) {
        co_await nextFrame();
        done(std::move(r));
    }
    Engine& engine_;
};

// A small PNG of the given size, as a server would send it.
inline std::string pngBytes(int w = 8, int h = 8) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    std::string out(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

inline std::string envelope(const std::string& code, const nlohmann::json& data = nullptr,
                            const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json j = extra;
    j["result_code"] = code;
    j["result_msg"] = "test";
    if (!data.is_null()) j["result_data"] = data;
    return j.dump();
}

class OnlineWorld {
public:
    explicit OnlineWorld(std::string lang = "ko") : t_(options(lang)), bindings_(t_.engine()), signIn(t_.engine()) {
        // (t_ and bindings_ are declared first: the sign-in refers to the engine.)
        registerFxComponents();
        store = std::make_shared<MemoryKeyValueStore>();
        StoreUtility::setDeviceStore(store);
        GameData::Instance().init();
        GameInfo::resetRunState();
        ServerClient::reset();
        ServerClient::setApiBase(API);
        resetSignIn();
        setGameServices(&signIn);
        GCross& g = GCross::Instance();
        g.setPictureFolder({});
        g.log_page.clear();
        g.visibleMoreGameBT = false;
        RunLog::setSink([this](std::string_view ev, const nlohmann::ordered_json& f) {
            if (ev == "net") net.push_back(f);
        });
    }
    ~OnlineWorld() {
        RunLog::setSink({});
        setGameServices(nullptr);
        ServerClient::reset();
        resetSignIn();
        GameInfo::resetRunState();
        GCross::Instance().setPictureFolder({});
    }

    TestEngine& test() { return t_; }
    Engine& engine() { return t_.engine(); }
    FakeHttp& http() { return t_.http(); }
    FakePlatform& platform() { return t_.platform(); }
    Engine* operator->() { return &t_.engine(); }

private:
    static TestEngineOptions options(const std::string& lang) {
        TestEngineOptions o;
        o.lang = lang;
        return o;
    }
    TestEngine t_;
    GameBindings bindings_;

public:
    ScriptedSignIn signIn;
    std::shared_ptr<MemoryKeyValueStore> store;
    std::vector<nlohmann::ordered_json> net;
};

// True when the object of that name is shown (itself and all its parents active).
inline bool shown(Engine& e, std::string_view name) {
    Node* n = e.find(name);
    return n && n->activeInHierarchy();
}

}  // namespace velmora::testing_online
