#pragma once
// A lobby on a headless engine over a memory store, with the saved records a test sets, the game's
// clock at a fixed local time and the advertisements answered by the test.
//
//   LobbyFixture f;
//   f.save.game.gameMoney = "50000";              // before open()
//   f.open();                                      // the start steps have run
//   f.touch("Room0");                              // asserts the touch reached its button
//   f.ads.grant();                                 // the advertisement asked for pays its reward
//   EXPECT_EQ(f.saved().game.gameMoney, "1000000000");
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/store_utility.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/testing.hpp"
#include "fx/fx_components.hpp"
#include "lobby/lobby_ads.hpp"
#include "lobby/loby_manager.hpp"
#include "lobby/loby_ui_manager.hpp"

namespace velmora::testing_lobby {

// Rewarded advertisements held until the test grants them or closes them early; interstitials counted.
struct HeldAds {
    bool fill = true;
    int asked = 0, interstitials = 0;
    std::vector<std::function<void()>> pending, early;
    void grant() {
        auto p = std::move(pending);
        pending.clear();
        early.clear();
        for (auto& r : p) r();
    }
    void closeEarly() {
        auto e = std::move(early);
        early.clear();
        pending.clear();
        for (auto& r : e)
            if (r) r();
    }
};

struct LobbyFixture {
    TestEngine t;
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    HeldAds ads;
    lobby_ads::ScopedAnswer answer{[this](std::function<void()> reward, std::function<void()> closedEarly) {
                                       ++ads.asked;
                                       if (!ads.fill) return false;
                                       ads.pending.push_back(std::move(reward));
                                       ads.early.push_back(std::move(closedEarly));
                                       return true;
                                   },
                                   [this] { ++ads.interstitials; }};
    // The records the lobby starts from (a fresh install's unless a test changes them).
    struct {
        GameData::SetUp setUp = GameData::SetUp::defaults();
        GameData::Game game = GameData::Game::defaults();
        GameData::AdTime adTime = GameData::AdTime::defaults();
        GameData::EventLog eventLog = GameData::EventLog::defaults("250310");
    } save;
    std::string now = "2025-03-10 12:00:00";
    std::vector<nlohmann::ordered_json> log;

    LobbyFixture() {
        registerFxComponents();
        LobyInfo::resetRunState();
        GameInfo::IS_PLAY = true;  // the greeting has its own test
        RunLog::setSink([this](std::string_view ev, const nlohmann::ordered_json& f) {
            nlohmann::ordered_json line{{"ev", ev}};
            line.update(f);
            log.push_back(line);
        });
    }
    ~LobbyFixture() {
        RunLog::setSink({});
        GameClock::useDeviceClock();
        Utility::setRandomSource({});
    }

    // Writes the records, opens the lobby and runs its first frame (the start steps).
    void open() {
        StoreUtility::setDeviceStore(store);
        GameData& gd = GameData::Instance();
        gd.setUp = save.setUp;
        gd.game = save.game;
        gd.adTime = save.adTime;
        gd.eventLog = save.eventLog;
        ASSERT_TRUE(gd.saveAll().ok());
        ASSERT_TRUE(gd.init().ok());
        Engine* e = &t.engine();
        const double start = e->time();
        GameClock::startAt(*LocalTime::parse(now), [e, start] { return e->time() - start; });
        t.load("LobyScene");
        t->runFrames(1);
    }

    LobyManager& lobby() { return *t->scene()->root().getComponent<LobyManager>(); }
    bool shown(UI_LOBY page) { return LobyUIManager::Instance().isShown(page); }
    void touch(const std::string& name) {
        ASSERT_EQ(t->touch(name), TouchResult::Clicked) << name;
        t->runFrames(1);
    }
    // The records as they are in the store (what a restart would find).
    GameData saved() {
        GameData d(store);
        EXPECT_TRUE(d.loadAll().ok());
        return d;
    }
    std::string text(const std::string& path) {
        // "Panel/child": the first object named Panel, then the first named child anywhere below it.
        const auto slash = path.find('/');
        Node* n = t->scene()->root().findDeep(path.substr(0, slash));
        if (n && slash != std::string::npos) n = n->findDeep(path.substr(slash + 1));
        if (!n) return "<no " + path + ">";
        auto* tb = n->getComponent<TextBase>();
        if (!tb) tb = n->getComponentInChildren<TextBase>(true);
        return tb ? tb->text() : "<no text>";
    }
    // The events of the run's log, in order, by name.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& l : log) out.push_back(l["ev"].get<std::string>());
        return out;
    }
};

}  // namespace velmora::testing_lobby
