/*
 * Finds game files across an ordered list of root folders and turns them into cached JSON
 * documents, sprites and textures. A sprite lookup first indexes the atlases' JSON, then searches
 * the names gathered so far, then the disk. The sprites of one atlas share one ImageSource, and
 * with it the decoded pixels and the failure state. ImageSource puts off reading a file until
 * surface(), alphaAt() or createTexture() asks, and the last two try to stream a pixel file in
 * bands before they decode it whole. The caches on both classes are plain members without a lock.
 */
#include "engine/assets.hpp"

#include "core/json_read.hpp"
#include "engine/log.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmora {
namespace fs = std::filesystem;

namespace {
// Ids start at 1 and count up across all ImageSource objects, so a destroyed picture's id does not
// pass to a later one.
std::atomic<std::uint64_t> nextImageId{1};

// Takes ownership of `s`: it comes back unchanged when already RGBA32, else it is freed, even if
// the conversion fails and the result is null. Callers must go on with the returned pointer only.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}
// A ".rgba" pixel file: "VPX1", width and height as little-endian u32, then width * height straight
// RGBA pixels, rows top down. Opens one and checks its header against its size; null (with the
// reason in `why`) when the file is not exactly that. The stream is left at the first row.
SDL_RWops* openPixelFile(const fs::path& file, int& w, int& h, std::string& why) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    std::uint8_t head[12];
    // SDL_RWsize leaves the read position at the start, so the header read below still begins at
    // byte 0. Its negative error value cannot equal the expected size and is refused there.
    const Sint64 size = SDL_RWsize(rw);
    if (SDL_RWread(rw, head, 1, sizeof head) != sizeof head || std::memcmp(head, "VPX1", 4) != 0) {
        why = "not a pixel file";
    } else {
        auto u32 = [&](int at) {
            return static_cast<std::uint32_t>(head[at]) | static_cast<std::uint32_t>(head[at + 1]) << 8 |
                   static_cast<std::uint32_t>(head[at + 2]) << 16 | static_cast<std::uint32_t>(head[at + 3]) << 24;
        };
        const std::uint32_t fw = u32(4), fh = u32(8);
        // Sides run from 1 to 16384, so both fit an int and a row is at most 65536 bytes. The size
        // must then match exactly: a 2x3 picture needs 12 + 2 * 3 * 4 = 36 bytes, and a file of 35
        // or 37 is refused.
        if (fw == 0 || fh == 0 || fw > 16384 || fh > 16384) {
            why = fmt::format("bad size {}x{}", fw, fh);
        } else if (size != static_cast<Sint64>(12 + std::uint64_t{fw} * fh * 4)) {
            why = fmt::format("{} bytes for {}x{} pixels", size, fw, fh);
        } else {
            w = static_cast<int>(fw);
            h = static_cast<int>(fh);
            return rw;
        }
    }
    SDL_RWclose(rw);
    return nullptr;
}

SDL_Surface* readPixelFile(const fs::path& file, std::string& why) {
    int w = 0, h = 0;
    SDL_RWops* rw = openPixelFile(file, w, h, why);
    if (!rw) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        why = SDL_GetError();
    } else {
        bool ok = true;
        auto* pixels = static_cast<std::uint8_t*>(s->pixels);
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        // SDL may pad surface rows. Without padding the whole picture is one read; otherwise the
        // rows are read one at a time so that the padding is stepped over. SDL_RWread counts whole
        // objects, here rows, so the result is compared with h or 1 and not with bytes.
        if (static_cast<std::size_t>(s->pitch) == row) {
            ok = SDL_RWread(rw, pixels, row, static_cast<std::size_t>(h)) == static_cast<std::size_t>(h);
        } else {
            for (int y = 0; ok && y < h; ++y) ok = SDL_RWread(rw, pixels + y * s->pitch, row, 1) == 1;
        }
        if (!ok) {
            why = "short read";
            SDL_FreeSurface(s);
            s = nullptr;
        }
    }
    SDL_RWclose(rw);
    return s;
}
}  // namespace

ImageSource::ImageSource(fs::path file, fs::path fallback)
    : id_(nextImageId++), file_(std::move(file)), fallback_(std::move(fallback)) {}
