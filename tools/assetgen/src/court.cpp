// The court figures of the classic design: king, queen and jack, half-length and double-headed,
// in the traditional red, blue, yellow and black with a fine dark outline.
#include "cards.hpp"

#include <cmath>

namespace velmora::assetgen {

namespace {

// These colours are filled in at program start by calling hex, which works only from its
// arguments, so the order in which source files are initialised makes no difference to them.
const Rgb kRed = hex(0xc8102e);
const Rgb kBlue = hex(0x1f43a0);
const Rgb kYellow = hex(0xf2b631);
const Rgb kBlack = hex(0x17171c);
const Rgb kSkin = hex(0xf8d9b8);
const Rgb kWhite = hex(0xfffdf6);
const Rgb kLine = hex(0x1b1410);

// Fills the current path and then outlines that same path in kLine. The fill keeps the path alive
// for the stroke, and the stroke clears it. Half of the line lies inside the shape and covers the
// edge of the fill. Line width, round joins and the line colour stay set on the context
// afterwards, so code that strokes by itself sets its own width and colour first.
void fillStroke(cairo_t* cr, Rgb fill, double line = 1.0) {
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, kLine);
  cairo_stroke(cr);
}

// robeA and robeB paint the left and right halves of the robe. Each also supplies the dots on the
// opposite panel, so the dots stand out from the robe beside them. trim is for the panels, the
// central band and the band of the jack's cap; accent is for the diamonds and buttons.
struct Palette {
  Rgb robeA, robeB, trim, accent;
};

// Rank matters for two suits only: the heart queen (12) and the clover jack (11) get a different
// arrangement from the other courts of their suit. The accent is black in every case.
Palette paletteFor(Suit s, int rank) {
  // Each suit arranges the four colours its own way, so the twelve courts differ.
  switch (s) {
    case Suit::Spade: return {kBlue, kRed, kYellow, kBlack};
    case Suit::Heart: return rank == 12 ? Palette{kRed, kBlue, kYellow, kBlack} : Palette{kRed, kYellow, kBlue, kBlack};
    case Suit::Diamond: return {kYellow, kRed, kBlue, kBlack};
    case Suit::Clover:
      return rank == 11 ? Palette{kBlue, kYellow, kRed, kBlack} : Palette{kRed, kBlue, kYellow, kBlack};
  }
  // Reached only by a value outside the four suits; it keeps the function returning a defined
  // palette.
  return {kRed, kBlue, kYellow, kBlack};
}

// A row of small ornaments along a band (dots or diamonds), the woodcut pattern of the robes.
void ornamentRow(cairo_t* cr, double x0, double x1, double y, Rgb c, bool diamonds) {
  // x0 always gets a mark, while x1 is only a limit. From hx - 13 to hx + 13 the marks fall at
  // -13, -7, -1, 5 and 11, so the row can stop short of its right end.
  for (double x = x0; x <= x1; x += 6) {
    cairo_new_path(cr);
    if (diamonds) {
      cairo_move_to(cr, x, y - 2.2);
      cairo_line_to(cr, x + 2.2, y);
      cairo_line_to(cr, x, y + 2.2);
      cairo_line_to(cr, x - 2.2, y);
      cairo_close_path(cr);
    } else {
      cairo_arc(cr, x, y, 1.5, 0, 2 * kPi);
    }
    setColor(cr, c);
    cairo_fill(cr);
  }
}

// Paints from back to front: robe halves, side panels, central band, collar. Each layer hides the
// raw edges of the one before, so the order matters. Coordinates are design units with hx as the
// axis of the figure and h as the middle line of the card.
void body(cairo_t* cr, double hx, double w, double h, const Palette& p, int rank) {
  const double top = 55;
  // left and right halves of the robe
  cairo_new_path(cr);
  // The robe runs to h + 1, just past the middle line, so its bottom outline does not show as a
  // line along the cut.
  cairo_move_to(cr, hx - 46, h + 1);
  cairo_curve_to(cr, hx - 46, 74, hx - 40, top + 6, hx - 14, top);
  cairo_line_to(cr, hx, top + 2);
  cairo_line_to(cr, hx, h + 1);
  cairo_close_path(cr);
  fillStroke(cr, p.robeA);
  cairo_new_path(cr);
  cairo_move_to(cr, hx + 46, h + 1);
  cairo_curve_to(cr, hx + 46, 74, hx + 40, top + 6, hx + 14, top);
  cairo_line_to(cr, hx, top + 2);
  cairo_line_to(cr, hx, h + 1);
  cairo_close_path(cr);
  fillStroke(cr, p.robeB);
  // a patterned panel on each side
  cairo_new_path(cr);
  cairo_move_to(cr, hx - 40, h + 1);
  cairo_curve_to(cr, hx - 40, 80, hx - 34, 70, hx - 24, 66);
  cairo_line_to(cr, hx - 18, h + 1);
  cairo_close_path(cr);
  fillStroke(cr, p.trim, 0.8);
  ornamentRow(cr, hx - 32, hx - 24, 84, p.accent, true);
  ornamentRow(cr, hx - 30, hx - 24, 92, p.robeB, false);
  cairo_new_path(cr);
  cairo_move_to(cr, hx + 40, h + 1);
  cairo_curve_to(cr, hx + 40, 80, hx + 34, 70, hx + 24, 66);
  cairo_line_to(cr, hx + 18, h + 1);
  cairo_close_path(cr);
  fillStroke(cr, p.trim, 0.8);
  ornamentRow(cr, hx + 24, hx + 32, 84, p.accent, true);
  ornamentRow(cr, hx + 24, hx + 30, 92, p.robeA, false);
  // the central band with buttons
  cairo_new_path(cr);
  // The band covers the seam where the two halves meet at hx. It starts at top + 3 and is h - top
  // tall, so it ends 3 units below the middle line.
  cairo_rectangle(cr, hx - 5, top + 3, 10, h - top);
  fillStroke(cr, p.trim, 0.8);
  // With top = 55 and h = 96 the buttons sit at 65, 73, 81 and 89; the next would be at 97 and is
  // left out.
  for (double y = top + 10; y < h; y += 8) {
    cairo_new_path(cr);
    cairo_arc(cr, hx, y, 1.8, 0, 2 * kPi);
    fillStroke(cr, p.accent, 0.5);
  }
  // collar: ermine for the king, a white ruff for the queen and the jack
  if (rank == 13) {
    cairo_new_path(cr);
    cairo_move_to(cr, hx - 30, top + 9);
    cairo_curve_to(cr, hx - 20, top - 2, hx + 20, top - 2, hx + 30, top + 9);
    cairo_curve_to(cr, hx + 20, top + 15, hx - 20, top + 15, hx - 30, top + 9);
    cairo_close_path(cr);
    fillStroke(cr, kWhite);
    // Six black ermine tails, 8 units apart, from hx - 22 to hx + 18.
    for (double x = hx - 22; x <= hx + 22; x += 8) {
      cairo_new_path(cr);
      cairo_move_to(cr, x, top + 5);
      cairo_line_to(cr, x + 1.2, top + 9);
      cairo_line_to(cr, x - 1.2, top + 9);
      cairo_close_path(cr);
      setColor(cr, kBlack);
      cairo_fill(cr);
    }
  } else {
    // Seven overlapping lobes: they are 8.4 wide but only 6.5 apart, so each covers the edge of
    // the one to its left. The outer ones hang lower, by 0.8 per step, which bends the ruff around
    // the neck: y is 59 in the middle and 61.4 at the ends.
    for (int i = -3; i <= 3; ++i) {
      cairo_new_path(cr);
      ellipse(cr, hx + i * 6.5, top + 4 + std::abs(i) * 0.8, 4.2, 3.4);
      fillStroke(cr, kWhite, 0.7);
    }
  }
}

// Draws the neck and a bare face around (hx, hy); hair, beard and headgear are added later by
// other functions and rely on these proportions. The neck goes first so the chin, at hy + 16,
// overlaps it. With hy = 34 the neck ends at 56, just over the top of the robe, so head has to
// follow body.
void head(cairo_t* cr, double hx, double hy, int rank) {
  // neck
  cairo_new_path(cr);
  cairo_rectangle(cr, hx - 5, hy + 10, 10, 12);
  fillStroke(cr, darken(kSkin, 0.06), 0.8);
  // face
  cairo_new_path(cr);
  cairo_move_to(cr, hx - 11.5, hy - 6);
  cairo_curve_to(cr, hx - 12, hy + 8, hx - 6, hy + 16, hx, hy + 16);
  cairo_curve_to(cr, hx + 6, hy + 16, hx + 12, hy + 8, hx + 11.5, hy - 6);
  cairo_curve_to(cr, hx + 11, hy - 17, hx - 11, hy - 17, hx - 11.5, hy - 6);
  cairo_close_path(cr);
  fillStroke(cr, kSkin);
  // cheeks
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    ellipse(cr, hx + s * 6.5, hy + 5, 3, 2);
    setColor(cr, alpha(hex(0xe8847a), 0.45));
    cairo_fill(cr);
  }
  // eyes and brows
  for (int s = -1; s <= 1; s += 2) {
    // s mirrors only the position of the eye. The offsets of pupil and brow are the same on both
    // sides, so both eyes look slightly to the right instead of squinting.
    double ex = hx + s * 4.8, ey = hy - 1;
    cairo_new_path(cr);
    cairo_move_to(cr, ex - 2.8, ey);
    cairo_curve_to(cr, ex - 1.5, ey - 1.8, ex + 1.5, ey - 1.8, ex + 2.8, ey);
    cairo_curve_to(cr, ex + 1.5, ey + 1.2, ex - 1.5, ey + 1.2, ex - 2.8, ey);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 0.6);
    cairo_new_path(cr);
    cairo_arc(cr, ex + 0.4, ey - 0.1, 1.1, 0, 2 * kPi);
    setColor(cr, rank == 12 ? kBlue : kBlack);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, ex - 3, ey - 3.5);
    cairo_curve_to(cr, ex - 1, ey - 5, ex + 1.5, ey - 5, ex + 3.2, ey - 3.8);
    cairo_set_line_width(cr, rank == 13 ? 1.3 : 0.9);
    setColor(cr, rank == 13 ? hex(0x8c8c8c) : hex(0x5a3a1a));
    cairo_stroke(cr);
  }
  // nose
  cairo_new_path(cr);
  // An open line that is stroked without a fill, so the nose stays a mere contour on the skin.
  cairo_move_to(cr, hx + 0.3, hy);
  cairo_curve_to(cr, hx + 1.2, hy + 3, hx + 2.2, hy + 5, hx + 0.6, hy + 6);
  cairo_line_to(cr, hx - 1.2, hy + 5.8);
  cairo_set_line_width(cr, 0.8);
  setColor(cr, kLine);
  cairo_stroke(cr);
  // mouth
  cairo_new_path(cr);
  cairo_move_to(cr, hx - 3.2, hy + 9.5);
  cairo_curve_to(cr, hx - 1, hy + 8.4, hx + 1, hy + 8.4, hx + 3.2, hy + 9.5);
  cairo_curve_to(cr, hx + 1.5, hy + 11.5, hx - 1.5, hy + 11.5, hx - 3.2, hy + 9.5);
  cairo_close_path(cr);
  fillStroke(cr, hex(0xc8283a), 0.5);
}

