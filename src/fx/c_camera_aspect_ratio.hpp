#pragma once
// CCameraAspectRatio: keeps the picture at 16:9 on any screen. A taller screen gets a full-width band
// centred vertically, a wider one a full-height band centred horizontally; the renderer clears the
// whole screen to black first, so the bars are black. The fit is computed when the camera is created
// and again whenever the window changes size.

#include "engine/graphics.hpp"

namespace velmora {

// The viewport (fractions of the screen: x, y from the lower-left corner, width, height) for a screen.
Rect cameraAspectViewport(int screenWidth, int screenHeight);

class CCameraAspectRatio : public Component {
public:
    void awake() override;
    void update(float dt) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<CCameraAspectRatio>(); }

private:
    void apply();
    int appliedW_ = -1, appliedH_ = -1;
};

}  // namespace velmora
