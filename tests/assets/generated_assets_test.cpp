// The generated art and sound: every sprite, picture and clip the game asks for by name exists,
// and every file decodes to something that is not blank or silent.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The assets are read from the build tree, where they are generated, so they must be built before
// these tests run. Only the README test at the end reads from the source tree.
const fs::path kAssets = fs::path(VELMORA_BINARY_DIR) / "assets";

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A PNG decoded the way the game decodes it, as RGBA32.
SurfacePtr loadRgba(const fs::path& file) {
  SurfacePtr raw(IMG_Load(file.string().c_str()));
  if (!raw) return nullptr;
  // The conversion makes a new surface and raw frees the decoded one on return. RGBA32 fixes the
  // byte order as R, G, B, A on every platform, which is why the code below can take byte 3 of a
  // pixel as its alpha. The result is null if either step fails.
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// In pixels from the sheet's top left corner; x + w and y + h lie just past the last column and
// row.
struct Rect {
  int x, y, w, h;
};

// What an atlas's JSON index says: the sheet's file name, relative to the atlases folder, and each
// sprite's place on that sheet by name.
struct AtlasIndex {
  std::string image;
  std::map<std::string, Rect> sprites;
};

// A missing index is recorded as a failure and gives an empty atlas, so the caller carries on.
// Broken JSON or a missing key throws instead, which ends the test that asked.
AtlasIndex readAtlas(const std::string& name) {
  std::ifstream in(kAssets / "atlases" / (name + ".json"));
  EXPECT_TRUE(in) << "missing atlas index " << name;
  AtlasIndex a;
  if (!in) return a;
  nlohmann::json j = nlohmann::json::parse(in);
  a.image = j.at("image").get<std::string>();
  for (auto& [k, v] : j.at("sprites").items()) {
    a.sprites[k] = {v.at("x").get<int>(), v.at("y").get<int>(), v.at("w").get<int>(), v.at("h").get<int>()};
  }
  return a;
}

// Takes whatever indexes lie in the folder, so a new atlas is covered without a change here. The
// order is the file system's, and no test may depend on it.
std::vector<std::string> allAtlasNames() {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(kAssets / "atlases")) {
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  }
  return names;
}

// 53 names: "c_1" to "c_13", the same for h, d and s, and the shared back.
std::vector<std::string> cardNames() {
  std::vector<std::string> names;
  for (const char* suit : {"c", "h", "d", "s"}) {
    for (int n = 1; n <= 13; ++n) names.push_back(std::string(suit) + "_" + std::to_string(n));
  }
  names.push_back("card_back");
  return names;
}

// Four colours by four values give 16 names, such as "coin_red_1k".
std::vector<std::string> chipNames() {
  std::vector<std::string> names;
  for (const char* colour : {"red", "blue", "black", "purple"}) {
    for (const char* value : {"1k", "100", "10", "1"}) names.push_back(std::string("coin_") + colour + "_" + value);
  }
  return names;
}

std::vector<std::string> faceNames() {
  std::vector<std::string> names;
  for (int i = 0; i <= 9; ++i) names.push_back("face_" + std::to_string(i));
  names.push_back("player_face_0");
  names.push_back("player_face_1");
  return names;
}

// Opacity of the most opaque pixel in a rectangle, and whether all its pixels are alike.
struct RegionStats {
  int maxAlpha = 0;
  bool uniform = true;
};

// The rectangle must lie inside the surface, as nothing is checked here. Whole pixels are
// compared, so two fully transparent pixels with different colour values still count as different.
// An empty rectangle gives alpha 0 and uniform.
RegionStats stats(SDL_Surface* s, const Rect& r) {
  RegionStats st;
  const auto* px = static_cast<const uint8_t*>(s->pixels);
  uint32_t first = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      uint32_t v;
      // Rows are pitch bytes apart, which can be more than w * 4. memcpy reads the four bytes as
      // one number without any demand on alignment.
      std::memcpy(&v, px + y * s->pitch + x * 4, 4);
      if (x == r.x && y == r.y) first = v;
      if (v != first) st.uniform = false;
      st.maxAlpha = std::max(st.maxAlpha, static_cast<int>(px[y * s->pitch + x * 4 + 3]));
    }
  }
  return st;
}

}  // namespace