// Needs the face to be there already, since curls, beard and moustache are painted over its edges.
void kingHairAndBeard(cairo_t* cr, double hx, double hy) {
  const Rgb grey = hex(0xe9e4d8);
  // side curls
  for (int s = -1; s <= 1; s += 2) {
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      // Three curls per side at hy - 6, hy and hy + 6. With a radius of 4.2 they overlap into a
      // lock, and each sits 0.8 further out than the one above.
      cairo_arc(cr, hx + s * (13 + i * 0.8), hy - 6 + i * 6, 4.2, 0, 2 * kPi);
      fillStroke(cr, grey, 0.8);
    }
  }
  // moustache and beard
  cairo_new_path(cr);
  // The outline goes down around the chin to hy + 28 and returns along an upper edge that dips to
  // hy + 13 in the middle, which leaves the mouth uncovered.
  cairo_move_to(cr, hx - 11, hy + 4);
  cairo_curve_to(cr, hx - 12, hy + 18, hx - 6, hy + 26, hx, hy + 28);
  cairo_curve_to(cr, hx + 6, hy + 26, hx + 12, hy + 18, hx + 11, hy + 4);
  cairo_curve_to(cr, hx + 8, hy + 12, hx + 4, hy + 13, hx, hy + 13);
  cairo_curve_to(cr, hx - 4, hy + 13, hx - 8, hy + 12, hx - 11, hy + 4);
  cairo_close_path(cr);
  fillStroke(cr, grey, 0.9);
  cairo_new_path(cr);
  for (int i = -2; i <= 2; ++i) {
    // Each strand starts with its own move_to, so all five are collected in one path and drawn by
    // a single stroke. They draw closer together towards the bottom, from 3.5 to 2.6 units apart.
    cairo_move_to(cr, hx + i * 3.5, hy + 15);
    cairo_line_to(cr, hx + i * 2.6, hy + 24);
  }
  cairo_set_line_width(cr, 0.6);
  setColor(cr, hex(0x9c968a));
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The moustache comes last because it lies over the upper lip; its lower edge at hy + 9.5 leaves
  // the lower lip showing.
  cairo_move_to(cr, hx - 9, hy + 8.5);
  cairo_curve_to(cr, hx - 5, hy + 5.5, hx - 1, hy + 6.5, hx, hy + 8);
  cairo_curve_to(cr, hx + 1, hy + 6.5, hx + 5, hy + 5.5, hx + 9, hy + 8.5);
  cairo_curve_to(cr, hx + 5, hy + 9, hx + 2, hy + 10, hx, hy + 9.5);
  cairo_curve_to(cr, hx - 2, hy + 10, hx - 5, hy + 9, hx - 9, hy + 8.5);
  cairo_close_path(cr);
  fillStroke(cr, grey, 0.7);
}

