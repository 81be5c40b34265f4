// Drawing: headless screenshots are exact and repeatable, the area outside the viewport stays black,
// sorting decides what is on top, texts are drawn, and a missing sprite is drawn as a placeholder.
#include "../data/temp_folder.hpp"
#include "engine/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/testing.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Loads a saved screenshot for reading single pixels. The surface is converted to RGBA32 whatever
// the file holds, because at() relies on four bytes per pixel in the order r, g, b, a. If loading
// fails, s stays null, and at() must not be called then. The destructor frees the surface, so a
// Picture is used in place and not copied.
struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const fs::path& file) {
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (raw) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    SDL_Color at(int x, int y) const {
        // Rows are stepped by pitch, not by width * 4, since SDL may pad them. There is no range
        // check: x and y must lie inside the picture.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

std::string readAll(const fs::path& p) {
    // Binary mode keeps the bytes as they are on disk, which an exact comparison needs.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file in this process's own folder: other builds on the machine run the same tests at once.
fs::path tempFile(const std::string& name) {
    // Being a static local, the folder is made on the first call and shared by all tests of this
    // process until it exits.
    static velmora::testing::TempFolder folder;
    return folder / name;
}

// Red is listed before Green but has the higher order, so list order alone would put Green on top
// and fail the test. The camera's viewport leaves an eighth of the width free at each side, which
// is 50 of 400 pixels.
const char* kScene = R"({"nodes": [
  {"name": "Main Camera", "Camera": {"viewport": [0.125, 0, 0.75, 1]}},
  {"name": "Back", "layer": "Default", "order": 0, "size": [19.2, 10.8], "SpriteRenderer": {"color": "#204060"}},
  {"name": "Red", "pos": [-2, 0], "layer": "Default", "order": 2, "size": [4, 4], "SpriteRenderer": {"color": "#FF0000"}},
  {"name": "Green", "pos": [0, 0], "layer": "Default", "order": 1, "size": [4, 4], "SpriteRenderer": {"color": "#00FF00"}},
  {"name": "Canvas", "Canvas": {}, "children": [
    {"name": "Label", "pos": [0, 400], "Text": {"text": "<color=#FFFF00>1억</color> 2345만냥 ♠♥♦♣", "size": 60}}]}
]})";

TEST(Screenshots, AreByteIdenticalAcrossRunsAndKeepTheBarsBlack) {
    fs::path a = tempFile("a.png"), b = tempFile("b.png");
    for (const fs::path& out : {a, b}) {
        // Each pass builds a new engine, so the second picture cannot profit from anything cached
        // by the first.
        TestEngine t({ClockMode::Virtual, "ko", 400, 300});
        t.loadLayout(kScene);
        t->step();
        ASSERT_TRUE(t->saveScreenshot(out));
    }
    EXPECT_EQ(readAll(a), readAll(b));
    Picture p(a);
    ASSERT_NE(p.s, nullptr);
    EXPECT_EQ(p.s->w, 400);
    EXPECT_EQ(p.s->h, 300);
    // The viewport covers x 50..349: the bars at the sides are black.
    for (int y : {5, 150, 295}) {
        SDL_Color left = p.at(10, y), right = p.at(390, y);
        EXPECT_EQ(left.r + left.g + left.b, 0) << y;
        EXPECT_EQ(right.r + right.g + right.b, 0) << y;
    }
    // This point is inside the viewport near its lower left corner, away from the squares and the
    // label, so it shows the plain background #204060.
    SDL_Color back = p.at(60, 290);
    EXPECT_EQ(back.r, 0x20);
    EXPECT_EQ(back.g, 0x40);
    EXPECT_EQ(back.b, 0x60);
    // Red has the higher order, so it lies over green where they overlap (x -2..0 around the middle).
    SDL_Color overlap = p.at(190, 150);
    EXPECT_EQ(overlap.r, 255);
    EXPECT_EQ(overlap.g, 0);
    // The viewport's middle is at pixel 200. At 240 red, which covers x -4..0, has ended, while
    // green, which covers x -2..2, has not.
    SDL_Color greenOnly = p.at(240, 150);
    EXPECT_EQ(greenOnly.g, 255);
    EXPECT_EQ(greenOnly.r, 0);
    // The label is drawn: yellow pixels of "1억" near the top.
    bool yellow = false;
    // Both loops stop at the first yellow pixel. The limits are loose because smoothed glyph edges
    // mix with the background.
    for (int y = 0; y < 80 && !yellow; ++y)
        for (int x = 50; x < 350 && !yellow; ++x) {
            SDL_Color c = p.at(x, y);
            yellow = c.r > 200 && c.g > 200 && c.b < 80;
        }
    EXPECT_TRUE(yellow);
    fs::remove(a);
    fs::remove(b);
}