TEST(GeneratedAtlases, EveryNamedSpriteIsInItsAtlas) {
  const std::map<std::string, std::vector<std::string>> expected = {
      {"cards_classic", cardNames()},
      {"cards_simple", cardNames()},
      {"cards_four_colour", cardNames()},
      {"chips", chipNames()},
      {"faces", faceNames()},
      {"flags", {"us", "jp", "mx", "ca", "br", "sg", "cn", "gb", "nz", "de", "kr"}},
  };
  for (const auto& [atlas, names] : expected) {
    AtlasIndex a = readAtlas(atlas);
    for (const auto& n : names) EXPECT_TRUE(a.sprites.count(n)) << atlas << " lacks " << n;
    // The wanted names are all different, so equal counts together with the check above mean that
    // the two sets are the same.
    EXPECT_EQ(a.sprites.size(), names.size()) << atlas << " holds sprites nobody asked for";
  }
}

TEST(GeneratedAtlases, TableAndPanelPiecesExistSomewhere) {
  std::set<std::string> all;
  for (const auto& atlas : allAtlasNames()) {
    // The loop keeps the whole temporary atlas alive, because it binds directly to a member of it.
    // This holds only while sprites is a plain data member; a getter returning a reference would
    // leave the loop with a dead map.
    for (const auto& [name, rect] : readAtlas(atlas).sprites) all.insert(name);
  }
  std::vector<std::string> required = {
      "table_bg",
      "seat_frame_player",
      "seat_frame_npc",
      "dealer_marker",
      "show",
      "down",
      "backlight",
      "plash",
      "spinner",
      "panel_large",
      "panel_medium",
      "panel_small",
      "panel_title",
      "icon_item",
      "icon_coffer",
      "icon_luckybox",
      "icon_ranking",
      "icon_options",
      "badge_allin",
      "badge_vip",
      "out_name_broke",
      "out_name_left",
      "card_mark_change",
      "card_mark_cancel",
      "choice6th_frame",
      "logo",
      "lobby_bg",
      "room_lock",
  };
  // Rooms are numbered from 0, so these are "room_0" to "room_6".
  for (int room = 0; room < 7; ++room) required.push_back("room_" + std::to_string(room));
  // The betting buttons' colours, each in the three states a button shows.
  for (const char* colour : {"blue", "green", "purple", "gold", "red", "gray"}) {
    for (const char* state : {"normal", "pressed", "disabled"}) {
      required.push_back(std::string("btn_") + colour + "_" + state);
    }
  }
  for (const auto& n : required) EXPECT_TRUE(all.count(n)) << "no atlas has " << n;
}

TEST(GeneratedAtlases, NamesAreUniqueAcrossAtlasesExceptTheCardDesigns) {
  // The engine finds a sprite by name across every atlas, so a name in two atlases would be ambiguous.
  std::map<std::string, std::string> owner;
  for (const auto& atlas : allAtlasNames()) {
    for (const auto& [name, rect] : readAtlas(atlas).sprites) {
      // emplace leaves an existing entry alone, so the first atlas seen stays the owner. With
      // "c_1" in three card atlases, the second and the third are each compared with the first.
      auto [it, fresh] = owner.emplace(name, atlas);
      if (fresh) continue;
      // The card designs share their names: the table picks the atlas of the chosen design.
      const std::set<std::string> designs = {"cards_classic", "cards_simple", "cards_four_colour"};
      EXPECT_TRUE(designs.count(it->second) && designs.count(atlas))
          << name << " is in both " << it->second << " and " << atlas;
    }
  }
}