// points counts the dips between the spikes, so there is one spike more, and it must be at least 1
// because the spacing divides by it. With 3 points and a width of 28, spikes stand at hx - 14,
// -4.67, +4.67 and +14. Spikes rise the full height above baseY, dips 45 percent of it.
void crown(cairo_t* cr, double hx, double baseY, double width, double height, int points, Rgb jewel) {
  cairo_new_path(cr);
  const double x0 = hx - width / 2;
  cairo_move_to(cr, x0, baseY);
  for (int i = 0; i <= points * 2; ++i) {
    double x = x0 + width * i / (points * 2.0);
    double y = (i % 2 == 0) ? baseY - height : baseY - height * 0.45;
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, hx + width / 2, baseY);
  cairo_close_path(cr);
  cairo_pattern_t* g = linearPattern(0, baseY - height, 0, baseY, goldStops());
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so the one received from linearPattern is
  // given back here.
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 0.9);
  setColor(cr, kLine);
  cairo_stroke(cr);
  // the band and its jewels
  cairo_new_path(cr);
  cairo_rectangle(cr, x0 - 1, baseY - 3.5, width + 2, 4.5);
  fillStroke(cr, kYellow, 0.8);
  // Even steps are the spikes, which carry pearls; the odd steps further down are the dips, with a
  // jewel on the band below each.
  for (int i = 0; i <= points * 2; i += 2) {
    double x = x0 + width * i / (points * 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, x, baseY - height, 1.8, 0, 2 * kPi);
    fillStroke(cr, kWhite, 0.5);
  }
  for (int i = 1; i < points * 2; i += 2) {
    double x = x0 + width * i / (points * 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, x, baseY - 1.3, 1.6, 0, 2 * kPi);
    fillStroke(cr, jewel, 0.4);
  }
}

