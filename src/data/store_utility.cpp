/*
 * Keeps the run's store in one static slot, which the setter replaces and the getter fills when
 * empty.
 */
#include "data/store_utility.hpp"

#include <cstdio>

namespace velmora {

namespace {

std::shared_ptr<KeyValueStore>& deviceStoreSlot() {
    static std::shared_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

void StoreUtility::setDeviceStore(std::shared_ptr<KeyValueStore> store) { deviceStoreSlot() = std::move(store); }

std::shared_ptr<KeyValueStore> StoreUtility::deviceStorePtr() {
    // By reference, so the fallback made below stays in the slot for later calls.
    auto& slot = deviceStoreSlot();
    if (!slot) {
        std::fprintf(stderr, "Saved data: no store was opened; this run keeps its data in memory only.\n");
        slot = std::make_shared<MemoryKeyValueStore>();
    }
    return slot;
}

}  // namespace velmora