// file_ stays empty here, which marks the pixels as the only copy: dropPixels() refuses to free
// them. A null or unconvertible surface sets failed_ at once.
ImageSource::ImageSource(SDL_Surface* decoded) : id_(nextImageId++), surface_(toRgba(decoded)) {
    failed_ = surface_ == nullptr;
}
ImageSource::~ImageSource() {
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* ImageSource::surface() {
    // failed_ is permanent, so a broken picture is not read from disk again on every draw or hit
    // test.
    if (surface_ || failed_) return surface_;
    if (file_.extension() == ".rgba") {
        std::string why;
        surface_ = readPixelFile(file_, why);
        if (!surface_) {
            Log::once(LogLevel::Warn, "image:" + file_.string(),
                      fmt::format("cannot read pixel file {}: {}", file_.string(), why));
            if (fallback_.empty()) {
                failed_ = true;
                return nullptr;
            }
            file_ = fallback_;  // later re-reads (after dropPixels) go straight to the picture
            fallback_.clear();
        }
    }
    // Reached for ordinary pictures, and for a pixel file that could not be read once file_ has
    // been switched to its fallback.
    if (!surface_) surface_ = toRgba(IMG_Load(file_.string().c_str()));
    if (!surface_) {
        failed_ = true;
        Log::once(LogLevel::Warn, "image:" + file_.string(),
                  fmt::format("cannot read picture {}: {}", file_.string(), IMG_GetError()));
    }
    return surface_;
}

void ImageSource::keepAlpha() {
    // An opacity plane that already exists is kept, so pixels decoded a second time do not cause a
    // second copy. The plane holds one byte per pixel, a quarter of the RGBA size.
    if (!surface_ || !alpha_.empty()) return;
    alphaW_ = surface_->w;
    alphaH_ = surface_->h;
    alpha_.resize(static_cast<std::size_t>(alphaW_) * alphaH_);
    for (int y = 0; y < alphaH_; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < alphaW_; ++x)
            alpha_[static_cast<std::size_t>(y) * alphaW_ + x] = row[x * 4 + 3];  // RGBA32: R, G, B, A
    }
}

float ImageSource::alphaAt(int x, int y) {
    // Three sources in order of cost: the opacity already kept, then the alpha bytes streamed from
    // a pixel file that is not decoded, then a full decode. streamAlpha() fills alpha_ when it
    // succeeds, so the body is skipped; when it fails, surface() runs and can switch to the
    // fallback.
    if (alpha_.empty() && !(!surface_ && !failed_ && file_.extension() == ".rgba" && streamAlpha())) {
        if (!surface()) return 1.0f;
        keepAlpha();
        // The decode was needed for opacity alone, so the pixels go again if they can be reread. A
        // later createTexture() reads the file anew.
        if (!file_.empty()) dropPixels();
    }
    // Points outside the picture count as transparent, unlike an unreadable picture, which has
    // already returned 1 above. Inside, the byte is scaled: 51 gives 51 / 255 = 0.2.
    if (x < 0 || y < 0 || x >= alphaW_ || y >= alphaH_) return 0.0f;
    return alpha_[static_cast<std::size_t>(y) * alphaW_ + x] / 255.0f;
}

void ImageSource::dropPixels() {
    if (!surface_ || file_.empty()) return;  // a decoded download cannot be read again
    // The opacity must be copied before the surface is freed. Pointers that surface() returned
    // earlier are dangling after this call.
    keepAlpha();
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

SDL_Texture* ImageSource::createTexture(SDL_Renderer* renderer, int& w, int& h) {
    // Streaming leaves surface_ and alpha_ empty. If it fails for any reason, whether the file or
    // the texture, the code below tries again through a decoded surface.
    if (!surface_ && !failed_ && file_.extension() == ".rgba") {
        if (SDL_Texture* t = streamPixelFile(renderer, w, h)) return t;
    }
    SDL_Surface* s = surface();
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    // The size is taken before dropPixels() frees `s`. If no texture was made, the pixels stay for
    // the next attempt.
    w = s->w;
    h = s->h;
    if (t) dropPixels();  // the texture holds them now
    return t;
}

// The opacity of a pixel file, read in bands of rows: only the alpha bytes are kept.
bool ImageSource::streamAlpha() {
    std::string why;
    int fw = 0, fh = 0;
    SDL_RWops* rw = openPixelFile(file_, fw, fh, why);
    if (!rw) return false;  // surface() reports it and falls back
    // The plane is built in a local vector and moved into alpha_ only after every band was read. A
    // short read thus leaves alpha_ empty, which alphaAt() takes as a sign to go on to surface().
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(fw) * fh);
    const std::size_t row = static_cast<std::size_t>(fw) * 4;
    constexpr int kBand = 64;
    std::vector<std::uint8_t> band(row * kBand);
    bool ok = true;
    for (int y = 0; ok && y < fh; y += kBand) {
        // The last band may be shorter: a height of 150 is read as 64, 64 and 22 rows. For a width
        // of 2048 the buffer is 2048 * 4 * 64 = 524288 bytes, whatever the height.
        const int rows = std::min(kBand, fh - y);
        ok = SDL_RWread(rw, band.data(), row, static_cast<std::size_t>(rows)) == static_cast<std::size_t>(rows);
        std::uint8_t* a = alpha.data() + static_cast<std::size_t>(y) * fw;
        for (std::size_t i = 0, n = static_cast<std::size_t>(rows) * fw; ok && i < n; ++i) a[i] = band[i * 4 + 3];
    }
    SDL_RWclose(rw);
    if (!ok) return false;
    alpha_ = std::move(alpha);
    alphaW_ = fw;
    alphaH_ = fh;
    return true;
}

