/*
 * Builds an engine with its bindings, points the game's shared store and sound manager at
 * in-memory and recording versions, then starts a table run on top. start() needs that store in
 * place, because it saves the money there before the run begins.
 */
#include "table_session.hpp"

#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/store_utility.hpp"
#include "engine/audio/audio.hpp"
#include "engine/store/key_value_store.hpp"
#include "table/table_run.hpp"

namespace velmora::bench {

Session::Session(const SessionOptions& o)
    : engine_(startEngine(o)), bindings_(std::make_unique<GameBindings>(*engine_)), options_(o) {
    StoreUtility::setDeviceStore(std::make_shared<MemoryKeyValueStore>());
    SoundManager::Instance().setBackend(std::make_shared<RecordingAudio>(engine_->assets().roots()));
}

Session::~Session() {
    TableRun::end();
    // The sound manager outlives the session, so it gets a backend built without this engine's
    // asset roots before the engine goes.
    SoundManager::Instance().setBackend(std::make_shared<RecordingAudio>());
    // The bindings were built on the engine, so they go first.
    bindings_.reset();
    engine_.reset();
}

bool Session::start() {
    // The money is on record before the run starts: the table's entry rule reads it.
    if (!options_.money.empty()) {
        GameData& gd = GameData::Instance();
        gd.init();
        gd.game.gameMoney = options_.money;
        gd.save(GameData::GAME);
    }
    auto first = TableRun::begin(*engine_, options_.table);
    if (!first) return false;
    return engine_->loadSceneNow(first->empty() ? std::string("LobyScene") : *first);
}

}  // namespace velmora::bench
