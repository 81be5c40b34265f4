/*
 * Drives a blink from the engine clock rather than from summed frame times. A phase is the pair
 * from_/to_ plus its start time; update() interpolates between them and swaps the ends when the
 * opacity reaches 0 or 1. Subclasses only supply the graphic through target(), which may be null.
 */
#include "fx/c_fade_effect.hpp"

#include "engine/engine.hpp"
#include "engine/json_util.hpp"

#include <algorithm>

namespace velmora {

void FadeEffectBase::onEnable() {
    from_ = 0;
    to_ = 1;
    phaseStart_ = engine().time();
    applyAlpha(0);
}

void FadeEffectBase::update(float) {
    double now = engine().time();
    // With a duration of zero or less each update completes a phase, so the opacity flips between
    // 1 and 0.
    float t = duration > 0 ? static_cast<float>((now - phaseStart_) / duration) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float a = from_ + (to_ - from_) * t;
    applyAlpha(a);
    if (a >= 1.0f) {
        from_ = 1;
        to_ = 0;
        phaseStart_ = now;
    } else if (a <= 0.0f) {
        // Also reached when a rise has just begun and the opacity is still 0; it then merely
        // restarts the same rise.
        from_ = 0;
        to_ = 1;
        phaseStart_ = now;
    }
}

void FadeEffectBase::applyAlpha(float a) {
    if (Graphic* g = target()) g->setAlpha(a);
}

void FadeEffectBase::configure(const Json& j) { duration = readOr(j, "duration", duration); }

std::unique_ptr<Component> CImageFadeEffect::clone() const {
    // The image pointer is not copied, since it belongs to the source's object; awake() looks it
    // up for the copy.
    auto c = std::make_unique<CImageFadeEffect>();
    c->duration = duration;
    return c;
}
std::unique_ptr<Component> CSpriteFadeEffect::clone() const {
    auto c = std::make_unique<CSpriteFadeEffect>();
    c->duration = duration;
    return c;
}
std::unique_ptr<Component> CTextFadeEffect::clone() const {
    auto c = std::make_unique<CTextFadeEffect>();
    c->duration = duration;
    return c;
}

}  // namespace velmora
