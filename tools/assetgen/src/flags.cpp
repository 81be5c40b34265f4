// Small national flags for the seat displays, all in one 3:2 box with rounded corners and a
// soft sheen, so they read as badges.
#include "output.hpp"

#include <cmath>
#include <string>

namespace velmora::assetgen {

namespace {

// The atlas takes integer sprite sizes, while the drawing works in doubles so that quotients such
// as H / 13 keep their fraction. The flag painters use this box directly: x runs 0 to 72, y runs 0
// to 48 downwards.
constexpr int kW = 72, kH = 48;
constexpr double W = kW, H = kH;

void rect(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  setColor(cr, c);
  cairo_fill(cr);
}

// An inner radius of 0.382 of the outer one gives the proportions of a regular five-pointed star.
// With y pointing down, the default rotation of -90 degrees aims a tip upwards.
void starAt(cairo_t* cr, double x, double y, double r, Rgb c, double rot = -kPi / 2) {
  cairo_new_path(cr);
  star(cr, x, y, r, r * 0.382, 5, rot);
  setColor(cr, c);
  cairo_fill(cr);
}

// Works at any size from the origin, so flagNz can reuse it as a quarter panel. The layers go back
// to front: blue field, white diagonals, red diagonals, white cross, red cross.
void unionJack(cairo_t* cr, double w, double h) {
  rect(cr, 0, 0, w, h, hex(0x012169));
  cairo_save(cr);
  cairo_new_path(cr);
  // The square caps run past the corners to fill them completely. Without this clip they would
  // spill onto the surrounding field when the panel covers only part of a flag.
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, h);
  cairo_move_to(cr, w, 0);
  cairo_line_to(cr, 0, h);
  setColor(cr, hex(0xffffff));
  cairo_set_line_width(cr, h / 5);
  cairo_stroke(cr);
  // the red diagonals, counterchanged: offset clockwise from the white ones
  const double off = h / 30;
  // Each red arm is its own half-diagonal because each shifts a different way: down, up, left and
  // right. At h = 48 the shifts are 1.6 and 3.2. The arms meet untidily at the centre, which the
  // crosses cover afterwards.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0 + off);
  cairo_line_to(cr, w / 2, h / 2 + off);
  cairo_move_to(cr, w, h - off);
  cairo_line_to(cr, w / 2, h / 2 - off);
  cairo_move_to(cr, w - off * 2, 0);
  cairo_line_to(cr, w / 2 - off * 2, h / 2);
  cairo_move_to(cr, off * 2, h);
  cairo_line_to(cr, w / 2 + off * 2, h / 2);
  setColor(cr, hex(0xc8102e));
  cairo_set_line_width(cr, h / 15);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Both white bars come before both red ones, or the second white bar would cut through the red
  // cross. At h = 48 white is 16 wide and red 9.6, leaving a 3.2 white edge on either side.
  rect(cr, w / 2 - h / 6, 0, h / 3, h, hex(0xffffff));
  rect(cr, 0, h / 3, w, h / 3, hex(0xffffff));
  rect(cr, w / 2 - h / 10, 0, h / 5, h, hex(0xc8102e));
  rect(cr, 0, h * 0.4, w, h / 5, hex(0xc8102e));
}

// The points run from the top tip down the right side and back up the left as mirror images, so
// moving one means moving its partner too. (cx, cy) is the origin of the unit box, not the leaf's
// middle: y spans -1 to 0.72 times s.
void mapleLeaf(cairo_t* cr, double cx, double cy, double s) {
  // An eleven-pointed leaf in a unit box (y down), then its stem.
  static const double pts[][2] = {{0, -1.0},      {0.17, -0.68},  {0.32, -0.76},  {0.27, -0.3},   {0.58, -0.62},
                                  {0.62, -0.48},  {0.9, -0.52},   {0.8, -0.22},   {0.92, -0.14},  {0.5, 0.2},
                                  {0.58, 0.38},   {0.06, 0.3},    {0.08, 0.72},   {-0.08, 0.72},  {-0.06, 0.3},
                                  {-0.58, 0.38},  {-0.5, 0.2},    {-0.92, -0.14}, {-0.8, -0.22},  {-0.9, -0.52},
                                  {-0.62, -0.48}, {-0.58, -0.62}, {-0.27, -0.3},  {-0.32, -0.76}, {-0.17, -0.68}};
  cairo_new_path(cr);
  bool first = true;
  for (auto& p : pts) {
    double x = cx + p[0] * s, y = cy + p[1] * s;
    if (first) {
      cairo_move_to(cr, x, y);
      first = false;
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
  setColor(cr, hex(0xd52b1e));
  cairo_fill(cr);
}

void flagUs(cairo_t* cr) {
  // Each stripe is 0.3 too tall, so the next one overlaps it and no seam shows through the
  // antialiasing. The last one's excess falls outside the box.
  for (int i = 0; i < 13; ++i) rect(cr, 0, i * H / 13, W, H / 13 + 0.3, i % 2 ? hex(0xffffff) : hex(0xb22234));
  const double cw = W * 0.42, ch = H * 7 / 13;
  rect(cr, 0, 0, cw, ch, hex(0x3c3b6e));
  // Nine rows alternate six and five stars, 5 * 6 + 4 * 5 = 50. Odd rows start half a step further
  // in, so their stars sit between those of the neighbouring rows.
  for (int row = 0; row < 9; ++row) {
    int n = row % 2 ? 5 : 6;
    for (int k = 0; k < n; ++k) {
      double x = cw * (row % 2 ? (k + 1) : (k + 0.5)) / 6.0;
      double y = ch * (row + 0.7) / 9.6;
      starAt(cr, x, y, 1.35, hex(0xffffff));
    }
  }
}

void flagJp(cairo_t* cr) {
  rect(cr, 0, 0, W, H, hex(0xffffff));
  cairo_new_path(cr);
  cairo_arc(cr, W / 2, H / 2, H * 0.3, 0, 2 * kPi);
  setColor(cr, hex(0xbc002d));
  cairo_fill(cr);
}

void flagMx(cairo_t* cr) {
  rect(cr, 0, 0, W / 3, H, hex(0x006847));
  rect(cr, W / 3, 0, W / 3, H, hex(0xffffff));
  rect(cr, 2 * W / 3, 0, W / 3, H, hex(0xce1126));
  // the emblem, simplified: an eagle on a cactus inside a wreath
  const double cx = W / 2, cy = H / 2;
  cairo_new_path(cr);
  // Angles grow clockwise on screen because y points down, so 27 to 153 degrees traces the lower
  // part of the circle and leaves the wreath open at the top.
  cairo_arc(cr, cx, cy + 1, 8, kPi * 0.15, kPi * 0.85);
  setColor(cr, hex(0x3a8a3a));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_new_path(cr);
  ellipse(cr, cx, cy - 1, 4.5, 5.5);
  setColor(cr, hex(0x8a5a2a));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 1, cy - 6);
  cairo_line_to(cr, cx + 4, cy - 8);
  cairo_line_to(cr, cx + 2, cy - 4);
  cairo_close_path(cr);
  setColor(cr, hex(0x6a4018));
  cairo_fill(cr);
  cairo_new_path(cr);
  ellipse(cr, cx, cy + 5.5, 3.5, 1.6);
  setColor(cr, hex(0x4a9a4a));
  cairo_fill(cr);
}

void flagCa(cairo_t* cr) {
  rect(cr, 0, 0, W, H, hex(0xffffff));
  rect(cr, 0, 0, W * 0.25, H, hex(0xd52b1e));
  rect(cr, W * 0.75, 0, W * 0.25, H, hex(0xd52b1e));
  mapleLeaf(cr, W / 2, H / 2 + 1, H * 0.36);
}

void flagBr(cairo_t* cr) {
  rect(cr, 0, 0, W, H, hex(0x009b3a));
  cairo_new_path(cr);
  cairo_move_to(cr, W / 2, H * 0.09);
  cairo_line_to(cr, W * 0.93, H / 2);
  cairo_line_to(cr, W / 2, H * 0.91);
  cairo_line_to(cr, W * 0.07, H / 2);
  cairo_close_path(cr);
  setColor(cr, hex(0xfedf00));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, W / 2, H / 2, H * 0.25, 0, 2 * kPi);
  setColor(cr, hex(0x002776));
  // Keeps the disc's path so that the clip below can use it. The band and the dots are then cut
  // off at the disc's edge.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  // The centre lies far below the disc at (32, 50), so a radius of 28 gives a shallow curve
  // peaking at y = 22. Its ends fall outside the disc and are clipped away.
  cairo_arc(cr, W / 2 - 4, H / 2 + 26, 28, -kPi * 0.75, -kPi * 0.25);
  setColor(cr, hex(0xffffff));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // A new generator with a constant seed on each call keeps the dots independent of whatever else
  // has been drawn.
  Rng rng(3);
  for (int i = 0; i < 9; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, W / 2 + rng.range(-8, 8), H / 2 + rng.range(1, 9), 0.7, 0, 2 * kPi);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void flagSg(cairo_t* cr) {
  rect(cr, 0, 0, W, H / 2, hex(0xef3340));
  rect(cr, 0, H / 2, W, H / 2, hex(0xffffff));
  const double cx = W * 0.2, cy = H * 0.25;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, H * 0.16, 0, 2 * kPi);
  setColor(cr, hex(0xffffff));
  cairo_fill(cr);
  cairo_new_path(cr);
  // The crescent is what remains of the white disc after a slightly smaller red one is painted
  // 2.88 to its right. This works only while the red matches the field and the disc stays within
  // the upper half.
  cairo_arc(cr, cx + H * 0.06, cy, H * 0.15, 0, 2 * kPi);
  setColor(cr, hex(0xef3340));
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    double a = -kPi / 2 + i * 2 * kPi / 5;
    starAt(cr, cx + H * 0.09 + 4.2 * std::cos(a), cy + 4.2 * std::sin(a), 1.6, hex(0xffffff));
  }
}

