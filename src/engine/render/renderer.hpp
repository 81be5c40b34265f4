#pragma once
// Draws the draw list with SDL2: sprites from atlases, pictures (plain or sliced), texts with
// SDL_ttf, placeholders for missing sprites. Glyph runs and pictures are kept as textures, so a static
// screen only re-issues copies. The camera's viewport is cleared black around it (letterbox bars).

#include "engine/draw_list.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace velmora {

class Camera;
class Graphic;
class TextBase;
class ImageSource;
struct SpriteData;

struct FontFiles {
    std::filesystem::path regular, bold;
};

class Renderer {
public:
    // Draws into a window.
    static std::unique_ptr<Renderer> forWindow(SDL_Window* window, bool software, bool vsync, FontFiles fonts);
    // Draws into memory with the software renderer (headless screenshots; the same pixels every run).
    static std::unique_ptr<Renderer> offscreen(int width, int height, FontFiles fonts);
    // The name the OpenGL driver gives itself ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD
    // Graphics 620"), asked through a hidden window; nothing when OpenGL cannot be opened. Needs video.
    static std::optional<std::string> openGlRendererName();
    // Why OpenGL can only run on the CPU on this machine without asking the driver (which costs the
    // driver's memory for the whole run): Mesa told to (LIBGL_ALWAYS_SOFTWARE), or no GPU device at
    // all. Nothing when there may be a GPU; then only openGlRendererName() can tell.
    static std::optional<std::string> knownCpuOnlyOpenGl();
    // True for the drivers that rasterise on the CPU (Mesa's llvmpipe, softpipe and swrast, and the
    // generic software rasterisers).
    static bool isSoftwareRasteriser(std::string_view glRendererName);
    ~Renderer();

    void drawFrame(const std::vector<DrawItem>& items, const Camera* camera, std::uint64_t frame);
    void present();
    // Writes what was drawn last (before present) to a PNG file.
    bool savePng(const std::filesystem::path& file);
    int width() const;
    int height() const;
    std::size_t cachedTextures() const { return images_.size() + texts_.size(); }
    // Bytes of pixels the cached textures hold (pictures, their copies at drawn size, texts).
    std::size_t cachedBytes() const;
    // A new scene has replaced the last one. Once it has been drawn for a few frames, every texture
    // it has not drawn (the last scene's atlases, their copies at drawn size and its texts) is freed;
    // a picture drawn again later is made again from its atlas.
    void sceneChanged() { sceneChangePending_ = true; }

private:
    Renderer(SDL_Renderer* r, SDL_Surface* target, FontFiles fonts, std::uint32_t screenFormat);
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    void drawItem(const DrawItem& item, const Affine& camera);
    void drawSprite(const SpriteData* sprite, const Affine& m, Rect local, Color c, bool flipX, bool flipY, bool sliced,
                    float unitsPerPixel);
    void drawPlaceholder(const std::string& name, const Affine& m, Rect local, Color c);
    void drawText(TextBase& text, const Affine& m, Color c);
    void quad(SDL_Texture* tex, int texW, int texH, int sx, int sy, int sw, int sh, const Affine& m, Rect local,
              Color c, bool flipX, bool flipY);
    void fillQuad(const Affine& m, Rect local, Color c);
    CachedTexture* imageTexture(ImageSource& image);
    bool drawPrepared(ImageSource& image, CachedTexture& source, int sx, int sy, int sw, int sh, const Affine& m,
                      Rect local, Color c);
    CachedTexture* textTexture(bool bold, int px, const std::string& text);
    TTF_Font* font(bool bold, int px);
    void evict();

    SDL_Renderer* r_;
    SDL_Surface* target_;         // offscreen only
    std::uint32_t screenFormat_;  // the pixel format of what the renderer draws into
    FontFiles fonts_;
    std::map<std::pair<bool, int>, TTF_Font*> fontCache_;
    std::unordered_map<std::uint64_t, CachedTexture> images_;
    std::map<std::tuple<bool, int, std::string>, CachedTexture> texts_;
    // Large pictures made once at the size they are drawn at (image, source area, drawn size).
    struct PreparedTexture : CachedTexture {
        bool opaque = false;
    };
    std::map<std::tuple<std::uint64_t, int, int, int, int, int, int>, PreparedTexture> prepared_;
    std::map<std::tuple<std::uint64_t, int, int, int, int, int, int>, std::uint64_t> seen_;  // frame first seen
    std::uint64_t frame_ = 0;
    std::uint64_t framesDrawn_ = 0;
    bool sceneChangePending_ = false;
    std::uint64_t sceneFirstFrame_ = 0;  // the engine's frame the current scene was first drawn in
    std::uint64_t sweepAtDrawn_ = 0;     // when to free what the last scene left (0: nothing to do)
    std::size_t preparedBytes_ = 0;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
};

}  // namespace velmora
