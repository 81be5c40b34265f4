// Where the generator writes, and the record of what it wrote (assets/manifest.json).
#pragma once

#include "atlas.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace velmora::assetgen {

struct ManifestSprite {
  std::string atlas, name, purpose;
  int w, h;
};

class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  // Writes an atlas under atlases/ and records its sprites.
  void atlas(const Atlas& a);
  // Writes a picture named by path (e.g. "Texture/Game/Betting_mark_2") and records it.
  void loose(const std::string& path, const Surface& s, const std::string& purpose);
  // Records a file written by other means (audio), relative to the root.
  void file(const std::string& relative);
  void writeManifest() const;
  std::vector<ManifestSprite> sprites() const;

 private:
  std::string root_;
  mutable std::mutex mu_;
  std::vector<std::string> files_;
  std::vector<ManifestSprite> sprites_;
};

// The generators, each run on its own thread.
void makeClassicCards(Output& out);
void makeSimpleCards(Output& out);
void makeFourColourCards(Output& out);
void makeChips(Output& out);
void makeFaces(Output& out);
void makeFlags(Output& out);
void makeUi(Output& out);
void makeUiTable(Output& out);
void makeUiLobby(Output& out);
void makeUiIntro(Output& out);
void makeHouseAds(Output& out);
void makeEffects(Output& out);
void makeMusic(Output& out);
void makeVoices(Output& out);

}  // namespace velmora::assetgen
