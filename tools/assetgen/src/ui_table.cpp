// The play table: the room and the table itself, the seat frames and plates, the dealer marker,
// the betting marks, the card marks and the showdown banner.
#include "cards.hpp"
#include "ui.hpp"

#include <cmath>
#include <string>

namespace velmora::assetgen {

namespace {

// Appends a rounded box given by its centre and half extents. The corner radius equals the half
// height, so both ends become half circles; hw should be at least hh for that shape to hold. It
// only builds the path, and the caller fills, strokes or clips it.
void stadium(cairo_t* cr, double cx, double cy, double hw, double hh) {
  roundRect(cr, cx - hw, cy - hh, 2 * hw, 2 * hh, hh);
}

// Paints from back to front, each layer covering the inner part of the one before. Half extents
// are fixed pixels (880 x 410 for the rail, 818 x 350 for the racetrack, 800 x 332 for the felt),
// so w and h resize the room but not the table. Half width minus half height stays between 462 and
// 470 in all the outlines, which keeps the bands almost equally wide round the ends.
void tableBackground(cairo_t* cr, int w, int h) {
  // The centre sits 10 px below the middle: for 1920 x 1080 it is (960, 550), and the rail runs
  // from y 140 to 960.
  const double cx = w / 2.0, cy = h / 2.0 + 10;
  // the room: dark plum lit from the middle, with a faint wallpaper of diamonds
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  // For 1920 x 1080 the outer radius is 1190, more than the 1106 px from the centre to the
  // farthest corner, so the gradient's last stop falls outside the picture and the corners do not
  // turn flat.
  fillRadial2(cr, cx, cy - 80, 50, cx, cy, w * 0.62,
              {{0, hex(0x4a1a3c)}, {0.45, hex(0x2a0c24)}, {0.8, hex(0x12050f)}, {1, hex(0x080306)}});
  cairo_set_line_width(cr, 1.2);
  setColor(cr, {1, 0.85, 0.5, 0.035});
  // Each step adds one falling and one rising 45 degree line, h across and h down. Starting at -h
  // lets lines that begin left of the picture still cross its lower or upper left corner.
  for (double d = -h; d < w + h; d += 48) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + h, h);
    cairo_move_to(cr, d, h);
    cairo_line_to(cr, d + h, 0);
  }
  // All the lines are stroked as one path, so the faint colour is laid down once and the crossings
  // do not come out brighter.
  cairo_stroke(cr);
  // the table's shadow on the floor
  softShadow(
      cr, w, h, [&](cairo_t* t) { stadium(t, cx, cy + 24, 880, 418); }, {0, 0, 0, 0.75}, 26);
  // leather rail
  cairo_new_path(cr);
  stadium(cr, cx, cy, 880, 410);
  fillLinear(cr, 0, cy - 410, 0, cy + 410, {{0, hex(0x6a3420)}, {0.5, hex(0x3e1a0e)}, {1, hex(0x220c06)}});
  // the rail's roundness: a soft highlight along its upper side
  cairo_save(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy, 880, 410);
  // The clip holds the highlight and the stitching inside the rail until the matching restore.
  // cairo_clip also consumes the path, so each later shape has to be built again.
  cairo_clip(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy - 6, 852, 382);
  cairo_set_line_width(cr, 26);
  cairo_pattern_t* hl = linearPattern(
      0, cy - 410, 0, cy + 410, {{0, {1, 0.85, 0.7, 0.28}}, {0.5, {1, 0.85, 0.7, 0.06}}, {1, {1, 0.85, 0.7, 0.02}}});
  cairo_set_source(cr, hl);
  cairo_stroke(cr);
  // The context keeps its own reference to a source pattern, so this gives up only the reference
  // created here.
  cairo_pattern_destroy(hl);
  // stitching along the leather
  cairo_new_path(cr);
  stadium(cr, cx, cy, 866, 396);
  double dash[] = {7, 6};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.6);
  setColor(cr, {0.95, 0.78, 0.5, 0.35});
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Dropping the clip before the gold trim matters: that 4 px line is centred on the rail's edge,
  // and its outer 2 px would be cut off.
  cairo_restore(cr);
  // gold trim at the outer edge
  cairo_new_path(cr);
  stadium(cr, cx, cy, 880, 410);
  cairo_set_line_width(cr, 4);
  // This ramp spans the rail's full height and is used again for the racetrack's edge, so it is
  // destroyed only after that second stroke. The smaller outline, at 350 of 410, takes its colours
  // from about 7% to 93% of the ramp.
  cairo_pattern_t* g = linearPattern(0, cy - 410, 0, cy + 410, goldStops());
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  // wooden racetrack between rail and felt
  cairo_new_path(cr);
  stadium(cr, cx, cy, 818, 350);
  fillLinear(cr, 0, cy - 350, 0, cy + 350, {{0, hex(0x9a6632)}, {0.5, hex(0x6a3c16)}, {1, hex(0x4a260a)}});
  cairo_save(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy, 818, 350);
  // Grain lines near the outer edge would spill over the rail without this clip. Spill on the
  // inner side needs no care, since the felt is painted over it.
  cairo_clip(cr);
  // The seed is a constant, so the grain does not depend on the time of the run. Each pass draws
  // position, width and opacity in that order; adding or moving a draw changes the lines that
  // follow.
  Rng rng(5);
  for (int i = 0; i < 60; ++i) {
    cairo_new_path(cr);
    double r = rng.range(0, 1);
    // The same offset goes to both half extents, which keeps each grain line parallel to the
    // edges: r = 0.5 gives 809 x 341, midway between felt and rail.
    stadium(cr, cx, cy, 800 + r * 18, 332 + r * 18);
    cairo_set_line_width(cr, rng.range(0.5, 1.5));
    setColor(cr, {0.2, 0.1, 0.02, rng.range(0.05, 0.18)});
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy, 818, 350);
  cairo_set_line_width(cr, 2.5);
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  // felt
  cairo_new_path(cr);
  stadium(cr, cx, cy, 800, 332);
  // The outer radius of 860 is larger than the felt's half width of 800, so the darkest stop lies
  // just beyond the ends of the felt.
  fillRadial2(cr, cx, cy - 40, 30, cx, cy, 860,
              {{0, hex(0x23995e)}, {0.4, hex(0x157a48)}, {0.75, hex(0x0b5a33)}, {1, hex(0x053a20)}});
  cairo_save(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy, 800, 332);
  // This clip stays on for the shadow, the betting line and the print, up to the last restore.
  cairo_clip(cr);
  // the rail's shadow falling on the felt
  softShadow(
      cr, w, h,
      [&](cairo_t* t) {
        // Even-odd turns the picture-sized rectangle and the stadium into a plate with a hole, so
        // the shadow is cast from outside the felt inwards. The hole sits 8 px low: its edge is 18
        // px inside the felt at the top but only 2 px at the bottom, which makes the shade deeper
        // under the upper rail.
        cairo_set_fill_rule(t, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(t, 0, 0, w, h);
        stadium(t, cx, cy + 8, 792, 322);
      },
      {0, 0, 0, 0.6}, 18);
  // the betting line and the house's print
  cairo_new_path(cr);
  stadium(cr, cx, cy, 700, 238);
  cairo_set_line_width(cr, 3);
  setColor(cr, {0.95, 0.82, 0.45, 0.38});
  cairo_stroke(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy, 690, 228);
  cairo_set_line_width(cr, 1);
  setColor(cr, {0.95, 0.82, 0.45, 0.25});
  cairo_stroke(cr);
  setFont(cr, Font::SerifBold, 64);
  cairo_new_path(cr);
  textPathCentered(cr, "VELMORA", cx, cy - 168);
  setColor(cr, {0.75, 1, 0.85, 0.10});
  cairo_fill(cr);
  setFont(cr, Font::SerifBold, 26);
  cairo_new_path(cr);
  textPathCentered(cr, "H O L D ' E M", cx, cy - 118);
  setColor(cr, {0.75, 1, 0.85, 0.10});
  cairo_fill(cr);
  const Suit row[] = {Suit::Spade, Suit::Heart, Suit::Clover, Suit::Diamond};
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    // The offsets are -84, -28, 28 and 84, which spreads the four marks evenly about cx.
    suitPath(cr, row[i], cx - 84 + i * 56, cy + 190, 28);
    setColor(cr, {0.75, 1, 0.85, 0.09});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Draws a metal band between radii r0 and r1 with a dark line on both edges. The single c is used
// for x and y, so the picture must be square.
void ring(cairo_t* cr, double c, double r0, double r1, const Stops& metal) {
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r1, 0, 2 * kPi);
  // Without a new sub-path, cairo would join the end of the outer circle to the start of the inner
  // one with a line.
  cairo_new_sub_path(cr);
  // The inner circle runs the opposite way, so under the default winding rule the two cancel out
  // in the middle and leave a hole.
  cairo_arc_negative(cr, c, c, r0, 2 * kPi, 0);
  fillLinear(cr, 0, c - r1, 0, c + r1, metal);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r1, 0, 2 * kPi);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, {0, 0, 0, 0.6});
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r0, 0, 2 * kPi);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, {0, 0, 0, 0.6});
  cairo_stroke(cr);
}