// Called twice for one figure: with back set before body and head, so the long hair hangs behind
// them, and without it after head, to lay the two front locks over the forehead.
void queenHair(cairo_t* cr, double hx, double hy, bool back) {
  const Rgb hair = hex(0xe7a93a);
  if (back) {
    cairo_new_path(cr);
    cairo_move_to(cr, hx - 13, hy - 10);
    cairo_curve_to(cr, hx - 22, hy + 4, hx - 20, hy + 20, hx - 24, hy + 26);
    cairo_line_to(cr, hx + 24, hy + 26);
    cairo_curve_to(cr, hx + 20, hy + 20, hx + 22, hy + 4, hx + 13, hy - 10);
    cairo_close_path(cr);
    fillStroke(cr, hair);
    cairo_new_path(cr);
    // The step of 4 visits only -2 and 2, giving one strand line on each side.
    for (int i = -2; i <= 2; i += 4) {
      cairo_move_to(cr, hx + i * 8, hy - 4);
      cairo_curve_to(cr, hx + i * 9.5, hy + 8, hx + i * 9, hy + 16, hx + i * 10.5, hy + 24);
    }
    cairo_set_line_width(cr, 0.7);
    setColor(cr, hex(0x9a6512));
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
    // The two front locks reach 2 units past the axis from either side, so they overlap and no
    // forehead shows through a gap at the parting.
    cairo_move_to(cr, hx - 12.5, hy - 2);
    cairo_curve_to(cr, hx - 13, hy - 14, hx - 4, hy - 17, hx + 2, hy - 15);
    cairo_curve_to(cr, hx - 4, hy - 12, hx - 8, hy - 8, hx - 12.5, hy - 2);
    cairo_close_path(cr);
    fillStroke(cr, hair, 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, hx + 12.5, hy - 2);
    cairo_curve_to(cr, hx + 13, hy - 14, hx + 4, hy - 17, hx - 2, hy - 15);
    cairo_curve_to(cr, hx + 4, hy - 12, hx + 8, hy - 8, hx + 12.5, hy - 2);
    cairo_close_path(cr);
    fillStroke(cr, hair, 0.8);
  }
}

