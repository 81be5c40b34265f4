// Files that arrive while the game runs (the browser build downloads the lobby's and the table's
// pictures in the background): a rescan finds them, and what was found before stays the same object.
#include "engine/assets.hpp"

#include "data/temp_folder.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

void writePng(const fs::path& file, int w, int h) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

void writeAtlas(const fs::path& dir, const std::string& name, const std::string& sprite) {
    writePng(dir / "atlases" / (name + ".png"), 4, 4);
    std::ofstream(dir / "atlases" / (name + ".json")) << R"({"image": ")" << name << R"(.png", "sprites": {")" << sprite
                                                      << R"(": {"x": 0, "y": 0, "w": 4, "h": 4}}})";
}

TEST(LateFiles, ARescanFindsNewAtlasesAndPicturesAndKeepsWhatWasFound) {
    const testing::TempFolder folder;
    const fs::path& dir = folder.path();
    writeAtlas(dir, "boot", "button");
    Assets assets({dir});

    Sprite button = assets.findSprite("button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(assets.sprite("table_felt")->missing);  // a placeholder meanwhile
    EXPECT_EQ(assets.findSprite("Texture/banner"), nullptr);

    writeAtlas(dir, "lobby", "table_felt");
    writePng(dir / "Texture" / "banner.png", 3, 2);
    EXPECT_TRUE(assets.sprite("table_felt")->missing);  // not looked for again until told
    assets.rescan();

    Sprite felt = assets.sprite("table_felt");
    EXPECT_FALSE(felt->missing);
    EXPECT_EQ(felt->atlas, "lobby");
    Sprite banner = assets.findSprite("Texture/banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->w, 3);
    // The atlas found first is not read a second time: its sprites share the one picture as before.
    EXPECT_EQ(assets.findSprite("button"), button);
    EXPECT_EQ(assets.findSprite("boot:button"), button);
    EXPECT_EQ(assets.atlasNames(), (std::vector<std::string>{"boot", "lobby"}));

    // Still missing names stay placeholders; a second rescan with nothing new changes nothing.
    EXPECT_TRUE(assets.sprite("nowhere")->missing);
    assets.rescan();
    EXPECT_EQ(assets.sprite("table_felt"), felt);
    EXPECT_TRUE(assets.sprite("nowhere")->missing);
}

}  // namespace
}  // namespace velmora