// The frame behind a portrait: the portrait (200 px round) covers the middle, the ring shows.
void seatFrame(cairo_t* cr, int size, bool player) {
  const double c = size / 2.0;
  softShadow(
      cr, size, size, [&](cairo_t* t) { cairo_arc(t, c, c + 4, c - 6, 0, 2 * kPi); }, {0, 0, 0, 0.7}, 6);
  cairo_new_path(cr);
  // The disc reaches 2 px under the ring, whose hole has radius 99, so no gap can show between
  // them. A portrait of radius 100 overlaps the ring by 1 px in the same way.
  cairo_arc(cr, c, c, 101, 0, 2 * kPi);
  setColor(cr, hex(0x0a0810));
  cairo_fill(cr);
  if (player) {
    ring(cr, c, 99, c - 6, goldStops());
    // gems at the four points
    for (int i = 0; i < 4; ++i) {
      // Subtracting a quarter turn puts the first gem at the top, since y grows downwards; the
      // others follow at the right, bottom and left.
      double a = i * kPi / 2 - kPi / 2;
      double x = c + (c - 15) * std::cos(a), y = c + (c - 15) * std::sin(a);
      cairo_new_path(cr);
      cairo_arc(cr, x, y, 6, 0, 2 * kPi);
      // The final true keeps the circle as the current path, so the stroke below can outline it.
      // The light's centre is shifted up and left to make the gem look round.
      fillRadial2(cr, x - 2, y - 2, 0.5, x, y, 6.5, {{0, hex(0xff8a9a)}, {1, hex(0x9a0a20)}}, true);
      cairo_set_line_width(cr, 1);
      setColor(cr, hex(0x4a2a00));
      cairo_stroke(cr);
    }
  } else {
    ring(cr, c, 99, c - 8, silverStops());
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 13, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    setColor(cr, alpha(hex(0x4aa0ff), 0.75));
    cairo_stroke(cr);
  }
}

