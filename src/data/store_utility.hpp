#pragma once
// The key-value helpers the game's records are saved with, over the device's store.
//
// The store is the one the app opened for the run (setDeviceStore); every helper also comes in a
// form that takes the store to use, for code that is handed its own (tests, tools).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/record_json.hpp"
#include "engine/store/key_value_store.hpp"

namespace velmora {

class StoreUtility {
public:
    // The store of the run. Until one is set, a memory store stands in (and says so once on stderr),
    // so nothing is written to disk by accident.
    static void setDeviceStore(std::shared_ptr<KeyValueStore> store);
    static std::shared_ptr<KeyValueStore> deviceStorePtr();
    static KeyValueStore& deviceStore() { return *deviceStorePtr(); }

    // True when the store has a value under `key`.
    static bool isSaveData(std::string_view key) { return isSaveData(deviceStore(), key); }
    static bool isSaveData(KeyValueStore& store, std::string_view key) { return store.contains(key); }

    // Stores the text `data` under `key`.
    static StoreStatus dataSave(std::string_view key, std::string_view data) {
        return dataSave(deviceStore(), key, data);
    }
    static StoreStatus dataSave(KeyValueStore& store, std::string_view key, std::string_view data) {
        return store.write(key, data);
    }

    // The text under `key`, or none when the key is absent.
    static std::optional<std::string> dataLoad(std::string_view key) { return dataLoad(deviceStore(), key); }
    static std::optional<std::string> dataLoad(KeyValueStore& store, std::string_view key) { return store.get(key); }

    // Stores the JSON text of the record (its public fields by name, in order) under `key`.
    template <JsonRecord T>
    static StoreStatus jsonDataSave(std::string_view key, const T& obj) {
        return jsonDataSave(deviceStore(), key, obj);
    }
    template <JsonRecord T>
    static StoreStatus jsonDataSave(KeyValueStore& store, std::string_view key, const T& obj) {
        return store.write(key, recordToText(obj));
    }

    // The record parsed from the text under `key`; none when the key is absent or its value is not a
    // JSON object (missing or mistyped fields read as zero or empty).
    template <JsonRecord T>
    static std::optional<T> jsonDataLoad(std::string_view key) {
        return jsonDataLoad<T>(deviceStore(), key);
    }
    template <JsonRecord T>
    static std::optional<T> jsonDataLoad(KeyValueStore& store, std::string_view key) {
        auto text = store.get(key);
        if (!text) return std::nullopt;
        return recordFromText<T>(*text);
    }
};

}  // namespace velmora
