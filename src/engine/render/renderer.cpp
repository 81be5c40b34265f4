/*
 * Draws a list of items through a camera with SDL, into a window or an off-screen picture. For
 * each frame, drawFrame clears the target, sets the clip and passes the items to drawItem, which
 * picks the sprite or the text path; both end in quad or in a copy made ahead at the drawn size.
 * Textures for pictures, texts and such copies are cached and stamped with the current frame
 * number. After the last item, evict frees entries by the age of those stamps, so a frame is to be
 * drawn completely before anything is thrown away.
 */
#include "engine/render/renderer.hpp"

#include "engine/assets.hpp"
#include "engine/graphics.hpp"
#include "engine/log.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmora {

namespace {
// Starts SDL_ttf when a font is first needed. A failed start is tried again on the next call, but
// logged once.
bool ttfReady() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::once(LogLevel::Error, "ttf-init", fmt::format("text drawing unavailable: {}", TTF_GetError()));
        return false;
    }
    return true;
}
}  // namespace

// Falls back to SDL's software renderer when an accelerated one cannot be made, so null comes back
// only when both fail. The null surface passed to the constructor means there is no picture for
// the destructor to free; the window stays with the caller.
std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window, bool software, bool vsync, FontFiles fonts) {
    // "1" asks for linear filtering. SDL reads the hint when a texture is created, so it is set
    // before there are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE
                            : (SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r && !software) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        logError("cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) logDebug("drawing with the {} renderer", info.name ? info.name : "?");
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr, std::move(fonts), SDL_GetWindowPixelFormat(window)));
}

// Asks OpenGL for its renderer's name by way of a hidden 1x1 window and a context that live for
// this call. Empty when the window, the context or the function cannot be had.
std::optional<std::string> Renderer::openGlRendererName() {
#ifdef __EMSCRIPTEN__
    return std::nullopt;  // the browser's WebGL is whatever the browser makes of it
#else
    SDL_Window* w = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return std::nullopt;
    std::optional<std::string> name;
    if (SDL_GLContext ctx = SDL_GL_CreateContext(w)) {
        using GetString = const unsigned char* (*)(unsigned int);
        // The value of GL_RENDERER, written out so that no OpenGL header is needed.
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* s = getString(kGlRenderer)) name = reinterpret_cast<const char*>(s);
        // The name has been copied into a std::string by now; the driver's own text need not
        // outlive the context.
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(w);
    SDL_GL_UnloadLibrary();  // the driver's pages go again when the software renderer is taken
    return name;
#endif
}

// Gives the reason when OpenGL is sure to run on the CPU, found without opening a window or
// loading a driver. An empty result means not known, and so does any system other than Linux.
std::optional<std::string> Renderer::knownCpuOnlyOpenGl() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        v && *v && std::string_view(v) != "0" && std::string_view(v) != "false")
        return "LIBGL_ALWAYS_SOFTWARE is set";
    // The error_code overloads keep a missing /dev/dri from throwing: the loop then simply has no
    // entries.
    std::error_code ec;
    bool device = std::filesystem::exists("/dev/nvidia0", ec);
    // A render node counts when its name starts with renderD and this user may both read and write
    // it; a device the user has no rights to does not help.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0 && access(e.path().c_str(), R_OK | W_OK) == 0)
            device = true;
    if (!device) return "no GPU device";
#endif
    return std::nullopt;
}

// Looks for the names of known CPU rasterisers anywhere in the text, ignoring case: "Mesa
// LLVMpipe" becomes "mesa llvmpipe" and matches.
bool Renderer::isSoftwareRasteriser(std::string_view glRendererName) {
    std::string lower(glRendererName);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

// Draws into a surface in memory with the software renderer. The surface passes to the Renderer,
// which frees it; until then the failure path here has to.
std::unique_ptr<Renderer> Renderer::offscreen(int width, int height, FontFiles fonts) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        logError("cannot create a {}x{} picture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        logError("cannot create the software renderer: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<Renderer>(new Renderer(r, s, std::move(fonts), SDL_PIXELFORMAT_ARGB8888));
}

Renderer::Renderer(SDL_Renderer* r, SDL_Surface* target, FontFiles fonts, std::uint32_t screenFormat)
    : r_(r), target_(target), screenFormat_(screenFormat), fonts_(std::move(fonts)) {}

// The order matters: SDL_DestroyRenderer frees the textures still belonging to it, so they go
// first, and the surface goes last because the software renderer draws into it.
Renderer::~Renderer() {
    for (auto& [k, t] : prepared_) SDL_DestroyTexture(t.texture);
    for (auto& [id, t] : images_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fontCache_) TTF_CloseFont(f);
    SDL_DestroyRenderer(r_);
    if (target_) SDL_FreeSurface(target_);
}

// In output pixels, which on a high-density screen can be more than the window's own units.
int Renderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}
int Renderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

