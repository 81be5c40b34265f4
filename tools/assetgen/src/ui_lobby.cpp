// The lobby: background, bars, the logo, the seven room tiles and the lucky box pictures.
#include "suits.hpp"
#include "ui.hpp"

#include <cmath>
#include <string>

namespace velmora::assetgen {

namespace {

// The picture is drawn 64 pixels wide and stretched sideways on screen, so everything in it must
// look the same at every x: the gradients run only downwards and the lines go from edge to edge.
// The bottom bar is the top one mirrored, with its gold edge facing the middle of the screen.
void bar(cairo_t* cr, int w, int h, bool top) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  if (top)
    fillLinear(cr, 0, 0, 0, h, {{0, hex(0x2a1040)}, {0.8, hex(0x12081e)}, {1, hex(0x0a0410)}});
  else
    fillLinear(cr, 0, 0, 0, h, {{0, hex(0x0a0410)}, {0.2, hex(0x12081e)}, {1, hex(0x2a1040)}});
  // The gold line sits 5 pixels in from the inner edge: at y 119 for the 124-high top bar, at y 5
  // for the bottom bar. The thin line below goes 8 pixels further into the bar, to 111 and 13.
  double y = top ? h - 5 : 5;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, y);
  cairo_line_to(cr, w, y);
  cairo_set_line_width(cr, 4);
  // The gradient covers exactly the 4-pixel thickness of the line, so the full run of gold stops
  // shows across it.
  cairo_pattern_t* g = linearPattern(0, y - 2, 0, y + 2, goldStops());
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  // cairo_set_source took its own reference to the pattern, so ours has to be released here or the
  // pattern leaks. The other hand-made patterns below follow the same steps.
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, top ? y - 8 : y + 8);
  cairo_line_to(cr, w, top ? y - 8 : y + 8);
  cairo_set_line_width(cr, 1);
  setColor(cr, {1, 0.85, 0.5, 0.35});
  cairo_stroke(cr);
}

void coinIcon(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  // The last argument, true, keeps the path after the fill. The stroke below builds no path of its
  // own and needs the circle still there to outline it; the same pairing is used throughout.
  fillLinear(cr, 0, cy - r, 0, cy + r, goldStops(), true);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, hex(0x6a4004));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, {0.5, 0.3, 0, 0.6});
  cairo_stroke(cr);
  cairo_new_path(cr);
  suitPath(cr, Suit::Spade, cx, cy, r * 0.9);
  setColor(cr, hex(0x8a5a08));
  cairo_fill(cr);
}

// Lays out everything from the height, so boxes of different widths get the same icon and button.
// At h = 78 the icon's centre is at x 41 and the plus button's is 41 from the right end, which is
// x 439 in a box 480 wide. Corner radii of half the inner height make the ends round.
void valueBox(cairo_t* cr, int w, int h, bool coin) {
  darkGlass(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.0, hex(0x0c0818));
  goldFrame(cr, 5, 5, w - 10, h - 10, (h - 10) / 2.0, 2.5);
  if (coin) {
    coinIcon(cr, h / 2.0 + 2, h / 2.0, h * 0.34);
  } else {
    // an item ticket
    cairo_save(cr);
    // Moving the origin to the ticket's centre lets it tilt about its own middle; the star is
    // drawn in the same tilted space and leans with it.
    cairo_translate(cr, h / 2.0 + 2, h / 2.0);
    cairo_rotate(cr, -0.25);
    cairo_new_path(cr);
    roundRect(cr, -h * 0.2, -h * 0.28, h * 0.4, h * 0.56, 4);
    fillLinear(cr, 0, -h * 0.28, 0, h * 0.28, {{0, hex(0xc08aff)}, {1, hex(0x5a1aa8)}}, true);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0xfff0b0));
    cairo_stroke(cr);
    cairo_new_path(cr);
    star(cr, 0, 0, h * 0.14, h * 0.06, 5);
    setColor(cr, hex(0xffe060));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // the plus button at the right end
  const double bx = w - h / 2.0 - 2, by = h / 2.0, br = h * 0.3;
  cairo_new_path(cr);
  cairo_arc(cr, bx, by, br, 0, 2 * kPi);
  fillLinear(cr, 0, by - br, 0, by + br, {{0, hex(0x6ae06a)}, {1, hex(0x1a8a2a)}}, true);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, hex(0x0a3a0a));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, bx - br * 0.5, by);
  cairo_line_to(cr, bx + br * 0.5, by);
  // A second move_to puts both arms of the plus into one path, so a single stroke paints them in
  // the same width and colour.
  cairo_move_to(cr, bx, by - br * 0.5);
  cairo_line_to(cr, bx, by + br * 0.5);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, hex(0xffffff));
  cairo_stroke(cr);
}

void profileFrame(cairo_t* cr, int w, int h) {
  darkGlass(cr, 6, 6, w - 12, h - 12, 26, hex(0x1a0e30));
  goldFrame(cr, 7, 7, w - 14, h - 14, 25, 3);
  // a round socket at the left for the face
  const double c = h / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 12, 0, 2 * kPi);
  cairo_pattern_t* g = linearPattern(0, 12, 0, h - 12, goldStops());
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
}

