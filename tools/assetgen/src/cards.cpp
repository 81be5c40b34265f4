#include "cards.hpp"

#include "output.hpp"

#include <cmath>
#include <string>

namespace velmora::assetgen {

namespace {

constexpr double kRadius = 13;

// The white card with its rounded corners, thin edge and a faint paper shading.
void cardBase(cairo_t* cr, Rgb paper, Rgb edge) {
  cairo_new_path(cr);
  roundRect(cr, 1, 1, kCardW - 2, kCardH - 2, kRadius);
  fillLinear(cr, 0, 0, kCardW * 0.4, kCardH, {{0, lighten(paper, 0.5)}, {0.6, paper}, {1, darken(paper, 0.05)}}, true);
  cairo_set_line_width(cr, 1.6);
  setColor(cr, edge);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- classic design

// The four-colour deck draws the classic cards with one ink per suit, picked from a palette that stays
// apart under the three common kinds of colour blindness (a red-orange, a deep blue and a bluish green
// beside black differ in lightness as well as hue, so they hold apart even when hues merge).
// Per thread: the generator draws several atlases at once.
thread_local bool g_fourColour = false;

Rgb fourColourInk(Suit s) {
  switch (s) {
    case Suit::Spade: return hex(0x16161d);
    case Suit::Heart: return hex(0xd55e00);
    case Suit::Diamond: return hex(0x1a4fc0);
    case Suit::Clover: return hex(0x00a37a);
  }
  return {};
}

Rgb classicInk(Suit s) {
  if (g_fourColour) return fourColourInk(s);
  return isRed(s) ? hex(0xc8102e) : hex(0x16161d);
}

void classicIndex(cairo_t* cr, int number, Suit suit) {
  Rgb ink = classicInk(suit);
  // The second pass moves the origin to the lower right corner and turns half way round, so the
  // same coordinates serve both corners: a rank centred at (19, 26) lands upside down at (161,
  // 226).
  for (int corner = 0; corner < 2; ++corner) {
    cairo_save(cr);
    if (corner == 1) {
      cairo_translate(cr, kCardW, kCardH);
      cairo_rotate(cr, kPi);
    }
    std::string r = rankText(number);
    setFont(cr, Font::SerifBold, r == "10" ? 25 : 29);
    cairo_new_path(cr);
    if (r == "10") {
      // a condensed "10" so it keeps the width of the other ranks
      cairo_save(cr);
      // Moving before scaling squeezes the text about its own centre. Scaling first would also
      // pull that centre from 19 to about 14.8.
      cairo_translate(cr, 19, 26);
      cairo_scale(cr, 0.78, 1.0);
      textPathCentered(cr, r, 0, 0);
      cairo_restore(cr);
    } else {
      textPathCentered(cr, r, 19, 26);
    }
    setColor(cr, ink);
    cairo_fill(cr);
    suitFill(cr, suit, 19, 54, 20, ink);
    cairo_restore(cr);
  }
}

// A position in the pip field as fractions: u runs from the left column to the right, v from the
// top row to the bottom.
struct Pip {
  double u, v;
};

std::vector<Pip> pipLayout(int n) {
  const double t = 1.0 / 3, s = 2.0 / 3;
  switch (n) {
    case 2: return {{0.5, 0}, {0.5, 1}};
    case 3: return {{0.5, 0}, {0.5, 0.5}, {0.5, 1}};
    case 4: return {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    case 5: return {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}};
    case 6: return {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}};
    case 7: return {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}};
    case 8: return {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}};
    case 9: return {{0, 0}, {1, 0}, {0, t}, {1, t}, {0.5, 0.5}, {0, s}, {1, s}, {0, 1}, {1, 1}};
    case 10: return {{0, 0}, {1, 0}, {0.5, 1.0 / 6}, {0, t}, {1, t}, {0, s}, {1, s}, {0.5, 5.0 / 6}, {0, 1}, {1, 1}};
  }
  return {};
}

void classicPips(cairo_t* cr, int number, Suit suit) {
  Rgb ink = classicInk(suit);
  const double x0 = 56, x1 = 124, y0 = 52, y1 = 200;
  // Four rows stand about 49 pixels apart instead of 74 for three, so 9 and 10 get smaller signs.
  const double size = number >= 9 ? 33 : 36;
  for (const Pip& p : pipLayout(number)) {
    // The centre pip of a seven, at (0.5, 0.25), lands at x = 90, y = 89.
    double x = x0 + (x1 - x0) * p.u, y = y0 + (y1 - y0) * p.v;
    // The flag is set only below the middle, so a pip at exactly 0.5 is drawn like those above it.
    suitFill(cr, suit, x, y, size, ink, p.v > 0.5);
  }
}

