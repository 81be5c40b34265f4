/*
 * Fits a 16:9 viewport to the screen size and writes it to the camera on the same object. The size
 * last applied is kept, so update() recomputes only after a change.
 */
#include "fx/c_camera_aspect_ratio.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace velmora {

Rect cameraAspectViewport(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {0, 0, 1, 1};
    const float target = 16.0f / 9.0f;
    // Screen shape relative to 16:9. For 1024x768 r is 0.75: the band is 0.75 high and starts at y
    // = 0.125.
    float r = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / target;
    if (r < 1.0f) return {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
    float w = 1.0f / r;
    return {(1.0f - w) / 2.0f, 0.0f, w, 1.0f};
}

void CCameraAspectRatio::awake() { apply(); }

void CCameraAspectRatio::update(float) {
    Engine& e = engine();
    if (e.screenWidth() != appliedW_ || e.screenHeight() != appliedH_) apply();
}

void CCameraAspectRatio::apply() {
    Engine& e = engine();
    // Stored before the camera is looked up, so a missing camera is warned about once per size,
    // not in each frame.
    appliedW_ = e.screenWidth();
    appliedH_ = e.screenHeight();
    if (auto* cam = getComponent<Camera>()) {
        cam->viewport = cameraAspectViewport(appliedW_, appliedH_);
    } else {
        logWarn("CCameraAspectRatio on '{}', which has no camera", node().name());
    }
}

}  // namespace velmora