void seatEmpty(cairo_t* cr, int size) {
  const double c = size / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 8, 0, 2 * kPi);
  setColor(cr, {0, 0, 0, 0.45});
  // Preserving the path lets the dashed outline follow the very same circle.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  double dash[] = {10, 8};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, {1, 1, 1, 0.3});
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // a silhouette
  cairo_new_path(cr);
  cairo_arc(cr, c, c - 22, 30, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  // Head and shoulders share one path and one fill. The head ends at c + 8 and the shoulders start
  // at c + 14, leaving a 6 px gap that reads as a neck.
  cairo_move_to(cr, c - 62, c + 70);
  cairo_curve_to(cr, c - 58, c + 20, c - 30, c + 14, c, c + 14);
  cairo_curve_to(cr, c + 30, c + 14, c + 58, c + 20, c + 62, c + 70);
  cairo_close_path(cr);
  setColor(cr, {1, 1, 1, 0.16});
  cairo_fill(cr);
}

// The gradient runs from radius 96 to c - 2. At size 280 that is 96 to 138, with the peak at a
// quarter of the way, radius 106.5. Opacity is zero at both ends, so the middle stays clear and
// the outer edge fades out.
void turnGlow(cairo_t* cr, int size) {
  const double c = size / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 2, 0, 2 * kPi);
  fillRadial(cr, c, c, 96, c - 2,
             {{0, {1, 0.85, 0.3, 0}}, {0.25, {1, 0.9, 0.4, 0.95}}, {0.5, {1, 0.75, 0.2, 0.55}}, {1, {1, 0.6, 0.1, 0}}});
}