void classicAce(cairo_t* cr, Suit suit) {
  Rgb ink = classicInk(suit);
  const double cx = kCardW / 2.0, cy = kCardH / 2.0;
  if (suit == Suit::Spade) {
    // The ace of spades carries the house's ornament: a gold wreath around a large spade.
    cairo_new_path(cr);
    ellipse(cr, cx, cy, 62, 74);
    cairo_set_line_width(cr, 3);
    // One gold pattern serves both rings and the leaves. The context takes its own reference when
    // the pattern is set, but this function still owns the one it created and must release it
    // after the last use.
    cairo_pattern_t* g = linearPattern(0, cy - 74, 0, cy + 74, goldStops());
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_new_path(cr);
    ellipse(cr, cx, cy, 56, 68);
    cairo_set_line_width(cr, 1);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    // little leaves along the wreath
    for (int i = 0; i < 24; ++i) {
      double a = i * 2 * kPi / 24;
      // The radii 59 and 71 lie halfway between the two rings, 62 x 74 and 56 x 68, so the leaves
      // sit in the band between them.
      double x = cx + 59 * std::cos(a), y = cy + 71 * std::sin(a);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      // The extra quarter turn lays a leaf's long axis roughly along the ring instead of pointing
      // outwards.
      cairo_rotate(cr, a + kPi / 2);
      cairo_new_path(cr);
      ellipse(cr, 0, 0, 5, 2.2);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    cairo_pattern_destroy(g);
    suitFill(cr, suit, cx, cy - 2, 92, ink);
    // a fine inner line on the big spade
    cairo_new_path(cr);
    // The same centre with a size of 78 against 92 keeps this line inside the filled spade.
    suitPath(cr, suit, cx, cy - 2, 78);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_stroke(cr);
  } else {
    suitFill(cr, suit, cx, cy, 74, ink);
  }
}

void classicCourt(cairo_t* cr, int number, Suit suit) {
  // The frame measures 104 x 200, which gives each half of the figure a box of 104 x 100.
  const double fx = 38, fy = 26, fw = kCardW - 76, fh = kCardH - 52;
  Rgb ink = classicInk(suit);
  // the frame: pale cream panel with a coloured double line
  cairo_new_path(cr);
  cairo_rectangle(cr, fx, fy, fw, fh);
  fillLinear(cr, 0, fy, 0, fy + fh, {{0, hex(0xfffaf0)}, {0.5, hex(0xf6edd8)}, {1, hex(0xfffaf0)}}, true);
  // The kept rectangle becomes the clip, so the figure cannot spill over the frame. The matching
  // restore has to come before the frame is stroked, or the outer half of its line would be cut
  // off.
  cairo_save(cr);
  cairo_clip(cr);
  // Each half is drawn in its own coordinates from (0, 0). The second starts at the frame's lower
  // right corner and is turned half way round, which makes the card read the same from both ends.
  for (int half = 0; half < 2; ++half) {
    cairo_save(cr);
    if (half == 0) {
      cairo_translate(cr, fx, fy);
    } else {
      cairo_translate(cr, fx + fw, fy + fh);
      cairo_rotate(cr, kPi);
    }
    drawCourtHalf(cr, number, suit, fw, fh / 2);
    // the small suit sign in the frame's corner, on the side opposite the held item
    suitFill(cr, suit, fw - 13, 15, 16, ink);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // middle line
  cairo_new_path(cr);
  // This comes after both halves and covers the seam where they meet.
  cairo_move_to(cr, fx, fy + fh / 2);
  cairo_line_to(cr, fx + fw, fy + fh / 2);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, alpha(hex(0x3a2a10), 0.7));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, fx, fy, fw, fh);
  cairo_set_line_width(cr, 2);
  setColor(cr, ink);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, fx - 3.5, fy - 3.5, fw + 7, fh + 7);
  cairo_set_line_width(cr, 0.8);
  setColor(cr, alpha(ink, 0.6));
  cairo_stroke(cr);
}

