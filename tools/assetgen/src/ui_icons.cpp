// Icons, 100 x 100: bright glossy symbols with a dark outline and a soft shadow, readable on
// the dark panels and on the round icon button.
#include "suits.hpp"
#include "ui.hpp"

#include <cmath>
#include <functional>
#include <string>

namespace velmora::assetgen {

namespace {

constexpr int kS = 100;
using PathFn = std::function<void(cairo_t*)>;

// One glossy solid: shadow, gradient fill, outline.
void solid(cairo_t* cr, const PathFn& path, Rgb base, double y0 = 10, double y1 = 90, double line = 3) {
  // The path function is handed to softShadow and then called again for the fill, so it must give
  // the same outline each time. y0 and y1 should span the shape, or the light and dark ends of the
  // gradient fall outside it.
  softShadow(cr, kS, kS, path, {0, 0, 0, 0.55}, 3, 0, 3);
  cairo_new_path(cr);
  path(cr);
  fillLinear(cr, 0, y0, 0, y1, {{0, lighten(base, 0.35)}, {0.5, base}, {1, darken(base, 0.35)}}, true);
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, darken(base, 0.7));
  cairo_stroke(cr);
}

// Like solid, but the caller gives the colour stops and the outline is a fixed dark brown, so gold
// and silver shapes share one edge.
void metal(cairo_t* cr, const PathFn& path, const Stops& stops, double y0 = 10, double y1 = 90) {
  softShadow(cr, kS, kS, path, {0, 0, 0, 0.55}, 3, 0, 3);
  cairo_new_path(cr);
  path(cr);
  fillLinear(cr, 0, y0, 0, y1, stops, true);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, {0.2, 0.12, 0.02, 0.9});
  cairo_stroke(cr);
}

// Strokes the current path and uses it up, so the next shape starts clean. The round cap and join
// stay set on the context for later strokes.
void whiteStroke(cairo_t* cr, double w) {
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, hex(0xffffff));
  cairo_stroke(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
  // Without a new sub-path cairo would draw a line from the current point to the start of the arc.
  // This lets callers put a circle into a larger path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Only builds the path; the caller strokes it, sometimes twice for an outline. For (28, 50) to
// (72, 50) with head 16 the shaft ends at x = 64 and the barbs start near (59.2, 59.6) and (59.2,
// 40.4). The gap before the tip is half of head, so a round-capped stroke must be at least that
// wide to close it: 9 covers 8 here.
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double head) {
  double a = std::atan2(y1 - y0, x1 - x0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1 - std::cos(a) * head * 0.5, y1 - std::sin(a) * head * 0.5);
  cairo_move_to(cr, x1 + std::cos(a + 2.5) * head, y1 + std::sin(a + 2.5) * head);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x1 + std::cos(a - 2.5) * head, y1 + std::sin(a - 2.5) * head);
}

// Draws round its own origin, so the shape and its gradient run from -34 to 34 whatever the
// position. The rotation is in radians and, with y pointing down, a positive one turns clockwise.
// The save and restore keep the move and turn away from what is drawn next.
void itemCard(cairo_t* cr, double cx, double cy, double rot, Rgb base) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rot);
  solid(
      cr, [](cairo_t* t) { roundRect(t, -24, -34, 48, 68, 7); }, base, -34, 34);
  cairo_new_path(cr);
  star(cr, 0, 0, 15, 6.5, 5);
  fillLinear(cr, 0, -15, 0, 15, goldStops(), true);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, hex(0x5a3a02));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_path(cr);
  ellipse(cr, cx, cy, rx, ry);
  // Fades from 45 % white at the top of the ellipse to nothing at its bottom, so it has to be
  // painted after the symbol it lies on.
  fillLinear(cr, 0, cy - ry, 0, cy + ry, {{0, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0}}});
}

