/*
 * Collects named pictures, packs them into one sheet and writes the sheet as PNG and raw pixels
 * with a JSON index of where each picture lies. Sprites are first added and drawn one at a time;
 * write() then tries several packings, keeps the cheapest, and copies the pixels across with a
 * padded edge. The index leaves the padding out, so its rectangles cover just the picture. Single
 * pictures that need no packing go through writeLoose().
 */
#include "atlas.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace velmora::assetgen {

// The returned reference points into the vector, so finish drawing before the next add, which may
// move the sprites. Names must be unique because they become the keys of the index.
Sprite& Atlas::add(const std::string& name, int w, int h, const std::string& purpose) {
  for (auto& s : sprites_) {
    if (s.name == name) throw std::runtime_error("sprite " + name + " added twice to " + name_);
  }
  sprites_.push_back(Sprite{name, Surface(w, h), purpose});
  return sprites_.back();
}

namespace {
constexpr int kPad = 2;  // each sprite gets a ring of its own edge pixels so scaled drawing does not bleed

// Top-left corner of the picture itself on the sheet, inside its padding.
struct Place {
  int x, y;
};

// Skyline packing (bottom-left): each sprite, tallest first, goes where its top edge ends
// lowest. Returns the height used, or -1 when a sprite is wider than the sheet.
int pack(const std::vector<const Sprite*>& order, int width, std::vector<Place>& places) {
  // A flat stretch of the skyline, with y the depth already used there. The segments run left to
  // right and cover the full width without gaps.
  struct Segment {
    int x, y, w;
  };
  std::vector<Segment> sky = {{0, 0, width}};
  places.resize(order.size());
  int height = 0;
  for (size_t n = 0; n < order.size(); ++n) {
    const int w = order[n]->picture.width() + 2 * kPad, h = order[n]->picture.height() + 2 * kPad;
    if (w > width) return -1;
    int bestTop = -1, bestX = 0, bestY = 0;
    for (size_t i = 0; i < sky.size(); ++i) {
      const int x = sky[i].x;
      if (x + w > width) break;
      int y = 0;
      // A sprite rests on the deepest segment it spans: over depths 40 and 60 it starts at 60, and
      // the space above that is given up.
      for (size_t j = i; j < sky.size() && sky[j].x < x + w; ++j) y = std::max(y, sky[j].y);
      // The strict comparison keeps the leftmost spot on a tie. The segment at x 0 always has
      // room, so a spot is found for every sprite that passed the width check.
      if (bestTop < 0 || y + h < bestTop) {
        bestTop = y + h;
        bestX = x;
        bestY = y;
      }
    }
    places[n] = {bestX + kPad, bestY + kPad};
    height = std::max(height, bestTop);
    // raise the skyline over [bestX, bestX + w)
    std::vector<Segment> next;
    // On an empty 256-wide sheet, a padded sprite of 104 by 54 turns {0, 0, 256} into {0, 54, 104}
    // and {104, 0, 152}.
    for (const Segment& seg : sky) {
      const int a = seg.x, b = seg.x + seg.w;
      if (b <= bestX || a >= bestX + w) {
        next.push_back(seg);
        continue;
      }
      if (a < bestX) next.push_back({a, seg.y, bestX - a});
      // Adds the raised segment once, even if the sprite covers several old ones: afterwards the
      // last segment ends beyond bestX and the test fails.
      if (next.empty() || next.back().x + next.back().w <= bestX) next.push_back({bestX, bestTop, w});
      if (b > bestX + w) next.push_back({bestX + w, seg.y, b - bestX - w});
    }
    // merge neighbours of equal height
    sky.clear();
    for (const Segment& seg : next) {
      if (!sky.empty() && sky.back().y == seg.y && sky.back().x + sky.back().w == seg.x)
        sky.back().w += seg.w;
      else
        sky.push_back(seg);
    }
  }
  return height;
}

// The stride is in bytes, so the row offset is applied before the cast; x then counts whole 4-byte
// pixels.
uint32_t* pixel(uint8_t* data, int stride, int x, int y) { return reinterpret_cast<uint32_t*>(data + y * stride) + x; }
}  // namespace