void classicFace(cairo_t* cr, int number, Suit suit) {
  cardBase(cr, hex(0xfbf9f2), hex(0x9d978a));
  if (number == 1)
    classicAce(cr, suit);
  else if (number <= 10)
    classicPips(cr, number, suit);
  else
    classicCourt(cr, number, suit);
  // The indexes go on last, so nothing in the middle of the card can cover them.
  classicIndex(cr, number, suit);
}

// The back: a crimson lattice inside a white border, with a gold medallion.
void classicBack(cairo_t* cr) {
  cardBase(cr, hex(0xfbf9f2), hex(0x9d978a));
  const double m = 9;
  cairo_new_path(cr);
  roundRect(cr, m, m, kCardW - 2 * m, kCardH - 2 * m, 7);
  fillLinear(cr, 0, 0, kCardW, kCardH, {{0, hex(0xa3192c)}, {0.5, hex(0x8a1023)}, {1, hex(0x6a0a1a)}}, true);
  // The crimson panel's outline becomes the clip, which lets the lattice below run well past the
  // panel without touching the white border.
  cairo_save(cr);
  cairo_clip(cr);
  // diamond lattice in two tones
  cairo_set_line_width(cr, 1.3);
  setColor(cr, alpha(hex(0xf4c6a0), 0.55));
  // Each line runs at 45 degrees across the full height. The start has to lie a card height to the
  // left, because the line from d = -252 only reaches x = 0 at the bottom, and later ones fill the
  // lower left area.
  for (double d = -kCardH; d < kCardW + kCardH; d += 14) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + kCardH, kCardH);
    cairo_move_to(cr, d, kCardH);
    cairo_line_to(cr, d + kCardH, 0);
  }
  // All the lines are stroked as one path, so the translucent colour is laid down once where they
  // cross. Separate strokes would leave brighter spots at the crossings.
  cairo_stroke(cr);
  // little dots in the lattice cells
  setColor(cr, alpha(hex(0xffe2b8), 0.6));
  for (double y = m + 7; y < kCardH; y += 14) {
    for (double x = m + 7; x < kCardW; x += 14) {
      cairo_new_path(cr);
      cairo_arc(cr, x, y, 1.3, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  // inner line
  cairo_new_path(cr);
  roundRect(cr, m + 5, m + 5, kCardW - 2 * m - 10, kCardH - 2 * m - 10, 5);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, alpha(hex(0xffe2b8), 0.85));
  cairo_stroke(cr);
  // medallion
  const double cx = kCardW / 2.0, cy = kCardH / 2.0;
  cairo_new_path(cr);
  ellipse(cr, cx, cy, 46, 58);
  fillRadial(cr, cx, cy - 10, 5, 60, {{0, hex(0xa9162e)}, {1, hex(0x5a0614)}}, true);
  cairo_set_line_width(cr, 4);
  // The gradient spans the medallion's full height of 116, so both rings run through the same gold
  // at the same level.
  cairo_pattern_t* g = linearPattern(0, cy - 58, 0, cy + 58, goldStops());
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_new_path(cr);
  ellipse(cr, cx, cy, 39, 51);
  cairo_set_line_width(cr, 1);
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  // a gold spade with the house's V
  cairo_new_path(cr);
  suitPath(cr, Suit::Spade, cx, cy - 4, 56);
  fillLinear(cr, 0, cy - 32, 0, cy + 24, goldStops());
  fancyText(cr, Font::SerifBold, 22, "V", cx, cy - 1, {{0, hex(0x7a0a1c)}, {1, hex(0x4a0410)}}, {0, 0, 0, 0}, 0);
}

// ---------------------------------------------------------------- simple design

// Four colours, so a suit is told by its colour even at thumbnail size.
Rgb simpleInk(Suit s) {
  switch (s) {
    case Suit::Spade: return hex(0x111114);
    case Suit::Heart: return hex(0xd4102a);
    case Suit::Diamond: return hex(0x1557c9);
    case Suit::Clover: return hex(0x11863a);
  }
  // Reached only by a value that is none of the four suits.
  return {};
}

void simpleFace(cairo_t* cr, int number, Suit suit) {
  cardBase(cr, hex(0xffffff), hex(0x8c8c8c));
  Rgb ink = simpleInk(suit);
  std::string r = rankText(number);
  // big rank in the upper left
  setFont(cr, Font::SansBold, 100);
  cairo_new_path(cr);
  cairo_save(cr);
  // left-aligned at the card's edge, the "10" condensed to the width of one digit and a half
  const double left = 14, cy = 62;
  const double squeeze = r == "10" ? 0.66 : 1.0;
  // measure() works with the font set on the context, so the font has to be chosen first.
  TextBox box = measure(cr, r);
  cairo_translate(cr, left, cy);
  cairo_scale(cr, squeeze, 1);
  // The offsets cancel the text's own bearings, so its ink starts at x = 14 and is centred on y =
  // 62. With box.y = -70 and box.h = 70, the baseline moves down 35 and the ink spans -35 to 35.
  // The squeeze acts from the left edge and leaves that edge in place.
  cairo_move_to(cr, -box.x, -box.h / 2 - box.y);
  cairo_text_path(cr, r.c_str());
  cairo_restore(cr);
  // Cairo keeps path points already transformed, so the restore does not undo the squeeze.
  setColor(cr, ink);
  cairo_fill(cr);
  // suit under the rank and a big one in the lower right
  suitFill(cr, suit, 44, 146, 52, ink);
  suitFill(cr, suit, 118, 190, 92, ink);
  if (number >= 11) {
    // a small gold crown tells the court cards apart from the pips at a glance
    cairo_new_path(cr);
    double x = 138, y = 40;
    // The outline climbs through three spikes, the middle one highest. It spans y = 24 to 54, and
    // the gradient covers exactly that range.
    cairo_move_to(cr, x - 22, y + 14);
    cairo_line_to(cr, x - 24, y - 10);
    cairo_line_to(cr, x - 11, y + 2);
    cairo_line_to(cr, x, y - 16);
    cairo_line_to(cr, x + 11, y + 2);
    cairo_line_to(cr, x + 24, y - 10);
    cairo_line_to(cr, x + 22, y + 14);
    cairo_close_path(cr);
    fillLinear(cr, 0, y - 16, 0, y + 14, goldStops(), true);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0x7a5208));
    cairo_stroke(cr);
  }
}