void gear(cairo_t* cr) {
  const double c = 50;
  // Sixteen steps of 22.5 degrees, even ones at radius 42 and odd ones at 33, give eight teeth.
  // Each step is flat for 9 degrees either side of its centre, and the 4.5 degrees left between
  // neighbours become the sloping flanks.
  for (int i = 0; i < 16; ++i) {
    double a = i * kPi / 8;
    double r = (i % 2 == 0) ? 42 : 33;
    double a0 = a - kPi / 16 * 0.8, a1 = a + kPi / 16 * 0.8;
    if (i == 0)
      cairo_move_to(cr, c + r * std::cos(a0), c + r * std::sin(a0));
    else
      cairo_line_to(cr, c + r * std::cos(a0), c + r * std::sin(a0));
    cairo_line_to(cr, c + r * std::cos(a1), c + r * std::sin(a1));
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // The hole runs against the direction of the outline, so under cairo's default winding rule it
  // stays unfilled.
  cairo_arc_negative(cr, c, c, 13, 2 * kPi, 0);
}

void speaker(cairo_t* cr) {
  cairo_move_to(cr, 12, 38);
  cairo_line_to(cr, 30, 38);
  cairo_line_to(cr, 52, 18);
  cairo_line_to(cr, 52, 82);
  cairo_line_to(cr, 30, 62);
  cairo_line_to(cr, 12, 62);
  cairo_close_path(cr);
}

// Paints one icon on a 100 x 100 canvas from back to front, so the order of the calls in a branch
// decides what covers what. An id without a branch draws nothing and raises no error.
void drawIcon(cairo_t* cr, const std::string& id) {
  if (id == "item") {
    itemCard(cr, 40, 54, -0.3, hex(0x4a8ae0));
    itemCard(cr, 60, 50, 0.2, hex(0x8a3ae0));
    cairo_new_path(cr);
    star(cr, 84, 18, 10, 2.5, 4, 0);
    setColor(cr, hex(0xfff6c0));
    cairo_fill(cr);
  } else if (id == "card_change") {
    itemCard(cr, 34, 50, -0.15, hex(0x2a9a5a));
    itemCard(cr, 66, 50, 0.15, hex(0x2a6ad0));
    cairo_new_path(cr);
    // The upper arrow points right and the lower one left, which together read as a swap of the
    // two cards.
    arrow(cr, 30, 14, 70, 14, 8);
    whiteStroke(cr, 5);
    cairo_new_path(cr);
    arrow(cr, 70, 88, 30, 88, 8);
    whiteStroke(cr, 5);
  } else if (id == "hidden_change") {
    itemCard(cr, 50, 50, 0, hex(0x3a2a6a));
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 50);
    // A curve with both control points at y = 34 only reaches 50 / 4 + 34 * 3 / 4 = 38, so the eye
    // spans y 38 to 62. The iris of radius 9, spanning 41 to 59, fits inside.
    cairo_curve_to(cr, 36, 34, 64, 34, 74, 50);
    cairo_curve_to(cr, 64, 66, 36, 66, 26, 50);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, 50, 50, 9);
    setColor(cr, hex(0x1a6ad0));
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, 50, 50, 4);
    setColor(cr, hex(0x0a0a10));
    cairo_fill(cr);
  } else if (id == "coffer") {
    metal(
        cr, [](cairo_t* t) { roundRect(t, 12, 14, 76, 72, 10); }, silverStops());
    cairo_new_path(cr);
    roundRect(cr, 20, 22, 60, 56, 6);
    cairo_set_line_width(cr, 2);
    setColor(cr, {0.2, 0.2, 0.25, 0.7});
    cairo_stroke(cr);
    cairo_new_path(cr);
    circle(cr, 50, 50, 17);
    fillLinear(cr, 0, 33, 0, 67, goldStops(), true);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x4a2a02));
    cairo_stroke(cr);
    // Eight spokes 45 degrees apart, from radius 10 to 15, which stays within the dial's 17.
    for (int i = 0; i < 8; ++i) {
      double a = i * kPi / 4;
      cairo_new_path(cr);
      cairo_move_to(cr, 50 + 10 * std::cos(a), 50 + 10 * std::sin(a));
      cairo_line_to(cr, 50 + 15 * std::cos(a), 50 + 15 * std::sin(a));
      cairo_set_line_width(cr, 2);
      setColor(cr, hex(0x5a3a02));
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The feet start at y = 86, exactly the body's lower edge (14 + 72).
    cairo_rectangle(cr, 16, 86, 14, 6);
    cairo_rectangle(cr, 70, 86, 14, 6);
    setColor(cr, hex(0x3a3f4a));
    cairo_fill(cr);
  } else if (id == "luckybox") {
    metal(cr,
          [](cairo_t* t) {
            cairo_move_to(t, 12, 46);
            // The control points at y = 14 pull the lid up to y = 22 at its middle, not to 14
            // itself.
            cairo_curve_to(t, 12, 14, 88, 14, 88, 46);
            cairo_line_to(t, 88, 86);
            cairo_line_to(t, 12, 86);
            cairo_close_path(t);
          },
          {{0, hex(0xe84a4a)}, {1, hex(0x7a0a12)}});
    cairo_new_path(cr);
    cairo_rectangle(cr, 10, 42, 80, 9);
    fillLinear(cr, 0, 42, 0, 51, goldStops());
    cairo_new_path(cr);
    cairo_rectangle(cr, 26, 18, 9, 68);
    cairo_rectangle(cr, 65, 18, 9, 68);
    fillLinear(cr, 0, 18, 0, 86, goldStops());
    cairo_new_path(cr);
    roundRect(cr, 40, 40, 20, 26, 4);
    fillLinear(cr, 0, 40, 0, 66, goldStops(), true);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0x4a2a02));
    cairo_stroke(cr);
    // (50, 53) is the middle of the lock plate: 40 + 20 / 2 and 40 + 26 / 2.
    textCentered(cr, Font::SansBold, 18, "?", 50, 53, hex(0x7a0a12));
  } else if (id == "gift") {
    // The box starts at y = 42 and the lid drawn next ends at 46, so they overlap by 4 and no gap
    // shows between them.
    solid(
        cr, [](cairo_t* t) { roundRect(t, 14, 42, 72, 46, 6); }, hex(0x2a7ae0), 42, 88);
    solid(
        cr, [](cairo_t* t) { roundRect(t, 10, 30, 80, 16, 4); }, hex(0x3a8af0), 30, 46);
    cairo_new_path(cr);
    cairo_rectangle(cr, 44, 30, 12, 58);
    fillLinear(cr, 0, 30, 0, 88, goldStops());
    // s mirrors the bow about x = 50: for s = 1 the loop comes back to x = 60, for s = -1 to x =
    // 40.
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_path(cr);
      cairo_move_to(cr, 50, 30);
      cairo_curve_to(cr, 50 + s * 8, 6, 50 + s * 34, 10, 50 + s * 10, 30);
      cairo_close_path(cr);
      fillLinear(cr, 0, 8, 0, 30, goldStops(), true);
      cairo_set_line_width(cr, 2);
      setColor(cr, hex(0x5a3a02));
      cairo_stroke(cr);
    }
  } else if (id == "ranking") {
    metal(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 26, 14);
          cairo_line_to(t, 74, 14);
          cairo_curve_to(t, 74, 46, 64, 58, 54, 60);
          cairo_line_to(t, 54, 72);
          cairo_line_to(t, 66, 78);
          cairo_line_to(t, 66, 88);
          cairo_line_to(t, 34, 88);
          cairo_line_to(t, 34, 78);
          cairo_line_to(t, 46, 72);
          cairo_line_to(t, 46, 60);
          cairo_curve_to(t, 36, 58, 26, 46, 26, 14);
          cairo_close_path(t);
        },
        goldStops());
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_path(cr);
      // Angles grow clockwise because y points down. The left handle goes from 90 to 270 degrees
      // through the left side, the right one from -90 to 90 through the right.
      cairo_arc(cr, 50 + s * 26, 30, 11, s < 0 ? kPi * 0.5 : -kPi * 0.5, s < 0 ? kPi * 1.5 : kPi * 0.5);
      cairo_set_line_width(cr, 5);
      cairo_pattern_t* g = linearPattern(0, 18, 0, 42, goldStops());
      cairo_set_source(cr, g);
      cairo_stroke(cr);
      // cairo_set_source holds its own reference, so the one owned here must be given up or the
      // pattern leaks.
      cairo_pattern_destroy(g);
    }
    cairo_new_path(cr);
    star(cr, 50, 32, 11, 4.5, 5);
    setColor(cr, hex(0xfff6c0));
    cairo_fill(cr);
  } else if (id == "options") {
    metal(cr, gear, silverStops());
    cairo_new_path(cr);
    // Retraces the gear's hole, with the same centre and radius 13. At 3 wide it covers the 2.5
    // wide brown edge left by metal, so both sizes must change together.
    circle(cr, 50, 50, 13);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x3a3f4a));
    cairo_stroke(cr);
  } else if (id == "store") {
    solid(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 18, 36);
          cairo_line_to(t, 82, 36);
          cairo_line_to(t, 88, 88);
          cairo_line_to(t, 12, 88);
          cairo_close_path(t);
        },
        hex(0xe0407a), 36, 88);
    cairo_new_path(cr);
    // From pi to two pi is the upper half, so the handle stands on the bag's top edge at y = 36,
    // from x = 34 to 66.
    cairo_arc(cr, 50, 36, 16, kPi, 2 * kPi);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0x7a0a3a));
    cairo_stroke(cr);
    cairo_new_path(cr);
    suitPath(cr, Suit::Heart, 50, 62, 26);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
  } else if (id == "exit") {
    metal(cr, [](cairo_t* t) { roundRect(t, 22, 10, 48, 80, 6); }, {{0, hex(0xb07a4a)}, {1, hex(0x5a3416)}});
    cairo_new_path(cr);
    circle(cr, 60, 52, 4);
    fillLinear(cr, 0, 48, 0, 56, goldStops());
    cairo_new_path(cr);
    arrow(cr, 44, 50, 90, 50, 13);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x0a3a0a));
    // Keeps the path for a second, narrower stroke on top. Widths 12 and 7 leave a dark border of
    // 2.5 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 7);
    setColor(cr, hex(0x4ae07a));
    cairo_stroke(cr);
  } else if (id == "sound_on" || id == "sound_off") {
    solid(cr, speaker, hex(0xf2b631), 18, 82);
    cairo_new_path(cr);
    if (id == "sound_on") {
      cairo_arc(cr, 52, 50, 16, -0.8, 0.8);
      // Keeps the second sound wave from being joined to the first by a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 52, 50, 30, -0.8, 0.8);
      whiteStroke(cr, 6);
    } else {
      // The cross begins at x = 64, clear of the speaker, whose right edge is at 52.
      cairo_move_to(cr, 64, 36);
      cairo_line_to(cr, 88, 64);
      cairo_move_to(cr, 88, 36);
      cairo_line_to(cr, 64, 64);
      cairo_set_line_width(cr, 8);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setColor(cr, hex(0xe0283a));
      cairo_stroke(cr);
    }
  } else if (id == "globe") {
    // A globe: a blue disc with its meridian, equator and two parallels in white.
    solid(
        cr, [](cairo_t* t) { cairo_arc(t, 50, 50, 38, 0, 2 * kPi); }, hex(0x2f7fd8), 12, 88);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, 0.45, 1.0);
    cairo_arc(cr, 0, 0, 38, 0, 2 * kPi);
    // Ends the squeeze before the stroke. The path keeps its narrow shape, 17.1 either side of the
    // centre, but the pen is no longer scaled, so the meridian is as thick as the straight lines.
    cairo_restore(cr);
    cairo_move_to(cr, 12, 50);
    cairo_line_to(cr, 88, 50);
    // At 19 above the centre the disc is about 32.9 wide on each side, so a line reaching 30 each
    // way stays inside the outline. The lower parallel mirrors it.
    cairo_move_to(cr, 20, 31);
    cairo_line_to(cr, 80, 31);
    cairo_move_to(cr, 20, 69);
    cairo_line_to(cr, 80, 69);
    cairo_move_to(cr, 50, 12);
    cairo_line_to(cr, 50, 88);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
  } else if (id == "server") {
    // Two stacked server units with their lights.
    for (int i = 0; i < 2; ++i) {
      // The units take y 18 to 46 and 52 to 80, leaving a gap of 6.
      const double y = 18 + i * 34;
      solid(
          cr, [y](cairo_t* t) { roundRect(t, 14, y, 72, 28, 6); }, hex(0x8a8f9a), y, y + 28);
      cairo_new_path(cr);
      cairo_arc(cr, 28, y + 14, 5, 0, 2 * kPi);
      setColor(cr, hex(0x6ee26e));
      cairo_fill(cr);
      cairo_rectangle(cr, 44, y + 11, 32, 6);
      setColor(cr, hex(0x3a3f4a));
      cairo_fill(cr);
    }
  } else if (id == "voice") {
    // The corner radius of 14 is half the width of 28, which turns the rectangle into a capsule.
    solid(
        cr, [](cairo_t* t) { roundRect(t, 36, 10, 28, 50, 14); }, hex(0x8a8f9a), 10, 60);
    cairo_new_path(cr);
    // From 0 to pi is the lower half, a cradle under the microphone. Its lowest point is 44 + 24 =
    // 68, where the stem begins.
    cairo_arc(cr, 50, 44, 24, 0, kPi);
    cairo_move_to(cr, 50, 68);
    cairo_line_to(cr, 50, 84);
    cairo_move_to(cr, 36, 86);
    cairo_line_to(cr, 64, 86);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0xf2b631));
    cairo_stroke(cr);
  } else if (id == "speed") {
    solid(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 58, 6);
          cairo_line_to(t, 22, 56);
          cairo_line_to(t, 46, 56);
          cairo_line_to(t, 38, 94);
          cairo_line_to(t, 78, 40);
          cairo_line_to(t, 54, 40);
          cairo_close_path(t);
        },
        hex(0xf2c21a), 6, 94);
  } else if (id == "ad") {
    solid(
        cr, [](cairo_t* t) { roundRect(t, 8, 18, 84, 62, 12); }, hex(0x1fae52), 18, 80);
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 32);
    cairo_line_to(cr, 66, 49);
    cairo_line_to(cr, 40, 66);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    textCentered(cr, Font::SansBold, 14, "AD", 80, 88, hex(0xffffff));
  } else if (id == "coin") {
    metal(
        cr, [](cairo_t* t) { circle(t, 50, 50, 40); }, goldStops());
    cairo_new_path(cr);
    circle(cr, 50, 50, 31);
    cairo_set_line_width(cr, 2);
    setColor(cr, {0.45, 0.28, 0, 0.7});
    cairo_stroke(cr);
    cairo_new_path(cr);
    suitPath(cr, Suit::Spade, 50, 50, 36);
    setColor(cr, hex(0x8a5a08));
    cairo_fill(cr);
  } else if (id == "money") {
    // Goes from the lowest note, at y = 62, up to 30, so each note covers the top of the one
    // below. They are 30 high and 16 apart, hence overlap by 14.
    for (int i = 2; i >= 0; --i) {
      double y = 30 + i * 16;
      solid(
          cr, [y](cairo_t* t) { roundRect(t, 10, y, 80, 30, 4); }, hex(0x3aa05a), y, y + 30, 2);
      cairo_new_path(cr);
      circle(cr, 50, y + 15, 8);
      cairo_set_line_width(cr, 2);
      setColor(cr, hex(0xd8ffd8));
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The notes fill y 30 to 92, and the band runs from 26 to 94 so that it sticks out at both
    // ends.
    cairo_rectangle(cr, 44, 26, 12, 68);
    fillLinear(cr, 0, 26, 0, 94, goldStops());
  } else if (id == "share") {
    const double pts[3][2] = {{28, 50}, {72, 24}, {72, 76}};
    // The links are drawn before the discs, which then hide the ends of the lines.
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 50);
    cairo_line_to(cr, 72, 24);
    cairo_move_to(cr, 28, 50);
    cairo_line_to(cr, 72, 76);
    cairo_set_line_width(cr, 7);
    setColor(cr, hex(0x1a6ad0));
    cairo_stroke(cr);
    for (auto& p : pts) {
      solid(
          cr, [p](cairo_t* t) { circle(t, p[0], p[1], 14); }, hex(0x3a9af0), p[1] - 14, p[1] + 14);
    }
  } else if (id == "backup") {
    solid(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 24, 74);
          // The cloud is three arcs that cairo links with straight lines. This one is the left
          // bulge, from (26, 74) round to (26, 42).
          cairo_arc(t, 26, 58, 16, kPi * 0.5, kPi * 1.5);
          cairo_arc(t, 46, 38, 22, kPi * 1.05, kPi * 1.85);
          // The end angle is smaller than the start, so cairo adds a full turn and sweeps from 252
          // to 450 degrees, round the right side to (72, 70). Closing the path then draws the
          // nearly flat underside.
          cairo_arc(t, 72, 52, 18, kPi * 1.4, kPi * 0.5);
          cairo_close_path(t);
        },
        hex(0x4aa8f0), 16, 76);
    cairo_new_path(cr);
    arrow(cr, 50, 70, 50, 40, 12);
    whiteStroke(cr, 7);
  } else if (id == "lock") {
    cairo_new_path(cr);
    cairo_arc(cr, 50, 38, 20, kPi, 2 * kPi);
    // The shackle's legs go down to y = 50 while the body, painted afterwards, starts at 46 and
    // hides their ends. Drawing the body first would leave them showing on top of it.
    cairo_line_to(cr, 70, 50);
    cairo_move_to(cr, 30, 50);
    cairo_line_to(cr, 30, 38);
    cairo_set_line_width(cr, 9);
    cairo_pattern_t* s = linearPattern(28, 0, 72, 0, silverStops());
    cairo_set_source(cr, s);
    cairo_stroke(cr);
    cairo_pattern_destroy(s);
    metal(
        cr, [](cairo_t* t) { roundRect(t, 18, 46, 64, 46, 8); }, goldStops(), 46, 92);
    cairo_new_path(cr);
    circle(cr, 50, 64, 6);
    // The keyhole's circle and slot overlap, but both run clockwise, so one fill under the default
    // winding rule gives their union with no hole.
    cairo_rectangle(cr, 47, 64, 6, 14);
    setColor(cr, hex(0x3a2202));
    cairo_fill(cr);
  } else if (id == "star" || id == "star_empty") {
    if (id == "star") {
      metal(
          cr, [](cairo_t* t) { star(t, 50, 53, 44, 19, 5); }, goldStops());
    } else {
      cairo_new_path(cr);
      // Uses the same numbers as the filled star, so the two line up when one replaces the other.
      star(cr, 50, 53, 44, 19, 5);
      setColor(cr, {0, 0, 0, 0.35});
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 4);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      setColor(cr, {0.95, 0.8, 0.4, 0.7});
      cairo_stroke(cr);
    }
  } else if (id == "check" || id == "close") {
    bool ok = id == "check";
    solid(
        cr, [](cairo_t* t) { circle(t, 50, 50, 40); }, ok ? hex(0x1fae52) : hex(0xd0283a));
    cairo_new_path(cr);
    if (ok) {
      cairo_move_to(cr, 30, 52);
      cairo_line_to(cr, 44, 66);
      cairo_line_to(cr, 72, 36);
    } else {
      cairo_move_to(cr, 34, 34);
      cairo_line_to(cr, 66, 66);
      cairo_move_to(cr, 66, 34);
      cairo_line_to(cr, 34, 66);
    }
    // Both marks share this stroke; the gloss follows it so that the shine also lies over the
    // mark.
    whiteStroke(cr, 10);
    gloss(cr, 50, 30, 26, 14);
  } else if (id == "backspace") {
    solid(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 8, 50);
          cairo_line_to(t, 32, 22);
          cairo_line_to(t, 90, 22);
          cairo_line_to(t, 90, 78);
          cairo_line_to(t, 32, 78);
          cairo_close_path(t);
        },
        hex(0x8a8f9a), 22, 78);
    cairo_new_path(cr);
    cairo_move_to(cr, 46, 36);
    cairo_line_to(cr, 72, 64);
    cairo_move_to(cr, 72, 36);
    cairo_line_to(cr, 46, 64);
    whiteStroke(cr, 7);
  } else if (id == "deposit" || id == "withdraw") {
    bool in = id == "deposit";
    // The tray is painted first, from y = 60, so the arrow lies over it. The deposit arrow ends at
    // 64, just inside the tray, and the withdraw arrow starts at 66 within it and points up to 10.
    solid(
        cr, [](cairo_t* t) { roundRect(t, 10, 60, 80, 30, 6); }, hex(0x5a6272), 60, 90);
    cairo_new_path(cr);
    if (in)
      arrow(cr, 50, 8, 50, 64, 16);
    else
      arrow(cr, 50, 66, 50, 10, 16);
    cairo_set_line_width(cr, 16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, in ? hex(0x0a4a1a) : hex(0x5a2a02));
    // The dark pass is 16 wide and the bright one 10, which leaves a border of 3 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 10);
    setColor(cr, in ? hex(0x4ae07a) : hex(0xffa03a));
    cairo_stroke(cr);
  } else if (id == "info") {
    solid(
        cr, [](cairo_t* t) { circle(t, 50, 50, 40); }, hex(0x2a7ae0));
    textCentered(cr, Font::SerifBold, 54, "i", 50, 52, hex(0xffffff));
    gloss(cr, 50, 30, 26, 14);
  } else if (id == "more_games") {
    const Rgb cs[4] = {hex(0xe0283a), hex(0x2a7ae0), hex(0x1fae52), hex(0xf2b631)};
    for (int i = 0; i < 4; ++i) {
      // The remainder gives the column and the whole-number division the row: i = 3 lands at (52,
      // 52). Tiles of 36 at steps of 40 leave gaps of 4.
      double x = 12 + (i % 2) * 40, y = 12 + (i / 2) * 40;
      solid(
          cr, [x, y](cairo_t* t) { roundRect(t, x, y, 36, 36, 8); }, cs[i], y, y + 36, 2);
    }
  } else if (id == "recommend") {
    for (int s = 0; s < 2; ++s) {
      // The second figure is painted over the first at 0.85 of its size. Its head moves up from y
      // = 40 to 34.9 and shrinks from radius 14 to 11.9, while both bodies stand on y = 88.
      double x = s ? 62 : 38, k = s ? 0.85 : 1;
      Rgb c = s ? hex(0x3a9af0) : hex(0x2a6ad0);
      solid(
          cr,
          [x, k](cairo_t* t) {
            circle(t, x, 34 * k + 6, 14 * k);
            cairo_new_sub_path(t);
            cairo_move_to(t, x - 26 * k, 88);
            cairo_curve_to(t, x - 26 * k, 58, x + 26 * k, 58, x + 26 * k, 88);
            cairo_close_path(t);
          },
          c, 20, 88, 2.5);
    }
    cairo_new_path(cr);
    circle(cr, 80, 22, 14);
    setColor(cr, hex(0x1fae52));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The plus reaches 8 each way from (80, 22), inside its badge of radius 14.
    cairo_move_to(cr, 72, 22);
    cairo_line_to(cr, 88, 22);
    cairo_move_to(cr, 80, 14);
    cairo_line_to(cr, 80, 30);
    whiteStroke(cr, 4);
  } else if (id == "crown") {
    metal(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 14, 78);
          cairo_line_to(t, 8, 28);
          cairo_line_to(t, 32, 50);
          cairo_line_to(t, 50, 16);
          cairo_line_to(t, 68, 50);
          cairo_line_to(t, 92, 28);
          cairo_line_to(t, 86, 78);
          cairo_close_path(t);
        },
        goldStops(), 16, 78);
    cairo_new_path(cr);
    cairo_rectangle(cr, 14, 80, 72, 10);
    fillLinear(cr, 0, 80, 0, 90, goldStops());
    const double gems[3] = {30, 50, 70};
    for (double x : gems) {
      cairo_new_path(cr);
      circle(cr, x, 66, 5);
      // Comparing doubles for equality is sound here, since x is copied straight from the table
      // and 50 is exact. Only the middle gem is red.
      setColor(cr, x == 50 ? hex(0xd0102a) : hex(0x1a6ad0));
      cairo_fill(cr);
    }
  } else if (id == "next") {
    solid(
        cr, [](cairo_t* t) { circle(t, 50, 50, 40); }, hex(0x1fae52));
    cairo_new_path(cr);
    arrow(cr, 28, 50, 72, 50, 16);
    whiteStroke(cr, 9);
    gloss(cr, 50, 30, 26, 14);
  } else if (id == "history") {
    // A sheet of written lines with a turning arrow at its corner: the hands played, looked back on.
    solid(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 20, 10);
          cairo_line_to(t, 66, 10);
          cairo_line_to(t, 80, 24);
          cairo_line_to(t, 80, 90);
          cairo_line_to(t, 20, 90);
          cairo_close_path(t);
        },
        hex(0xf2f2f6));
    for (int i = 0; i < 4; ++i) {
      cairo_new_path(cr);
      cairo_move_to(cr, 30, 30 + i * 12);
      // The first line is shorter and reads as a heading. The disc painted later, from x = 44 and
      // y = 50, covers parts of the lower lines.
      cairo_line_to(cr, i == 0 ? 58 : 70, 30 + i * 12);
      cairo_set_line_width(cr, 4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setColor(cr, hex(0x5a6070));
      cairo_stroke(cr);
    }
    solid(
        cr, [](cairo_t* t) { circle(t, 66, 72, 22); }, hex(0x2a7ae0));
    cairo_new_path(cr);
    // Sweeps about 275 degrees and leaves the ring open on its left. It starts near (55.7, 65.8),
    // where the triangle below sits as the arrowhead, so the arrow seems to turn anticlockwise,
    // back in time.
    cairo_arc(cr, 66, 72, 12, -2.6, 2.2);
    whiteStroke(cr, 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 58);
    cairo_line_to(cr, 55, 67);
    cairo_line_to(cr, 45, 68);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
  } else if (id == "clock") {
    solid(
        cr, [](cairo_t* t) { circle(t, 50, 50, 40); }, hex(0xf2f2f6));
    for (int i = 0; i < 12; ++i) {
      double a = i * kPi / 6;
      cairo_new_path(cr);
      // The marks stand 30 degrees apart and run from radius 30 to 34, within the face's 40.
      cairo_move_to(cr, 50 + 30 * std::cos(a), 50 + 30 * std::sin(a));
      cairo_line_to(cr, 50 + 34 * std::cos(a), 50 + 34 * std::sin(a));
      cairo_set_line_width(cr, 2.5);
      setColor(cr, hex(0x3a3f4a));
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 50);
    cairo_line_to(cr, 50, 26);
    cairo_move_to(cr, 50, 50);
    // The shorter hand is about 18 long against 24 for the upright one, and it points close to
    // four o'clock.
    cairo_line_to(cr, 66, 58);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x1a1a22));
    cairo_stroke(cr);
  } else if (id == "rating") {
    solid(
        cr,
        [](cairo_t* t) {
          cairo_move_to(t, 50, 8);
          cairo_line_to(t, 86, 20);
          cairo_curve_to(t, 86, 60, 70, 80, 50, 92);
          cairo_curve_to(t, 30, 80, 14, 60, 14, 20);
          cairo_close_path(t);
        },
        hex(0x2a7ae0), 8, 92);
    cairo_new_path(cr);
    cairo_move_to(cr, 34, 50);
    cairo_line_to(cr, 46, 62);
    cairo_line_to(cr, 68, 38);
    whiteStroke(cr, 8);
  } else if (id == "power") {
    solid(
        cr, [](cairo_t* t) { circle(t, 50, 50, 40); }, hex(0xd0283a));
    cairo_new_path(cr);
    // Runs from -54 to 234 degrees and leaves a gap of 72 degrees at the top, where the upright
    // bar passes through.
    cairo_arc(cr, 50, 52, 20, -kPi * 0.3, kPi * 1.3);
    cairo_move_to(cr, 50, 24);
    cairo_line_to(cr, 50, 48);
    whiteStroke(cr, 7);
  } else if (id == "profile") {
    solid(
        cr,
        [](cairo_t* t) {
          // Head and shoulders form one path, so they share a single shadow, gradient and outline.
          circle(t, 50, 32, 18);
          cairo_new_sub_path(t);
          cairo_move_to(t, 16, 90);
          cairo_curve_to(t, 16, 54, 84, 54, 84, 90);
          cairo_close_path(t);
        },
        hex(0x8a5ad0), 14, 90);
  } else if (id == "play_limit") {
    metal(cr,
          [](cairo_t* t) {
            cairo_move_to(t, 24, 10);
            cairo_line_to(t, 76, 10);
            // The two curves on each side meet at y = 50, where the glass narrows from 52 wide to
            // 12.
            cairo_curve_to(t, 76, 36, 56, 44, 56, 50);
            cairo_curve_to(t, 56, 56, 76, 64, 76, 90);
            cairo_line_to(t, 24, 90);
            cairo_curve_to(t, 24, 64, 44, 56, 44, 50);
            cairo_curve_to(t, 44, 44, 24, 36, 24, 10);
            cairo_close_path(t);
          },
          {{0, hex(0xe8f4ff)}, {1, hex(0x8ab0d0)}});
    cairo_new_path(cr);
    cairo_move_to(cr, 32, 86);
    cairo_line_to(cr, 68, 86);
    cairo_curve_to(cr, 64, 72, 54, 68, 50, 60);
    cairo_curve_to(cr, 46, 68, 36, 72, 32, 86);
    cairo_close_path(cr);
    setColor(cr, hex(0xf2b631));
    cairo_fill(cr);
    cairo_new_path(cr);
    // Painted last, so the end bars, at y 6 to 14 and 86 to 94, cover the rims of the glass at 10
    // and 90. One gradient spans both, which makes the upper bar lighter than the lower.
    cairo_rectangle(cr, 18, 6, 64, 8);
    cairo_rectangle(cr, 18, 86, 64, 8);
    fillLinear(cr, 0, 6, 0, 94, {{0, hex(0x8a5a2a)}, {1, hex(0x4a2a0a)}});
  } else if (id == "arrow_up" || id == "arrow_down") {
    bool up = id == "arrow_up";
    solid(
        cr,
        [up](cairo_t* t) {
          // The two triangles mirror each other about y = 50: 14 becomes 86 and 70 becomes 30. The
          // gradient limits passed at the end switch with them, so either way the light falls from
          // the top.
          if (up) {
            cairo_move_to(t, 50, 14);
            cairo_line_to(t, 90, 70);
            cairo_line_to(t, 10, 70);
          } else {
            cairo_move_to(t, 50, 86);
            cairo_line_to(t, 90, 30);
            cairo_line_to(t, 10, 30);
          }
          cairo_close_path(t);
        },
        hex(0xf2b631), up ? 14 : 30, up ? 70 : 86);
  }
}

}  // namespace