// A white bar with round ends and a dark edge, tinted where it is used: drawn through the label of a
// button that cannot be pressed now, so the state shows by shape and not by colour alone.
void strikeBar(cairo_t* cr, int w, int h) {
  // Half extents shrink by 1 px here and by 4 px for the white bar, leaving a dark rim 3 px wide.
  // cairo_fill clears the path, so the second stadium starts afresh.
  stadium(cr, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1);
  setColor(cr, {0, 0, 0, 0.85});
  cairo_fill(cr);
  stadium(cr, w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 4);
  setColor(cr, {1, 1, 1, 1});
  cairo_fill(cr);
}

// Layers shadow, white disc, red circle and letter, all measured from the centre. At size 72 the
// disc has radius 31, the red circle 25, and the letter is set at 32.4.
void dealerMarker(cairo_t* cr, int size) {
  const double c = size / 2.0;
  softShadow(
      cr, size, size, [&](cairo_t* t) { cairo_arc(t, c, c + 3, c - 6, 0, 2 * kPi); }, {0, 0, 0, 0.7}, 3);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 5, 0, 2 * kPi);
  fillLinear(cr, 0, 4, 0, size - 4, {{0, hex(0xffffff)}, {1, hex(0xc8c8cc)}}, true);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, hex(0x505058));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 11, 0, 2 * kPi);
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0xc8102e));
  cairo_stroke(cr);
  textCentered(cr, Font::SerifBold, size * 0.45, "D", c, c, hex(0x16161d));
}

// Shared body of the name, money and notice boxes: shadow, dark glass, then a gold frame or a thin
// pale line. The glass is inset 5 px, so radius should not exceed (h - 10) / 2; a height of 48
// allows 19, and the box of that height uses 18.
void plate(cairo_t* cr, int w, int h, Rgb tint, bool gold, double radius) {
  softShadow(
      cr, w, h, [&](cairo_t* t) { roundRect(t, 5, 7, w - 10, h - 10, radius); }, {0, 0, 0, 0.6}, 4);
  darkGlass(cr, 5, 5, w - 10, h - 10, radius, tint);
  if (gold) {
    goldFrame(cr, 6, 6, w - 12, h - 12, radius - 1, 2.5);
  } else {
    cairo_new_path(cr);
    // One pixel further in with a radius one smaller keeps the line's corners concentric with the
    // glass.
    roundRect(cr, 6, 6, w - 12, h - 12, radius - 1);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, {1, 1, 1, 0.25});
    cairo_stroke(cr);
  }
}

// Draws a six-sided ribbon with points at half height on the left and right, over a rounded
// shadow. The inner line turns at m + 36 = 44 px from each side, so w must be more than 88 or its
// long edges would cross.
void ribbonPlate(cairo_t* cr, int w, int h, Rgb base) {
  const double m = 8;
  softShadow(
      cr, w, h, [&](cairo_t* t) { roundRect(t, m, m + 4, w - 2 * m, h - 2 * m, 14); }, {0, 0, 0, 0.6}, 6);
  cairo_new_path(cr);
  cairo_move_to(cr, m, h / 2.0);
  cairo_line_to(cr, m + 30, m);
  cairo_line_to(cr, w - m - 30, m);
  cairo_line_to(cr, w - m, h / 2.0);
  cairo_line_to(cr, w - m - 30, h - m);
  cairo_line_to(cr, m + 30, h - m);
  cairo_close_path(cr);
  // The path is kept for the gold stroke, which covers the edge of the fill.
  fillLinear(cr, 0, m, 0, h - m, {{0, lighten(base, 0.3)}, {0.5, base}, {1, darken(base, 0.4)}}, true);
  cairo_set_line_width(cr, 3);
  cairo_pattern_t* g = linearPattern(0, m, 0, h - m, goldStops());
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
  cairo_move_to(cr, m + 14, h / 2.0);
  cairo_line_to(cr, m + 36, m + 8);
  cairo_line_to(cr, w - m - 36, m + 8);
  cairo_line_to(cr, w - m - 14, h / 2.0);
  cairo_line_to(cr, w - m - 36, h - m - 8);
  cairo_line_to(cr, m + 36, h - m - 8);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, {1, 0.95, 0.7, 0.45});
  cairo_stroke(cr);
}