TEST(GeneratedAtlases, EverySheetDecodesAndNoSpriteIsBlankOrOutside) {
  for (const auto& atlas : allAtlasNames()) {
    AtlasIndex a = readAtlas(atlas);
    SurfacePtr sheet = loadRgba(kAssets / "atlases" / a.image);
    ASSERT_TRUE(sheet) << atlas << ": " << IMG_GetError();
    EXPECT_LE(std::max(sheet->w, sheet->h), 4096) << atlas << " is larger than a GPU texture may be";
    for (const auto& [name, r] : a.sprites) {
      // The size and bounds checks are ASSERTs and come before stats, which would otherwise read
      // outside the sheet's memory.
      ASSERT_GT(r.w, 0) << name;
      ASSERT_GT(r.h, 0) << name;
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= sheet->w && r.y + r.h <= sheet->h)
          << atlas << ":" << name << " lies outside its sheet";
      RegionStats st = stats(sheet.get(), r);
      EXPECT_GT(st.maxAlpha, 0) << atlas << ":" << name << " is fully transparent";
      if (name != "dim") {  // the modal dimmer is meant to be flat
        EXPECT_FALSE(st.uniform) << atlas << ":" << name << " is one flat colour";
      }
    }
  }
}

// The game reads an atlas's pixel file instead of its PNG; both must hold the very same pixels.
TEST(GeneratedAtlases, EveryPixelFileHoldsExactlyThePngsPixels) {
  for (const auto& name : allAtlasNames()) {
    SCOPED_TRACE(name);
    std::ifstream in(kAssets / "atlases" / (name + ".json"));
    nlohmann::json j = nlohmann::json::parse(in);
    ASSERT_TRUE(j.contains("pixels"));
    SurfacePtr png = loadRgba(kAssets / "atlases" / j.at("image").get<std::string>());
    ASSERT_TRUE(png);
    // Binary mode, or some platforms would translate line ends and change the bytes.
    std::ifstream f(kAssets / "atlases" / j.at("pixels").get<std::string>(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The file is a 12 byte header, made of a four byte mark, the width and the height, followed
    // by four bytes per pixel. A sheet of 2 by 3 pixels thus takes 12 + 24 = 36 bytes. The size
    // must be right before anything below reads into the string.
    ASSERT_EQ(bytes.size(), 12u + static_cast<size_t>(png->w) * png->h * 4);
    EXPECT_EQ(bytes.substr(0, 4), "VPX1");
    auto u32 = [&](size_t at) {
      uint32_t v = 0;
      // Numbers are stored lowest byte first, so the loop starts at the highest: 00 10 00 00 gives
      // 0x1000, or 4096. The cast keeps a byte of 0x80 or more from being widened as a negative
      // char.
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
      return v;
    };
    EXPECT_EQ(u32(4), static_cast<uint32_t>(png->w));
    EXPECT_EQ(u32(8), static_cast<uint32_t>(png->h));
    size_t differing = 0;
    for (int y = 0; y < png->h; ++y) {
      const char* row = static_cast<const char*>(png->pixels) + y * png->pitch;
      // The file's rows follow each other without gaps, while the surface's may be padded to its
      // pitch, so one comparison over the whole image would not do. Counting rows gives one
      // failure per atlas instead of one for each row.
      if (std::memcmp(row, bytes.data() + 12 + static_cast<size_t>(y) * png->w * 4, png->w * 4) != 0) ++differing;
    }
    EXPECT_EQ(differing, 0u) << "rows differ";
  }
}

TEST(GeneratedAtlases, TheTwoCardDesignsDifferAndShareTheirSizes) {
  AtlasIndex classic = readAtlas("cards_classic"), simple = readAtlas("cards_simple");
  SurfacePtr a = loadRgba(kAssets / "atlases" / classic.image), b = loadRgba(kAssets / "atlases" / simple.image);
  ASSERT_TRUE(a && b);
  for (const auto& name : cardNames()) {
    const Rect ra = classic.sprites.at(name), rb = simple.sprites.at(name);
    // the table lays cards out by size, so a design switch must not move anything
    EXPECT_EQ(ra.w, rb.w) << name;
    EXPECT_EQ(ra.h, rb.h) << name;
    bool differ = false;
    // Looks at every third pixel both ways and stops at the first difference, since one is enough
    // to tell the designs apart.
    for (int y = 0; y < ra.h && !differ; y += 3) {
      for (int x = 0; x < ra.w && !differ; x += 3) {
        // The same point within the card, found through each sheet's own rectangle and pitch,
        // because a card need not lie at the same place on both sheets.
        const auto* pa = static_cast<const uint8_t*>(a->pixels) + (ra.y + y) * a->pitch + (ra.x + x) * 4;
        const auto* pb = static_cast<const uint8_t*>(b->pixels) + (rb.y + y) * b->pitch + (rb.x + x) * 4;
        differ = std::memcmp(pa, pb, 4) != 0;
      }
    }
    EXPECT_TRUE(differ) << name << " looks the same in both designs";
  }
}

TEST(GeneratedPictures, BettingMarksDecodeWithTheSameSize) {
  // The pulse swaps one picture for the other on the same object, so they must match in size.
  SurfacePtr mark = loadRgba(kAssets / "Texture/Game/Betting_mark_2.png");
  SurfacePtr now = loadRgba(kAssets / "Texture/Game/Betting_mark_now_2.png");
  ASSERT_TRUE(mark && now) << IMG_GetError();
  EXPECT_EQ(mark->w, now->w);
  EXPECT_EQ(mark->h, now->h);
  EXPECT_FALSE(stats(mark.get(), {0, 0, mark->w, mark->h}).uniform);
  EXPECT_FALSE(stats(now.get(), {0, 0, now->w, now->h}).uniform);
}

namespace {

// ok is set only when the stream was read to its end. After an error in the middle, the samples
// read so far are still there, so ok has to be checked first.
struct Decoded {
  bool ok = false;
  int channels = 0;
  long rate = 0;
  std::vector<float> samples;  // interleaved
  // 88200 samples in two channels at a rate of 44100 are 1 second. A file that did not open has no
  // channels and no rate, and gives 0 instead of a division by zero.
  double seconds() const { return channels && rate ? samples.size() / static_cast<double>(channels) / rate : 0; }
};

Decoded decodeOgg(const fs::path& file) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(file.string().c_str(), &vf) != 0) return d;
  vorbis_info* vi = ov_info(&vf, -1);
  d.channels = vi->channels;
  d.rate = vi->rate;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // Gives up to 4096 samples for each channel, or 0 at the end and a negative number on an
    // error. The library owns the buffers and holds one array per channel, so the samples are
    // copied out, interleaved, before the next read.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return d;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i) {
      for (int c = 0; c < d.channels; ++c) d.samples.push_back(pcm[c][i]);
    }
  }
  ov_clear(&vf);
  d.ok = true;
  return d;
}

