// Atlas pixel files: a sound one is read as it stands, and a missing or damaged one falls back to the
// atlas's PNG instead of drawing garbage or nothing.
#include "engine/assets.hpp"

#include "data/temp_folder.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// The PNG's two pixels and the pixel file's two differ, so a test sees which one was read.
const Bytes kPngPixels = {255, 0, 0, 255, 0, 0, 255, 128};
const Bytes kFilePixels = {10, 20, 30, 40, 50, 60, 70, 80};

Bytes pixelFile(std::uint32_t w, std::uint32_t h, const Bytes& pixels, const char* magic = "VPX1") {
    Bytes b(magic, magic + 4);
    for (std::uint32_t v : {w, h})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes readPixels(SDL_Surface* s) {
    Bytes out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

struct Case {
    const char* name;
    bool writeFile;
    Bytes file;
    Bytes expected;
};

TEST(PixelFiles, ASoundFileIsReadAndAnythingElseFallsBackToThePng) {
    Bytes truncated = pixelFile(2, 1, kFilePixels);
    truncated.pop_back();
    Bytes longer = pixelFile(2, 1, kFilePixels);
    longer.push_back(0);
    const Case cases[] = {
        {"sound", true, pixelFile(2, 1, kFilePixels), kFilePixels},
        {"missing", false, {}, kPngPixels},
        {"empty", true, {}, kPngPixels},
        {"wrong magic", true, pixelFile(2, 1, kFilePixels, "PNG!"), kPngPixels},
        {"truncated", true, truncated, kPngPixels},
        {"trailing bytes", true, longer, kPngPixels},
        {"huge size", true, pixelFile(100000, 100000, kFilePixels), kPngPixels},
        {"zero size", true, pixelFile(0, 1, {}), kPngPixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder folder;
        const fs::path& dir = folder.path();
        fs::create_directories(dir / "atlases");
        SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
        std::copy(kPngPixels.begin(), kPngPixels.end(), static_cast<std::uint8_t*>(png->pixels));
        ASSERT_EQ(IMG_SavePNG(png, (dir / "atlases" / "tiny.png").string().c_str()), 0);
        SDL_FreeSurface(png);
        std::ofstream(dir / "atlases" / "tiny.json")
            << R"({"image": "tiny.png", "pixels": "tiny.rgba", "sprites": {"dot": {"x": 0, "y": 0, "w": 2, "h": 1}}})";
        if (c.writeFile) {
            std::ofstream f(dir / "atlases" / "tiny.rgba", std::ios::binary);
            f.write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        }
        // Straight to a texture (in bands of rows for a pixel file), drawn unblended and read back.
        {
            Assets assets({dir});
            Sprite dot = assets.findSprite("dot");
            ASSERT_NE(dot, nullptr);
            SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
            ASSERT_NE(r, nullptr);
            int w = 0, h = 0;
            SDL_Texture* t = dot->image->createTexture(r, w, h);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(w, 2);
            EXPECT_EQ(h, 1);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r, t, nullptr, nullptr);
            EXPECT_EQ(readPixels(target), c.expected);
            EXPECT_FALSE(dot->image->loaded());  // no decoded copy kept beside the texture
            EXPECT_FLOAT_EQ(dot->image->alphaAt(1, 0), c.expected[7] / 255.0f);
            SDL_DestroyTexture(t);
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(target);
        }
        Assets assets({dir});
        Sprite dot = assets.findSprite("dot");
        ASSERT_NE(dot, nullptr);
        SDL_Surface* s = dot->image->surface();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        ASSERT_EQ(s->w, 2);
        ASSERT_EQ(s->h, 1);
        EXPECT_EQ(readPixels(s), c.expected);
        // Freed once a texture holds them and read again the same way for the next texture.
        dot->image->dropPixels();
        ASSERT_NE(dot->image->surface(), nullptr);
        EXPECT_EQ(readPixels(dot->image->surface()), c.expected);
    }
}

}  // namespace
}  // namespace velmora