// Paints from the outside in: the shaded disc, the pale edge marks, the white middle with its gold
// ring, and last the dark rim, which goes over the outer edge of the disc. The middle is left
// blank so that the caller can put a suit on it.
void chipEmblem(cairo_t* cr, double cx, double cy, double r, Rgb base) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  fillRadial2(cr, cx - r * 0.3, cy - r * 0.4, 2, cx, cy, r, {{0, lighten(base, 0.3)}, {1, darken(base, 0.3)}});
  for (int i = 0; i < 8; ++i) {
    // Marks are 45 degrees apart, and half is 45% of half that step, so each mark covers about 20
    // degrees and the base colour shows in the remaining 25.
    double a = i * kPi / 4, half = kPi / 8 * 0.45;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.97, a - half, a + half);
    // The inner arc must run backwards to close the ring segment. A plain cairo_arc with an end
    // angle below its start would go on round almost the whole circle.
    cairo_arc_negative(cr, cx, cy, r * 0.76, a + half, a - half);
    cairo_close_path(cr);
    setColor(cr, hex(0xf6f3ea));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * kPi);
  fillRadial(cr, cx, cy, 0, r * 0.6, {{0, hex(0xffffff)}, {1, hex(0xd8d2c4)}}, true);
  cairo_set_line_width(cr, 2);
  // The gradient is spread over the whole chip, not the ring, so the ring at 0.6 r shows only the
  // stops between 0.2 and 0.8.
  cairo_pattern_t* g = linearPattern(0, cy - r, 0, cy + r, goldStops());
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_line_width(cr, 2);
  setColor(cr, darken(base, 0.6));
  cairo_stroke(cr);
}

void lantern(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  ellipse(cr, cx, cy, r * 0.85, r);
  fillRadial2(cr, cx - r * 0.3, cy - r * 0.3, 2, cx, cy, r,
              {{0, hex(0xff6a4a)}, {0.7, hex(0xd01a1a)}, {1, hex(0x7a0606)}}, true);
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x3a0202));
  cairo_stroke(cr);
  for (int i = -2; i <= 2; ++i) {
    cairo_new_path(cr);
    // The cosine narrows the ribs as if they were seen round a curved body: half-widths are 0.85 r
    // in the middle, then about 0.80 r and 0.65 r, all at full height.
    ellipse(cr, cx, cy, r * 0.85 * std::cos(i * 0.35), r);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, {1, 0.8, 0.3, 0.6});
    cairo_stroke(cr);
  }
  // s is -1 for the cap at the top and 1 for the one at the bottom. Each is 16 high and centred on
  // the body's end, so the cord below starts at cy + r + 8, where the lower cap stops.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    roundRect(cr, cx - r * 0.45, cy + s * r - 8, r * 0.9, 16, 4);
    fillLinear(cr, 0, cy + s * r - 8, 0, cy + s * r + 8, goldStops());
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + r + 8);
  cairo_line_to(cr, cx, cy + r + 30);
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0xf2b631));
  cairo_stroke(cr);
  suitFill(cr, Suit::Diamond, cx, cy, r * 0.8, hex(0xffc83a));
}

// Draws around an origin moved to the die's centre, so rot turns the face and its pips together.
// Only 5 and 6 have a pip layout; any other number gives a blank face.
void die(cairo_t* cr, double cx, double cy, double s, double rot, int pips) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rot);
  cairo_new_path(cr);
  roundRect(cr, -s / 2, -s / 2, s, s, s * 0.18);
  fillLinear(cr, 0, -s / 2, 0, s / 2, {{0, hex(0xffffff)}, {1, hex(0xd8d4e0)}}, true);
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x40384a));
  cairo_stroke(cr);
  const double d = s * 0.27;
  std::vector<std::pair<double, double>> spots;
  if (pips == 5) spots = {{-d, -d}, {d, -d}, {0, 0}, {-d, d}, {d, d}};
  if (pips == 6) spots = {{-d, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {d, d}};
  for (auto& [x, y] : spots) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, s * 0.09, 0, 2 * kPi);
    setColor(cr, pips == 5 ? hex(0xc8102e) : hex(0x1a1420));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// cx and cy are the middle of the crown's box, but the outer points reach 4 pixels beyond w on
// either side. The balls on the tips and the jewels are drawn after the outline so that they cover
// it.
void crownShape(cairo_t* cr, double cx, double cy, double w, double h) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w / 2, cy + h / 2);
  cairo_line_to(cr, cx - w / 2 - 4, cy - h / 2 + 10);
  cairo_line_to(cr, cx - w / 4, cy);
  cairo_line_to(cr, cx, cy - h / 2);
  cairo_line_to(cr, cx + w / 4, cy);
  cairo_line_to(cr, cx + w / 2 + 4, cy - h / 2 + 10);
  cairo_line_to(cr, cx + w / 2, cy + h / 2);
  cairo_close_path(cr);
  fillLinear(cr, 0, cy - h / 2, 0, cy + h / 2, goldStops(), true);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0x5a3a02));
  cairo_stroke(cr);
  const double tips[][2] = {{-0.5, -0.5}, {0, -0.5}, {0.5, -0.5}};
  for (auto& t : tips) {
    // Repeats the outline's corner arithmetic so that the balls sit on its points: half of w + 8
    // is the same as w / 2 + 4, and the outer two are 10 lower than the middle one. Change both
    // together.
    double x = cx + t[0] * (w + 8), y = cy + t[1] * h + (t[0] == 0 ? 0 : 10);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 7, 0, 2 * kPi);
    fillRadial2(cr, x - 2, y - 2, 0.5, x, y, 7, {{0, hex(0xffffff)}, {1, hex(0xa8d8ff)}});
  }
  for (int i = -1; i <= 1; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + i * w * 0.28, cy + h * 0.3, 6, 0, 2 * kPi);
    setColor(cr, i == 0 ? hex(0xd0102a) : hex(0x1a6ad0));
    cairo_fill(cr);
  }
}

