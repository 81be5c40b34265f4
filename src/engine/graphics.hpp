#pragma once
// What is drawn: sprites in the world, pictures and texts on the canvas, text meshes in the world,
// the canvas itself and the camera.
//
// Units: world objects use world units (1 unit = 100 reference pixels; the view spans x -9.6..9.6 and
// y -5.4..5.4). A Canvas turns its subtree into a 1920 x 1080 pixel space centred on the origin, so UI
// positions and sizes are in reference pixels.

#include "engine/assets.hpp"
#include "engine/node.hpp"

#include <string>

namespace velmora {

// Anything drawn with a colour. The final colour is the graphic's colour times the tint of its object
// and of every ancestor (a panel faded to 0 hides its whole subtree).
class Graphic : public Component {
public:
    Graphic() : Component(ComponentKind::Graphic) {}
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    // Takes part in touch hit tests (and blocks touches to what lies below).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // Extra tint set by a button for its pressed and disabled looks.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color c) { stateTint_ = c; }

    // The drawn rectangle in the object's local units, centred on the object unless said otherwise.
    virtual Rect localRect() const = 0;
    virtual bool hitLocal(Vec2 local) const { return localRect().contains(local); }
    void configure(const Json& j) override;

protected:
    Color color_{};
    Color stateTint_{};
    bool raycastTarget_ = false;
};

// A sprite in the world, drawn at its picture's size (100 pixels = 1 unit) times the object's scale,
// or stretched to the object's size when it has one.
class SpriteRenderer : public Graphic {
public:
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite s) { sprite_ = std::move(s); }
    void setSprite(std::string_view name);
    std::string spriteName() const { return sprite_ ? sprite_->name : std::string{}; }
    bool flipX = false, flipY = false;

    Rect localRect() const override;
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<SpriteRenderer>(*this); }

private:
    Sprite sprite_;
};

// A picture on the canvas. Its size is the object's size, or the sprite's pixel size.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    Image() { raycastTarget_ = true; }
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite s) { sprite_ = std::move(s); }
    void setSprite(std::string_view name);
    std::string spriteName() const { return sprite_ ? sprite_->name : std::string{}; }
    void setNativeSize();
    // Touches on pixels whose opacity is below the threshold pass through (0 = the whole rectangle hits).
    float alphaHitThreshold() const { return alphaHit_; }
    void setAlphaHitThreshold(float a) { alphaHit_ = a; }
    Type type = Type::Simple;
    bool preserveAspect = false;

    Rect localRect() const override;
    bool hitLocal(Vec2 local) const override;
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }

private:
    Sprite sprite_;
    float alphaHit_ = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Text with `<color=#RRGGBB>…</color>` tags (nestable; #RRGGBBAA works too). A text with a key takes its
// content from the string table, and follows a change of locale.
class TextBase : public Graphic {
public:
    const std::string& text() const;
    void setText(std::string t) {
        text_ = std::move(t);
        key_.clear();
    }
    // Shows the localized text of `key` (kept up to date when the locale changes).
    void setKey(std::string key);
    const std::string& key() const { return key_; }
    // The text without colour tags.
    std::string plainText() const;

    float fontSize = 36;  // reference pixels
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;  // wrap at the object's width when it has a size
    float lineSpacing = 1.0f;
    bool richText = true;

    // Local units per reference pixel: 1 on the canvas, 0.01 in the world.
    virtual float unitsPerPixel() const = 0;
    Rect localRect() const override;
    void configure(const Json& j) override;
    void onEnable() override;

    // Filled in by the renderer when the text is drawn (local units), for hit tests of unsized texts.
    mutable Vec2 measured{0, 0};

    // The player's text size, as a factor of every text's own size (1, 1.25 or 1.5; 1 by default). A
    // text in an object with a size grows only as far as its object holds it (never below its own
    // size), so a larger text never spills over what lies beside it; one without a size grows fully.
    static void setScale(float scale);
    static float scale();
    // What the renderer chose for this text at the current scale, kept while nothing it depends on
    // changes (the text, its object's size, the scale and the pixel size of its font).
    struct ScaledFit {
        std::string text;
        float boxW = -1, boxH = -1, scale = 0;
        int basePx = 0, px = 0;
    };
    mutable ScaledFit scaledFit;

private:
    mutable std::string text_;
    std::string key_;
    mutable unsigned languageVersion_ = 0;
};

class UIText : public TextBase {
public:
    float unitsPerPixel() const override { return 1.0f; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<UIText>(*this); }
};

// A text in the world, sorted among the sprites by its object's sorting layer and order.
class TextMesh : public TextBase {
public:
    float unitsPerPixel() const override { return 0.01f; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<TextMesh>(*this); }
};

// The root of a UI subtree: 1920 x 1080 reference pixels centred on the origin. Its subtree is drawn in
// hierarchy order, as one block placed among the sprites by the canvas object's sorting layer and order.
// A nested canvas with overrideSorting draws as a block of its own.
class Canvas : public Component {
public:
    Canvas() : Component(ComponentKind::Canvas) {}
    // Set in the layout (or before the canvas is live): changing it later does not by itself refresh
    // the engine's kept draw list.
    bool overrideSorting = false;
    static constexpr float kWidth = 1920, kHeight = 1080;
    void awake() override;
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Canvas>(*this); }
    bool isRootCanvas() const;
};

// Orthographic camera. orthoSize is half the view's height in world units; the viewport is the part of
// the screen it draws into, as fractions (x, y from the lower-left corner, width, height).
class Camera : public Component {
public:
    Camera() : Component(ComponentKind::Camera) {}
    float orthoSize = 5.4f;
    Color background = Color::black();
    Rect viewport{0, 0, 1, 1};

    // Pixel rectangle of the viewport on a screen of w x h (SDL convention: y from the top).
    struct PixelRect {
        int x, y, w, h;
    };
    PixelRect viewportPixels(int screenW, int screenH) const;
    // World -> screen pixels (y down) and back.
    Affine worldToScreen(int screenW, int screenH) const;
    Vec2 screenToWorld(Vec2 screen, int screenW, int screenH) const;
    float halfWidth(int screenW, int screenH) const;

    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Camera>(*this); }
};

// Parses the colour tags of a text into runs; plain text outside tags gets `base`.
struct TextRun {
    std::string text;
    Color color;
    bool newline = false;  // a line break before this run
};
std::vector<TextRun> parseRichText(std::string_view text, Color base, bool rich = true);

}  // namespace velmora
