#pragma once
// Finding and loading the game's files: layouts, templates, string tables, sprite atlases and loose pictures.
// Folders are searched in order: --assets DIR (or VELMORA_ASSETS), ../share/velmora beside the program
// (an installed or unpacked package), the build's generated assets, the source assets. Sprites are found by name across
// all atlases ("c_1"), or in one atlas
// ("cards_simple:c_1"), or as a loose picture by path ("Texture/Game/Betting_mark_2" -> assets/<path>.png).
// Pictures are decoded only when first drawn or hit-tested, so a headless run never touches the PNGs.
// An atlas may name a ".rgba" pixel file next to its PNG ("pixels"): the same pixels stored plainly,
// read with one copy instead of a PNG decode; a missing or damaged one falls back to the PNG.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace velmora {

using Json = nlohmann::ordered_json;

// One picture: a file decoded on demand, or bytes decoded at once (downloaded pictures).
class ImageSource {
public:
    // `fallback` is read when `file` cannot be (a damaged pixel file falls back to its PNG).
    explicit ImageSource(std::filesystem::path file, std::filesystem::path fallback = {});
    explicit ImageSource(SDL_Surface* decoded);  // takes ownership
    ~ImageSource();
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    std::uint64_t id() const { return id_; }
    const std::filesystem::path& file() const { return file_; }
    // The decoded pixels in RGBA32, or nullptr when the file is missing or broken (logged once).
    SDL_Surface* surface();
    bool loaded() const { return surface_ != nullptr; }
    // Opacity 0..1 of one pixel (1 when the picture cannot be read).
    float alphaAt(int x, int y);
    // Frees the decoded pixels once a texture holds them (only for pictures that can be read again from
    // their file); the opacity stays available for hit tests.
    void dropPixels();
    // A texture of the picture (null when it cannot be read), its size in w and h. A pixel file goes
    // to the texture in bands of rows, so no whole copy of the pixels sits in memory beside it; its
    // opacity is read again, in bands, when a hit test first needs it (most atlases never do).
    SDL_Texture* createTexture(SDL_Renderer* renderer, int& w, int& h);

private:
    SDL_Texture* streamPixelFile(SDL_Renderer* renderer, int& w, int& h);
    bool streamAlpha();
    void keepAlpha();
    std::uint64_t id_;
    std::filesystem::path file_;
    std::filesystem::path fallback_;
    SDL_Surface* surface_ = nullptr;
    bool failed_ = false;
    int alphaW_ = 0, alphaH_ = 0;
    std::vector<std::uint8_t> alpha_;
};

struct SpriteData {
    std::string name;   // as asked for
    std::string atlas;  // atlas name, or "" for a loose picture
    std::shared_ptr<ImageSource> image;
    int x = 0, y = 0, w = 0, h = 0;                          // area in the picture, pixels (y down)
    int borderL = 0, borderB = 0, borderR = 0, borderT = 0;  // fixed edges of a sliced picture
    bool missing = false;                                    // drawn as a placeholder
};
using Sprite = std::shared_ptr<const SpriteData>;

class Assets {
public:
    Assets();
    explicit Assets(std::vector<std::filesystem::path> roots);

    // Folders in search order (the defaults follow the rule above).
    static std::vector<std::filesystem::path> defaultRoots(const std::filesystem::path& override = {});
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // First existing file for a relative path, searching all roots.
    std::optional<std::filesystem::path> locate(const std::filesystem::path& relative) const;
    std::optional<std::string> readText(const std::filesystem::path& relative) const;
    // Parsed JSON (cached); nullptr when missing or invalid (logged).
    const Json* json(const std::string& relative);

    // Puts a JSON document in place of a file (tests and tools build layouts in code).
    void putJson(const std::string& relative, Json value);

    // Layouts: "LobyScene" -> layouts/LobyScene.json; templates "Prefabs/Ranking" -> layouts/Prefabs/Ranking.json.
    const Json* layout(const std::string& name) { return json("layouts/" + name + ".json"); }

    // A sprite by name; a missing one gives a placeholder sprite (never null) and one log line.
    Sprite sprite(std::string_view name);
    // Null instead of a placeholder when the sprite does not exist.
    Sprite findSprite(std::string_view name);
    bool hasAtlas(std::string_view atlas);
    // Takes in atlases and pictures that appeared in the folders since they were first searched (the
    // browser build downloads a scene's files while the game runs). Sprites already handed out stay
    // as they are; names that were missing are looked up again.
    void rescan();
    std::vector<std::string> atlasNames();
    std::vector<std::string> spriteNames(std::string_view atlas);

    // Decodes a PNG or JPEG held in memory (a downloaded picture). Null when the bytes are not a picture.
    static Sprite pictureFromBytes(const std::string& bytes, std::string name = "picture");
    static Sprite pictureFromFile(const std::filesystem::path& file);

private:
    struct Atlas {
        std::string name;
        std::shared_ptr<ImageSource> image;
        std::unordered_map<std::string, Sprite> sprites;
    };
    void indexAtlases();

    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::unique_ptr<Json>> jsonCache_;
    std::vector<Atlas> atlases_;
    bool atlasesIndexed_ = false;
    std::vector<std::string> indexedAtlasNames_;
    std::unordered_map<std::string, Sprite> byName_;  // includes loose pictures and placeholders
};

}  // namespace velmora