// Opens a font once per weight and pixel size. A call for a size not yet cached may close all the
// fonts handed out before, so a caller must finish with one font before asking for another.
TTF_Font* Renderer::font(bool bold, int px) {
    auto key = std::make_pair(bold, px);
    if (auto it = fontCache_.find(key); it != fontCache_.end()) return it->second;
    if (!ttfReady()) return nullptr;
    // Text that scales smoothly asks for many sizes. With 65 fonts open the whole cache is
    // dropped, and the sizes still in use are opened again as they are asked for.
    if (fontCache_.size() > 64) {
        for (auto& [k, f] : fontCache_) TTF_CloseFont(f);
        fontCache_.clear();
    }
    // A missing bold file gives the regular font instead of no text.
    const auto& path = bold && std::filesystem::exists(fonts_.bold) ? fonts_.bold : fonts_.regular;
    TTF_Font* f = TTF_OpenFont(path.string().c_str(), px);
    if (!f) {
        Log::once(LogLevel::Error, "font:" + path.string(),
                  fmt::format("cannot open font {}: {}", path.string(), TTF_GetError()));
        return nullptr;
    }
    fontCache_[key] = f;
    return f;
}

Renderer::CachedTexture* Renderer::imageTexture(ImageSource& image) {
    auto it = images_.find(image.id());
    if (it == images_.end()) {
        CachedTexture ct;
        ct.texture = image.createTexture(r_, ct.w, ct.h);
        if (ct.texture) SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
        it = images_.emplace(image.id(), ct).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// One texture per weight, size and string. The glyphs are rendered white, so the colour is left
// out of the key and comes in as a tint when drawn: the same word in red and in blue shares a
// texture.
Renderer::CachedTexture* Renderer::textTexture(bool bold, int px, const std::string& text) {
    auto key = std::make_tuple(bold, px, text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        CachedTexture ct;
        if (TTF_Font* f = font(bold, px)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
                ct.texture = SDL_CreateTextureFromSurface(r_, s);
                ct.w = s->w;
                ct.h = s->h;
                if (ct.texture) SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(s);
            }
        }
        it = texts_.emplace(std::move(key), ct).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// An estimate at 4 bytes a pixel: a 256x128 texture counts 131072. The copies at drawn size come
// from a running total, which must be adjusted wherever one is added or dropped.
std::size_t Renderer::cachedBytes() const {
    std::size_t n = preparedBytes_;
    for (const auto& [id, t] : images_) n += static_cast<std::size_t>(t.w) * t.h * 4;
    for (const auto& [k, t] : texts_) n += static_cast<std::size_t>(t.w) * t.h * 4;
    return n;
}

void Renderer::evict() {
    // What the last scene left: everything not drawn since the new scene's first frame.
    if (sweepAtDrawn_ && framesDrawn_ >= sweepAtDrawn_) {
        // Zero disarms the sweep, so it runs once for a scene change.
        sweepAtDrawn_ = 0;
        // A picture both scenes show has been stamped again since the new scene's first frame and
        // is kept.
        auto stale = [this](const CachedTexture& t) { return t.lastUsed < sceneFirstFrame_; };
        for (auto it = images_.begin(); it != images_.end();)
            it = stale(it->second) ? (SDL_DestroyTexture(it->second.texture), images_.erase(it)) : std::next(it);
        for (auto it = texts_.begin(); it != texts_.end();)
            it = stale(it->second) ? (SDL_DestroyTexture(it->second.texture), texts_.erase(it)) : std::next(it);
        for (auto it = prepared_.begin(); it != prepared_.end();) {
            if (!stale(it->second)) {
                ++it;
                continue;
            }
            // Taken off before the entry is erased, by the same width x height x 4 that
            // drawPrepared added.
            preparedBytes_ -= static_cast<std::size_t>(it->second.w) * it->second.h * 4;
            SDL_DestroyTexture(it->second.texture);
            it = prepared_.erase(it);
        }
        seen_.clear();
#if defined(__GLIBC__)
        malloc_trim(0);  // what the last scene's texts and small pictures held goes back too
#endif
    }
    // Texts that changed (count-ups, timers) leave textures behind; drop the ones unused for a while.
    if (texts_.size() > 512) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            // Runs only while more than 512 texts are held. A text last drawn in frame 100
            // survives frame 220 and goes in frame 221.
            if (frame_ - it->second.lastUsed > 120) {
                SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A scale animation leaves a new size here each frame. Forgetting them all costs little: a
    // picture must then be seen in two frames again before it gets its copy.
    if (seen_.size() > 4096) seen_.clear();
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            preparedBytes_ -= static_cast<std::size_t>(it->second.w) * it->second.h * 4;
            SDL_DestroyTexture(it->second.texture);
            it = prepared_.erase(it);
        } else {
            ++it;
        }
    }
    // An atlas not drawn for a while (the house advertisement's after it closed, a panel's) is freed;
    // the ones on screen are drawn every frame and stay.
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws a source rectangle of a texture, or a plain colour when tex is null, into a rectangle
// given in the object's units with y up. Without rotation it uses whole-pixel copies; otherwise it
// draws two triangles at fractional positions.
void Renderer::quad(SDL_Texture* tex, int texW, int texH, int sx, int sy, int sw, int sh, const Affine& m, Rect local,
                    Color c, bool flipX, bool flipY) {
    if (local.w == 0 || local.h == 0) return;
    Vec2 bl = m.apply({local.x, local.y}), br = m.apply({local.x + local.w, local.y});
    Vec2 tl = m.apply({local.x, local.y + local.h}), tr = m.apply({local.x + local.w, local.y + local.h});
    // Without these two terms the transform only scales, mirrors and moves, so the result is still
    // an upright rectangle.
    bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    if (axisAligned) {
        float left = std::min(bl.x, br.x), right = std::max(bl.x, br.x);
        float top = std::min(tl.y, bl.y), bottom = std::max(tl.y, bl.y);
        // Screen y grows downwards, so the top edge normally has the smaller y; a larger one means
        // the transform turns the picture upside down.
        bool mirrorX = br.x<bl.x, mirrorY = tl.y> bl.y;
        // Each edge snaps to a whole pixel on its own, so pieces that share an edge (the parts of a
        // sliced picture, tiles) meet without a gap or an overlap.
        int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
        int y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(bottom));
        // A piece from 10.1 to 10.4 rounds to 10 on both sides and covers no pixel.
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        if (!tex) {
            SDL_SetRenderDrawColor(r_, c.r8(), c.g8(), c.b8(), c.a8());
            SDL_RenderFillRect(r_, &dst);
            return;
        }
        // A flip and a mirroring transform cancel out, hence the comparison instead of an or.
        int flip = ((flipX != mirrorX) ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrorY) ? SDL_FLIP_VERTICAL : 0);
        SDL_Rect src{sx, sy, sw, sh};
        SDL_SetTextureColorMod(tex, c.r8(), c.g8(), c.b8());
        SDL_SetTextureAlphaMod(tex, c.a8());
        SDL_RenderCopyEx(r_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    float u0 = 0, u1 = 1, vt = 0, vb = 1;
    if (tex && texW > 0 && texH > 0) {
        // Texture coordinates run from 0 to 1: in a texture 256 wide, a part at 64 that is 64 wide
        // spans 0.25 to 0.5.
        u0 = float(sx) / texW;
        u1 = float(sx + sw) / texW;
        vt = float(sy) / texH;
        vb = float(sy + sh) / texH;
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vt, vb);
    SDL_Color col{c.r8(), c.g8(), c.b8(), c.a8()};
    SDL_Vertex v[4] = {
        {{bl.x, bl.y}, col, {u0, vb}},
        {{br.x, br.y}, col, {u1, vb}},
        {{tr.x, tr.y}, col, {u1, vt}},
        {{tl.x, tl.y}, col, {u0, vt}},
    };
    // Two triangles sharing the diagonal from bottom left to top right.
    int idx[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        // The tint travels in the vertices here, so the one left on the texture by an earlier
        // upright draw is reset to white.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

namespace {
// Pictures drawn at the same size in two frames get a copy at that size (pictures in the middle of a
// scale animation change size every frame and are drawn directly).
constexpr long kPreparedMinArea = 32L * 32L;
constexpr std::size_t kPreparedMax = 256;
// Copies at drawn size hold at most this many bytes of pixels (a few full-screen pictures).
constexpr std::size_t kPreparedMaxBytes = 40u << 20;
// Frames a new scene is drawn before what the last one left is freed: the pictures it shows at once
// have been drawn by then, so the two scenes' atlases are held together only for a moment.
constexpr std::uint64_t kSceneSweepFrames = 3;
}  // namespace

// With the software renderer a stretched, blended copy costs several times a 1:1 one, and the
// backgrounds, cards, chips and panels are drawn at the same sizes frame after frame. Such a picture
// is stretched once into a texture of the drawn size and then copied 1:1, without blending when it
// is opaque (the backgrounds).
bool Renderer::drawPrepared(ImageSource& image, CachedTexture& source, int sx, int sy, int sw, int sh, const Affine& m,
                            Rect local, Color c) {
    // A turned picture would need a copy per angle; false sends the caller to quad.
    if (std::fabs(m.b) >= 1e-6f || std::fabs(m.c) >= 1e-6f) return false;
    Vec2 bl = m.apply({local.x, local.y}), tr = m.apply({local.x + local.w, local.y + local.h});
    if (tr.x <= bl.x || tr.y >= bl.y) return false;  // mirrored: the general path handles it
    // Rounded just as quad rounds, so a picture does not jump by a pixel when its copy takes over
    // from the direct draw.
    const int x0 = static_cast<int>(std::lround(bl.x)), x1 = static_cast<int>(std::lround(tr.x));
    const int y0 = static_cast<int>(std::lround(tr.y)), y1 = static_cast<int>(std::lround(bl.y));
    const int w = x1 - x0, h = y1 - y0;
    // Small pictures gain too little: 31x33 is 1023 pixels, one short of the minimum, and is drawn
    // directly.
    if (static_cast<long>(w) * h < kPreparedMinArea || w > 8192 || h > 8192) return false;
    // Position and tint are not in the key, so a picture that slides or fades keeps using the same
    // copy.
    const auto key = std::make_tuple(image.id(), sx, sy, sw, sh, w, h);
    auto it = prepared_.find(key);
    if (it == prepared_.end() && w == sw && h == sh) return false;  // drawn at its own size already
    if (it == prepared_.end()) {
        // First seen in frame 10, a size is noted and drawn directly, also when drawn again within
        // frame 10. If it turns up in frame 11 or later, the copy is made.
        auto [seen, fresh] = seen_.try_emplace(key, frame_);
        if (fresh || seen->second == frame_) return false;  // once: maybe a size in passing
        seen_.erase(seen);
        // Within a count and a size: the least recently drawn copies give way.
        const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
        // A 1920x1080 copy takes 8294400 bytes, so five fit within the 41943040 allowed and a
        // sixth pushes out the oldest. The test for an empty cache ends the loop when one copy
        // alone is over the size.
        while (!prepared_.empty() && (prepared_.size() >= kPreparedMax || preparedBytes_ + bytes > kPreparedMaxBytes)) {
            auto oldest = std::min_element(prepared_.begin(), prepared_.end(), [](const auto& a, const auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            });
            preparedBytes_ -= static_cast<std::size_t>(oldest->second.w) * oldest->second.h * 4;
            SDL_DestroyTexture(oldest->second.texture);
            prepared_.erase(oldest);
        }
        PreparedTexture pt;
        pt.w = w;
        pt.h = h;
        pt.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (pt.texture) {
            // This happens in the middle of a frame, so the target and the clip in force are
            // remembered and put back below; otherwise the items that follow would land in the
            // copy or lose their clip.
            SDL_Texture* before = SDL_GetRenderTarget(r_);
            SDL_Rect clip{};
            SDL_RenderGetClipRect(r_, &clip);
            const bool clipped = SDL_RenderIsClipEnabled(r_);
            bool ok = SDL_SetRenderTarget(r_, pt.texture) == 0;
            std::vector<Uint32> px;
            if (ok) {
                SDL_SetTextureBlendMode(pt.texture, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
                SDL_RenderClear(r_);
                // Copied without blending, so colour and alpha arrive unchanged. Blending onto the
                // transparent ground would multiply the colours by their alpha here and once more
                // when the copy is drawn, darkening soft edges.
                SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
                // The copy is kept untinted, whatever tint the last draw left on the source; the
                // tint is applied when the copy is drawn.
                SDL_SetTextureColorMod(source.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(source.texture, 255);
                SDL_Rect src{sx, sy, sw, sh};
                ok = SDL_RenderCopy(r_, source.texture, &src, nullptr) == 0;
                // Back to blending, which quad relies on when it draws this texture directly.
                SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
                px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                // One pixel with an alpha below 255 is enough to keep the copy blended.
                if (ok && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0)
                    pt.opaque = std::all_of(px.begin(), px.end(), [](Uint32 p) { return (p >> 24) == 0xFF; });
            }
            // An opaque copy is kept in the screen's own format: drawing it is then a plain copy of
            // rows, with no conversion and no blending.
            if (ok && pt.opaque && screenFormat_ != SDL_PIXELFORMAT_ARGB8888 && SDL_BYTESPERPIXEL(screenFormat_) == 4) {
                if (SDL_Texture* native = SDL_CreateTexture(r_, screenFormat_, SDL_TEXTUREACCESS_STATIC, w, h)) {
                    std::vector<Uint32> conv(px.size());
                    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4, screenFormat_, conv.data(),
                                          w * 4) == 0 &&
                        SDL_UpdateTexture(native, nullptr, conv.data(), w * 4) == 0) {
                        // The first copy is given up only after both conversion and upload have
                        // worked; if either fails, it stays in use.
                        SDL_DestroyTexture(pt.texture);
                        pt.texture = native;
                    } else {
                        SDL_DestroyTexture(native);
                    }
                }
            }
            SDL_SetRenderTarget(r_, before);
            SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);
            if (!ok) {
                // The entry stays in the cache without a texture, so later draws fall through to
                // the direct path instead of trying to build the copy again each frame.
                SDL_DestroyTexture(pt.texture);
                pt.texture = nullptr;
            }
        }
        it = prepared_.emplace(key, pt).first;
        // Counted even for an entry without a texture, because dropping an entry takes off its
        // width x height x 4 whether it has one or not.
        preparedBytes_ += bytes;
    }
    PreparedTexture& pt = it->second;
    pt.lastUsed = frame_;
    if (!pt.texture) return false;
    // An opaque picture that is fading still needs blending, so the plain copy is used only at
    // full alpha.
    SDL_SetTextureBlendMode(pt.texture, pt.opaque && c.a8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(pt.texture, c.r8(), c.g8(), c.b8());
    SDL_SetTextureAlphaMod(pt.texture, c.a8());
    SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(r_, pt.texture, nullptr, &dst);
    return true;
}

void Renderer::fillQuad(const Affine& m, Rect local, Color c) {
    quad(nullptr, 0, 0, 0, 0, 0, 0, m, local, c, false, false);
}

void Renderer::drawPlaceholder(const std::string& name, const Affine& m, Rect local, Color c) {
    // The alpha follows the object's, so a placeholder fades in and out with it.
    Color fill{0.85f, 0.1f, 0.75f, 0.45f * c.a};
    fillQuad(m, local, fill);
    // Outline and a cross, so a missing picture is plain to see.
    Vec2 p[4] = {m.apply({local.x, local.y}), m.apply({local.x + local.w, local.y}),
                 m.apply({local.x + local.w, local.y + local.h}), m.apply({local.x, local.y + local.h})};
    SDL_SetRenderDrawColor(r_, 255, 60, 230, static_cast<Uint8>(230 * c.a));
    // The first corner is repeated to close the outline.
    SDL_FPoint pts[5] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}, {p[0].x, p[0].y}};
    SDL_RenderDrawLinesF(r_, pts, 5);
    SDL_RenderDrawLineF(r_, p[0].x, p[0].y, p[2].x, p[2].y);
    SDL_RenderDrawLineF(r_, p[1].x, p[1].y, p[3].x, p[3].y);
    // The sprite's name, small, in the middle.
    float heightPx = std::hypot(m.c, m.d) * local.h;
    // One sixth of the height on screen, held between 9 and 22 pixels: a box 90 pixels high gets a
    // 15-pixel name. Under 14 pixels high the name is left out.
    int px = static_cast<int>(std::clamp(heightPx / 6.0f, 9.0f, 22.0f));
    if (heightPx < 14 || name.empty()) return;
    if (CachedTexture* t = textTexture(false, px, name)) {
        float scaleY = std::hypot(m.c, m.d), scaleX = std::hypot(m.a, m.b);
        if (scaleX <= 0 || scaleY <= 0) return;
        // quad will apply the object's scale again, so it is divided out here and the name shows
        // at its own pixel size.
        float w = t->w / scaleX, h = t->h / scaleY;
        float cx = local.x + local.w / 2, cy = local.y + local.h / 2;
        quad(t->texture, t->w, t->h, 0, 0, t->w, t->h, m, {cx - w / 2, cy - h / 2, w, h}, Color{1, 1, 1, c.a}, false,
             false);
    }
}

// Chooses between a placeholder, a copy at drawn size, one stretched quad and nine pieces. In the
// sliced case the corners keep their size while the edges and the middle stretch.
void Renderer::drawSprite(const SpriteData* sprite, const Affine& m, Rect local, Color c, bool flipX, bool flipY,
                          bool sliced, float unitsPerPixel) {
    if (!sprite) {
        fillQuad(m, local, c);  // a picture without a sprite is a plain coloured rectangle
        return;
    }
    if (sprite->missing || !sprite->image) {
        drawPlaceholder(sprite->name, m, local, c);
        return;
    }
    CachedTexture* t = imageTexture(*sprite->image);
    if (!t) {
        drawPlaceholder(sprite->name, m, local, c);
        return;
    }
    // A width or height of 0 stands for the whole texture's.
    int sw = sprite->w > 0 ? sprite->w : t->w, sh = sprite->h > 0 ? sprite->h : t->h;
    bool hasBorders = sprite->borderL || sprite->borderR || sprite->borderT || sprite->borderB;
    if (!sliced || !hasBorders) {
        // Copies are stored unflipped, so a flipped picture goes to quad.
        if (!flipX && !flipY && drawPrepared(*sprite->image, *t, sprite->x, sprite->y, sw, sh, m, local, c)) return;
        quad(t->texture, t->w, t->h, sprite->x, sprite->y, sw, sh, m, local, c, flipX, flipY);
        return;
    }
    // Opposite borders may not overlap: two 30-unit borders in a box 40 wide are cut to 20 each,
    // which leaves no middle.
    float bl = std::min(sprite->borderL * unitsPerPixel, local.w / 2),
          br = std::min(sprite->borderR * unitsPerPixel, local.w / 2);
    float bb = std::min(sprite->borderB * unitsPerPixel, local.h / 2),
          bt = std::min(sprite->borderT * unitsPerPixel, local.h / 2);
    float xs[4] = {local.x, local.x + bl, local.x + local.w - br, local.x + local.w};
    float ys[4] = {local.y, local.y + bb, local.y + local.h - bt, local.y + local.h};
    int sxs[4] = {sprite->x, sprite->x + sprite->borderL, sprite->x + sw - sprite->borderR, sprite->x + sw};
    // Source rows from the picture's top: row 2 (top of the drawing) first.
    int syTop[3] = {sprite->y + sh - sprite->borderB, sprite->y + sprite->borderT, sprite->y};
    // The drawing's rows count from the bottom, the source's from the top. With a height of 30, a
    // top border of 5 and a bottom one of 10, rows 0 to 2 start at 20, 5 and 0 and are 10, 15 and
    // 5 high.
    int syH[3] = {sprite->borderB, sh - sprite->borderT - sprite->borderB, sprite->borderT};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            int srcW = sxs[col + 1] - sxs[col];
            // Skips a side without a border and a middle squeezed to nothing.
            if (part.w <= 0 || part.h <= 0 || srcW <= 0 || syH[row] <= 0) continue;
            quad(t->texture, t->w, t->h, sxs[col], syTop[row], srcW, syH[row], m, part, c, false, false);
        }
}

// Splits the text into coloured runs, lays them out in lines, picks a font size and draws each
// piece as a tinted texture. Three units meet here: screen pixels for fonts, reference pixels for
// the layout, and the object's own units, upp to a reference pixel.
void Renderer::drawText(TextBase& text, const Affine& m, Color c) {
    const std::string& content = text.text();
    if (content.empty()) {
        text.measured = {0, 0};
        return;
    }
    float upp = text.unitsPerPixel();
    float screenPerLocal = std::hypot(m.c, m.d);
    float pxPerRef = screenPerLocal * upp;  // screen pixels per reference pixel
    // Fonts are opened at the size seen on screen, which keeps glyphs sharp: size 30 at half a
    // screen pixel per reference pixel gives 15.
    const int basePx = static_cast<int>(std::lround(text.fontSize * pxPerRef));
    if (basePx < 2 || pxPerRef <= 0) return;
    Color base = text.color();
    auto runs = parseRichText(content, base, text.richText);
    Node& n = text.node();
    // Zero means no wrapping, as for a text whose object has no size.
    const float maxW = text.wrap && n.hasSize() ? n.size().x / upp : 0;
    // The block's top-left corner in reference pixels, relative to the object's origin (y up).
    const float boxW = n.hasSize() ? n.size().x / upp : 0, boxH = n.hasSize() ? n.size().y / upp : 0;

    // Lines of pieces, measured in reference pixels, set in the font of `px` pixels.
    struct Piece {
        std::string s;
        Color color;
        float w;
    };
    struct Block {
        std::vector<std::vector<Piece>> lines{1};
        std::vector<float> widths{0.0f};
        float lineH = 0, w = 0, h = 0;
    };
    // Measures with the given font but returns reference pixels, so trial sizes and the final one
    // are compared and placed in the same units.
    auto layOut = [&](TTF_Font* f) {
        Block b;
        auto measure = [&](const std::string& s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(f, s.c_str(), &w, &h);
            return w / pxPerRef;
        };
        for (const auto& run : runs) {
            // The break comes before the run's own text, and an empty run may still break the
            // line.
            if (run.newline) {
                b.lines.emplace_back();
                b.widths.push_back(0);
            }
            if (run.text.empty()) continue;
            if (maxW <= 0) {
                float w = measure(run.text);
                b.lines.back().push_back({run.text, run.color, w});
                b.widths.back() += w;
                continue;
            }
            // Word wrap at spaces.
            std::size_t i = 0;
            while (i < run.text.size()) {
                std::size_t sp = run.text.find(' ', i);
                // A word keeps the space after it: "to be" gives "to " and "be". The spaces are
                // thus measured and drawn with their words.
                std::string word = run.text.substr(i, sp == std::string::npos ? std::string::npos : sp - i + 1);
                i = sp == std::string::npos ? run.text.size() : sp + 1;
                float w = measure(word);
                // With a limit of 100, a line at 80 and a word of 30 make 110, so the word starts
                // a new line. The first test lets a word wider than the box stay on an empty line
                // instead of leaving a blank one above it.
                if (b.widths.back() > 0 && b.widths.back() + w > maxW) {
                    b.lines.emplace_back();
                    b.widths.push_back(0);
                }
                b.lines.back().push_back({word, run.color, w});
                b.widths.back() += w;
            }
        }
        b.lineH = TTF_FontLineSkip(f) / pxPerRef * text.lineSpacing;
        for (float w : b.widths) b.w = std::max(b.w, w);
        b.h = b.lineH * static_cast<float>(b.lines.size());
        return b;
    };

    // The player's text size: the largest of a few steps down to the text's own size that its object
    // holds; an object too small for the text at its own size keeps the own size, as without scaling.
    int fontPx = std::min(basePx, 400);
    const float scale = TextBase::scale();
    if (scale > 1.0f) {
        // A text without a size of its own is held by its parent's box (a button's label), less a
        // margin and the text's distance from the parent's middle on each side; a text below or
        // beside its parent (a caption) only by the parent's width.
        float capW = boxW, capH = boxH;
        bool capped = n.hasSize();
        if (!capped && n.parent() && n.parent()->hasSize()) {
            constexpr float kInner = 0.84f;  // of the parent's box that a label may fill
            const Vec3 at = n.localPosition();
            const Vec2 ps = n.parent()->size();
            // A parent 200 wide with the label 10 off its middle leaves 200 x 0.84 - 20 = 148
            // units, before the division into reference pixels.
            capW = (ps.x * kInner - 2 * std::fabs(at.x)) / upp;
            capH = (ps.y * kInner - 2 * std::fabs(at.y)) / upp;
            // A text outside the parent's height, such as a caption, is not limited in height.
            if (capH <= 0) capH = 1e9f;
            capped = capW > 0;
        }
        TextBase::ScaledFit& fit = text.scaledFit;
        // The trials measure the whole text several times, so the outcome is kept with the text
        // and reused until one of these values changes.
        if (fit.text != content || fit.boxW != capW || fit.boxH != capH || fit.scale != scale || fit.basePx != basePx) {
            // Starts from the unscaled size, which remains if no step fits or a font cannot be
            // opened.
            fit = {content, capW, capH, scale, basePx, fontPx};
            constexpr float kStep = 0.125f;
            // With a scale of 1.5 and a base of 20 the sizes tried are 30, 28, 25 and 23; the
            // first that fits wins. The small margin ends the loop before 1.0 itself.
            for (float s = scale; s > 1.0f + 1e-3f; s -= kStep) {
                const int px = std::min(static_cast<int>(std::lround(static_cast<float>(basePx) * s)), 400);
                TTF_Font* trial = font(text.bold, px);
                if (!trial) break;
                const Block b = layOut(trial);
                const float slack = 0.5f;  // rounding of the glyphs' pixel widths
                // Wrapped text is checked by height alone, since its lines were already broken to
                // the width. Without a limit the first, largest size is taken.
                if (!capped || ((maxW > 0 || b.w <= capW + slack) && b.h <= capH + slack)) {
                    fit.px = px;
                    break;
                }
            }
        }
        fontPx = fit.px;
    }
    TTF_Font* f = font(text.bold, fontPx);
    if (!f) return;
    Block block = layOut(f);
    auto& lines = block.lines;
    const auto& widths = block.widths;
    const float lineH = block.lineH, blockW = block.w, blockH = block.h;
    // In the object's own units, for use outside the drawing.
    text.measured = {blockW * upp, blockH * upp};
    float top;
    // The y of the block's top edge above the object's origin. For a box 100 high and a block of
    // 40: 50 at the top, -10 at the bottom, 20 in the middle.
    switch (text.vAlign) {
        case VAlign::Top: top = n.hasSize() ? boxH / 2 : 0; break;
        case VAlign::Bottom: top = n.hasSize() ? -boxH / 2 + blockH : blockH; break;
        default: top = blockH / 2; break;
    }
    const Color tint = c;  // the object's tints; the text's own colour is inside the runs
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float x;
        // Each line is aligned by its own width. In a box 200 wide, a line of 60 starts at -100 on
        // the left, 40 on the right and -30 centred.
        switch (text.hAlign) {
            case HAlign::Left: x = n.hasSize() ? -boxW / 2 : 0; break;
            case HAlign::Right: x = (n.hasSize() ? boxW / 2 : 0) - widths[li]; break;
            default: x = -widths[li] / 2; break;
        }
        float lineTop = top - lineH * static_cast<float>(li);
        for (const auto& p : lines[li]) {
            CachedTexture* t = textTexture(text.bold, fontPx, p.s);
            if (!t) {
                // A piece without a texture still takes its space, so the rest of the line stays
                // where it was measured.
                x += p.w;
                continue;
            }
            float w = t->w / pxPerRef, h = t->h / pxPerRef;
            // A rectangle starts at its lower edge, so the height is taken off for the piece to
            // hang from the line's top.
            Rect local{x * upp, (lineTop - h) * upp, w * upp, h * upp};
            quad(t->texture, t->w, t->h, 0, 0, t->w, t->h, m, local, p.color * tint, false, false);
            x += p.w;
        }
    }
}

// Combines the item's transform with the camera's, narrows the clip if the item has one, and draws
// by the graphic's type. An item that is practically transparent is skipped before any texture is
// made.
void Renderer::drawItem(const DrawItem& item, const Affine& camera) {
    Graphic* g = item.graphic;
    if (!g) return;
    Color c = g->color() * g->stateTint() * item.tint;
    if (c.a <= 0.001f) return;
    Affine m = camera * item.world;
    if (item.clipped) {
        Vec2 a = camera.apply({item.clip.x, item.clip.y}),
             b = camera.apply({item.clip.x + item.clip.w, item.clip.y + item.clip.h});
        // The clip is cut to the camera's area and rounded outwards, so a partly covered pixel at
        // its edge still shows. An empty result returns before the clip is changed.
        int x0 = std::max(clipX_, static_cast<int>(std::floor(std::min(a.x, b.x))));
        int y0 = std::max(clipY_, static_cast<int>(std::floor(std::min(a.y, b.y))));
        int x1 = std::min(clipX_ + clipW_, static_cast<int>(std::ceil(std::max(a.x, b.x))));
        int y1 = std::min(clipY_ + clipH_, static_cast<int>(std::ceil(std::max(a.y, b.y))));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(r_, &clip);
    }
    if (auto* sr = dynamic_cast<SpriteRenderer*>(g)) {
        drawSprite(sr->sprite().get(), m, sr->localRect(), c, sr->flipX, sr->flipY, false, 0.01f);
    } else if (auto* img = dynamic_cast<Image*>(g)) {
        drawSprite(img->sprite().get(), m, img->localRect(), c, false, false, img->type == Image::Type::Sliced, 1.0f);
    } else if (auto* txt = dynamic_cast<TextBase*>(g)) {
        // The text's own colour is left out of this tint because its runs carry it already;
        // passing c would apply it twice.
        drawText(*txt, m, g->stateTint() * item.tint);
    }
    if (item.clipped) {
        // Back to the camera's area, or the next item without a clip of its own would be cut by
        // this one's.
        SDL_Rect vp{clipX_, clipY_, clipW_, clipH_};
        SDL_RenderSetClipRect(r_, &vp);
    }
}

// The frame number is the clock for the caches and must not run backwards, since ages are
// differences from it.
void Renderer::drawFrame(const std::vector<DrawItem>& items, const Camera* camera, std::uint64_t frame) {
    frame_ = frame;
    ++framesDrawn_;
    if (sceneChangePending_) {
        sceneChangePending_ = false;
        sceneFirstFrame_ = frame;
        // If the new scene's first frame is the 101st drawn, the sweep comes at the end of the
        // 104th. This counts frames really drawn, which the caller's number need not do.
        sweepAtDrawn_ = framesDrawn_ + kSceneSweepFrames;
    }
    int w = width(), h = height();
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    // Without a camera the frame is just black, and the caches are left as they are.
    if (!camera) return;
    Camera::PixelRect vp = camera->viewportPixels(w, h);
    clipX_ = vp.x;
    clipY_ = vp.y;
    clipW_ = vp.w;
    clipH_ = vp.h;
    SDL_Rect clip{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderSetClipRect(r_, &clip);
    Color bg = camera->background;
    // A black background needs no fill after the clear; the parts outside the camera's area stay
    // black in either case.
    if (bg.r8() || bg.g8() || bg.b8()) {
        SDL_SetRenderDrawColor(r_, bg.r8(), bg.g8(), bg.b8(), 255);
        SDL_RenderFillRect(r_, &clip);
    }
    Affine cam = camera->worldToScreen(w, h);
    for (const auto& item : items) drawItem(item, cam);
    SDL_RenderSetClipRect(r_, nullptr);
    // Comes after the drawing, so what this frame showed carries the current stamp and is kept.
    evict();
}

void Renderer::present() { SDL_RenderPresent(r_); }

// Reads back what has been drawn, so it belongs between drawFrame and present: SDL does not
// promise the picture's contents afterwards.
bool Renderer::savePng(const std::filesystem::path& file) {
    int w = width(), h = height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) {
        // The picture is opaque, as the screen is.
        auto* px = static_cast<Uint8*>(s->pixels);
        // RGBA32 puts alpha in the fourth byte on any machine. Rows are stepped by the pitch,
        // which may be more than the width x 4.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * s->pitch + x * 4 + 3] = 255;
        ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    }
    if (!ok) logError("cannot write screenshot {}: {}", file.string(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace velmora