void jackHair(cairo_t* cr, double hx, double hy) {
  const Rgb hair = hex(0x7a4a1e);
  for (int s = -1; s <= 1; s += 2) {
    for (int i = 0; i < 2; ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, hx + s * 12.5, hy - 2 + i * 7, 4, 0, 2 * kPi);
      fillStroke(cr, hair, 0.8);
    }
  }
}

void jackCap(cairo_t* cr, double hx, double hy, const Palette& p) {
  // a flat cap worn at an angle, with a feather
  cairo_new_path(cr);
  // The feather is drawn before the cap so that the cap overlaps its lower end.
  cairo_move_to(cr, hx + 6, hy - 26);
  cairo_curve_to(cr, hx + 14, hy - 42, hx + 24, hy - 42, hx + 28, hy - 37);
  cairo_curve_to(cr, hx + 20, hy - 35, hx + 14, hy - 28, hx + 10, hy - 22);
  cairo_close_path(cr);
  fillStroke(cr, kWhite, 0.8);
  cairo_new_path(cr);
  cairo_move_to(cr, hx + 12, hy - 25);
  cairo_curve_to(cr, hx + 17, hy - 35, hx + 23, hy - 38, hx + 27, hy - 37);
  cairo_set_line_width(cr, 0.6);
  setColor(cr, kLine);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, hx - 16, hy - 12);
  cairo_curve_to(cr, hx - 16, hy - 30, hx + 16, hy - 30, hx + 16, hy - 12);
  cairo_close_path(cr);
  fillStroke(cr, p.robeB);
  cairo_new_path(cr);
  // Drawn after the cap to cover its straight lower edge at hy - 12.
  cairo_rectangle(cr, hx - 17, hy - 15, 34, 5);
  fillStroke(cr, p.trim, 0.8);
  ornamentRow(cr, hx - 13, hx + 13, hy - 12.5, p.robeA, false);
}

// The blade runs from the tip down to the guard at hiltY, so tipY has to be the smaller value, by
// more than the 6 units of the pointed part. The grip adds another 15.5 units below hiltY. The
// shading changes only across the blade, which is why the gradient's y values are 0.
void sword(cairo_t* cr, double x, double tipY, double hiltY) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, tipY);
  cairo_line_to(cr, x + 3, tipY + 6);
  cairo_line_to(cr, x + 3, hiltY);
  cairo_line_to(cr, x - 3, hiltY);
  cairo_line_to(cr, x - 3, tipY + 6);
  cairo_close_path(cr);
  fillLinear(cr, x - 3, 0, x + 3, 0, {{0, hex(0xf4f6fa)}, {0.5, hex(0xb9c0cc)}, {1, hex(0x7d8694)}}, true);
  cairo_set_line_width(cr, 0.8);
  setColor(cr, kLine);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x - 9, hiltY, 18, 3.5);
  fillStroke(cr, kYellow, 0.8);
  cairo_new_path(cr);
  cairo_rectangle(cr, x - 2, hiltY + 3.5, 4, 12);
  fillStroke(cr, hex(0x6b3b12), 0.8);
}

