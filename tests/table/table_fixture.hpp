#pragma once
// A whole visit to the table, headless on the virtual clock: the saved game in memory, the run's
// options, the hand log captured in memory, the game's texts bound to the engine's string table, and
// helpers to read the log back.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bindings/game_bindings.hpp"
#include "core/poker_info.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/store_utility.hpp"
#include "data/tables/utility.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/testing.hpp"
#include "fx/fx_components.hpp"
#include "table/game_manager.hpp"
#include "table/table_run.hpp"

namespace velmora::testing_table {

using Line = nlohmann::json;

struct Visit {
    int room = 1;
    int vip = 0;
    long long hands = 3;
    AutoplayPolicy policy = AutoplayPolicy::CALL;
    int speed = 0;
    std::uint64_t seed = 7;
    std::string money = "1000000000";  // the player's saved money
    std::string lang = "ko";
    ItemPolicy items = ItemPolicy::NEVER;
    int width = 1920, height = 1080;  // the screen (and its shape) the table is laid out on
};

class TableVisit {
public:
    explicit TableVisit(const Visit& v) : t_(options(v)), bindings_(t_.engine()) {
        registerFxComponents();
        StoreUtility::setDeviceStore(std::make_shared<MemoryKeyValueStore>());
        GameData& gd = GameData::Instance();
        gd.init();
        gd.game.gameMoney = v.money;
        gd.setUp.speed = 1;  // the run's --speed overrides it
        TableRun::reset();
        TableOptions o;
        o.room = v.room;
        if (v.room == 6) o.vip = v.vip;
        o.hands = v.hands;
        o.autoplay = v.policy;
        o.speed = v.speed;
        o.items = v.items;
        TableRun::setOptions(o);
        TableRun::log().captureToString();
        TableRun::enterRoom(v.room, v.vip);
        WhaTooUtility::seed(v.seed);
        Utility::seedRandom(v.seed + 1);
    }
    ~TableVisit() { TableRun::reset(); }

    // Plays until the run ends (the hands are played or the visit is over); false on a time-out.
    bool play(double maxSeconds = 20000) {
        t_.load("PlayScene");
        return t_->runUntil([this] { return t_->quitting(); }, maxSeconds);
    }

    Engine& engine() { return t_.engine(); }
    TestEngine& test() { return t_; }

    std::vector<Line> lines() const {
        std::vector<Line> out;
        const std::string& text = TableRun::log().captured();
        std::size_t p = 0;
        while (p < text.size()) {
            std::size_t e = text.find('\n', p);
            if (e == std::string::npos) e = text.size();
            if (e > p) out.push_back(Line::parse(text.substr(p, e - p)));
            p = e + 1;
        }
        return out;
    }

private:
    static TestEngineOptions options(const Visit& v) {
        TestEngineOptions o;
        o.lang = v.lang;
        o.width = v.width;
        o.height = v.height;
        return o;
    }
    TestEngine t_;
    GameBindings bindings_;
};

inline std::vector<Line> ofEvent(const std::vector<Line>& lines, const std::string& ev) {
    std::vector<Line> out;
    for (const auto& l : lines)
        if (l["ev"] == ev) out.push_back(l);
    return out;
}

}  // namespace velmora::testing_table