// Draws a whole room button except its texts. The width is flexible, but the emblem at y 150, the
// stars at 256 and the dark field from 282 to 402 are fixed and suit a height of 440. The house
// advertisements call this too and put their labels at the middle of that field, so moving it
// means moving them.
void roomTile(cairo_t* cr, int w, int h, int room) {
  struct Look {
    Rgb top, bottom;
    int stars;
  };
  const Look looks[] = {
      {hex(0x2aa85a), hex(0x0a3a1c), 1}, {hex(0x1aa0a8), hex(0x063238), 2}, {hex(0x2a6ad8), hex(0x0a1a4a), 3},
      {hex(0xd0343a), hex(0x3a0a0e), 4}, {hex(0xd89a1a), hex(0x4a2406), 5}, {hex(0x9a3ad8), hex(0x2a0a4a), 6},
      {hex(0x3a3440), hex(0x0a080c), 7},
  };
  // room indexes the table with no range check, so callers must pass 0 to 6.
  const Look& L = looks[room];
  const double m = 14, r = 30;
  // The shadow's shape is the tile's own outline moved down 8 pixels, so it shows mostly below the
  // tile.
  softShadow(
      cr, w, h, [&](cairo_t* t) { roundRect(t, m, m + 8, w - 2 * m, h - 2 * m, r); }, {0, 0, 0, 0.75}, 9);
  cairo_new_path(cr);
  roundRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  fillLinear(cr, 0, m, 0, h - m, {{0, L.top}, {0.6, mix(L.top, L.bottom, 0.6)}, {1, L.bottom}}, true);
  // The clip takes the outline kept by the fill above, so the rays and the sheen cannot spill over
  // the rounded corners. It is set inside a save because cairo can only widen a clip again by
  // restoring; the emblem and the frame are drawn unclipped.
  cairo_save(cr);
  cairo_clip(cr);
  // rays behind the emblem
  const double ex = w / 2.0, ey = 150;
  for (int i = 0; i < 16; ++i) {
    // Wedges start every 22.5 degrees and are half as wide, so lit and unlit strips alternate
    // evenly round the emblem.
    double a0 = i * kPi / 8, a1 = a0 + kPi / 16;
    cairo_new_path(cr);
    cairo_move_to(cr, ex, ey);
    cairo_arc(cr, ex, ey, 260, a0, a1);
    cairo_close_path(cr);
    setColor(cr, {1, 1, 1, 0.05});
    cairo_fill(cr);
  }
  // the diagonal sheen
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w * 0.55, 0);
  cairo_line_to(cr, 0, h * 0.45);
  cairo_close_path(cr);
  fillLinear(cr, 0, 0, w * 0.3, h * 0.25, {{0, {1, 1, 1, 0.18}}, {1, {1, 1, 1, 0}}});
  cairo_restore(cr);
  // emblem
  if (room <= 3) {
    chipEmblem(cr, ex, ey, 74, L.top);
    // The ink is chosen by room number and not by the suit, so reordering kSuits would need the
    // same change here to keep red on positions 1 and 2.
    suitFill(cr, kSuits[room], ex, ey, 58, room == 1 || room == 2 ? hex(0xc8102e) : hex(0x16161d));
  } else if (room == 4) {
    lantern(cr, ex, ey - 6, 70);
  } else if (room == 5) {
    die(cr, ex - 38, ey + 6, 84, -0.3, 5);
    die(cr, ex + 40, ey - 8, 84, 0.25, 6);
  } else {
    crownShape(cr, ex, ey, 150, 110);
  }
  // stars for the level
  for (int i = 0; i < L.stars; ++i) {
    // Centres the row for any count: two stars land at -15 and +15 from the middle, seven run from
    // -90 to +90. Dividing by 2.0 keeps the half step that an even count needs.
    double x = ex + (i - (L.stars - 1) / 2.0) * 30, y = 256;
    cairo_new_path(cr);
    star(cr, x, y, 13, 5.5, 5);
    fillLinear(cr, 0, y - 13, 0, y + 13, goldStops(), true);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, hex(0x5a3a02));
    cairo_stroke(cr);
  }
  // the text area: name, entry limit and stakes go here
  darkGlass(cr, m + 16, 282, w - 2 * m - 32, 120, 18, hex(0x06040a));
  goldFrame(cr, m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, r - 4, room == 6 ? 6 : 4);
}