void cardSlot(cairo_t* cr, int w, int h) {
  cairo_new_path(cr);
  // The slot picture is made 10 px larger than a card, and the outline is inset by 4, so it runs 1
  // px outside a card centred on it.
  roundRect(cr, 4, 4, w - 8, h - 8, 14);
  setColor(cr, {0, 0, 0, 0.16});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, {0.95, 0.85, 0.55, 0.35});
  cairo_stroke(cr);
}

void cardSelect(cairo_t* cr, int w, int h) {
  // The margin is half of the 24 px added to the card size by the caller, so the bright line falls
  // on the edge of a card centred in the picture.
  const double m = 12;
  softShadow(
      cr, w, h,
      [&](cairo_t* t) {
        // Even-odd leaves only the 8 px band between the two boxes, so the glow follows the
        // outline and does not flood the card's face. The radii 18 and 10 lie 4 either side of the
        // line's 14.
        cairo_set_fill_rule(t, CAIRO_FILL_RULE_EVEN_ODD);
        roundRect(t, m - 4, m - 4, w - 2 * m + 8, h - 2 * m + 8, 18);
        roundRect(t, m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, 10);
      },
      {1, 0.8, 0.2, 1}, 6);
  cairo_new_path(cr);
  roundRect(cr, m, m, w - 2 * m, h - 2 * m, 14);
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0xffe68a));
  cairo_stroke(cr);
}

// Draws a round badge, green with two arrows for change or red with a cross for cancel. At size 76
// the badge has radius 33, and the symbols scale with it.
void cardMark(cairo_t* cr, int size, bool change) {
  const double c = size / 2.0, r = c - 5;
  softShadow(
      cr, size, size, [&](cairo_t* t) { cairo_arc(t, c, c + 2, r, 0, 2 * kPi); }, {0, 0, 0, 0.6}, 3);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  Rgb base = change ? hex(0x1fae52) : hex(0xd0283a);
  fillRadial2(cr, c - 8, c - 10, 1, c, c, r, {{0, lighten(base, 0.35)}, {1, darken(base, 0.3)}}, true);
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0xffffff));
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, hex(0xffffff));
  if (change) {
    // two arrows chasing each other: swap
    for (int s = 0; s < 2; ++s) {
      cairo_save(cr);
      cairo_translate(cr, c, c);
      // The second pass is turned by half a circle, so one arrow's geometry serves for both. Each
      // arc covers 135 degrees, which leaves 45 degrees before the next one for the arrowhead.
      cairo_rotate(cr, s * kPi);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, r * 0.5, kPi * 1.1, kPi * 1.85);
      cairo_set_line_width(cr, 4.5);
      cairo_stroke(cr);
      // The head is placed where the arc ends. With r = 33 that point is about (14.7, -7.5) from
      // the centre, and the triangle's tip lies 8 px further right.
      double a = kPi * 1.85;
      double x = r * 0.5 * std::cos(a), y = r * 0.5 * std::sin(a);
      cairo_new_path(cr);
      cairo_move_to(cr, x + 8, y - 1);
      cairo_line_to(cr, x - 2, y - 8);
      cairo_line_to(cr, x - 1, y + 6);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  } else {
    cairo_new_path(cr);
    cairo_move_to(cr, c - r * 0.42, c - r * 0.42);
    cairo_line_to(cr, c + r * 0.42, c + r * 0.42);
    cairo_move_to(cr, c + r * 0.42, c - r * 0.42);
    cairo_line_to(cr, c - r * 0.42, c + r * 0.42);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }
}

