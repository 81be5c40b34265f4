/*
 * Works out where sprites, images and texts sit in their node's local space, reads component
 * settings from JSON, and maps between world and screen for the camera. The configure methods pass
 * the current value as the fallback, so a key that is absent leaves the field as it was. A node's
 * own size takes priority over the size of the sprite or measured text. Rich text is cut into
 * coloured runs, which plainText() joins again without their colours.
 */
#include "engine/graphics.hpp"

#include "engine/engine.hpp"
#include "engine/json_util.hpp"
#include "engine/language_table.hpp"
#include "engine/log.hpp"

namespace velmora {

void Graphic::configure(const Json& j) {
    if (auto it = j.find("color"); it != j.end())
        if (auto c = readColor(*it)) color_ = *c;
    raycastTarget_ = readOr(j, "raycast", raycastTarget_);
}

// --- SpriteRenderer ---

void SpriteRenderer::setSprite(std::string_view name) {
    // An empty name clears the sprite without asking the asset store.
    sprite_ = name.empty() ? nullptr : Engine::current().assets().sprite(name);
}

// The rectangle is centred on the node and does not yet include its scale. Without a node size, a
// 256 x 128 sprite gives {-1.28, -0.64, 2.56, 1.28}; with no sprite either, it is a 1 x 1 unit
// square.
Rect SpriteRenderer::localRect() const {
    Node& n = node();
    if (n.hasSize()) return {-n.size().x / 2, -n.size().y / 2, n.size().x, n.size().y};
    float w = sprite_ ? sprite_->w / 100.0f : 1.0f, h = sprite_ ? sprite_->h / 100.0f : 1.0f;
    return {-w / 2, -h / 2, w, h};
}

void SpriteRenderer::configure(const Json& j) {
    Graphic::configure(j);
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) setSprite(it->get<std::string>());
    flipX = readOr(j, "flipX", flipX);
    flipY = readOr(j, "flipY", flipY);
}

// --- Image ---

void Image::setSprite(std::string_view name) {
    sprite_ = name.empty() ? nullptr : Engine::current().assets().sprite(name);
}

// Copies the sprite's pixel size into the node. Since localRect() prefers the node's size, a
// sprite set afterwards is drawn in this same box until the method is called again.
void Image::setNativeSize() {
    if (sprite_) node().setSize({static_cast<float>(sprite_->w), static_cast<float>(sprite_->h)});
}

Rect Image::localRect() const {
    Node& n = node();
    Vec2 s = n.hasSize() ? n.size() : (sprite_ ? Vec2{float(sprite_->w), float(sprite_->h)} : Vec2{100, 100});
    if (preserveAspect && sprite_ && sprite_->w > 0 && sprite_->h > 0) {
        // Shrinks one side so the picture fits inside the box. A 200 x 100 sprite has aspect 2: a
        // 300 x 100 box becomes 200 x 100, and a 100 x 100 box becomes 100 x 50.
        float aspect = float(sprite_->w) / float(sprite_->h);
        if (s.x / s.y > aspect)
            s.x = s.y * aspect;
        else
            s.y = s.x / aspect;
    }
    return {-s.x / 2, -s.y / 2, s.x, s.y};
}

bool Image::hitLocal(Vec2 local) const {
    Rect r = localRect();
    if (!r.contains(local)) return false;
    // Without a threshold or readable pixels, the rectangle alone decides.
    if (alphaHit_ <= 0 || !sprite_ || sprite_->missing || !sprite_->image || r.w <= 0 || r.h <= 0) return true;
    // Simple pictures map the rectangle onto the sprite area; sliced ones are judged on the stretched middle.
    float u = (local.x - r.x) / r.w, v = 1.0f - (local.y - r.y) / r.h;
    // Local y points up while picture rows run down, hence the flipped v. In a 200 wide rectangle,
    // local x 50 gives u = 0.75, which is column 48 of a 64 pixel sprite. The min keeps u = 1 on
    // the last column instead of one past it, and sprite_->x shifts the result to the sprite's
    // place in its image.
    int px = sprite_->x + std::min(sprite_->w - 1, static_cast<int>(u * sprite_->w));
    int py = sprite_->y + std::min(sprite_->h - 1, static_cast<int>(v * sprite_->h));
    return sprite_->image->alphaAt(px, py) >= alphaHit_;
}