void simpleBack(cairo_t* cr) {
  cardBase(cr, hex(0xffffff), hex(0x8c8c8c));
  const double m = 8;
  cairo_new_path(cr);
  roundRect(cr, m, m, kCardW - 2 * m, kCardH - 2 * m, 8);
  fillLinear(cr, 0, 0, 0, kCardH, {{0, hex(0x1f4fa8)}, {1, hex(0x0d2a66)}}, true);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 6);
  setColor(cr, alpha(hex(0xffffff), 0.08));
  // The stripes are 18 apart along x but only about 12.7 across their slope, so at a width of 6
  // the gaps are nearly as wide as the stripes.
  for (double d = -kCardH; d < kCardW + kCardH; d += 18) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + kCardH, kCardH);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  roundRect(cr, m + 6, m + 6, kCardW - 2 * m - 12, kCardH - 2 * m - 12, 5);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, alpha(hex(0xffffff), 0.85));
  cairo_stroke(cr);
  const double cx = kCardW / 2.0, cy = kCardH / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 44, 0, 2 * kPi);
  setColor(cr, hex(0xffffff));
  cairo_fill(cr);
  suitFill(cr, Suit::Spade, cx, cy - 2, 58, hex(0x0d2a66));
}

void makeCards(Output& out, const std::string& atlasName, bool classic, bool fourColour = false) {
  g_fourColour = fourColour;
  Atlas atlas(atlasName);
  for (Suit s : kSuits) {
    for (int n = 1; n <= 13; ++n) {
      std::string name = std::string(suitPrefix(s)) + "_" + std::to_string(n);
      Sprite& sp = atlas.add(name, kCardW, kCardH,
                             fourColour ? "card face, four-colour design"
                             : classic  ? "card face, classic design"
                                        : "card face, simple design");
      if (classic)
        classicFace(sp.picture.cr(), n, s);
      else
        simpleFace(sp.picture.cr(), n, s);
    }
  }
  Sprite& back = atlas.add("card_back", kCardW, kCardH, "card back");
  if (classic)
    classicBack(back.picture.cr());
  else
    simpleBack(back.picture.cr());
  out.atlas(atlas);
  g_fourColour = false;
}

}  // namespace

void makeClassicCards(Output& out) { makeCards(out, "cards_classic", true); }
void makeSimpleCards(Output& out) { makeCards(out, "cards_simple", false); }
void makeFourColourCards(Output& out) { makeCards(out, "cards_four_colour", true, true); }

}  // namespace velmora::assetgen
