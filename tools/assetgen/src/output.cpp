/*
 * Keeps the record of the generated files and sprites and turns it into manifest.json. The picture
 * methods write to disk first and then append to the two shared lists, while file() appends a name
 * alone. One mutex guards both lists, so generators on several threads can share one Output.
 * writeManifest() lists what has been recorded up to that moment, so it has to run after the last
 * generator has finished.
 */
#include "output.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace velmora::assetgen {

void Output::atlas(const Atlas& a) {
  a.write(root_ + "/atlases");
  std::lock_guard lock(mu_);
  files_.push_back("atlases/" + a.name() + ".png");
  files_.push_back("atlases/" + a.name() + ".rgba");
  files_.push_back("atlases/" + a.name() + ".json");
  for (auto& s : a.sprites()) {
    sprites_.push_back({a.name(), s.name, s.purpose, s.picture.width(), s.picture.height()});
  }
}

void Output::loose(const std::string& path, const Surface& s, const std::string& purpose) {
  // Written before the lock is taken, so slow disk work does not hold up other threads, and a
  // throw leaves no entry.
  writeLoose(root_, path, s);
  std::lock_guard lock(mu_);
  files_.push_back(path + ".png");
  // The empty atlas name marks a loose picture and sorts ahead of the named atlases in the
  // manifest.
  sprites_.push_back({"", path, purpose, s.width(), s.height()});
}

void Output::file(const std::string& relative) {
  std::lock_guard lock(mu_);
  files_.push_back(relative);
}

std::vector<ManifestSprite> Output::sprites() const {
  std::lock_guard lock(mu_);
  return sprites_;
}

void Output::writeManifest() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> files = files_;
  std::sort(files.begin(), files.end());
  nlohmann::ordered_json doc;
  doc["files"] = files;
  // atlases in name order (jobs finish in any order), each atlas's sprites in drawing order
  std::vector<ManifestSprite> ordered = sprites_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const ManifestSprite& a, const ManifestSprite& b) { return a.atlas < b.atlas; });
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  for (auto& s : ordered) {
    sprites.push_back({{"atlas", s.atlas}, {"name", s.name}, {"w", s.w}, {"h", s.h}, {"purpose", s.purpose}});
  }
  doc["sprites"] = sprites;
  std::ofstream f(root_ + "/manifest.json");
  f << doc.dump(1) << "\n";
  // A stream that failed to open stays failed through the insertions, so this test covers the open
  // too.
  if (!f) throw std::runtime_error("cannot write the manifest");
}

}  // namespace velmora::assetgen