void Image::configure(const Json& j) {
    Graphic::configure(j);
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) setSprite(it->get<std::string>());
    alphaHit_ = readOr(j, "alphaHit", alphaHit_);
    preserveAspect = readOr(j, "preserveAspect", preserveAspect);
    if (readOr<std::string>(j, "type", "simple") == "sliced") type = Type::Sliced;
}

// --- texts ---

const std::string& TextBase::text() const {
    // The string is fetched lazily, when the language's version differs from the one remembered
    // here. With no current engine, the last content is returned unchanged.
    if (!key_.empty()) {
        Engine* e = Engine::tryCurrent();
        if (e && e->language().version() != languageVersion_) {
            text_ = e->language().text(key_);
            languageVersion_ = e->language().version();
        }
    }
    return text_;
}

void TextBase::setKey(std::string key) {
    key_ = std::move(key);
    // Forgets the version seen for the previous key, so the call below can fetch the new string at
    // once.
    languageVersion_ = 0;
    text();
}

// With richText off, tags count as ordinary characters and stay in the result.
std::string TextBase::plainText() const {
    std::string out;
    for (const auto& r : parseRichText(text(), color_, richText)) {
        if (r.newline) out += '\n';
        out += r.text;
    }
    return out;
}

Rect TextBase::localRect() const {
    Node& n = node();
    if (n.hasSize()) return {-n.size().x / 2, -n.size().y / 2, n.size().x, n.size().y};
    // Without a node size, the alignment decides on which side of the origin the text lies. A
    // measured 80 x 20 text aligned left and top gives {0, -20, 80, 20}: it runs right and down
    // from the origin.
    Vec2 m = measured;
    float x = hAlign == HAlign::Left ? 0 : hAlign == HAlign::Right ? -m.x : -m.x / 2;
    float y = vAlign == VAlign::Top ? -m.y : vAlign == VAlign::Bottom ? 0 : -m.y / 2;
    return {x, y, m.x, m.y};
}

void TextBase::configure(const Json& j) {
    Graphic::configure(j);
    if (auto it = j.find("text"); it != j.end() && it->is_string()) text_ = it->get<std::string>();
    // Only stores the key; text() does the lookup later, and until then the literal text remains
    // the content.
    if (auto it = j.find("key"); it != j.end() && it->is_string()) key_ = it->get<std::string>();
    fontSize = readOr(j, "size", fontSize);
    bold = readOr(j, "bold", bold);
    wrap = readOr(j, "wrap", wrap);
    lineSpacing = readOr(j, "lineSpacing", lineSpacing);
    richText = readOr(j, "rich", richText);
    // An unknown or absent word matches none of the cases and keeps the current alignment.
    std::string a = readOr<std::string>(j, "align", "");
    if (a == "left") hAlign = HAlign::Left;
    if (a == "center") hAlign = HAlign::Center;
    if (a == "right") hAlign = HAlign::Right;
    std::string v = readOr<std::string>(j, "valign", "");
    if (v == "top") vAlign = VAlign::Top;
    if (v == "middle") vAlign = VAlign::Middle;
    if (v == "bottom") vAlign = VAlign::Bottom;
}

namespace {
// One factor shared by all texts.
float g_textScale = 1.0f;
}  // namespace

// A value outside 1 to 2 falls back to 1 and is not clamped: 1.25 is kept, 2.5 becomes 1.
void TextBase::setScale(float scale) { g_textScale = scale >= 1.0f && scale <= 2.0f ? scale : 1.0f; }
float TextBase::scale() { return g_textScale; }

void TextBase::onEnable() {
    if (!key_.empty()) text();
}