void flagCn(cairo_t* cr) {
  rect(cr, 0, 0, W, H, hex(0xee1c25));
  // Divides the flag into a grid of 30 by 20 units, each 2.4 wide. The star centres and radii
  // below are given in these units.
  const double u = H / 20;
  starAt(cr, 5 * u, 5 * u, 3 * u, hex(0xffff00));
  const double small[][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
  for (auto& p : small) {
    double x = p[0] * u, y = p[1] * u;
    // The angle from the small star to the large one's centre, so that one tip points at it. For
    // the star at (10, 2) this is atan2(3, -5) in units, about 149 degrees.
    double rot = std::atan2(5 * u - y, 5 * u - x);
    starAt(cr, x, y, u, hex(0xffff00), rot);
  }
}

void flagGb(cairo_t* cr) { unionJack(cr, W, H); }

void flagNz(cairo_t* cr) {
  rect(cr, 0, 0, W, H, hex(0x012169));
  cairo_save(cr);
  unionJack(cr, W / 2, H / 2);
  cairo_restore(cr);
  const double stars[][3] = {{0.75, 0.8, 3.0}, {0.64, 0.42, 2.6}, {0.86, 0.36, 2.6}, {0.75, 0.17, 2.3}};
  for (auto& s : stars) {
    // A white star one unit larger goes underneath, so the red one on top gets a white outline.
    starAt(cr, W * s[0], H * s[1], s[2] + 1.0, hex(0xffffff));
    starAt(cr, W * s[0], H * s[1], s[2], hex(0xc8102e));
  }
}

void flagDe(cairo_t* cr) {
  rect(cr, 0, 0, W, H / 3 + 0.3, hex(0x000000));
  rect(cr, 0, H / 3, W, H / 3 + 0.3, hex(0xdd0000));
  rect(cr, 0, 2 * H / 3, W, H / 3, hex(0xffce00));
}

void trigram(cairo_t* cr, double cx, double cy, double angle, const int bars[3]) {
  // three bars, each whole (1) or broken (0), drawn across the diagonal
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const double bw = 8.5, bh = 1.5, gap = 1.2;
  for (int i = 0; i < 3; ++i) {
    // Centres the stack on the local origin: the bars start at -3.45, -0.75 and 1.95. A broken bar
    // keeps 0.44 of the width at each end, leaving a gap of about 1.
    double y = (i - 1) * (bh + gap) - bh / 2;
    if (bars[i]) {
      rect(cr, -bw / 2, y, bw, bh, hex(0x000000));
    } else {
      rect(cr, -bw / 2, y, bw * 0.44, bh, hex(0x000000));
      rect(cr, bw * 0.06, y, bw * 0.44, bh, hex(0x000000));
    }
  }
  cairo_restore(cr);
}

void flagKr(cairo_t* cr) {
  rect(cr, 0, 0, W, H, hex(0xffffff));
  const double cx = W / 2, cy = H / 2, r = H / 4;
  const double tilt = std::atan2(2.0, 3.0);  // along the flag's diagonal
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, tilt);
  // red upper half, blue lower half, with the two small swirls
  cairo_new_path(cr);
  // The two halves must be down before the small discs. Each disc has half the radius and pushes
  // its colour across the dividing line, red on the left and blue on the right, which bends the
  // line into an S.
  cairo_arc(cr, 0, 0, r, kPi, 2 * kPi);
  setColor(cr, hex(0xcd2e3a));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r, 0, kPi);
  setColor(cr, hex(0x0047a0));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, -r / 2, 0, r / 2, 0, 2 * kPi);
  setColor(cr, hex(0xcd2e3a));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, r / 2, 0, r / 2, 0, 2 * kPi);
  setColor(cr, hex(0x0047a0));
  cairo_fill(cr);
  cairo_restore(cr);
  const int geon[3] = {1, 1, 1}, gon[3] = {0, 0, 0}, gam[3] = {0, 1, 0}, ri[3] = {1, 0, 1};
  const double dx = W * 0.3, dy = H * 0.3;
  // The extra quarter turn lays the bars across the diagonal, and the tilt changes sign for the
  // other diagonal. All four patterns are symmetric, so it does not matter which end of a stack
  // faces the centre.
  trigram(cr, cx - dx, cy - dy, tilt + kPi / 2, geon);
  trigram(cr, cx + dx, cy + dy, tilt + kPi / 2, gon);
  trigram(cr, cx + dx, cy - dy, -tilt + kPi / 2, gam);
  trigram(cr, cx - dx, cy + dy, -tilt + kPi / 2, ri);
}