SDL_Texture* ImageSource::streamPixelFile(SDL_Renderer* renderer, int& w, int& h) {
    std::string why;
    int fw = 0, fh = 0;
    SDL_RWops* rw = openPixelFile(file_, fw, fh, why);
    if (!rw) return nullptr;  // surface() reports it and falls back
    // A failed creation leaves `ok` false, which skips the loop and still closes the file. `w` and
    // `h` are written only on success, so a failure leaves the caller's values alone.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, fw, fh);
    const std::size_t row = static_cast<std::size_t>(fw) * 4;
    constexpr int kBand = 64;
    std::vector<std::uint8_t> band(row * kBand);
    bool ok = t != nullptr;
    for (int y = 0; ok && y < fh; y += kBand) {
        const int rows = std::min(kBand, fh - y);
        ok = SDL_RWread(rw, band.data(), row, static_cast<std::size_t>(rows)) == static_cast<std::size_t>(rows);
        if (!ok) break;
        SDL_Rect area{0, y, fw, rows};
        ok = SDL_UpdateTexture(t, &area, band.data(), static_cast<int>(row)) == 0;
    }
    SDL_RWclose(rw);
    if (!ok) {
        // A texture filled only in part is destroyed, so the caller gets either the complete
        // picture or null.
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    w = fw;
    h = fh;
    return t;
}

Assets::Assets() : Assets(defaultRoots()) {}
Assets::Assets(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

std::vector<fs::path> Assets::defaultRoots(const fs::path& override) {
    std::vector<fs::path> roots;
    // The order of insertion is the search priority, so an explicit folder comes ahead of the
    // environment variable and both come ahead of the built-in places.
    if (!override.empty()) roots.push_back(override);
    if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) roots.emplace_back(env);
#ifdef __EMSCRIPTEN__
    // The page's data file holds the assets here; test programs under node find the build's folders.
    roots.emplace_back("/assets/generated");
    roots.emplace_back("/assets/source");
#endif
#ifndef __EMSCRIPTEN__
    // Installed or unpacked from a package: the game in <root>/usr/games, its files in
    // <root>/usr/share/velmora, wherever <root> is.
    std::error_code ec;
    // The link names the running program itself, so the result does not depend on the working
    // directory. Where it cannot be read, `ec` is set and this root is left out.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/x/usr/games/velmora this gives /opt/x/usr/share/velmora. It is
        // added only if the folder exists.
        fs::path installed = (exe.parent_path() / "../share/velmora").lexically_normal();
        if (fs::is_directory(installed, ec)) roots.push_back(installed);
    }
#endif
    // The build tree's folders (a packaged build leaves them out, so it never reads a build folder).
#ifdef VELMORA_GENERATED_ASSETS
    roots.emplace_back(VELMORA_GENERATED_ASSETS);
#endif
#ifdef VELMORA_SOURCE_ASSETS
    roots.emplace_back(VELMORA_SOURCE_ASSETS);
#endif
    // With no other root, files are looked for in "assets" under the working directory.
    if (roots.empty()) roots.emplace_back("assets");
    return roots;
}

