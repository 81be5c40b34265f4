#include "app/print_save.hpp"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/online/local_profile.hpp"
#include "core/json_read.hpp"
#include "data/game_data.hpp"
#include "engine/store/key_value_store.hpp"

namespace velmora {

namespace {

// The sign-in profile's identifier and name (never its secret), or null without a profile.
nlohmann::ordered_json profileOf(const std::filesystem::path& dataFolder) {
    LocalProfile p;
    if (!readProfile(dataFolder, p)) return nullptr;
    nlohmann::ordered_json j;
    j["userId"] = p.userId;
    j["userName"] = p.userName;
    return j;
}

}  // namespace

PrintedSave printSave(const std::filesystem::path& dataFolder) {
    const std::vector<std::string_view> keys = GameData::recordKeys();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const std::filesystem::path file = dataFolder / kStoreFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        for (std::string_view key : keys) out[std::string(key)] = nullptr;
        out["PROFILE"] = profileOf(dataFolder);
        return {0, out.dump(2)};
    }
    auto opened = SqliteKeyValueStore::open(file);
    if (!opened.store) return {1, opened.error};
    for (std::string_view name : keys) {
        const std::string key(name);
        StoreRead r = opened.store->read(key);
        if (r.failed()) return {1, "the saved game " + file.string() + " cannot be read: " + r.error};
        if (!r.found()) {
            out[key] = nullptr;
            continue;
        }
        // A record is shown as the object it holds; a value that is not JSON is shown as its text.
        auto parsed = readJson<nlohmann::ordered_json>(*r.value);
        out[key] = parsed.is_discarded() ? nlohmann::ordered_json(*r.value) : parsed;
    }
    out["PROFILE"] = profileOf(dataFolder);
    return {0, out.dump(2)};
}

}  // namespace velmora