struct FlagDef {
  const char* code;
  const char* country;
  void (*draw)(cairo_t*);
};

// Adding a flag takes a painter and an entry here. Sprites are added to the atlas in this order.
const FlagDef kFlags[] = {
    {"us", "United States", flagUs}, {"jp", "Japan", flagJp},          {"mx", "Mexico", flagMx},
    {"ca", "Canada", flagCa},        {"br", "Brazil", flagBr},         {"sg", "Singapore", flagSg},
    {"cn", "China", flagCn},         {"gb", "United Kingdom", flagGb}, {"nz", "New Zealand", flagNz},
    {"de", "Germany", flagDe},       {"kr", "Korea", flagKr},
};

// The save and restore pair confines the clip and any line width, cap or colour a painter leaves
// set. The rim is stroked after the restore so that the clip cannot trim it.
void badge(cairo_t* cr, void (*draw)(cairo_t*)) {
  cairo_save(cr);
  cairo_new_path(cr);
  roundRect(cr, 0.5, 0.5, W - 1, H - 1, 6);
  cairo_clip(cr);
  draw(cr);
  // a gentle wave of light across the cloth
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, W, H);
  fillLinear(cr, 0, 0, W, H * 0.6,
             {{0, {1, 1, 1, 0.28}},
              {0.3, {1, 1, 1, 0.0}},
              {0.55, {0, 0, 0, 0.12}},
              {0.8, {1, 1, 1, 0.1}},
              {1, {0, 0, 0, 0.18}}});
  cairo_restore(cr);
  cairo_new_path(cr);
  // Insetting by half the line width keeps the whole 1.5 stroke inside the sprite, where it also
  // covers the clipped edge of the flag.
  roundRect(cr, 0.75, 0.75, W - 1.5, H - 1.5, 6);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, {0, 0, 0, 0.45});
  cairo_stroke(cr);
}

}  // namespace

// Each sprite is drawn before the next one is added, and the atlas is handed to the output only
// once all the badges are finished.
void makeFlags(Output& out) {
  Atlas atlas("flags");
  for (const FlagDef& f : kFlags) {
    Sprite& s = atlas.add(f.code, kW, kH, std::string("flag of ") + f.country);
    badge(s.picture.cr(), f.draw);
  }
  out.atlas(atlas);
}

}  // namespace velmora::assetgen
