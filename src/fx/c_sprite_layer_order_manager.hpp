#pragma once
// The shared drawing-order counter of the table: every card or chip placed or moved takes the next
// value, so the one moved last is drawn over the others. The table resets it when it builds the deck.

#include "fx/c_singleton.hpp"

#include <cstdint>

namespace velmora {

class CSpriteLayerOrderManager : public CSingleton<CSpriteLayerOrderManager> {
public:
    std::int32_t order = 0;
    // Adds one and returns the new value.
    std::int32_t Order() { return ++order; }
    void reset() { order = 0; }
};

}  // namespace velmora