std::optional<fs::path> Assets::locate(const fs::path& relative) const {
    std::error_code ec;
    for (const auto& r : roots_) {
        fs::path p = r / relative;
        // The error_code form turns a missing root or an unreadable path into false instead of an
        // exception, so the search moves on to the next root. A folder of the same name does not
        // match.
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Assets::readText(const fs::path& relative) const {
    auto p = locate(relative);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const Json* Assets::json(const std::string& relative) {
    auto it = jsonCache_.find(relative);
    // A null entry is a remembered failure: a missing or invalid file is neither read nor logged
    // again, and stays null until putJson() replaces it.
    if (it != jsonCache_.end()) return it->second.get();
    std::unique_ptr<Json> parsed;
    if (auto text = readText(relative)) {
        try {
            // The depth is checked on the raw text before parsing. Text that is too deep takes the
            // same path as a syntax error: one log line and a null result.
            if (jsonTooDeep<Json>(*text))
                throw std::runtime_error("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            parsed = std::make_unique<Json>(Json::parse(*text));
        } catch (const std::exception& e) {
            logError("{} is not valid JSON: {}", relative, e.what());
        }
    }
    // The raw pointer is taken before the move. The document stays at the same heap address, so
    // the pointer holds for as long as the cache entry keeps that document.
    const Json* result = parsed.get();
    jsonCache_.emplace(relative, std::move(parsed));
    return result;
}

void Assets::putJson(const std::string& relative, Json value) {
    // Replacing an entry destroys the old document, so pointers that json() or layout() gave out
    // for this name must not be used afterwards.
    jsonCache_[relative] = std::make_unique<Json>(std::move(value));
}

void Assets::indexAtlases() {
    // The lookup methods call this first, so all but the first call must be cheap. rescan() clears
    // the flag to force another pass.
    if (atlasesIndexed_) return;
    atlasesIndexed_ = true;
    std::error_code ec;
    std::map<std::string, fs::path> found;  // first root wins for each atlas name
    for (const auto& r : roots_) {
        fs::path dir = r / "atlases";
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() != ".json") continue;
            found.emplace(e.path().stem().string(), e.path());
        }
    }
    // `found` is sorted by name, so atlases are indexed in that order within a pass, whatever
    // order the folder listing had.
    for (const auto& [name, path] : found) {
        // On a pass started by rescan(), atlases taken in earlier are skipped. Their sprites and
        // shared images stay the same objects, and no duplicates enter atlases_.
        if (std::find(indexedAtlasNames_.begin(), indexedAtlasNames_.end(), name) != indexedAtlasNames_.end()) continue;
        indexedAtlasNames_.push_back(name);
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json j;
        try {
            if (jsonTooDeep<Json>(text.str()))
                throw std::runtime_error("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            j = Json::parse(text.str());
        } catch (const std::exception& ex) {
            logError("atlas {} is not valid JSON: {}", path.string(), ex.what());
            continue;
        }
        Atlas atlas;
        atlas.name = name;
        fs::path image = path.parent_path() / j.value("image", name + ".png");
#ifndef __EMSCRIPTEN__
        // The browser's download carries only the compressed pictures.
        if (j.contains("pixels") && j["pixels"].is_string()) {
            fs::path pixels = path.parent_path() / j["pixels"].get<std::string>();
            if (fs::is_regular_file(pixels, ec)) {
                // The pixel file is chosen only if it exists now; the compressed picture goes
                // along as the fallback in case it later proves unreadable.
                atlas.image = std::make_shared<ImageSource>(pixels, image);
            }
        }
#endif
        if (!atlas.image) atlas.image = std::make_shared<ImageSource>(image);
        if (j.contains("sprites") && j["sprites"].is_object()) {
            for (const auto& [sname, rect] : j["sprites"].items()) {
                auto sd = std::make_shared<SpriteData>();
                sd->name = sname;
                sd->atlas = name;
                sd->image = atlas.image;
                sd->x = rect.value("x", 0);
                sd->y = rect.value("y", 0);
                sd->w = rect.value("w", 0);
                sd->h = rect.value("h", 0);
                // The array order is left, bottom, right, top: [4, 5, 6, 7] sets borderL 4,
                // borderB 5, borderR 6 and borderT 7. Any other length leaves the borders at 0.
                if (rect.contains("border") && rect["border"].is_array() && rect["border"].size() == 4) {
                    sd->borderL = rect["border"][0].get<int>();
                    sd->borderB = rect["border"][1].get<int>();
                    sd->borderR = rect["border"][2].get<int>();
                    sd->borderT = rect["border"][3].get<int>();
                }
                atlas.sprites.emplace(sname, sd);
                // emplace keeps an existing entry, so a repeated name means the sprite indexed
                // first. The others remain reachable as "atlas:name" through atlas.sprites.
                byName_.emplace(sname, sd);  // names are unique across atlases except the card designs
            }
        }
        atlases_.push_back(std::move(atlas));
    }
}

void Assets::rescan() {
    if (!atlasesIndexed_) return;  // nothing searched yet: the first search finds everything
    // Placeholders must go before indexing, because emplace in indexAtlases() would otherwise
    // leave them in the way of a real sprite with that name. Callers that hold one keep it alive
    // through their shared pointer.
    for (auto it = byName_.begin(); it != byName_.end();) {
        if (it->second->missing)
            it = byName_.erase(it);
        else
            ++it;
    }
    atlasesIndexed_ = false;
    indexAtlases();
}

Sprite Assets::findSprite(std::string_view nameView) {
    indexAtlases();
    std::string name(nameView);
    // The first colon splits the name, and the search then stays inside that atlas: a miss returns
    // null without trying other atlases or loose files.
    if (auto colon = name.find(':'); colon != std::string::npos) {
        std::string atlasName = name.substr(0, colon), sprite = name.substr(colon + 1);
        for (const auto& a : atlases_) {
            if (a.name != atlasName) continue;
            auto it = a.sprites.find(sprite);
            return it == a.sprites.end() ? nullptr : it->second;
        }
        return nullptr;
    }
    // A remembered placeholder answers null here and also ends the search before the disk is
    // touched, so a missing name costs folder lookups once until rescan() removes it.
    if (auto it = byName_.find(name); it != byName_.end()) return it->second->missing ? nullptr : it->second;
    // A loose picture by path.
    for (const char* ext : {".png", ".jpg"}) {
        // Each extension is tried in all roots before the next, so a .png in the last root wins
        // over a .jpg in the first.
        if (auto p = locate(name + ext)) {
            auto sd = std::make_shared<SpriteData>();
            sd->name = name;
            sd->image = std::make_shared<ImageSource>(*p);
            // A loose picture has no atlas entry to give its size, so it is decoded at lookup.
            if (SDL_Surface* s = sd->image->surface()) {
                sd->w = s->w;
                sd->h = s->h;
            }
            byName_[name] = sd;
            return sd;
        }
    }
    return nullptr;
}

Sprite Assets::sprite(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto s = findSprite(name)) return s;
    std::string key(name);
    // findSprite() returns null for a known placeholder too; this second look hands back that same
    // object instead of making another.
    if (auto it = byName_.find(key); it != byName_.end()) return it->second;
    auto sd = std::make_shared<SpriteData>();
    sd->name = key;
    sd->missing = true;
    // A placeholder has no image but a nominal size of 100 by 100. Storing it under the full name,
    // with any atlas prefix, makes later calls find it.
    sd->w = 100;
    sd->h = 100;
    byName_[key] = sd;
    Log::once(LogLevel::Warn, "sprite:" + key, fmt::format("sprite '{}' not found; drawing a placeholder", key));
    return sd;
}

bool Assets::hasAtlas(std::string_view atlas) {
    indexAtlases();
    for (const auto& a : atlases_)
        if (a.name == atlas) return true;
    return false;
}

std::vector<std::string> Assets::atlasNames() {
    indexAtlases();
    std::vector<std::string> out;
    for (const auto& a : atlases_) out.push_back(a.name);
    return out;
}

std::vector<std::string> Assets::spriteNames(std::string_view atlas) {
    indexAtlases();
    std::vector<std::string> out;
    for (const auto& a : atlases_)
        if (a.name == atlas)
            for (const auto& [n, s] : a.sprites) out.push_back(n);
    // The sprites sit in an unordered map, so sorting is what gives a stable order. An unknown
    // atlas yields an empty list.
    std::sort(out.begin(), out.end());
    return out;
}

Sprite Assets::pictureFromBytes(const std::string& bytes, std::string name) {
    if (bytes.empty()) return nullptr;
    // The stream reads straight from `bytes` without copying, so the string must stay unchanged
    // until decoding ends. The 1 passed to IMG_Load_RW makes it close the stream, on failure as
    // well.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        logWarn("downloaded picture '{}' could not be decoded: {}", name, IMG_GetError());
        return nullptr;
    }
    auto sd = std::make_shared<SpriteData>();
    sd->name = std::move(name);
    // The new ImageSource owns `s` from here on, and converting it may free it, so the size is
    // read from surface() and not from `s`.
    sd->image = std::make_shared<ImageSource>(s);
    if (SDL_Surface* rgba = sd->image->surface()) {
        sd->w = rgba->w;
        sd->h = rgba->h;
    } else {
        return nullptr;
    }
    return sd;
}

Sprite Assets::pictureFromFile(const fs::path& file) {
    auto sd = std::make_shared<SpriteData>();
    sd->name = file.stem().string();
    // Nothing is stored in an Assets cache, so each call reads the file again and returns a
    // separate sprite. An unreadable file gives null, not a placeholder.
    sd->image = std::make_shared<ImageSource>(file);
    SDL_Surface* s = sd->image->surface();
    if (!s) return nullptr;
    sd->w = s->w;
    sd->h = s->h;
    return sd;
}

}  // namespace velmora
