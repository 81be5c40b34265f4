/*
 * Moves an object along a straight line whose progress is eased by time. run() records the kind
 * and start time and places the object at once; update() keeps calling place() until the time is
 * up. Set begin, to and duration before run(), because place() reads them afresh in each frame.
 */
#include "fx/c_moving_object.hpp"

#include "engine/engine.hpp"
#include "engine/json_util.hpp"
#include "fx/c_sprite_layer_order_manager.hpp"

#include <cmath>

namespace velmora {

float CMovingObject::easedFraction(const std::string& movingKind, float p) {
    if (movingKind == "coin") return 1.0f - std::pow(2.0f, -10.0f * p);
    return std::pow(2.0f, 10.0f * (p - 1.0f));
}

void CMovingObject::awake() { sprite_renderer = node().getComponentInChildren<SpriteRenderer>(true); }

void CMovingObject::run(const std::string& movingKind) {
    coin_ = movingKind == "coin";
    moving_ = true;
    // Takes a new order value per run, so the latest mover is drawn over earlier ones in its
    // layer.
    if (sprite_renderer) sprite_renderer->node().setSortingOrder(CSpriteLayerOrderManager::Instance().Order());
    start_ = engine().time();
    place(start_);
}

void CMovingObject::setSortingName(const std::string& name) {
    if (sprite_renderer) sprite_renderer->node().setSortingLayer(name);
}

void CMovingObject::place(double now) {
    double e = now - start_;
    // The curves do not meet both ends: coin reaches only 1 - 2^-10, about 0.999, at p = 1, so the
    // exact target is set here.
    if (e > duration) {
        node().setPosition({to.x, to.y, 0});
        moving_ = false;
        return;
    }
    float p = duration > 0 ? static_cast<float>(e / duration) : 1.0f;
    // Must stay the same formula as easedFraction(). At p = 0.5 coin has covered 0.969 of the way,
    // other kinds 0.031.
    float f = coin_ ? 1.0f - std::pow(2.0f, -10.0f * p) : std::pow(2.0f, 10.0f * (p - 1.0f));
    node().setPosition({begin.x + (to.x - begin.x) * f, begin.y + (to.y - begin.y) * f, 0});
}

void CMovingObject::update(float) {
    if (moving_) place(engine().time());
}

void CMovingObject::configure(const Json& j) { duration = readOr(j, "duration", duration); }

std::unique_ptr<Component> CMovingObject::clone() const {
    auto c = std::make_unique<CMovingObject>();
    c->duration = duration;
    c->begin = begin;
    c->to = to;
    return c;
}

}  // namespace velmora