void rose(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + 3);
  cairo_curve_to(cr, x - 2, y + 10, x + 1, y + 16, x - 1, y + 22);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, hex(0x2f7a2a));
  cairo_stroke(cr);
  cairo_new_path(cr);
  ellipse(cr, x + 4, y + 11, 4, 2);
  fillStroke(cr, hex(0x3a9a34), 0.6);
  for (int i = 0; i < 5; ++i) {
    // The quarter turn back puts the first petal at the top, since y grows downwards. Petals have
    // the same radius as their distance from the middle, so they all meet there, and the disc
    // drawn last hides the crossing outlines.
    double a = i * 2 * kPi / 5 - kPi / 2;
    cairo_new_path(cr);
    cairo_arc(cr, x + 3.2 * std::cos(a), y + 3.2 * std::sin(a), 3.2, 0, 2 * kPi);
    fillStroke(cr, kRed, 0.6);
  }
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 2.2, 0, 2 * kPi);
  fillStroke(cr, hex(0xe84a5a), 0.5);
}

void halberd(cairo_t* cr, double x, double topY, double bottomY) {
  cairo_new_path(cr);
  // The shaft starts 10 units below the tip, so the spearhead painted next, 16 units long, covers
  // its upper end.
  cairo_rectangle(cr, x - 1.6, topY + 10, 3.2, bottomY - topY - 10);
  fillStroke(cr, hex(0x8a5522), 0.7);
  cairo_new_path(cr);
  cairo_move_to(cr, x, topY);
  cairo_curve_to(cr, x + 6, topY + 5, x + 6, topY + 10, x, topY + 16);
  cairo_curve_to(cr, x - 6, topY + 10, x - 6, topY + 5, x, topY);
  cairo_close_path(cr);
  fillLinear(cr, x - 5, 0, x + 5, 0, {{0, hex(0xf4f6fa)}, {1, hex(0x8d96a3)}}, true);
  cairo_set_line_width(cr, 0.8);
  setColor(cr, kLine);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x + 1.5, topY + 14);
  cairo_curve_to(cr, x + 10, topY + 12, x + 12, topY + 18, x + 10, topY + 24);
  cairo_curve_to(cr, x + 7, topY + 20, x + 4, topY + 19, x + 1.5, topY + 19);
  cairo_close_path(cr);
  fillStroke(cr, hex(0xc9d0d8), 0.8);
}

void hand(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  ellipse(cr, x, y, 4.6, 3.8);
  fillStroke(cr, kSkin, 0.8);
}

}  // namespace

// The order of the calls is what gives the figure depth: held items and long hair, then body,
// head, hair, headgear and finally the hands. A rank other than 11, 12 or 13 gets just a body with
// a ruff and a bare head.
void drawCourtHalf(cairo_t* cr, int rank, Suit suit, double w, double h) {
  const Palette p = paletteFor(suit, rank);
  // The figure is designed in a 112 x 96 box and scaled to the frame, anchored at the middle line.
  cairo_save(cr);
  // Only the height sets the scale; w serves for centring alone. The extra 6 percent grows upwards
  // from the middle line: design y = 96 lands exactly on h, while y = 0 lands at -0.06 h, a little
  // above the box.
  const double k = h / 96.0 * 1.06;
  cairo_translate(cr, w / 2, h);
  cairo_scale(cr, k, k);
  cairo_translate(cr, -56, -96);
  // From here on w and h are design units. The frame's own values must have been used up by the
  // transformation above.
  w = 112;
  h = 96;
  // The axis is at 58, two units right of the centre of the box.
  const double hx = w * 0.5 + 2, hy = 34;
  // items held behind the figure
  if (rank == 13) sword(cr, hx - 30, 6, 70);
  if (rank == 11) halberd(cr, hx - 31, 4, h + 2);
  if (rank == 12) queenHair(cr, hx, hy, true);
  body(cr, hx, w, h, p, rank);
  head(cr, hx, hy, rank);
  switch (rank) {
    case 13:
      kingHairAndBeard(cr, hx, hy);
      crown(cr, hx, hy - 12, 28, 16, 3, kRed);
      hand(cr, hx - 30, 76);
      hand(cr, hx + 22, 80);
      break;
    case 12:
      queenHair(cr, hx, hy, false);
      crown(cr, hx, hy - 13, 22, 11, 2, kBlue);
      rose(cr, hx + 24, 62);
      hand(cr, hx + 23, 74);
      break;
    case 11:
      jackHair(cr, hx, hy);
      jackCap(cr, hx, hy, p);
      hand(cr, hx - 31, 78);
      break;
  }
  // Brings back the caller's matrix, colour, line width and join. The path is not part of the
  // saved state, but the last fillStroke has already cleared it.
  cairo_restore(cr);
}

}  // namespace velmora::assetgen
