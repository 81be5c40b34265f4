/*
 * Supplies the names, colours and outlines of the four suits. A symbol function draws in unit
 * coordinates, suitPath() places that outline by transforming the context, and suitFill() paints
 * it with a gradient. suitPath() only appends to the current path, so a caller who wants the
 * symbol alone has to clear the path first.
 */
#include "suits.hpp"

namespace velmora::assetgen {

const char* suitPrefix(Suit s) {
  switch (s) {
    case Suit::Clover: return "c";
    case Suit::Heart: return "h";
    case Suit::Diamond: return "d";
    case Suit::Spade: return "s";
  }
  return "?";
}
bool isRed(Suit s) { return s == Suit::Heart || s == Suit::Diamond; }

// Numbers without a letter come out as digits, including those outside 1 to 13: 10 gives "10" and
// 14 gives "14".
std::string rankText(int n) {
  switch (n) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(n);
  }
}

namespace {
// Each symbol is drawn in a unit box: x in [-0.5, 0.5], y in [-0.5, 0.5], y down.
void heart(cairo_t* cr) {
  // Starts at the bottom tip, climbs the left lobe to the notch at y = -0.3 and returns as its
  // mirror image, so a change to one half needs the same change with x negated in the other.
  cairo_move_to(cr, 0, 0.5);
  cairo_curve_to(cr, -0.12, 0.33, -0.52, 0.1, -0.52, -0.17);
  cairo_curve_to(cr, -0.52, -0.38, -0.37, -0.5, -0.25, -0.5);
  cairo_curve_to(cr, -0.11, -0.5, -0.03, -0.42, 0, -0.3);
  cairo_curve_to(cr, 0.03, -0.42, 0.11, -0.5, 0.25, -0.5);
  cairo_curve_to(cr, 0.37, -0.5, 0.52, -0.38, 0.52, -0.17);
  cairo_curve_to(cr, 0.52, 0.1, 0.12, 0.33, 0, 0.5);
  cairo_close_path(cr);
}
void spade(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, -0.12, -0.3, -0.5, -0.1, -0.5, 0.14);
  cairo_curve_to(cr, -0.5, 0.3, -0.38, 0.38, -0.26, 0.38);
  cairo_curve_to(cr, -0.14, 0.38, -0.07, 0.32, -0.04, 0.26);
  cairo_curve_to(cr, -0.05, 0.38, -0.1, 0.45, -0.2, 0.5);
  cairo_line_to(cr, 0.2, 0.5);
  cairo_curve_to(cr, 0.1, 0.45, 0.05, 0.38, 0.04, 0.26);
  cairo_curve_to(cr, 0.07, 0.32, 0.14, 0.38, 0.26, 0.38);
  cairo_curve_to(cr, 0.38, 0.38, 0.5, 0.3, 0.5, 0.14);
  cairo_curve_to(cr, 0.5, -0.1, 0.12, -0.3, 0, -0.5);
  cairo_close_path(cr);
}
void diamond(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, 0.12, -0.3, 0.26, -0.14, 0.4, 0);
  cairo_curve_to(cr, 0.26, 0.14, 0.12, 0.3, 0, 0.5);
  cairo_curve_to(cr, -0.12, 0.3, -0.26, 0.14, -0.4, 0);
  cairo_curve_to(cr, -0.26, -0.14, -0.12, -0.3, 0, -0.5);
  cairo_close_path(cr);
}
void clover(cairo_t* cr) {
  const double r = 0.215;
  cairo_new_sub_path(cr);
  // The lobes do not touch: two radii make 0.43 while the nearest centres are about 0.442 apart.
  // The four-sided block in the middle bridges them. Without a new sub-path before it, cairo_arc
  // would draw a line from the previous point.
  cairo_arc(cr, 0, -0.27, r, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, -0.27, 0.08, r, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.27, 0.08, r, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.1, -0.12);
  cairo_line_to(cr, 0.1, -0.12);
  cairo_line_to(cr, 0.12, 0.12);
  cairo_line_to(cr, -0.12, 0.12);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.035, 0.05);
  cairo_curve_to(cr, -0.04, 0.3, -0.1, 0.44, -0.2, 0.5);
  cairo_line_to(cr, 0.2, 0.5);
  cairo_curve_to(cr, 0.1, 0.44, 0.04, 0.3, 0.035, 0.05);
  cairo_close_path(cr);
}
}  // namespace

void suitPath(cairo_t* cr, Suit s, double cx, double cy, double size, bool flip) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Points pass through these calls in reverse: turned, scaled, then moved. With size 26 at cy 62
  // the symbol spans y 49 to 75. A size of 0 would put the cairo context into an error state.
  cairo_scale(cr, size, size);
  if (flip) cairo_rotate(cr, kPi);
  switch (s) {
    case Suit::Heart: heart(cr); break;
    case Suit::Spade: spade(cr); break;
    case Suit::Diamond: diamond(cr); break;
    case Suit::Clover: clover(cr); break;
  }
  // Restores the transform but keeps the path, which cairo does not save with the state.
  cairo_restore(cr);
}

void suitFill(cairo_t* cr, Suit s, double cx, double cy, double size, Rgb color, bool flip) {
  cairo_save(cr);
  cairo_new_path(cr);
  suitPath(cr, s, cx, cy, size, flip);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  double top = cy - size / 2, bottom = cy + size / 2;
  // Swapping the ends keeps the light shade at the symbol's own top. For cy 50 and size 20 the
  // gradient runs from 40 to 60, or from 60 to 40 when flipped.
  if (flip) std::swap(top, bottom);
  fillLinear(cr, 0, top, 0, bottom, {{0, lighten(color, 0.18)}, {0.55, color}, {1, darken(color, 0.2)}});
  cairo_restore(cr);
}

}  // namespace velmora::assetgen
