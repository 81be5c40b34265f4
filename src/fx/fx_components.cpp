/*
 * Fills the component registry with one factory per presentation component, keyed by the name that
 * layouts use.
 */
#include "fx/fx_components.hpp"

#include "engine/registry.hpp"
#include "fx/c_camera_aspect_ratio.hpp"
#include "fx/c_fade_effect.hpp"
#include "fx/c_moving_object.hpp"
#include "fx/sorting_layer_in_mesh_renderer.hpp"

namespace velmora {

void registerFxComponents() {
    auto& r = ComponentRegistry::instance();
    // The key is a plain string, independent of the class name to the compiler: renaming a class
    // does not change it, and layouts that use the old key keep matching.
    r.add("CCameraAspectRatio", [] { return std::make_unique<CCameraAspectRatio>(); });
    r.add("CImageFadeEffect", [] { return std::make_unique<CImageFadeEffect>(); });
    r.add("CSpriteFadeEffect", [] { return std::make_unique<CSpriteFadeEffect>(); });
    r.add("CTextFadeEffect", [] { return std::make_unique<CTextFadeEffect>(); });
    r.add("CMovingObject", [] { return std::make_unique<CMovingObject>(); });
    r.add("SortingLayerInMeshRenderer", [] { return std::make_unique<SortingLayerInMeshRenderer>(); });
}

}  // namespace velmora
