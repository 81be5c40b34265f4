#pragma once
// Blinks: the target's opacity runs linearly 0 -> 1 over `duration`, then 1 -> 0, and again, while the
// object is active. Each activation restarts the blink from fully transparent. CImageFadeEffect blinks
// the object's UI picture, CSpriteFadeEffect its sprite, CTextFadeEffect its text; the colour channels
// are kept.

#include "engine/graphics.hpp"

namespace velmora {

class FadeEffectBase : public Component {
public:
    float duration = 1.0f;  // seconds per fade, set in the layout

    void onEnable() override;
    void update(float dt) override;
    void configure(const Json& j) override;
    // The current blink phase (for tests).
    float from() const { return from_; }
    float to() const { return to_; }

protected:
    virtual Graphic* target() const = 0;

private:
    void applyAlpha(float a);
    float from_ = 0, to_ = 1;
    double phaseStart_ = 0;
};

class CImageFadeEffect : public FadeEffectBase {
public:
    Image* image = nullptr;
    void awake() override { image = getComponent<Image>(); }
    std::unique_ptr<Component> clone() const override;

protected:
    Graphic* target() const override { return image; }
};

class CSpriteFadeEffect : public FadeEffectBase {
public:
    SpriteRenderer* sprite_renderer = nullptr;
    void awake() override { sprite_renderer = getComponent<SpriteRenderer>(); }
    std::unique_ptr<Component> clone() const override;

protected:
    Graphic* target() const override { return sprite_renderer; }
};

class CTextFadeEffect : public FadeEffectBase {
public:
    TextBase* text = nullptr;
    void awake() override { text = getComponent<TextBase>(); }
    std::unique_ptr<Component> clone() const override;

protected:
    Graphic* target() const override { return text; }
};

}  // namespace velmora