void bannerWord(cairo_t* cr, int w, int h, const std::string& word) {
  // an outer glow, a heavy dark-red outline and a gold face
  softShadow(
      cr, w, h,
      [&](cairo_t* t) {
        // The callback draws on the context it is given, so the font is set here and again on cr
        // below.
        setFont(t, Font::SansBold, h * 0.72);
        textPathCentered(t, word, w / 2.0, h / 2.0);
        cairo_set_line_width(t, 22);
        setColor(t, {1, 0.6, 0.1, 0.85});
        // The wide stroke fattens the glow beyond the letters, and the preserved path still leaves
        // the letter shapes for softShadow, as the other callbacks leave theirs.
        cairo_stroke_preserve(t);
      },
      {1, 0.6, 0.1, 0.85}, 10);
  setFont(cr, Font::SansBold, h * 0.72);
  cairo_new_path(cr);
  // The dark outline is 4 px lower and reaches 8 px past the letters, against 5 px for the red one
  // on top. About 3 px of it shows at the sides and 7 px below, while above it is hidden, which
  // gives the word some thickness.
  textPathCentered(cr, word, w / 2.0, h / 2.0 + 4);
  cairo_set_line_width(cr, 16);
  // Round joins stay set for the strokes that follow and keep sharp letter corners from growing
  // long spikes.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, hex(0x3a0206));
  cairo_stroke(cr);
  cairo_new_path(cr);
  textPathCentered(cr, word, w / 2.0, h / 2.0);
  cairo_set_line_width(cr, 10);
  setColor(cr, hex(0x8a0a14));
  // The red stroke comes before the gold fill, so the face covers its inner half and the letters
  // keep their full weight.
  cairo_stroke_preserve(cr);
  // The gradient is fitted to the height of the word, not of the picture, so its narrow step from
  // 0.5 to 0.55 cuts across the middle of the letters. The letter path is still current here and
  // has to survive the measuring for the fill and last stroke.
  TextBox b = measure(cr, word);
  fillLinear(
      cr, 0, h / 2.0 - b.h / 2, 0, h / 2.0 + b.h / 2,
      {{0, hex(0xffffff)}, {0.3, hex(0xfff0a0)}, {0.5, hex(0xf2b631)}, {0.55, hex(0xd08a10)}, {1, hex(0xffd860)}},
      true);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, hex(0xfff8d0));
  cairo_stroke(cr);
}

void backlight(cairo_t* cr, int size) {
  const double c = size / 2.0;
  const int rays = 24;
  for (int i = 0; i < rays; ++i) {
    // The rays start 15 degrees apart and each is 6.75 degrees wide, which leaves a gap of 8.25
    // degrees.
    double a0 = i * 2 * kPi / rays, a1 = a0 + kPi / rays * 0.9;
    cairo_new_path(cr);
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, c, a0, a1);
    cairo_close_path(cr);
    // Opacity falls to zero at radius c, where the rays meet the picture's edge, so no hard border
    // shows.
    fillRadial(cr, c, c, 0, c, {{0, {1, 0.95, 0.7, 0.9}}, {0.4, {1, 0.8, 0.3, 0.45}}, {1, {1, 0.6, 0.1, 0}}});
  }
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c, 0, 2 * kPi);
  fillRadial(cr, c, c, 0, c * 0.6, {{0, {1, 1, 0.9, 0.9}}, {1, {1, 0.8, 0.3, 0}}});
}

void plash(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Scaling to half the picture's size makes the unit circle an ellipse and stretches its gradient
  // with it: 360 x 120 px for a 720 x 240 picture. The restore comes before the streak, so that
  // its 6 is in pixels.
  cairo_scale(cr, w / 2.0, h / 2.0);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  fillRadial(cr, 0, 0, 0, 1,
             {{0, {1, 1, 1, 0.95}}, {0.2, {1, 0.95, 0.7, 0.7}}, {0.6, {1, 0.7, 0.2, 0.2}}, {1, {1, 0.6, 0.1, 0}}});
  cairo_restore(cr);
  // the bright streak
  cairo_new_path(cr);
  ellipse(cr, cx, cy, w / 2.0, 6);
  fillRadial2(cr, cx, cy, 0, cx, cy, w / 2.0, {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}});
  // sparkles
  Rng rng(23);
  for (int i = 0; i < 24; ++i) {
    // The inner 70% of the width and 60% of the height hold the centres, so even the largest
    // sparkle stays clear of the picture's edge.
    double x = rng.range(w * 0.15, w * 0.85), y = rng.range(h * 0.2, h * 0.8), r = rng.range(3, 9);
    cairo_new_path(cr);
    star(cr, x, y, r, r * 0.2, 4, 0);
    setColor(cr, {1, 1, 0.9, rng.range(0.5, 1)});
    cairo_fill(cr);
  }
}

