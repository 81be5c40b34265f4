// How long the player waits for the money to be on disk after a bet: one save("GAME") into the
// SQLite store, synced. The store lives in a fresh folder under the temp folder, or under
// $VELMORA_BENCH_DIR when that is set (to measure a particular disk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/game_data.hpp"

namespace velmora {
namespace {

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("VELMORA_BENCH_DIR");
        path_ = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().string()) /
                ("velmora_save_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The saved game in the SQLite store of a fresh bench folder, as the game keeps it on the device.
class SavedGameOnDisk {
public:
    // False, with the benchmark skipped for the reason, when the store or its records cannot be opened.
    bool open(benchmark::State& state) {
        auto opened = SqliteKeyValueStore::open(folder_.path() / kStoreFileName);
        if (!opened.store) {
            state.SkipWithError(opened.error.c_str());
            return false;
        }
        data_ = std::make_unique<GameData>(opened.store);
        if (!data_->init()) {
            state.SkipWithError("init failed");
            return false;
        }
        return true;
    }
    GameData& data() { return *data_; }

private:
    BenchFolder folder_;  // outlives the store: declared first, destroyed last
    std::unique_ptr<GameData> data_;
};

// Runs `save` once per iteration and reports the median and the 99th percentile of single saves.
template <class Save>
void timeSaves(benchmark::State& state, Save save) {
    std::vector<double> micros;
    micros.reserve(4096);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!save()) {
            state.SkipWithError("save failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_SaveGameDurable(benchmark::State& state) {
    SavedGameOnDisk disk;
    if (!disk.open(state)) return;
    GameData& data = disk.data();
    long n = 0;
    timeSaves(state, [&] {
        data.game.gameMoney = std::to_string(1000000000 + ++n * 7919);
        return static_cast<bool>(data.save(GameData::GAME));
    });
}
BENCHMARK(BM_SaveGameDurable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Money moving into the coffer: GAME and EVENT_LOG in one transaction.
void BM_SaveGameAndCofferDurable(benchmark::State& state) {
    SavedGameOnDisk disk;
    if (!disk.open(state)) return;
    GameData& data = disk.data();
    long n = 0;
    timeSaves(state, [&] {
        ++n;
        data.game.gameMoney = std::to_string(1000000000 - n);
        data.eventLog.eventLog1 = std::to_string(n);
        return static_cast<bool>(data.save({GameData::GAME, GameData::EVENT_LOG}));
    });
}
BENCHMARK(BM_SaveGameAndCofferDurable)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The record's JSON text alone, without the disk.
void BM_SaveGameInMemory(benchmark::State& state) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    GameData data{store};
    data.init();
    long n = 0;
    for (auto _ : state) {
        data.game.gameMoney = std::to_string(1000000000 + ++n);
        benchmark::DoNotOptimize(data.save(GameData::GAME));
    }
}
BENCHMARK(BM_SaveGameInMemory);

}  // namespace
}  // namespace velmora
