#pragma once
// CMovingObject: a timed move of a card or chip from `begin` to `to` (world units) in `duration`
// seconds. Kind "coin" eases out (f = 1 - 2^(-10 p): fast start, slow finish), any other kind eases in
// (f = 2^(10 (p - 1))). The object lands exactly on `to` in the first frame after the time is up. A new
// run replaces a move in progress; the moved sprite takes the next shared drawing order.

#include "engine/graphics.hpp"

#include <string>

namespace velmora {

class CMovingObject : public Component {
public:
    Vec2 begin{0, 0}, to{0, 0};
    float duration = 0.1f;
    SpriteRenderer* sprite_renderer = nullptr;  // the first sprite on the object or below it

    void run(const std::string& movingKind);
    void setSortingName(const std::string& name);
    bool isMoving() const { return moving_; }
    void stop() { moving_ = false; }

    // The eased share of the way after a share p of the time.
    static float easedFraction(const std::string& movingKind, float p);

    void awake() override;
    void update(float dt) override;
    void onDisable() override { moving_ = false; }
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override;

private:
    void place(double now);
    bool moving_ = false;
    bool coin_ = false;
    double start_ = 0;
};

}  // namespace velmora