// The gold frame lies 4 px inside the glass and its radius is 4 smaller (22 against 26), so the
// corners stay concentric. The shadow is shifted 4 px down and ends 6 px above the picture's lower
// edge.
void frame6th(cairo_t* cr, int w, int h) {
  softShadow(
      cr, w, h, [&](cairo_t* t) { roundRect(t, 10, 14, w - 20, h - 20, 26); }, {0, 0, 0, 0.65}, 8);
  darkGlass(cr, 10, 10, w - 20, h - 20, 26, hex(0x1a1240));
  goldFrame(cr, 14, 14, w - 28, h - 28, 22, 4);
}

}  // namespace

void addTableBackground(Atlas& atlas) {
  Sprite& s = atlas.add("table_bg", 1920, 1080,
                        "the whole play-scene background: room, leather rail, wooden racetrack, green felt");
  tableBackground(s.picture.cr(), 1920, 1080);
}

// Adds one sprite after another and draws straight into its picture. The size is written twice,
// once for the atlas and once for the drawing function; change both together, or the drawing will
// no longer fit its picture.
void addTableSprites(Atlas& atlas) {
  seatFrame(
      atlas.add("seat_frame_player", 240, 240, "frame behind the player's portrait (faceBackImg[0])").picture.cr(), 240,
      true);
  seatFrame(atlas.add("seat_frame_npc", 240, 240, "frame behind an opponent's portrait (faceBackImg[1])").picture.cr(),
            240, false);
  seatEmpty(atlas.add("seat_empty", 240, 240, "an empty seat").picture.cr(), 240);
  turnGlow(atlas.add("seat_turn", 280, 280, "glow around the seat whose turn it is").picture.cr(), 280);
  strikeBar(
      atlas.add("strike", 160, 16, "bar struck through the label of a button that cannot be pressed now").picture.cr(),
      160, 16);
  // The slice borders of the plates are their radius plus 8, here 20 + 8. The glass starts 5 px
  // in, so its rounded corner ends at 25 and lies within the 28 px border.
  plate(atlas.add("seat_plate", 300, 92, "opponent's name and money plate").sliced(28, 28, 28, 28).picture.cr(), 300,
        92, hex(0x10101c), false, 20);
  plate(
      atlas.add("seat_plate_player", 380, 104, "the player's name and money plate").sliced(32, 32, 32, 32).picture.cr(),
      380, 104, hex(0x1a1030), true, 24);
  dealerMarker(atlas.add("dealer_marker", 72, 72, "dealer marker").picture.cr(), 72);
  plate(atlas.add("bet_money_box", 220, 48, "holder of a seat's bet of the race").sliced(26, 26, 26, 26).picture.cr(),
        220, 48, hex(0x0a0a10), false, 18);
  plate(
      atlas.add("call_money_box", 340, 60, "holder of the player's amount to call").sliced(30, 30, 30, 30).picture.cr(),
      340, 60, hex(0x2a0a14), true, 22);
  plate(atlas.add("pot_box", 500, 86, "pot display in the middle of the table").sliced(38, 38, 38, 38).picture.cr(),
        500, 86, hex(0x0a0a10), true, 30);
  plate(atlas.add("total_bet_box", 380, 64, "the player's total bet of the hand").sliced(30, 30, 30, 30).picture.cr(),
        380, 64, hex(0x0a0a10), false, 22);
  plate(atlas.add("jokbo_label", 270, 52, "label of a seat's hand name").sliced(28, 28, 28, 28).picture.cr(), 270, 52,
        hex(0x2a104a), true, 20);
  // The side borders of 48 contain the pointed ends, whose inner line turns at 44 px, so widening
  // the ribbon stretches only straight edges.
  ribbonPlate(atlas.add("winner_plate", 780, 130, "ribbon of the winner's hand name").sliced(48, 0, 48, 0).picture.cr(),
              780, 130, hex(0x9a1020));
  ribbonPlate(
      atlas.add("result_plate", 700, 116, "plate of the central result amount").sliced(48, 0, 48, 0).picture.cr(), 700,
      116, hex(0x1a2a6a));
  plate(atlas.add("out_name_broke", 660, 70, "departure notice box: went broke (outNameBox[0])")
            .sliced(32, 32, 32, 32)
            .picture.cr(),
        660, 70, hex(0x3a0a3a), false, 24);
  plate(atlas.add("out_name_left", 660, 70, "departure notice box: left the table (outNameBox[1])")
            .sliced(32, 32, 32, 32)
            .picture.cr(),
        660, 70, hex(0x3a2a0a), false, 24);
  cardSlot(atlas.add("card_slot", kCardW + 10, kCardH + 10, "place of a community card on the felt").picture.cr(),
           kCardW + 10, kCardH + 10);
  cardSelect(atlas.add("card_select", kCardW + 24, kCardH + 24, "glow around a selected card").picture.cr(),
             kCardW + 24, kCardH + 24);
  cardMark(atlas.add("card_mark_change", 76, 76, "change mark drawn over a card").picture.cr(), 76, true);
  cardMark(atlas.add("card_mark_cancel", 76, 76, "cancel mark drawn over a card").picture.cr(), 76, false);
  frame6th(atlas.add("choice6th_frame", 720, 400, "frame of the sixth-card choice (choice6thUI)")
               .sliced(44, 44, 44, 44)
               .picture.cr(),
           720, 400);
  bannerWord(atlas.add("show", 600, 210, "showdown banner, left word").picture.cr(), 600, 210, "SHOW");
  bannerWord(atlas.add("down", 600, 210, "showdown banner, right word").picture.cr(), 600, 210, "DOWN");
  backlight(atlas.add("backlight", 560, 560, "rays behind the showdown banner (soft: show it scaled up)").picture.cr(),
            560);
  plash(atlas.add("plash", 720, 240, "flash across the showdown banner (soft: show it scaled up)").picture.cr(), 720,
        240);
}