// The margin and corner radius repeat those in roomTile, so that the dark veil covers exactly the
// tile beneath when both pictures are laid on each other. Change them in both places.
void roomLock(cairo_t* cr, int w, int h) {
  const double m = 14, r = 30;
  cairo_new_path(cr);
  roundRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  setColor(cr, {0.02, 0.0, 0.04, 0.62});
  cairo_fill(cr);
  const double cx = w / 2.0, cy = 170;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - 24, 34, kPi, 2 * kPi);
  cairo_line_to(cr, cx + 34, cy);
  // Starts a second piece of path for the left leg, which ends where the arc began. Both legs run
  // 6 pixels into the lock's body, which is painted afterwards and hides their ends.
  cairo_move_to(cr, cx - 34, cy);
  cairo_line_to(cr, cx - 34, cy - 24);
  cairo_set_line_width(cr, 13);
  cairo_pattern_t* s = linearPattern(cx - 40, 0, cx + 40, 0, silverStops());
  cairo_set_source(cr, s);
  cairo_stroke(cr);
  cairo_pattern_destroy(s);
  cairo_new_path(cr);
  roundRect(cr, cx - 52, cy - 6, 104, 84, 14);
  fillLinear(cr, 0, cy - 6, 0, cy + 78, goldStops(), true);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0x4a2a02));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + 28, 10, 0, 2 * kPi);
  cairo_move_to(cr, cx - 5, cy + 32);
  cairo_line_to(cr, cx - 7, cy + 56);
  cairo_line_to(cr, cx + 7, cy + 56);
  cairo_line_to(cr, cx + 5, cy + 32);
  cairo_close_path(cr);
  setColor(cr, hex(0x3a2202));
  cairo_fill(cr);
}

// Both states share the body, bands, lid and lock plate; the open one adds light and coins and
// tilts the lid. Paint order builds the depth: light behind everything, then the body, the coins
// over its top edge, the bands, the lid and the plate.
void chest(cairo_t* cr, int w, int h, bool open) {
  const double cx = w / 2.0, baseY = h - 40.0, bw = w * 0.7, bh = h * 0.36;
  if (open) {
    // light pouring out, fading before it reaches the picture's edge
    const double reach = baseY - bh - 4;
    for (int i = 0; i < 12; ++i) {
      // Twelve rays have eleven gaps between them, so dividing by 11 puts the first and last 0.45
      // radians above the horizontal on either side.
      double a = kPi + 0.45 + i * (kPi - 0.9) / 11;
      cairo_new_path(cr);
      cairo_move_to(cr, cx, baseY - bh);
      cairo_line_to(cr, cx + reach * 1.1 * std::cos(a - 0.06), baseY - bh + reach * std::sin(a - 0.06));
      cairo_line_to(cr, cx + reach * 1.1 * std::cos(a + 0.06), baseY - bh + reach * std::sin(a + 0.06));
      cairo_close_path(cr);
      cairo_save(cr);
      cairo_translate(cr, cx, baseY - bh);
      // The ray's path is already fixed, because cairo transforms points as they are added. This
      // scale therefore changes only the gradient, stretching it into the ellipse the ray tips lie
      // on, so the light reaches zero right at the tips.
      cairo_scale(cr, 1.1, 1.0);
      fillRadial(cr, 0, 0, 0, reach, {{0, {1, 0.95, 0.6, 0.8}}, {0.7, {1, 0.85, 0.3, 0.3}}, {1, {1, 0.8, 0.2, 0}}});
      cairo_restore(cr);
    }
  }
  softShadow(
      cr, w, h, [&](cairo_t* t) { ellipse(t, cx, baseY + 10, bw * 0.6, 18); }, {0, 0, 0, 0.6}, 8);
  // body
  cairo_new_path(cr);
  roundRect(cr, cx - bw / 2, baseY - bh, bw, bh, 14);
  fillLinear(cr, 0, baseY - bh, 0, baseY, {{0, hex(0xd0343a)}, {1, hex(0x6a0a12)}}, true);
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x3a0206));
  cairo_stroke(cr);
  if (open) {
    // coins heaped inside
    Rng rng(41);
    for (int i = 0; i < 22; ++i) {
      double x = cx + rng.range(-bw * 0.4, bw * 0.4), y = baseY - bh - rng.range(-4, 30);
      cairo_new_path(cr);
      ellipse(cr, x, y, 16, 8);
      fillLinear(cr, 0, y - 8, 0, y + 8, goldStops(), true);
      cairo_set_line_width(cr, 1);
      setColor(cr, hex(0x7a4a04));
      cairo_stroke(cr);
    }
  }
  // bands
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_rectangle(cr, cx + s * bw * 0.3 - 10, baseY - bh, 20, bh);
    fillLinear(cr, 0, baseY - bh, 0, baseY, goldStops());
  }
  // lid
  cairo_save(cr);
  if (open) {
    // The transforms act on the lid's points in reverse order: the mouth's centre goes to the
    // origin and 30 up, then the lid turns about 29 degrees anticlockwise, then it moves back.
    // Because the lift comes before the turn, the lid ends about 14 pixels left and 26 up.
    cairo_translate(cr, cx, baseY - bh);
    cairo_rotate(cr, -0.5);
    cairo_translate(cr, -cx, -(baseY - bh) - 30);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx - bw / 2 - 6, baseY - bh + 4);
  // A curve with these control points peaks at three quarters of their height, about 51 pixels
  // above the mouth, so the gradient that starts at 60 covers the whole lid.
  cairo_curve_to(cr, cx - bw / 2 - 6, baseY - bh - 70, cx + bw / 2 + 6, baseY - bh - 70, cx + bw / 2 + 6,
                 baseY - bh + 4);
  cairo_close_path(cr);
  fillLinear(cr, 0, baseY - bh - 60, 0, baseY - bh, {{0, hex(0xe84a4a)}, {1, hex(0x8a1018)}}, true);
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x3a0206));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - bw / 2 - 6, baseY - bh - 4, bw + 12, 12);
  fillLinear(cr, 0, baseY - bh - 4, 0, baseY - bh + 8, goldStops());
  cairo_restore(cr);
  // lock plate
  cairo_new_path(cr);
  // Drawn after the restore, so the plate stays upright on the body even when the lid is tilted.
  // It spans from 4 above the mouth to 42 below, and the question mark is centred at 19, its
  // middle.
  roundRect(cr, cx - 20, baseY - bh - 4, 40, 46, 8);
  fillLinear(cr, 0, baseY - bh - 4, 0, baseY - bh + 42, goldStops(), true);
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x4a2a02));
  cairo_stroke(cr);
  textCentered(cr, Font::SansBold, 30, "?", cx, baseY - bh + 19, hex(0x6a0a12));
}