// The largest distance from zero, 0 for a clip without samples. A NaN would slip through, as
// std::max keeps p when the comparison is false, which is why the effects are also tested for
// finite samples.
double peak(const Decoded& d) {
  double p = 0;
  for (float v : d.samples) p = std::max(p, static_cast<double>(std::abs(v)));
  return p;
}

std::vector<std::string> effectNames() {
  return {"button_click", "button_cancel",  "card_push",  "coin_1",  "coin_2",         "room_enter",    "room_exit",
          "game_start",   "my_turn",        "showdown",   "win",     "lost",           "cheers",        "jokbo_made",
          "jekpot_open",  "count_up_down1", "bankruptcy", "discard", "lobby_enter_kr", "lobby_enter_en"};
}

// Voices are numbered from 0 within their folder: man 0 and 1, woman 0 to 3, six in all.
struct VoiceSet {
  const char* folder;
  int voices;
};
const VoiceSet kVoiceSets[] = {{"man", 2}, {"woman", 4}};

}  // namespace

TEST(GeneratedAudio, EveryEffectDecodesAndIsAudible) {
  for (const auto& name : effectNames()) {
    Decoded d = decodeOgg(kAssets / "Audio" / (name + ".ogg"));
    ASSERT_TRUE(d.ok) << name << " does not decode";
    EXPECT_GT(d.seconds(), 0.03) << name;
    EXPECT_LT(d.seconds(), 6.0) << name << " is too long for an effect";
    EXPECT_GT(peak(d), 0.1) << name << " is (nearly) silent";
    for (float v : d.samples) ASSERT_TRUE(std::isfinite(v)) << name;
  }
}