// Makes two separate pictures through Output, not atlas sprites. They share w and h, so one can
// replace the other without the mark shifting. Each Surface lives in its own block and is released
// once its picture has been handed over.
void writeBetMarks(Output& out) {
  // The action mark of a seat; the "now" picture is the bright one shown while the mark pulses.
  const int w = 170, h = 66;
  {
    Surface s(w, h);
    plate(s.cr(), w, h, hex(0x141024), true, 26);
    out.loose("Texture/Game/Betting_mark_2", s, "a seat's action mark (label on top)");
  }
  {
    Surface s(w, h);
    cairo_t* cr = s.cr();
    softShadow(
        cr, w, h, [&](cairo_t* t) { roundRect(t, 4, 4, w - 8, h - 8, 26); }, {1, 0.75, 0.2, 0.9}, 5);
    cairo_new_path(cr);
    roundRect(cr, 6, 6, w - 12, h - 12, 24);
    fillLinear(cr, 0, 6, 0, h - 6, {{0, hex(0xffd860)}, {0.5, hex(0xe0901a)}, {1, hex(0x9a4a06)}}, true);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex(0xfff6c0));
    cairo_stroke(cr);
    cairo_new_path(cr);
    // A pale gloss over the upper part: (66 - 18) * 0.45 = 21.6 px high, from y 9 to 30.6. The
    // gradient below uses the same limits, so it has nearly faded where the gloss ends.
    roundRect(cr, 10, 9, w - 20, (h - 18) * 0.45, 18);
    fillLinear(cr, 0, 9, 0, 9 + (h - 18) * 0.45, {{0, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0.05}}});
    out.loose("Texture/Game/Betting_mark_now_2", s, "the action mark while it pulses (same size)");
  }
}

}  // namespace velmora::assetgen