// Stacks seven rows from the floor up, nine coins down to three, 42 in all. Lower rows are painted
// first, so each higher row overlaps the one under it.
void coinPile(cairo_t* cr, int w, int h) {
  Rng rng(43);
  const double cx = w / 2.0, base = h - 30.0;
  softShadow(
      cr, w, h, [&](cairo_t* t) { ellipse(t, cx, base + 6, w * 0.42, 20); }, {0, 0, 0, 0.6}, 8);
  for (int layer = 0; layer < 7; ++layer) {
    int n = 9 - layer;
    for (int i = 0; i < n; ++i) {
      // Each row has one coin fewer, so centring it shifts it by half a spacing, 14 pixels, and
      // its coins rest between those below. The random part only roughens the row.
      double x = cx + (i - (n - 1) / 2.0) * 28 + rng.range(-4, 4);
      // The two minus signs cancel, so coins further from the middle sit lower, by 2 pixels a
      // step: the ends of the bottom row drop 8. That rounds the rows into a heap.
      double y = base - layer * 22 - std::abs(i - (n - 1) / 2.0) * -2 + rng.range(-3, 3);
      cairo_new_path(cr);
      // The same ellipse in a darker colour, 4 pixels lower, shows under the gold face as the
      // coin's edge.
      ellipse(cr, x, y + 4, 22, 10);
      setColor(cr, hex(0x8a5a06));
      cairo_fill(cr);
      cairo_new_path(cr);
      ellipse(cr, x, y, 22, 10);
      fillLinear(cr, 0, y - 10, 0, y + 10, goldStops(), true);
      cairo_set_line_width(cr, 1.2);
      setColor(cr, hex(0x6a4004));
      cairo_stroke(cr);
    }
  }
  for (int i = 0; i < 6; ++i) {
    // The sparkles go on drawing from the generator that placed the coins, so a change to the
    // number of coins moves them too.
    double x = rng.range(w * 0.2, w * 0.8), y = rng.range(h * 0.15, h * 0.6);
    cairo_new_path(cr);
    star(cr, x, y, rng.range(6, 12), 2, 4, 0);
    setColor(cr, {1, 1, 0.9, 0.9});
    cairo_fill(cr);
  }
}

void itemTicket(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  // The shadow helper serves as a glow here: its colour is a light violet and the circle is not
  // moved down, so it shows evenly round the tickets.
  softShadow(
      cr, w, h, [&](cairo_t* t) { cairo_arc(t, cx, cy, w * 0.42, 0, 2 * kPi); }, {0.7, 0.4, 1, 0.8}, 18);
  // Left ticket first, then the right one over it, each tilted outwards about its own centre.
  for (int i = -1; i <= 1; i += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + i * 28, cy + 6);
    cairo_rotate(cr, i * 0.3);
    cairo_new_path(cr);
    roundRect(cr, -62, -86, 124, 172, 14);
    fillLinear(cr, 0, -86, 0, 86, {{0, hex(0xc890ff)}, {0.5, hex(0x7a30d0)}, {1, hex(0x3a0a80)}}, true);
    cairo_set_line_width(cr, 4);
    cairo_pattern_t* g = linearPattern(0, -86, 0, 86, goldStops());
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    star(cr, 0, 0, 40, 16, 5);
    fillLinear(cr, 0, -40, 0, 40, goldStops(), true);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x5a3a02));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// A full-screen house advertisement of the game's own: the lobby's backdrop, a headline, a picture
// drawn large (room tiles or the item prize), and a gold call to action. Each is drawn once per
// language (the Korean one with a Hangul font), so the picture speaks the player's language.
struct HouseAdText {
  const char* headline;
  const char* tagline;
  // A drawing function may read only the labels its table row fills in. The VIP picture uses the
  // first three, and the items picture uses none, where they are null pointers.
  const char* names[4];  // the room tiles' labels
};

Font adFont(bool korean) { return korean ? Font::HangulBold : Font::SansBold; }