TEST(GeneratedAudio, LobbyMusicIsAStereoLoopWithoutASeam) {
  Decoded d = decodeOgg(kAssets / "Audio/BGM_loby.ogg");
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.channels, 2);
  EXPECT_GE(d.seconds(), 8.0);
  EXPECT_GT(peak(d), 0.2);
  // Where the end runs into the start, the step must be no larger than the music's own steps.
  double meanStep = 0;
  size_t steps = 0;
  // Samples are interleaved, so going back by the channel count gives the previous sample of the
  // same channel. For stereo, i is 2, 12, 22 and so on: every fifth step of the first channel,
  // which is plenty for a mean.
  for (size_t i = d.channels; i < d.samples.size(); i += d.channels * 5) {
    meanStep += std::abs(d.samples[i] - d.samples[i - d.channels]);
    ++steps;
  }
  meanStep /= steps;
  for (int c = 0; c < d.channels; ++c) {
    // Compares the first sample of each channel with its last one. With ten stereo samples, the
    // last pair is at 8 and 9.
    double seam = std::abs(d.samples[c] - d.samples[d.samples.size() - d.channels + c]);
    // The limit grows with the music's own movement: a mean step of 0.01 allows a jump below 0.06.
    // The constant part leaves room for very quiet music.
    EXPECT_LT(seam, 4 * meanStep + 0.02) << "channel " << c << " jumps where the loop restarts";
  }
}

TEST(GeneratedAudio, EveryVoiceHasEveryActionAndHand) {
  for (const auto& set : kVoiceSets) {
    for (int v = 0; v < set.voices; ++v) {
      std::vector<std::pair<std::string, int>> clips;
      // Eight actions and eleven hands make 19 clips for each voice, 114 in all, with paths such
      // as "man/bet_0_3": folder, kind, voice, number.
      for (int action = 3; action <= 10; ++action) clips.push_back({"bet", action});
      for (int hand = 1; hand <= 11; ++hand) clips.push_back({"jokbo", hand});
      for (const auto& [kind, n] : clips) {
        std::string rel = std::string(set.folder) + "/" + kind + "_" + std::to_string(v) + "_" + std::to_string(n);
        Decoded d = decodeOgg(kAssets / "Audio" / (rel + ".ogg"));
        ASSERT_TRUE(d.ok) << rel << " does not decode";
        EXPECT_GT(d.seconds(), 0.15) << rel;
        EXPECT_LT(d.seconds(), 5.0) << rel;
        EXPECT_GT(peak(d), 0.2) << rel << " is (nearly) silent";
      }
    }
  }
}

TEST(GeneratedAudio, TheSixVoicesSoundDifferent) {
  // The same word in each voice: no two voices may give the same recording.
  for (const char* word : {"bet_X_5", "jokbo_X_8"}) {
    std::vector<std::pair<std::string, Decoded>> takes;
    for (const auto& set : kVoiceSets) {
      for (int v = 0; v < set.voices; ++v) {
        std::string rel = std::string(set.folder) + "/" + word;
        // The X holds the place of the voice number, so "bet_X_5" for the man's voice 1 becomes
        // "man/bet_1_5". No folder name may contain a capital X, because the first one found is
        // replaced.
        rel.replace(rel.find('X'), 1, std::to_string(v));
        takes.push_back({rel, decodeOgg(kAssets / "Audio" / (rel + ".ogg"))});
      }
    }
    for (size_t i = 0; i < takes.size(); ++i) {
      for (size_t j = i + 1; j < takes.size(); ++j) {
        // Six takes give 15 pairs for each word. Two clips that fail to open both have no samples
        // and so count as the same, which means missing files fail here too.
        EXPECT_NE(takes[i].second.samples, takes[j].second.samples)
            << takes[i].first << " and " << takes[j].first << " are the same recording";
      }
    }
  }
}

TEST(GeneratedAssetsReadme, ListsEverySpriteOfTheUiAtlases) {
  // Scene authors pick sprites from the README, so every ui sprite must be listed there.
  std::ifstream in(fs::path(VELMORA_SOURCE_DIR) / "tools/assetgen/README.md");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string readme = ss.str();
  for (const auto& atlas : allAtlasNames()) {
    // A prefix test: only atlases whose name begins with "ui" have to be listed.
    if (atlas.rfind("ui", 0) != 0) continue;
    for (const auto& [name, rect] : readAtlas(atlas).sprites) {
      // The name is looked for with its backquotes, so a sprite does not pass merely because its
      // name is part of a longer one.
      EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name << " (" << atlas << ") is not in the README";
    }
  }
}