TEST(Screenshots, AMissingSpriteIsDrawnAsAPlaceholderAndReportedOnce) {
    Log::startCapture();
    TestEngine t({ClockMode::Virtual, "ko", 320, 180});
    t.loadLayout(R"({"nodes": [{"name": "Main Camera", "Camera": {}},
        {"name": "A", "size": [8, 8], "SpriteRenderer": {"sprite": "no_such_sprite_anywhere"}},
        {"name": "B", "pos": [1, 0], "size": [8, 8], "SpriteRenderer": {"sprite": "no_such_sprite_anywhere"}}]})");
    fs::path out = tempFile("missing.png");
    t->step();
    ASSERT_TRUE(t->saveScreenshot(out));
    // Two objects share the missing name and the frame is saved twice, yet the name may be
    // reported only once.
    ASSERT_TRUE(t->saveScreenshot(out));
    int reports = 0;
    for (const auto& l : Log::captured())
        if (l.find("no_such_sprite_anywhere") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    Log::stopCapture();
    Picture p(out);
    ASSERT_NE(p.s, nullptr);
    // The middle column lies under both squares, A covering x -4..4 and B -3..5.
    SDL_Color c = p.at(160, 120);
    EXPECT_GT(c.r, 80);  // magenta-ish, not black
    EXPECT_GT(c.b, 60);
    fs::remove(out);
}

TEST(Screenshots, AHiddenOrFullyTransparentObjectIsNotDrawn) {
    TestEngine t({ClockMode::Virtual, "ko", 160, 90});
    Scene& s = t.loadLayout(R"({"nodes": [{"name": "Main Camera", "Camera": {}},
        {"name": "Panel", "size": [19.2, 10.8], "SpriteRenderer": {"color": "#FFFFFF"}}]})");
    fs::path out = tempFile("hidden.png");
    // Takes a new screenshot on each call without stepping the engine, so changes to the panel
    // must show up at once. One channel is enough: the panel is white and what lies behind it is
    // black, so red is 255 or 0.
    auto centre = [&] {
        EXPECT_TRUE(t->saveScreenshot(out));
        Picture p(out);
        return p.at(80, 45).r;
    };
    EXPECT_EQ(centre(), 255);
    s.find("Panel")->setAlpha(0);
    EXPECT_EQ(centre(), 0);
    // The alpha is restored before the panel is hidden, so that hiding alone accounts for the
    // black result.
    s.find("Panel")->setAlpha(1);
    s.find("Panel")->setActive(false);
    EXPECT_EQ(centre(), 0);
    fs::remove(out);
}

TEST(Pictures, DownloadedBytesDecodeAsPngOrJpegAndAnythingElseIsRefused) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(src, nullptr, SDL_MapRGBA(src->format, 200, 30, 40, 255));
    // Encodes the same surface into a buffer of 1 << 16 = 65536 bytes, ample for 24 x 16 pixels.
    // The lambda uses src by reference, so src may be freed only after the last call.
    auto encode = [&](bool jpeg) {
        std::vector<char> buf(1 << 16);
        SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
        // The 0 tells SDL_image not to close the stream, because its position is still needed to
        // learn how many bytes were written.
        int rc = jpeg ? IMG_SaveJPG_RW(src, rw, 0, 90) : IMG_SavePNG_RW(src, rw, 0);
        Sint64 size = SDL_RWtell(rw);
        SDL_RWclose(rw);
        EXPECT_EQ(rc, 0);
        return std::string(buf.data(), static_cast<std::size_t>(size));
    };
    for (bool jpeg : {false, true}) {
        Sprite p = Assets::pictureFromBytes(encode(jpeg), "banner");
        ASSERT_NE(p, nullptr) << jpeg;
        EXPECT_EQ(p->w, 24);
        EXPECT_EQ(p->h, 16);
        EXPECT_FALSE(p->missing);
    }
    SDL_FreeSurface(src);
    Log::startCapture();
    // Bytes that cannot be decoded give null, not a sprite marked as missing, so a caller can tell
    // a failed picture from a drawn placeholder.
    EXPECT_EQ(Assets::pictureFromBytes("<html>not found</html>", "banner"), nullptr);
    EXPECT_EQ(Assets::pictureFromBytes("", "banner"), nullptr);
    Log::stopCapture();
}

