#include "app/print_save.hpp"

#include <array>
#include <system_error>

#include <nlohmann/json.hpp>

#include "data/game_data.hpp"
#include "engine/store/key_value_store.hpp"

namespace velmora {

PrintedSave printSave(const std::filesystem::path& dataFolder) {
    constexpr std::array<const char*, 4> kKeys = {GameData::SET_UP, GameData::GAME, GameData::AD_TIME,
                                                  GameData::EVENT_LOG};
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const std::filesystem::path file = dataFolder / kStoreFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        for (const char* key : kKeys) out[key] = nullptr;
        return {0, out.dump(2)};
    }
    auto opened = SqliteKeyValueStore::open(file);
    if (!opened.store) return {1, opened.error};
    for (const char* key : kKeys) {
        StoreRead r = opened.store->read(key);
        if (r.failed()) return {1, "the saved game " + file.string() + " cannot be read: " + r.error};
        if (!r.found()) {
            out[key] = nullptr;
            continue;
        }
        // A record is shown as the object it holds; a value that is not JSON is shown as its text.
        auto parsed = nlohmann::ordered_json::parse(*r.value, nullptr, false);
        out[key] = parsed.is_discarded() ? nlohmann::ordered_json(*r.value) : parsed;
    }
    return {0, out.dump(2)};
}

}  // namespace velmora
