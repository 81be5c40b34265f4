// Sprite atlases: pictures drawn one by one, packed into one PNG with a JSON index of their places.
#pragma once

#include "draw.hpp"

#include <string>
#include <vector>

namespace velmora::assetgen {

struct Sprite {
  std::string name;
  Surface picture;
  std::string purpose;  // one line for the README's table and the manifest
  // Fixed edges (left, bottom, right, top) of a picture that may be drawn sliced: the corners keep
  // their size and the middle stretches. All zero for a picture that is only scaled.
  int border[4] = {0, 0, 0, 0};
  // Edges wider than half the picture are cut back so the middle never has a negative size.
  Sprite& sliced(int l, int b, int r, int t) {
    const int hw = picture.width() / 2, hh = picture.height() / 2;
    border[0] = l > hw ? hw : l, border[1] = b > hh ? hh : b;
    border[2] = r > hw ? hw : r, border[3] = t > hh ? hh : t;
    return *this;
  }
};

class Atlas {
 public:
  explicit Atlas(std::string name) : name_(std::move(name)) {}
  // Adds a new blank sprite of the given size and returns it for drawing.
  Sprite& add(const std::string& name, int w, int h, const std::string& purpose = "");
  const std::string& name() const { return name_; }
  const std::vector<Sprite>& sprites() const { return sprites_; }
  // Packs every sprite and writes <dir>/<name>.png and <dir>/<name>.json.
  void write(const std::string& dir) const;

 private:
  std::string name_;
  std::vector<Sprite> sprites_;
};

// A single picture written as <root>/<path>.png (pictures the game names by path).
void writeLoose(const std::string& root, const std::string& path, const Surface& s);

}  // namespace velmora::assetgen
