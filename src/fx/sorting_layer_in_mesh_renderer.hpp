#pragma once
// SortingLayerInMeshRenderer: when the scene starts, puts the object's text mesh into a sprite sorting
// layer and order (both set in the layout), so the text is drawn among the sprites.

#include "engine/graphics.hpp"
#include "engine/json_util.hpp"

#include <string>

namespace velmora {

class SortingLayerInMeshRenderer : public Component {
public:
    std::string sortingLayerName = "Default";
    std::int32_t sortingOrder = 0;

    void start() override { node().setSorting(sortingLayerName, sortingOrder); }
    void configure(const Json& j) override {
        sortingLayerName = readOr<std::string>(j, "sortingLayerName", sortingLayerName);
        sortingOrder = readOr(j, "sortingOrder", sortingOrder);
    }
    std::unique_ptr<Component> clone() const override { return std::make_unique<SortingLayerInMeshRenderer>(*this); }
};

}  // namespace velmora
