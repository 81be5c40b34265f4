// Casino chips seen slightly from above, so a stack of them (each 10 px above the one below)
// shows the chips' edges like a real pile.
#include "output.hpp"

#include <cmath>
#include <string>

namespace velmora::assetgen {

namespace {

constexpr int kW = 72, kH = 60;
constexpr double kCx = 36, kCy = 24, kRx = 34, kRy = 22, kThick = 11;

struct Denomination {
  const char* name;
  const char* label;
  int spots;
  bool gold;
};

void chip(cairo_t* cr, Rgb base, const Denomination& d) {
  const Rgb spot = d.gold ? hex(0xf3cf5a) : hex(0xf6f3ea);
  const Rgb dark = darken(base, 0.45);
  // the edge: lower half-ellipse joined to the top face
  cairo_new_path(cr);
  cairo_move_to(cr, kCx - kRx, kCy);
  cairo_line_to(cr, kCx - kRx, kCy + kThick);
  cairo_save(cr);
  cairo_translate(cr, kCx, kCy + kThick);
  cairo_scale(cr, kRx, kRy);
  cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
  cairo_restore(cr);
  cairo_line_to(cr, kCx + kRx, kCy);
  cairo_close_path(cr);
  fillLinear(cr, kCx - kRx, 0, kCx + kRx, 0,
             {{0, darken(base, 0.55)}, {0.3, darken(base, 0.15)}, {0.55, darken(base, 0.05)}, {1, darken(base, 0.6)}},
             true);
  cairo_save(cr);
  cairo_clip(cr);
  // the edge spots continue down the side
  for (int i = 0; i < d.spots * 2; ++i) {
    double a0 = (i + 0.25) * kPi / d.spots, a1 = (i + 0.75) * kPi / d.spots;
    if (i % 2) continue;
    for (double a = a0; a < a1; a += 0.02) {
      double s = std::sin(a);
      if (s <= 0) continue;  // only the near half of the edge is seen
      double x = kCx + kRx * std::cos(a);
      double y = kCy + kRy * s;
      cairo_rectangle(cr, x - 0.9, y, 1.8, kThick);
    }
  }
  setColor(cr, darken(spot, 0.12));
  cairo_fill(cr);
  cairo_restore(cr);
  // a dark line where the edge meets the table
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, kCx, kCy + kThick);
  cairo_scale(cr, kRx, kRy);
  cairo_arc(cr, 0, 0, 1, 0, kPi);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, alpha(hex(0x000000), 0.55));
  cairo_stroke(cr);

  // the top face, drawn in a unit circle squashed into the ellipse
  cairo_save(cr);
  cairo_translate(cr, kCx, kCy);
  cairo_scale(cr, kRx, kRy);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  fillRadial2(cr, -0.3, -0.4, 0.05, 0, 0, 1.05, {{0, lighten(base, 0.25)}, {0.7, base}, {1, darken(base, 0.2)}});
  // edge spots on the rim
  for (int i = 0; i < d.spots; ++i) {
    double a = i * 2 * kPi / d.spots;
    double half = kPi / d.spots * 0.42;
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 0.98, a - half, a + half);
    cairo_arc_negative(cr, 0, 0, 0.76, a + half, a - half);
    cairo_close_path(cr);
    setColor(cr, spot);
    cairo_fill(cr);
  }
  // inner ring of dashes and the inlay
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 0.68, 0, 2 * kPi);
  cairo_set_line_width(cr, 0.05);
  double dash[] = {0.12, 0.09};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, alpha(spot, 0.9));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 0.58, 0, 2 * kPi);
  fillRadial2(cr, -0.15, -0.25, 0.02, 0, 0, 0.62,
              {{0, hex(0xffffff)}, {0.75, d.gold ? hex(0xf7e6b0) : hex(0xf1eee6)}, {1, hex(0xc9c3b4)}}, true);
  cairo_set_line_width(cr, 0.035);
  setColor(cr, d.gold ? hex(0xb8861c) : darken(base, 0.1));
  cairo_stroke(cr);
  // the value
  std::string label = d.label;
  setFont(cr, Font::SansBold, label.size() >= 3 ? 0.5 : 0.62);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_scale(cr, label.size() >= 3 ? 0.86 : 1.0, 1.0);
  textPathCentered(cr, label, 0, 0.02);
  cairo_restore(cr);
  setColor(cr, dark);
  cairo_fill(cr);
  // gloss
  cairo_new_path(cr);
  ellipse(cr, -0.25, -0.45, 0.55, 0.28);
  fillRadial(cr, -0.25, -0.45, 0, 0.55, {{0, {1, 1, 1, 0.28}}, {1, {1, 1, 1, 0}}});
  cairo_restore(cr);
  // rim outline
  cairo_new_path(cr);
  ellipse(cr, kCx, kCy, kRx, kRy);
  cairo_set_line_width(cr, 1);
  setColor(cr, alpha(dark, 0.8));
  cairo_stroke(cr);
}

}  // namespace

void makeChips(Output& out) {
  Atlas atlas("chips");
  struct Colour {
    const char* name;
    Rgb base;
  };
  const Colour colours[] = {
      {"red", hex(0xc8202a)}, {"blue", hex(0x1f5bd0)}, {"black", hex(0x26262c)}, {"purple", hex(0x7030b8)}};
  const Denomination denoms[] = {
      {"1k", "1K", 6, true}, {"100", "100", 8, false}, {"10", "10", 6, false}, {"1", "1", 4, false}};
  for (auto& c : colours) {
    for (auto& d : denoms) {
      std::string name = std::string("coin_") + c.name + "_" + d.name;
      Sprite& s = atlas.add(
          name, kW, kH,
          std::string(c.name) + " chip worth " + d.label + " of its unit; stacks 10 px apart show the edges");
      chip(s.picture.cr(), c.base, d);
    }
  }
  out.atlas(atlas);
}

}  // namespace velmora::assetgen