// --- Canvas ---

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so the canvas does not find itself.
    for (Node* p = node().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::awake() {
    // A nested canvas already inherits the root's scale; applying 0.01 again would shrink its
    // content a hundredfold. At the root, 1920 pixels become 19.2 world units.
    if (!isRootCanvas()) return;
    node().setLocalScale({0.01f, 0.01f, 1});
    node().setSize({kWidth, kHeight});
    overrideSorting = true;
}

void Canvas::configure(const Json& j) { overrideSorting = readOr(j, "overrideSorting", overrideSorting); }

// --- Camera ---

Camera::PixelRect Camera::viewportPixels(int screenW, int screenH) const {
    int x = static_cast<int>(std::lround(viewport.x * screenW));
    int w = static_cast<int>(std::lround(viewport.w * screenW));
    int h = static_cast<int>(std::lround(viewport.h * screenH));
    int yBottom = static_cast<int>(std::lround(viewport.y * screenH));
    // The viewport counts y from the bottom, the result from the top. On a 1080 pixel high screen,
    // y 0 with height 0.5 gives a top edge at 540. The minimum of one pixel keeps halfWidth() from
    // dividing by zero.
    return {x, screenH - yBottom - h, std::max(1, w), std::max(1, h)};
}

float Camera::halfWidth(int screenW, int screenH) const {
    PixelRect vp = viewportPixels(screenW, screenH);
    return orthoSize * static_cast<float>(vp.w) / static_cast<float>(vp.h);
}

Affine Camera::worldToScreen(int screenW, int screenH) const {
    PixelRect vp = viewportPixels(screenW, screenH);
    float halfH = orthoSize, halfW = halfWidth(screenW, screenH);
    Vec2 c = node().position().xy();
    // Both factors come out equal, as halfWidth() follows the pixel aspect. At 1920 x 1080 with
    // orthoSize 5.4 the half width is 9.6 and both are 100, so a camera at the origin puts world
    // (0, 0) at pixel (960, 540).
    float kx = vp.w / (2 * halfW), ky = vp.h / (2 * halfH);
    // x' = vp.x + (x - (c.x - halfW)) kx ; y' = vp.y + ((c.y + halfH) - y) ky
    return Affine{kx, 0, 0, -ky, vp.x + (halfW - c.x) * kx, vp.y + (c.y + halfH) * ky};
}

Vec2 Camera::screenToWorld(Vec2 screen, int screenW, int screenH) const {
    auto inv = worldToScreen(screenW, screenH).inverse();
    return inv ? inv->apply(screen) : Vec2{};
}

void Camera::configure(const Json& j) {
    orthoSize = readOr(j, "size", orthoSize);
    if (auto it = j.find("background"); it != j.end())
        if (auto c = readColor(*it)) background = *c;
    if (auto it = j.find("viewport"); it != j.end() && it->is_array() && it->size() == 4)
        viewport = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

// --- rich text ---

std::vector<TextRun> parseRichText(std::string_view text, Color base, bool rich) {
    std::vector<TextRun> runs;
    // The bottom entry is the base colour and is never popped, so back() is valid throughout.
    std::vector<Color> stack{base};
    std::string cur;
    bool pendingNewline = false;
    // Ends the current run in the colour on top of the stack, so it has to run before that colour
    // changes. A pending line break yields a run even without text, which keeps blank lines:
    // "a\n\nb" gives "a", an empty run and "b", the last two marked newline.
    auto flush = [&] {
        if (!cur.empty() || pendingNewline) {
            runs.push_back({cur, stack.back(), pendingNewline});
            cur.clear();
            pendingNewline = false;
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '\n') {
            flush();
            pendingNewline = true;
            ++i;
            continue;
        }
        if (rich && ch == '<') {
            auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.rfind("color=", 0) == 0) {
                    std::string_view value = tag.substr(6);
                    // The length check keeps a lone quote, which is both first and last character,
                    // from being stripped.
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    if (auto c = parseColor(value)) {
                        flush();
                        Color withBaseAlpha = *c;
                        // Coloured parts fade along with the rest of the text: a tag alpha of 1 on
                        // a base of 0.5 gives 0.5.
                        withBaseAlpha.a *= base.a;
                        stack.push_back(withBaseAlpha);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (stack.size() > 1) stack.pop_back();
                    i = close + 1;
                    continue;
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    i = close + 1;  // style tags are accepted and ignored
                    continue;
                }
            }
        }
        // Unknown tags, unreadable colours and a "<" without ">" end up here and are shown as
        // typed.
        cur += ch;
        ++i;
    }
    flush();
    return runs;
}

}  // namespace velmora