// The table pairs each id with its purpose text. A new icon needs both a row here and a branch in
// drawIcon, since a row alone adds a sprite with nothing drawn on it.
void addIconSprites(Atlas& atlas) {
  const std::pair<const char*, const char*> icons[] = {
      {"item", "items"},
      {"card_change", "pocket card change (item use)"},
      {"hidden_change", "hidden change"},
      {"coffer", "coffer (vault)"},
      {"luckybox", "lucky box"},
      {"gift", "daily gift"},
      {"ranking", "ranking"},
      {"options", "options"},
      {"store", "store / free item"},
      {"exit", "leave the table / back"},
      {"power", "quit the game"},
      {"sound_on", "sound on"},
      {"sound_off", "sound off"},
      {"voice", "dealer's voice"},
      {"globe", "language"},
      {"server", "game server"},
      {"speed", "game speed"},
      {"ad", "watch an advertisement"},
      {"coin", "money"},
      {"money", "money reward"},
      {"share", "share"},
      {"backup", "data backup"},
      {"lock", "locked"},
      {"star", "review star, filled"},
      {"star_empty", "review star, empty"},
      {"check", "confirm"},
      {"close", "close"},
      {"backspace", "number pad: delete"},
      {"deposit", "coffer: put money in"},
      {"withdraw", "coffer: take money out"},
      {"info", "information / rating"},
      {"rating", "game rating"},
      {"more_games", "more games"},
      {"recommend", "referral"},
      {"profile", "sign-in profile"},
      {"crown", "VIP"},
      {"next", "next hand"},
      {"clock", "cool-down"},
      {"history", "hand history"},
      {"play_limit", "play limit"},
      {"arrow_up", "VIP stake up"},
      {"arrow_down", "VIP stake down"},
  };
  for (auto& [id, use] : icons) {
    // The sprite is named with the prefix, such as "icon_coin", while drawIcon gets the bare id.
    // The reference is used before the next add and not kept beyond this pass.
    Sprite& s = atlas.add(std::string("icon_") + id, kS, kS, std::string("icon: ") + use);
    drawIcon(s.picture.cr(), id);
  }
}

}  // namespace velmora::assetgen