// Paints what the advertisements share, and must run before their pictures because its backdrop
// covers the whole canvas. Pictures drawn later lie over the button where they reach it: the front
// VIP tile ends near y 605, while the button starts at 588.
void houseAdFrame(cairo_t* cr, int w, int h, const HouseAdText& t, bool korean) {
  cairo_save(cr);
  // The backdrop has fan and light sizes in fixed pixels, so it is drawn at its usual 960 by 540
  // and scaled up. At 1280 by 720 both factors are 4/3, which keeps its proportions.
  cairo_scale(cr, w / 960.0, h / 540.0);
  lobbyBackground(cr, 960, 540);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fillLinear(cr, 0, 0, 0, h, {{0, {0, 0, 0, 0.15}}, {0.7, {0, 0, 0, 0.35}}, {1, {0, 0, 0, 0.7}}});
  cairo_save(cr);
  // Half of the logo's 900 units at scale 0.62 is 279, so this left edge centres it. It ends near
  // y 206, above the headline at 250.
  cairo_translate(cr, w * 0.5 - 450 * 0.62, 8);
  cairo_scale(cr, 0.62, 0.62);
  logo(cr, 900, 320);
  cairo_restore(cr);
  fancyText(cr, adFont(korean), 58, t.headline, w / 2.0, 250, {{0, hex(0xffffff)}, {1, hex(0xffe6a0)}}, hex(0x2a0610),
            5, 4);
  // the call to action at the bottom
  const double bw = 680, bh = 92, by = h - 86;
  softShadow(
      cr, w, h, [&](cairo_t* c) { roundRect(c, w / 2.0 - bw / 2, by - bh / 2 + 6, bw, bh, 40); }, {0, 0, 0, 0.8}, 10);
  cairo_new_path(cr);
  roundRect(cr, w / 2.0 - bw / 2, by - bh / 2, bw, bh, 40);
  fillLinear(cr, 0, by - bh / 2, 0, by + bh / 2, goldStops(), true);
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x5a3a02));
  cairo_stroke(cr);
  fancyText(cr, adFont(korean), 40, t.tagline, w / 2.0, by, {{0, hex(0xffffff)}, {1, hex(0xfff0c0)}}, hex(0x4a2a02), 4,
            2);
}

void houseAdVip(cairo_t* cr, int w, int h, const HouseAdText& t, bool korean) {
  houseAdFrame(cr, w, h, t, korean);
  // three room tiles fanned out, the VIP room in front
  const int rooms[] = {4, 5, 6};
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    const double scale = i == 2 ? 0.74 : 0.62;
    const double x = w / 2.0 + (i == 0 ? -270 : i == 1 ? 270 : 0), y = i == 2 ? 290 : 310;
    cairo_translate(cr, x, y);
    cairo_rotate(cr, i == 0 ? -0.12 : i == 1 ? 0.12 : 0);
    cairo_scale(cr, scale, scale);
    // Half the tile's 360 width, applied after the turn and the scale, so the point placed at (x,
    // y) is the middle of the tile's top edge and the tile swings about it.
    cairo_translate(cr, -180, 0);
    roomTile(cr, 360, 440, rooms[i]);
    fancyText(cr, adFont(korean), 44, t.names[i], 180, 342, goldStops(), hex(0x2a1a02), 3, 2);
    cairo_restore(cr);
  }
}

void houseAdItems(cairo_t* cr, int w, int h, const HouseAdText& t, bool korean) {
  houseAdFrame(cr, w, h, t, korean);
  cairo_save(cr);
  // The 300-wide ticket picture becomes 330 at this scale and runs from x 305 to 635; the chest
  // starts at 680 and ends at 1020. The sizes passed to both stay unscaled because cairo does the
  // enlarging.
  cairo_translate(cr, w / 2.0 - 300 * 1.1 / 2 - 170, 300);
  cairo_scale(cr, 1.1, 1.1);
  itemTicket(cr, 300, 280);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, w / 2.0 + 40, 300);
  cairo_scale(cr, 0.85, 0.85);
  chest(cr, 400, 340, true);
  cairo_restore(cr);
}

void houseAdVegas(cairo_t* cr, int w, int h, const HouseAdText& t, bool korean) {
  houseAdFrame(cr, w, h, t, korean);
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    // Subtracting 1.5 centres four tiles: their middles are at x 265, 515, 765 and 1015. Each is
    // 216 wide after scaling, which leaves 34 between them.
    cairo_translate(cr, w / 2.0 + (i - 1.5) * 250, 300);
    cairo_scale(cr, 0.6, 0.6);
    cairo_translate(cr, -180, 0);
    // Takes every second room, 0, 2, 4 and 6, so the four labels must name those rooms in that
    // order.
    roomTile(cr, 360, 440, i * 2);
    fancyText(cr, adFont(korean), 46, t.names[i], 180, 342, goldStops(), hex(0x2a1a02), 3, 2);
    cairo_restore(cr);
  }
}

}  // namespace