void Atlas::write(const std::string& dir) const {
  // Try a few orders and sheet widths (steps of 256) and keep the cheapest sheet whose sides
  // stay within 4096, what every GPU takes; long thin sheets cost a little extra.
  using Order = std::vector<const Sprite*>;
  // Largest key first; the stable sort leaves equal sprites in the order they were added, so the
  // same input packs the same way.
  auto sorted = [&](auto key) {
    Order o;
    for (auto& s : sprites_) o.push_back(&s);
    std::stable_sort(o.begin(), o.end(), [&](const Sprite* x, const Sprite* y) { return key(x) > key(y); });
    return o;
  };
  const Order orders[] = {
      sorted([](const Sprite* s) { return static_cast<long>(s->picture.height()); }),
      sorted([](const Sprite* s) { return static_cast<long>(s->picture.width()); }),
      sorted([](const Sprite* s) { return static_cast<long>(s->picture.width()) * s->picture.height(); }),
      sorted([](const Sprite* s) { return static_cast<long>(std::max(s->picture.width(), s->picture.height())); }),
  };
  int bestW = 0, bestH = 0;
  double bestCost = 0;
  std::vector<Place> best;
  Order order;
  for (const Order& o : orders) {
    for (int width = 256; width <= 4096; width += 256) {
      std::vector<Place> places;
      int h = pack(o, width, places);
      if (h < 0 || h > 4096) continue;
      // Rounds up to a multiple of 4, so 301 becomes 304. As 4096 is itself a multiple, this
      // cannot break the limit.
      h = (h + 3) / 4 * 4;
      const double aspect = static_cast<double>(std::max(width, h)) / std::min(width, h);
      // At equal area, 1024 by 1024 is weighted 1.15 and 2048 by 512, with aspect 4, is weighted
      // 1.6.
      const double cost = static_cast<double>(width) * h * (1.0 + 0.15 * aspect);
      if (bestW == 0 || cost < bestCost) {
        bestW = width;
        bestH = h;
        bestCost = cost;
        // Saved together with the order, since best[i] is the place of order[i] and means nothing
        // for another order.
        best = places;
        order = o;
      }
    }
  }
  if (bestW == 0) throw std::runtime_error("atlas " + name_ + " does not fit");
  Surface sheet(bestW, bestH);
  // Cairo wants a flush before its pixels are touched directly, and mark_dirty after they are
  // changed.
  cairo_surface_flush(sheet.surface());
  uint8_t* dst = cairo_image_surface_get_data(sheet.surface());
  const int dstStride = cairo_image_surface_get_stride(sheet.surface());
  nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
  std::vector<size_t> byName(sprites_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const Surface& pic = order[i]->picture;
    cairo_surface_flush(pic.surface());
    const uint8_t* src = cairo_image_surface_get_data(pic.surface());
    const int srcStride = cairo_image_surface_get_stride(pic.surface());
    const int w = pic.width(), h = pic.height();
    const Place p = best[i];
    for (int yy = -kPad; yy < h + kPad; ++yy) {
      // Rows outside the picture repeat its nearest edge row, and columns likewise: in a picture
      // 100 wide, columns 100 and 101 copy column 99.
      int sy = std::clamp(yy, 0, h - 1);
      for (int xx = -kPad; xx < w + kPad; ++xx) {
        int sx = std::clamp(xx, 0, w - 1);
        uint32_t v;
        std::memcpy(&v, src + sy * srcStride + sx * 4, 4);
        *pixel(dst, dstStride, p.x + xx, p.y + yy) = v;
      }
    }
  }
  cairo_surface_mark_dirty(sheet.surface());
  // The index lists sprites in the order they were drawn, which groups them as the README does.
  for (auto& s : sprites_) {
    // Found by address, so s must stay a reference into sprites_; a copy would never match.
    size_t i = std::find(order.begin(), order.end(), &s) - order.begin();
    nlohmann::ordered_json rect = {
        {"x", best[i].x}, {"y", best[i].y}, {"w", s.picture.width()}, {"h", s.picture.height()}};
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3]) {
      rect["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    }
    sprites[s.name] = rect;
  }
  std::filesystem::create_directories(dir);
  sheet.writePng(dir + "/" + name_ + ".png");
  sheet.writePixels(dir + "/" + name_ + ".rgba");
  nlohmann::ordered_json doc = {{"image", name_ + ".png"}, {"pixels", name_ + ".rgba"}, {"sprites", sprites}};
  std::ofstream out(dir + "/" + name_ + ".json");
  out << doc.dump(1) << "\n";
  // A failed open also leaves the stream bad and is caught here, by which time both picture files
  // have been written.
  if (!out) throw std::runtime_error("cannot write the index of atlas " + name_);
}

// The path comes without its extension and may name folders, which are created. Keep it relative,
// because joining an absolute path would discard root.
void writeLoose(const std::string& root, const std::string& path, const Surface& s) {
  std::filesystem::path file = std::filesystem::path(root) / (path + ".png");
  std::filesystem::create_directories(file.parent_path());
  s.writePng(file.string());
}

}  // namespace velmora::assetgen