// Pictures drawn at the same size frame after frame are drawn from a copy made at that size: the
// frames after the copy is made look like the first one (an opaque background, stretched cards, one
// of them see-through, one fading).
TEST(Screenshots, RepeatedFramesDrawnFromPreparedCopiesLookTheSame) {
    TestEngine t({ClockMode::Virtual, "ko", 640, 360});
    t.loadLayout(R"({"nodes": [{"name": "Main Camera", "Camera": {}},
        {"name": "Back", "size": [19.2, 10.8], "layer": "Default", "order": 0, "SpriteRenderer": {"sprite": "table_bg"}},
        {"name": "A", "pos": [-4, 0], "size": [2.3, 3.2], "layer": "Default", "order": 1, "SpriteRenderer": {"sprite": "c_1"}},
        {"name": "B", "pos": [0, 0], "size": [2.3, 3.2], "layer": "Default", "order": 2,
         "SpriteRenderer": {"sprite": "c_2", "color": "#FFFFFF80"}},
        {"name": "C", "pos": [4, 0], "size": [4.6, 6.4], "layer": "Default", "order": 3,
         "SpriteRenderer": {"sprite": "c_3", "color": "#FF8080FF"}}]})");
    t->step();
    // A renderer of the test's own lets it choose the frame numbers. The engine is not stepped
    // again, so the draw list stays the same and differences can come only from how the renderer
    // draws it.
    auto r = Renderer::offscreen(640, 360, {t->options().fontPath, t->options().boldFontPath});
    ASSERT_NE(r, nullptr);
    fs::path first = tempFile("prepared_1.png"), later = tempFile("prepared_3.png");
    r->drawFrame(t->drawList(), t->mainCamera(), 1);
    ASSERT_TRUE(r->savePng(first));
    // The numbers go up by one, as in a running game, so the renderer sees the same pictures at
    // the same sizes in frames that follow each other.
    for (std::uint64_t f = 2; f <= 4; ++f) r->drawFrame(t->drawList(), t->mainCamera(), f);
    ASSERT_TRUE(r->savePng(later));
    Picture a(first), b(later);
    ASSERT_NE(a.s, nullptr);
    ASSERT_NE(b.s, nullptr);
    int worst = 0;
    long differing = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            SDL_Color p = a.at(x, y), q = b.at(x, y);
            // The difference of two pixels is that of their worst colour channel: (10, 20, 30)
            // against (11, 20, 28) gives 2. Alpha is left out.
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            worst = std::max(worst, d);
            if (d > 0) ++differing;
        }
    // A channel may be off by up to 2 of 255, which leaves room for rounding when a scaled copy is
    // blended. The count of differing pixels is only printed and does not decide the result.
    EXPECT_LE(worst, 2) << differing << " pixels differ";
    fs::remove(first);
    fs::remove(later);
}

// A scene change frees what the last scene drew and the new one does not (atlases, their copies at
// drawn size, texts), once the new scene has been on screen for a moment; a picture the new scene
// draws stays, and an old one drawn again comes back.
TEST(Textures, WhatTheLastSceneDrewIsFreedOnceTheNextIsOnScreen) {
    TestEngine t({ClockMode::Virtual, "ko", 640, 360});
    const char* kTable = R"({"nodes": [{"name": "Main Camera", "Camera": {}},
        {"name": "Back", "size": [19.2, 10.8], "layer": "Default", "order": 0, "SpriteRenderer": {"sprite": "table_bg"}},
        {"name": "A", "pos": [-4, 0], "size": [2.3, 3.2], "layer": "Default", "order": 1, "SpriteRenderer": {"sprite": "c_1"}},
        {"name": "Canvas", "Canvas": {}, "children": [{"name": "T", "Text": {"text": "테이블", "size": 40}}]}]})";
    const char* kPlain = R"({"nodes": [{"name": "Main Camera", "Camera": {}},
        {"name": "Back", "size": [19.2, 10.8], "layer": "Default", "order": 0, "SpriteRenderer": {"color": "#204060"}}]})";
    auto r = Renderer::offscreen(640, 360, {t->options().fontPath, t->options().boldFontPath});
    ASSERT_NE(r, nullptr);
    std::uint64_t frame = 0;
    auto draw = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            t->step();
            r->drawFrame(t->drawList(), t->mainCamera(), ++frame);
        }
    };
    t.loadLayout(kTable, {}, "Table");
    draw(5);
    const std::size_t table = r->cachedBytes();
    ASSERT_GT(table, 1000000u) << "the table's atlases are held while it is shown";

    t.loadLayout(kPlain, {}, "Plain");
    r->sceneChanged();
    draw(1);
    EXPECT_EQ(r->cachedBytes(), table) << "kept for the first frames of the new scene";
    draw(10);
    EXPECT_LT(r->cachedBytes(), table / 100) << "freed once the new scene has been shown";

    t.loadLayout(kTable, {}, "Table");
    r->sceneChanged();
    draw(40);
    EXPECT_GT(r->cachedBytes(), table / 2) << "the table's pictures are made again and stay while drawn";
}

// The names the OpenGL drivers give themselves: the ones that draw on the CPU make the game take its
// software renderer.
TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirDriverNames) {
    struct Case {
        const char* name;
        bool cpu;
    };
    // Finding "LLVM" in a name is not enough, since both llvmpipe and the Radeon driver contain
    // it. An empty name counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM compiles shaders only
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Renderer::isSoftwareRasteriser(c.name), c.cpu) << c.name;
}

}  // namespace
}  // namespace velmora