// The colours and the fan centres follow w and h, but the fan radii, light sizes and line widths
// are in pixels. To fill another size with the same look, scale the context, as houseAdFrame does.
void lobbyBackground(cairo_t* cr, int w, int h) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fillRadial2(cr, w * 0.5, h * 0.35, 10, w * 0.5, h * 0.5, w * 0.7,
              {{0, hex(0x5a1e6a)}, {0.4, hex(0x2e0c3e)}, {0.8, hex(0x140620)}, {1, hex(0x0a0310)}});
  // art-deco fans rising from the floor
  for (int s = 0; s < 3; ++s) {
    // The centres lie at 18%, 50% and 82% of the width and 2% below the bottom edge, so the flat
    // base of each fan is out of sight.
    double fx = w * (0.18 + 0.32 * s), fy = h * 1.02;
    for (int i = 0; i < 14; ++i) {
      double a = kPi + i * kPi / 13;
      cairo_new_path(cr);
      cairo_move_to(cr, fx, fy);
      cairo_line_to(cr, fx + 420 * std::cos(a), fy + 420 * std::sin(a));
      cairo_set_line_width(cr, 1.2);
      setColor(cr, {1, 0.8, 0.4, 0.07});
      cairo_stroke(cr);
    }
    for (int r = 1; r <= 3; ++r) {
      cairo_new_path(cr);
      cairo_arc(cr, fx, fy, 110.0 * r, kPi, 2 * kPi);
      cairo_set_line_width(cr, 1.5);
      setColor(cr, {1, 0.8, 0.4, 0.07});
      cairo_stroke(cr);
    }
  }
  // blurred casino lights
  Rng rng(31);
  const Rgb lights[] = {hex(0xffc040), hex(0xff4080), hex(0x40c0ff), hex(0xffe080)};
  for (int i = 0; i < 40; ++i) {
    // These three draws and the brightness draw below make four per light, in a fixed order from a
    // fixed seed. That is what makes the lobby's and the intro's copies come out alike at the same
    // size.
    double x = rng.range(0, w), y = rng.range(0, h * 0.7), r = rng.range(6, 26);
    Rgb c = lights[i % 4];
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    fillRadial(cr, x, y, 0, r, {{0, alpha(c, rng.range(0.15, 0.4))}, {0.6, alpha(c, 0.08)}, {1, alpha(c, 0)}});
  }
  // a floor gradient
  cairo_new_path(cr);
  // Painted last so that it also dims the fans and any lights low down. It starts fully
  // transparent, which hides its upper edge.
  cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
  fillLinear(cr, 0, h * 0.7, 0, h, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0.55}}});
}

// Only the horizontal centre comes from w; the heights, the type size and the ribbon are fixed for
// 900 by 320. Callers wanting another size keep those arguments and scale the context.
void logo(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0;
  // a fan of three cards behind the name
  for (int i = -1; i <= 1; ++i) {
    cairo_save(cr);
    // The origin is 22 above each card's lower edge, so the cards turn about a point near their
    // foot and spread at the top like a held hand.
    cairo_translate(cr, cx + i * 46, 150);
    cairo_rotate(cr, i * 0.28);
    cairo_new_path(cr);
    roundRect(cr, -52, -124, 104, 146, 10);
    fillLinear(cr, 0, -124, 0, 22, {{0, hex(0xffffff)}, {1, hex(0xe6e2d6)}}, true);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x5a5248));
    cairo_stroke(cr);
    Suit s = i == -1 ? Suit::Heart : (i == 0 ? Suit::Spade : Suit::Diamond);
    suitFill(cr, s, 0, -60, 62, isRed(s) ? hex(0xc8102e) : hex(0x16161d));
    cairo_restore(cr);
  }
  softShadow(
      cr, w, h,
      [&](cairo_t* t) {
        setFont(t, Font::SerifBold, 132);
        textPathCentered(t, "VELMORA", cx, 190);
        cairo_set_line_width(t, 18);
        setColor(t, {0, 0, 0, 0.8});
        // The stroke keeps its path because the helper's other shapes also hand it a path.
        // Stroking 18 wide first makes the shadow reach 9 pixels beyond the letters.
        cairo_stroke_preserve(t);
      },
      {0, 0, 0, 0.8}, 10, 0, 6);
  setFont(cr, Font::SerifBold, 132);
  cairo_new_path(cr);
  textPathCentered(cr, "VELMORA", cx, 190);
  cairo_set_line_width(cr, 12);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, hex(0x3a1a02));
  // The brown outline goes under the gold fill, which then covers the inner half of the 12-pixel
  // stroke and leaves 6 outside the letters. The path is kept for that fill and for the thin
  // highlight after it.
  cairo_stroke_preserve(cr);
  // Measures with the font set on cr above, so it has to come after setFont. The height lets the
  // gold gradient span the letters themselves.
  TextBox b = measure(cr, "VELMORA");
  fillLinear(
      cr, 0, 190 - b.h / 2, 0, 190 + b.h / 2,
      {{0, hex(0xfffbe0)}, {0.35, hex(0xf6cf5a)}, {0.5, hex(0xb8801a)}, {0.6, hex(0xf2c04a)}, {1, hex(0x9a6410)}},
      true);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, hex(0xfff6d0));
  cairo_stroke(cr);
  // the red ribbon with the game's kind
  const double rw = 420, rh = 58, ry = 262;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - rw / 2 - 30, ry - rh / 2 + 8);
  cairo_line_to(cr, cx + rw / 2 + 30, ry - rh / 2 + 8);
  // Pulling the middle of each end in by 20 cuts the notch of a ribbon tail. The tails are painted
  // first, and the ribbon's body then covers all but their ends.
  cairo_line_to(cr, cx + rw / 2 + 10, ry + 4);
  cairo_line_to(cr, cx + rw / 2 + 30, ry + rh / 2 + 4);
  cairo_line_to(cr, cx - rw / 2 - 30, ry + rh / 2 + 4);
  cairo_line_to(cr, cx - rw / 2 - 10, ry + 4);
  cairo_close_path(cr);
  setColor(cr, hex(0x6a0818));
  cairo_fill(cr);
  cairo_new_path(cr);
  roundRect(cr, cx - rw / 2, ry - rh / 2, rw, rh, 8);
  fillLinear(cr, 0, ry - rh / 2, 0, ry + rh / 2, {{0, hex(0xe8384a)}, {0.5, hex(0xb0102a)}, {1, hex(0x7a0818)}}, true);
  cairo_set_line_width(cr, 2.5);
  cairo_pattern_t* g = linearPattern(0, ry - rh / 2, 0, ry + rh / 2, goldStops());
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  fancyText(cr, Font::SansBold, 34, "HOLD'EM  POKER", cx, ry, {{0, hex(0xffffff)}, {1, hex(0xffe6a0)}}, hex(0x4a0410),
            2.5, 2);
}

// Each size appears twice, once for the space taken in the atlas and once for the drawing
// function, and the two must agree or the picture is cut off or leaves a gap.
void addLobbySprites(Atlas& atlas) {
  lobbyBackground(
      atlas.add("lobby_bg", 960, 540, "lobby and intro background; show at scale 2 to fill the screen").picture.cr(),
      960, 540);
  // Stretched 30 times, 64 pixels make 1920, the same width as the 960-pixel background at scale
  // 2.
  bar(atlas.add("top_bar", 64, 124, "bar across the top of the lobby: stretch it across the screen (x scale 30)")
          .picture.cr(),
      64, 124, true);
  bar(atlas.add("bottom_bar", 64, 150, "bar across the bottom of the lobby: stretch it across the screen (x scale 30)")
          .picture.cr(),
      64, 150, false);
  valueBox(atlas.add("money_box", 480, 78, "the player's money display with a coin and a plus button").picture.cr(),
           480, 78, true);
  valueBox(atlas.add("item_box", 320, 78, "the item count display with a ticket and a plus button").picture.cr(), 320,
           78, false);
  profileFrame(atlas.add("profile_frame", 560, 170, "the player's face, name and rank in the lobby").picture.cr(), 560,
               170);
  logo(atlas.add("logo", 900, 320, "the game's title").picture.cr(), 900, 320);
  for (int room = 0; room < 7; ++room) {
    // These names go only into the sprite's description, but their order must follow the look
    // table in roomTile, as the same number picks from both.
    const char* names[] = {"beginner 1", "beginner 2", "middle", "advanced", "Macau", "Las Vegas", "Las Vegas VIP"};
    Sprite& s = atlas.add("room_" + std::to_string(room), 360, 440,
                          std::string("lobby room button, room ") + std::to_string(room) + " (" + names[room] +
                              "); texts go in the dark lower field");
    roomTile(s.picture.cr(), 360, 440, room);
  }
  roomLock(atlas.add("room_lock", 360, 440, "lock overlay of a room that cannot be entered (\"Lock\")").picture.cr(),
           360, 440);
  chest(atlas.add("luckybox_closed", 400, 340, "lucky box, closed").picture.cr(), 400, 340, false);
  chest(atlas.add("luckybox_open", 400, 340, "lucky box, opened (the centre picture of the result)").picture.cr(), 400,
        340, true);
  coinPile(atlas.add("lucky_money", 320, 260, "money prize picture").picture.cr(), 320, 260);
  itemTicket(atlas.add("lucky_item", 300, 280, "item prize picture").picture.cr(), 300, 280);
}

}  // namespace velmora::assetgen

namespace velmora::assetgen {

void addHouseAdSprites(Atlas& atlas) {
  const int w = 1280, h = 720;
  using Draw = void (*)(cairo_t*, int, int, const HouseAdText&, bool);
  struct Ad {
    const char* name;
    const char* purpose;
    Draw draw;
    // The table rows below give the English texts first and the Korean second; swapping these two
    // fields would swap the languages without a compile error.
    HouseAdText en, ko;
  };
  const Ad ads[] = {
      {"house_ad_vip",
       "house advertisement: the VIP room (shown by the stand-in ad networks)",
       houseAdVip,
       {"The Las Vegas VIP room is open", "Choose your stake", {"Macau", "Las Vegas", "VIP", ""}},
       {"라스베가스 VIP 룸 오픈", "원하는 판돈을 고르세요", {"마카오", "라스베가스", "VIP", ""}}},
      {"house_ad_items",
       "house advertisement: items and the free item",
       houseAdItems,
       {"Change your cards with items", "A free item every 10 minutes", {}},
       {"아이템으로 카드를 바꾸세요", "10분마다 무료 아이템", {}}},
      {"house_ad_vegas",
       "house advertisement: the rooms of the lobby",
       houseAdVegas,
       {"Seven rooms, one table for you", "Play Hold'em now", {"Beginner", "Middle", "Macau", "VIP"}},
       {"일곱 개의 방, 당신의 테이블", "지금 바로 홀덤 한 판", {"초보", "중수", "마카오", "VIP"}}},
  };
  for (const Ad& ad : ads) {
    // Each advertisement makes two sprites from one drawing function. English keeps the plain name
    // and Korean adds _ko, and the flag must match the text passed, since it selects the font.
    ad.draw(atlas.add(ad.name, w, h, ad.purpose).picture.cr(), w, h, ad.en, false);
    ad.draw(atlas.add(std::string(ad.name) + "_ko", w, h, std::string(ad.purpose) + ", in Korean").picture.cr(), w, h,
            ad.ko, true);
  }
}

// The advertisements get an atlas of their own, apart from the lobby's. It is handed to out only
// after all its pictures have been drawn.
void makeHouseAds(Output& out) {
  Atlas ads("house_ads");
  addHouseAdSprites(ads);
  out.atlas(ads);
}

}  // namespace velmora::assetgen
