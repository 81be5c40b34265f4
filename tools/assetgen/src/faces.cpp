// Portraits of the ten opponents and the two player characters: round, glossy, drawn in the
// style of a casino game's cast. Each is built from one description (skin, hair style, eyes,
// outfit, jewellery) so the characters differ at a glance.
#include "output.hpp"

#include <cmath>
#include <string>

namespace velmora::assetgen {

namespace {

// The drawing code uses plain coordinates on a 200 by 200 grid, with kC as the middle. Changing
// kSize alone alters the picture's size and the background rectangle but does not scale the
// figure.
constexpr int kSize = 200;
constexpr double kC = 100;

// Both backHair and frontHair switch on this without a default, so a new style needs a case in
// each; otherwise that layer is simply left out. Some styles share a shape and add their own
// details afterwards.
enum class Hair {
  LongWavy,
  HimeStraight,
  Voluminous,
  Bob,
  Curly,
  Ponytail,
  Buns,
  Updo,
  Braid,
  Pixie,
  ManShort,
  Shoulder
};
// Each style supplies a closed outline in body, which then fills them all in the same way.
enum class Outfit { VDress, OffShoulder, Qipao, Blazer, Tuxedo, Halter, Sweetheart };
enum class Jewel { None, GoldHoops, Pearls, Studs, Drops };

// The cast table fills this by position, so the order of fields is part of the format. Many
// neighbours have the same type: swapping lips and eyes, say, would compile and just give wrong
// colours. New optional fields belong at the end, with a default.
struct Character {
  // Names the sprite in the atlas and also seeds the background lights, so renaming a character
  // moves them.
  const char* sprite;
  const char* who;
  // bg0 colours the middle of the background glow and, lightened, the soft lights; bg1 is what the
  // glow fades to at the rim.
  Rgb bg0, bg1;
  Rgb skin;
  // hair is the main tone, from which darker shades for the lower ends, outlines and brows are
  // derived. hairLight is used at the top of each hair gradient and for strands and curl
  // highlights.
  Rgb hair, hairLight;
  Hair hairStyle;
  Rgb eyes;
  Rgb lips;
  // Also tints the eye shadow, so a new dress colour slightly changes the face.
  Rgb outfit;
  Outfit outfitStyle;
  Jewel jewel;
  Rgb accent;  // flower, hairpin, choker or tie colour
  // Widens the jaw, narrows the eyes, thickens the brows and replaces lashes and painted lips with
  // a plain mouth line and stubble. Hair and clothes are chosen separately.
  bool male = false;
  bool freckles = false;
  bool flower = false;  // a flower over the ear
  bool hairpin = false;
  bool choker = false;
  bool necklace = false;
};

// Strokes the current path and uses it up. Width, cap and join stay set on the context afterwards,
// so code that strokes without this helper must set its own width.
void strokeC(cairo_t* cr, Rgb c, double w) {
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Expects a finished path on the context. top and bottom place the gradient and need not match the
// shape exactly: from 20 to 190 the pure hair colour sits at about y 80. The fill keeps the path
// so that the outline can follow it, and the stroke then clears it.
void fillHair(cairo_t* cr, const Character& c, double top, double bottom) {
  fillLinear(cr, 0, top, 0, bottom, {{0, c.hairLight}, {0.35, c.hair}, {1, darken(c.hair, 0.35)}}, true);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, darken(c.hair, 0.5));
  cairo_stroke(cr);
}

// Fine strands over a hair shape: curves from a start fan to an end fan.
void strands(cairo_t* cr, const Character& c, double x0, double y0, double x1, double y1, int n, double spread,
             double bend, bool light) {
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i) {
    // t runs from -0.5 to 0.5 across the fan: four strands get -0.5, -0.17, 0.17 and 0.5. A single
    // strand takes the centre, which also avoids dividing by zero.
    double t = n == 1 ? 0 : (i / (n - 1.0) - 0.5);
    cairo_move_to(cr, x0 + t * spread * 0.5, y0);
    // The offset grows along the strand, so the fan opens: with spread 16 the outer strands start
    // 4 units from the centre line and end 9.6 away. bend pushes the two control points in
    // opposite directions for a slight S shape.
    cairo_curve_to(cr, x0 + t * spread + bend, (y0 * 2 + y1) / 3, x1 + t * spread - bend, (y0 + y1 * 2) / 3,
                   x1 + t * spread * 1.2, y1);
  }
  // All strands are stroked as one path, so where they cross the half-transparent colour is not
  // laid on twice.
  strokeC(cr, light ? alpha(c.hairLight, 0.55) : alpha(darken(c.hair, 0.45), 0.5), light ? 1.1 : 0.9);
}

// ------------------------------------------------------------------ hair behind the head

void backHair(cairo_t* cr, const Character& c) {
  // Cases that begin drawing at once rely on this empty path. The layer must be painted before
  // body and face, which cover its middle and leave hair showing around the head and behind the
  // shoulders.
  cairo_new_path(cr);
  switch (c.hairStyle) {
    case Hair::LongWavy:
    case Hair::Voluminous: {
      // Extra volume: each side moves out by 10 units and the crown rises by 5, from y 24 to 19,
      // on the same outline.
      double v = c.hairStyle == Hair::Voluminous ? 10 : 0;
      cairo_move_to(cr, kC, 24 - v * 0.5);
      cairo_curve_to(cr, 52 - v, 22, 40 - v, 70, 46 - v, 110);
      cairo_curve_to(cr, 50 - v, 140, 30 - v, 150, 40 - v, 190);
      cairo_line_to(cr, 160 + v, 190);
      cairo_curve_to(cr, 170 + v, 150, 150 + v, 140, 154 + v, 110);
      cairo_curve_to(cr, 160 + v, 70, 148 + v, 22, kC, 24 - v * 0.5);
      cairo_close_path(cr);
      fillHair(cr, c, 20, 190);
      strands(cr, c, 62, 60, 46, 180, 4, 16, 10, true);
      strands(cr, c, 138, 60, 154, 180, 4, 16, -10, true);
      break;
    }
    case Hair::HimeStraight:
      cairo_move_to(cr, kC, 26);
      cairo_curve_to(cr, 56, 26, 50, 60, 52, 100);
      cairo_line_to(cr, 50, 186);
      cairo_line_to(cr, 150, 186);
      cairo_line_to(cr, 148, 100);
      cairo_curve_to(cr, 150, 60, 144, 26, kC, 26);
      cairo_close_path(cr);
      fillHair(cr, c, 20, 186);
      strands(cr, c, 58, 70, 56, 182, 3, 10, 0, true);
      strands(cr, c, 142, 70, 144, 182, 3, 10, 0, true);
      break;
    case Hair::Bob:
      cairo_move_to(cr, kC, 26);
      cairo_curve_to(cr, 54, 26, 48, 70, 52, 120);
      cairo_curve_to(cr, 54, 136, 70, 140, 80, 136);
      cairo_line_to(cr, 124, 136);
      cairo_curve_to(cr, 134, 140, 148, 134, 150, 120);
      cairo_curve_to(cr, 152, 70, 146, 26, kC, 26);
      cairo_close_path(cr);
      fillHair(cr, c, 22, 140);
      break;
    case Hair::Curly: {
      // A fixed seed gives the same curls at each run. The numbers are drawn in sequence, so
      // adding or removing one draw rearranges all the curls after it.
      Rng rng(7);
      for (int i = 0; i < 46; ++i) {
        // The y axis points down, so negative angles lie above the centre: the range goes from the
        // left side over the crown to just below the right side.
        double a = rng.range(-kPi, 0.15 * kPi);
        double r = rng.range(44, 62);
        double x = kC + std::cos(a) * r * 1.05, y = 88 + std::sin(a) * r * 0.95;
        if (i >= 30) {  // curls falling on both sides down to the shoulders
          x = (i % 2 ? 50 : 150) + rng.range(-12, 12);
          y = rng.range(95, 165);
        }
        // Each curl is filled and outlined on its own, over the earlier ones, which makes the mass
        // look like separate ringlets. The short arc that follows puts a highlight on its upper
        // left.
        cairo_new_path(cr);
        cairo_arc(cr, x, y, rng.range(13, 19), 0, 2 * kPi);
        fillHair(cr, c, y - 18, y + 18);
        cairo_new_path(cr);
        cairo_arc(cr, x - 3, y - 3, rng.range(5, 9), kPi, 1.8 * kPi);
        strokeC(cr, alpha(c.hairLight, 0.6), 1.3);
      }
      break;
    }
    case Hair::Ponytail:
      // the tail swings out behind the right shoulder
      cairo_move_to(cr, 128, 40);
      cairo_curve_to(cr, 176, 44, 178, 100, 166, 150);
      cairo_curve_to(cr, 160, 170, 150, 180, 142, 186);
      cairo_curve_to(cr, 150, 150, 156, 110, 134, 62);
      cairo_close_path(cr);
      fillHair(cr, c, 40, 186);
      strands(cr, c, 150, 60, 154, 176, 4, 10, 6, true);
      cairo_new_path(cr);
      // The cap over the skull is drawn after the tail and so hides its root.
      cairo_move_to(cr, kC, 28);
      cairo_curve_to(cr, 58, 28, 56, 70, 60, 96);
      cairo_line_to(cr, 140, 96);
      cairo_curve_to(cr, 144, 70, 142, 28, kC, 28);
      cairo_close_path(cr);
      fillHair(cr, c, 24, 96);
      break;
    case Hair::Buns:
      // s mirrors a shape about the centre line: here the buns sit at x 60 and 140. The same loop
      // form is used for ears, eyes and earrings.
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, kC + s * 40, 38, 20, 0, 2 * kPi);
        fillHair(cr, c, 18, 58);
        cairo_new_path(cr);
        cairo_arc(cr, kC + s * 40, 38, 13, kPi * 0.9, kPi * 1.9);
        strokeC(cr, alpha(c.hairLight, 0.6), 1.4);
      }
      cairo_new_path(cr);
      cairo_move_to(cr, kC, 28);
      cairo_curve_to(cr, 58, 28, 54, 70, 58, 110);
      cairo_line_to(cr, 142, 110);
      cairo_curve_to(cr, 146, 70, 142, 28, kC, 28);
      cairo_close_path(cr);
      fillHair(cr, c, 24, 110);
      break;
    case Hair::Updo:
      // The knot goes first so the cap below can overlap its lower edge and the two look joined.
      cairo_new_path(cr);
      ellipse(cr, kC + 4, 26, 30, 20);
      fillHair(cr, c, 6, 46);
      strands(cr, c, kC - 18, 20, kC + 24, 30, 3, 8, -6, true);
      cairo_new_path(cr);
      cairo_move_to(cr, kC, 32);
      cairo_curve_to(cr, 60, 32, 56, 66, 60, 96);
      cairo_line_to(cr, 140, 96);
      cairo_curve_to(cr, 144, 66, 140, 32, kC, 32);
      cairo_close_path(cr);
      fillHair(cr, c, 28, 96);
      break;
    // Both styles have the same loose hair behind; the plait itself is added in frontHair.
    case Hair::Braid:
    case Hair::Shoulder:
      cairo_move_to(cr, kC, 26);
      cairo_curve_to(cr, 54, 26, 48, 66, 52, 110);
      cairo_curve_to(cr, 54, 140, 50, 150, 56, 160);
      cairo_line_to(cr, 144, 160);
      cairo_curve_to(cr, 150, 150, 146, 140, 148, 110);
      cairo_curve_to(cr, 152, 66, 146, 26, kC, 26);
      cairo_close_path(cr);
      fillHair(cr, c, 22, 160);
      strands(cr, c, 60, 70, 56, 154, 3, 10, 4, true);
      strands(cr, c, 140, 70, 144, 154, 3, 10, -4, true);
      break;
    case Hair::Pixie:
      cairo_move_to(cr, kC, 26);
      cairo_curve_to(cr, 60, 24, 54, 60, 60, 94);
      cairo_line_to(cr, 140, 94);
      cairo_curve_to(cr, 146, 60, 140, 24, kC, 26);
      cairo_close_path(cr);
      fillHair(cr, c, 22, 94);
      break;
    case Hair::ManShort:
      cairo_move_to(cr, kC, 28);
      cairo_curve_to(cr, 60, 28, 58, 60, 62, 90);
      cairo_line_to(cr, 138, 90);
      cairo_curve_to(cr, 142, 60, 140, 28, kC, 28);
      cairo_close_path(cr);
      fillHair(cr, c, 24, 90);
      break;
  }
}

// ------------------------------------------------------------------ body and outfit

void body(cairo_t* cr, const Character& c) {
  const Rgb skin = c.skin, shade = darken(c.skin, 0.18);
  // neck and chest skin
  cairo_new_path(cr);
  // The neck starts at y 112, well above the chin, so that the face painted later overlaps it and
  // no gap can show.
  cairo_move_to(cr, 86, 112);
  cairo_line_to(cr, 86, 146);
  cairo_curve_to(cr, 60, 152, 36, 160, 24, 200);
  cairo_line_to(cr, 176, 200);
  cairo_curve_to(cr, 164, 160, 140, 152, 114, 146);
  cairo_line_to(cr, 114, 112);
  cairo_close_path(cr);
  fillLinear(cr, 0, 110, 0, 200, {{0, shade}, {0.35, skin}, {1, lighten(skin, 0.05)}});
  // the chin's shadow on the neck
  cairo_new_path(cr);
  ellipse(cr, kC, 132, 16, 10);
  // The gradient's centre lies 4 units above the ellipse's, so the shadow is darkest right under
  // the chin and fades out down the neck.
  fillRadial(cr, kC, 128, 0, 16, {{0, alpha(darken(skin, 0.35), 0.55)}, {1, alpha(darken(skin, 0.35), 0)}});
  // collarbones
  cairo_new_path(cr);
  cairo_move_to(cr, 70, 166);
  cairo_curve_to(cr, 80, 162, 90, 164, 96, 168);
  cairo_move_to(cr, 130, 166);
  cairo_curve_to(cr, 120, 162, 110, 164, 104, 168);
  strokeC(cr, alpha(darken(skin, 0.3), 0.35), 1.4);

  const Rgb o = c.outfit, oDark = darken(c.outfit, 0.4), oLight = lighten(c.outfit, 0.25);
  cairo_new_path(cr);
  // Each case must leave one closed outline as the current path, because the fill and stroke after
  // the switch act on whatever is there. Anything painted earlier inside a case has to be finished
  // first, as the shirt is below.
  switch (c.outfitStyle) {
    case Outfit::VDress:
      cairo_move_to(cr, 20, 200);
      cairo_curve_to(cr, 28, 170, 48, 156, 68, 152);
      cairo_line_to(cr, kC, 194);
      cairo_line_to(cr, 132, 152);
      cairo_curve_to(cr, 152, 156, 172, 170, 180, 200);
      cairo_close_path(cr);
      break;
    case Outfit::OffShoulder:
      cairo_move_to(cr, 14, 200);
      cairo_curve_to(cr, 20, 186, 30, 178, 44, 176);
      cairo_curve_to(cr, 70, 184, 130, 184, 156, 176);
      cairo_curve_to(cr, 170, 178, 180, 186, 186, 200);
      cairo_close_path(cr);
      break;
    case Outfit::Qipao:
      cairo_move_to(cr, 20, 200);
      cairo_curve_to(cr, 28, 168, 52, 154, 84, 148);
      cairo_line_to(cr, 84, 126);
      cairo_curve_to(cr, 94, 130, 106, 130, 116, 126);
      cairo_line_to(cr, 116, 148);
      cairo_curve_to(cr, 148, 154, 172, 168, 180, 200);
      cairo_close_path(cr);
      break;
    case Outfit::Halter:
      cairo_move_to(cr, 60, 200);
      cairo_curve_to(cr, 66, 180, 72, 168, 88, 140);
      cairo_line_to(cr, 92, 140);
      cairo_curve_to(cr, 94, 166, 106, 166, 108, 140);
      cairo_line_to(cr, 112, 140);
      cairo_curve_to(cr, 128, 168, 134, 180, 140, 200);
      cairo_close_path(cr);
      break;
    case Outfit::Sweetheart:
      cairo_move_to(cr, 30, 200);
      cairo_curve_to(cr, 36, 186, 44, 180, 54, 178);
      cairo_curve_to(cr, 70, 172, 90, 176, kC, 186);
      cairo_curve_to(cr, 110, 176, 130, 172, 146, 178);
      cairo_curve_to(cr, 156, 180, 164, 186, 170, 200);
      cairo_close_path(cr);
      break;
    case Outfit::Blazer:
    case Outfit::Tuxedo:
      // shirt
      cairo_move_to(cr, 70, 200);
      cairo_line_to(cr, 84, 144);
      cairo_line_to(cr, 116, 144);
      cairo_line_to(cr, 130, 200);
      cairo_close_path(cr);
      setColor(cr, hex(0xf6f6f8));
      cairo_fill(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, 84, 138);
      cairo_line_to(cr, kC, 156);
      cairo_line_to(cr, 116, 138);
      cairo_line_to(cr, 120, 150);
      cairo_line_to(cr, kC, 166);
      cairo_line_to(cr, 80, 150);
      cairo_close_path(cr);
      setColor(cr, hex(0xffffff));
      cairo_fill_preserve(cr);
      strokeC(cr, hex(0xc9ccd4), 1);
      // jacket with lapels
      cairo_new_path(cr);
      // Two separate closed halves that meet only at the bottom centre (100, 200), so the shirt
      // and collar stay visible in the V between them.
      cairo_move_to(cr, 16, 200);
      cairo_curve_to(cr, 24, 166, 50, 152, 82, 146);
      cairo_line_to(cr, kC, 200);
      cairo_close_path(cr);
      cairo_move_to(cr, 184, 200);
      cairo_curve_to(cr, 176, 166, 150, 152, 118, 146);
      cairo_line_to(cr, kC, 200);
      cairo_close_path(cr);
      break;
  }
  // The path is kept for the outline stroke below. Light, plain and dark tones are derived from
  // the one outfit colour, so a character needs just a single value.
  fillLinear(cr, 0, 140, 0, 200, {{0, oLight}, {0.5, o}, {1, oDark}}, true);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, darken(o, 0.55));
  cairo_stroke(cr);
  // sheen along the cloth
  cairo_new_path(cr);
  cairo_move_to(cr, 40, 190);
  cairo_curve_to(cr, 48, 176, 58, 168, 70, 164);
  strokeC(cr, alpha(lighten(o, 0.6), 0.45), 2.5);
  // Trims, lapels and ties come after the shared fill, which would otherwise paint over them.
  if (c.outfitStyle == Outfit::Qipao) {
    // the high collar's trim and a knot button
    cairo_new_path(cr);
    cairo_move_to(cr, 84, 128);
    cairo_curve_to(cr, 94, 132, 106, 132, 116, 128);
    strokeC(cr, hex(0xf3cf5a), 2.2);
    cairo_new_path(cr);
    cairo_move_to(cr, 110, 140);
    cairo_curve_to(cr, 124, 150, 128, 160, 132, 176);
    strokeC(cr, hex(0xf3cf5a), 1.8);
    cairo_new_path(cr);
    cairo_arc(cr, 112, 142, 2.6, 0, 2 * kPi);
    setColor(cr, hex(0xf3cf5a));
    cairo_fill(cr);
  }
  if (c.outfitStyle == Outfit::Tuxedo) {
    // satin lapels and a bow tie
    cairo_new_path(cr);
    cairo_move_to(cr, 82, 146);
    cairo_line_to(cr, 92, 176);
    cairo_line_to(cr, 74, 160);
    cairo_close_path(cr);
    cairo_move_to(cr, 118, 146);
    cairo_line_to(cr, 108, 176);
    cairo_line_to(cr, 126, 160);
    cairo_close_path(cr);
    // White at 12% opacity only lifts the jacket's own colour, so the satin effect works on any
    // cloth.
    setColor(cr, alpha(hex(0xffffff), 0.12));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The bow is two triangles touching at (100, 152); the small disc drawn afterwards covers the
    // point where they meet.
    cairo_move_to(cr, kC, 152);
    cairo_line_to(cr, 86, 144);
    cairo_line_to(cr, 86, 160);
    cairo_close_path(cr);
    cairo_move_to(cr, kC, 152);
    cairo_line_to(cr, 114, 144);
    cairo_line_to(cr, 114, 160);
    cairo_close_path(cr);
    setColor(cr, c.accent);
    cairo_fill_preserve(cr);
    strokeC(cr, darken(c.accent, 0.5), 1);
    cairo_new_path(cr);
    cairo_arc(cr, kC, 152, 3.5, 0, 2 * kPi);
    setColor(cr, darken(c.accent, 0.2));
    cairo_fill(cr);
  }
  if (c.outfitStyle == Outfit::Blazer) {
    cairo_new_path(cr);
    cairo_move_to(cr, kC, 150);
    cairo_line_to(cr, 95, 156);
    cairo_line_to(cr, 97, 190);
    cairo_line_to(cr, kC, 198);
    cairo_line_to(cr, 103, 190);
    cairo_line_to(cr, 105, 156);
    cairo_close_path(cr);
    setColor(cr, c.accent);
    cairo_fill(cr);
  }
}

// ------------------------------------------------------------------ the face

void face(cairo_t* cr, const Character& c) {
  const Rgb skin = c.skin;
  // Pushes the lower face outwards: for a man the jaw corners move from x 86 and 114 to 83 and
  // 117, and the curve above them widens by up to 6.
  const double jaw = c.male ? 6 : 0;
  // ears
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    ellipse(cr, kC + s * 37, 92, 6, 10);
    setColor(cr, darken(skin, 0.08));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, kC, 40);
  cairo_curve_to(cr, 80, 40, 64, 55, 64, 82);
  cairo_curve_to(cr, 64, 103, 72 - jaw, 118, 86 - jaw * 0.5, 130);
  cairo_curve_to(cr, 92, 136, 108, 136, 114 + jaw * 0.5, 130);
  cairo_curve_to(cr, 128 + jaw, 118, 136, 103, 136, 82);
  cairo_curve_to(cr, 136, 55, 120, 40, kC, 40);
  cairo_close_path(cr);
  // The inner circle sits left of and above the outer one, so the light seems to come from the
  // upper left. The path is kept for the contour.
  fillRadial2(cr, 96, 78, 4, kC, 88, 56, {{0, lighten(skin, 0.12)}, {0.6, skin}, {1, darken(skin, 0.2)}}, true);
  cairo_set_line_width(cr, 1);
  setColor(cr, alpha(darken(skin, 0.45), 0.6));
  cairo_stroke(cr);
  // cheeks
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    ellipse(cr, kC + s * 22, 108, 10, 6);
    fillRadial(cr, kC + s * 22, 108, 0, 10,
               {{0, alpha(hex(0xf07a80), c.male ? 0.12 : 0.38)}, {1, alpha(hex(0xf07a80), 0)}});
  }
  if (c.freckles) {
    // Seeded separately, so the freckles do not depend on other random details; odd and even dots
    // alternate between the cheeks.
    Rng rng(11);
    for (int i = 0; i < 16; ++i) {
      double s = i % 2 ? -1 : 1;
      cairo_new_path(cr);
      cairo_arc(cr, kC + s * rng.range(10, 26), rng.range(98, 110), 0.9, 0, 2 * kPi);
      setColor(cr, alpha(hex(0x9a5a30), 0.55));
      cairo_fill(cr);
    }
  }
  // eyes
  for (int s = -1; s <= 1; s += 2) {
    // The eyes centre on x 84.5 and 115.5. Everything in this loop is placed from ex, ey, w and h,
    // so the parts move and scale together.
    const double ex = kC + s * 15.5, ey = 90;
    const double w = c.male ? 8.5 : 10.2, h = c.male ? 4.2 : 5.8;
    if (!c.male) {  // a touch of eye shadow
      cairo_new_path(cr);
      ellipse(cr, ex, ey - 4, w + 2, h + 2);
      // Half outfit colour, half mauve, at low opacity. It is painted before the white of the eye,
      // which leaves it showing mainly above the lid.
      setColor(cr, alpha(mix(c.outfit, hex(0x8a5a7a), 0.5), 0.22));
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, ex - w, ey + 0.5);
    // The upper curve is pulled 1.3 times as far as the lower one, giving a higher arch on top.
    cairo_curve_to(cr, ex - w * 0.5, ey - h * 1.3, ex + w * 0.5, ey - h * 1.3, ex + w, ey - 0.5);
    cairo_curve_to(cr, ex + w * 0.5, ey + h, ex - w * 0.5, ey + h, ex - w, ey + 0.5);
    cairo_close_path(cr);
    setColor(cr, hex(0xfdfbf8));
    cairo_fill_preserve(cr);
    // The iris is deliberately larger than the opening: in a woman's eye its radius is 6.4, while
    // the lid rises about 5.7 above the centre. The clip trims it to the eye's shape, and without
    // the matching restore the lashes and all later parts would be cut to this eye too.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, ex + s * 0.5, ey, h + 0.6, 0, 2 * kPi);
    fillRadial(cr, ex, ey + 1, 0.5, h + 0.6, {{0, lighten(c.eyes, 0.35)}, {0.7, c.eyes}, {1, darken(c.eyes, 0.5)}});
    cairo_new_path(cr);
    cairo_arc(cr, ex + s * 0.5, ey, h * 0.45, 0, 2 * kPi);
    setColor(cr, hex(0x101010));
    cairo_fill(cr);
    cairo_new_path(cr);
    // This offset is not mirrored by s, so both eyes catch the light from the same side.
    cairo_arc(cr, ex + s * 0.5 - 1.6, ey - 1.6, 1.5, 0, 2 * kPi);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_restore(cr);
    // upper lid and lashes
    cairo_new_path(cr);
    // Slightly wider and higher than the eye's own outline, so the line covers the edge of the
    // white.
    cairo_move_to(cr, ex - w - 0.5, ey + 0.8);
    cairo_curve_to(cr, ex - w * 0.5, ey - h * 1.35, ex + w * 0.5, ey - h * 1.35, ex + w + 0.5, ey - 0.8);
    strokeC(cr, hex(0x1a1210), c.male ? 1.6 : 2.3);
    if (!c.male) {
      cairo_new_path(cr);
      // Multiplying by s puts the lash on the outer corner of either eye: on the right it runs
      // from x 126 to 129.2, and up.
      double ox = ex + s * (w + 0.3), oy = ey - 0.8;
      cairo_move_to(cr, ox, oy);
      cairo_line_to(cr, ox + s * 3.2, oy - 2.6);
      strokeC(cr, hex(0x1a1210), 1.4);
    }
    // brow
    cairo_new_path(cr);
    cairo_move_to(cr, ex - s * 10, 79 + (c.male ? 0 : 0));
    cairo_curve_to(cr, ex - s * 4, 73.5, ex + s * 4, 73.5, ex + s * 11, 77.5);
    // The brow is a darker shade of the hair, which keeps it visible even on a platinum head.
    strokeC(cr, darken(c.hair, 0.25), c.male ? 3.2 : 2.0);
  }
  // nose
  cairo_new_path(cr);
  cairo_move_to(cr, kC + 2, 95);
  cairo_curve_to(cr, kC + 4, 102, kC + 5, 106, kC + 2, 109);
  strokeC(cr, alpha(darken(skin, 0.35), 0.5), 1.2);
  cairo_new_path(cr);
  cairo_move_to(cr, kC - 5, 109);
  cairo_curve_to(cr, kC - 2, 111, kC + 2, 111, kC + 5, 109);
  strokeC(cr, alpha(darken(skin, 0.4), 0.6), 1.3);
  // mouth
  const double my = 120, mw = c.male ? 10 : 11;
  if (c.male) {
    cairo_new_path(cr);
    cairo_move_to(cr, kC - mw, my);
    // The right end is one unit higher than the left, a hint of a crooked smile.
    cairo_curve_to(cr, kC - 4, my + 3, kC + 4, my + 3, kC + mw, my - 1);
    strokeC(cr, darken(skin, 0.45), 1.8);
    // stubble
    cairo_new_path(cr);
    cairo_move_to(cr, 76, 112);
    // Two curves between the same end points enclose a thin crescent along the jaw, about 4.5
    // units deep at the chin, so the tint does not reach the mouth at y 120.
    cairo_curve_to(cr, 80, 132, 120, 132, 124, 112);
    cairo_curve_to(cr, 116, 138, 84, 138, 76, 112);
    cairo_close_path(cr);
    setColor(cr, alpha(darken(c.hair, 0.1), 0.14));
    cairo_fill(cr);
  } else {
    cairo_new_path(cr);
    cairo_move_to(cr, kC - mw, my);
    cairo_curve_to(cr, kC - 6, my - 4, kC - 2, my - 4.5, kC, my - 2.5);
    cairo_curve_to(cr, kC + 2, my - 4.5, kC + 6, my - 4, kC + mw, my);
    cairo_curve_to(cr, kC + 6, my + 6.5, kC - 6, my + 6.5, kC - mw, my);
    cairo_close_path(cr);
    // The upper lip is darker and the lower one lighter, as if lit from above; the parting line
    // and the gloss spot go on top.
    fillLinear(cr, 0, my - 4, 0, my + 6, {{0, darken(c.lips, 0.15)}, {0.45, c.lips}, {1, lighten(c.lips, 0.2)}}, false);
    cairo_new_path(cr);
    cairo_move_to(cr, kC - mw + 1, my);
    cairo_curve_to(cr, kC - 4, my + 1.5, kC + 4, my + 1.5, kC + mw - 1, my);
    strokeC(cr, darken(c.lips, 0.45), 1.1);
    cairo_new_path(cr);
    ellipse(cr, kC + 1, my + 3.2, 3.5, 1.2);
    setColor(cr, alpha(hex(0xffffff), 0.45));
    cairo_fill(cr);
  }
}

// ------------------------------------------------------------------ hair in front of the face

void frontHair(cairo_t* cr, const Character& c) {
  // This layer is painted over the finished face, so each outline has to curve back above the eyes
  // and leave them free.
  cairo_new_path(cr);
  switch (c.hairStyle) {
    case Hair::LongWavy:
    case Hair::Voluminous:
      // side-swept fringe and a lock down each cheek
      cairo_move_to(cr, 60, 96);
      cairo_curve_to(cr, 56, 50, 80, 30, 112, 32);
      cairo_curve_to(cr, 138, 34, 146, 60, 142, 100);
      cairo_curve_to(cr, 136, 78, 128, 60, 116, 52);
      cairo_curve_to(cr, 104, 66, 84, 70, 70, 72);
      cairo_curve_to(cr, 66, 80, 64, 88, 60, 96);
      cairo_close_path(cr);
      fillHair(cr, c, 30, 100);
      strands(cr, c, 110, 36, 74, 68, 3, 10, -6, true);
      cairo_new_path(cr);
      cairo_move_to(cr, 64, 86);
      cairo_curve_to(cr, 54, 110, 66, 130, 56, 156);
      cairo_curve_to(cr, 70, 140, 72, 112, 68, 90);
      cairo_close_path(cr);
      fillHair(cr, c, 86, 156);
      break;
    case Hair::HimeStraight:
      // blunt fringe and straight side locks
      cairo_move_to(cr, 62, 96);
      cairo_curve_to(cr, 58, 46, 80, 32, kC, 32);
      cairo_curve_to(cr, 120, 32, 142, 46, 138, 96);
      // From here the outline turns back inside itself: down the right lock, up to y 70, straight
      // across, and down on the left. The open notch from x 68 to 132 shows the face under a blunt
      // fringe.
      cairo_line_to(cr, 132, 96);
      cairo_line_to(cr, 132, 70);
      cairo_line_to(cr, 68, 70);
      cairo_line_to(cr, 68, 96);
      cairo_close_path(cr);
      fillHair(cr, c, 30, 96);
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, kC + s * 38, 66);
        cairo_line_to(cr, kC + s * 38, 128);
        cairo_line_to(cr, kC + s * 30, 128);
        cairo_line_to(cr, kC + s * 31, 70);
        cairo_close_path(cr);
        fillHair(cr, c, 66, 128);
      }
      // With spread 50 the lower ends reach 30 units to either side, x 70 to 130, just inside the
      // fringe's edges. Zero bend keeps the strands straight.
      strands(cr, c, kC, 36, kC, 68, 6, 50, 0, true);
      break;
    case Hair::Bob:
      cairo_move_to(cr, 60, 110);
      cairo_curve_to(cr, 54, 48, 84, 30, 118, 34);
      cairo_curve_to(cr, 140, 38, 148, 70, 142, 110);
      cairo_curve_to(cr, 138, 84, 130, 66, 118, 56);
      cairo_curve_to(cr, 100, 62, 86, 58, 76, 64);
      cairo_curve_to(cr, 68, 76, 64, 92, 60, 110);
      cairo_close_path(cr);
      fillHair(cr, c, 30, 110);
      strands(cr, c, 112, 38, 80, 62, 3, 12, -4, true);
      break;
    case Hair::Curly: {
      Rng rng(19);
      for (int i = 0; i < 9; ++i) {
        // Nine curls step from x 66 to 134. The distance from the middle one lowers the rest by 3
        // units per step, from y 46 to 58 at the ends, so they follow the hairline before the
        // small random shift.
        double x = 66 + i * 8.5 + rng.range(-2, 2), y = 46 + std::abs(i - 4) * 3 + rng.range(-2, 2);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, rng.range(9, 12), 0, 2 * kPi);
        fillHair(cr, c, y - 12, y + 12);
        cairo_new_path(cr);
        cairo_arc(cr, x - 2, y - 2, 5, kPi, 1.8 * kPi);
        strokeC(cr, alpha(c.hairLight, 0.6), 1.2);
      }
      break;
    }
    case Hair::Ponytail:
    case Hair::Updo:
    case Hair::Buns:
      // hair pulled back: a smooth cap with a side parting
      cairo_move_to(cr, 64, 84);
      cairo_curve_to(cr, 60, 46, 82, 32, kC, 32);
      cairo_curve_to(cr, 122, 32, 142, 46, 136, 84);
      cairo_curve_to(cr, 130, 62, 114, 50, 92, 52);
      cairo_curve_to(cr, 78, 56, 68, 68, 64, 84);
      cairo_close_path(cr);
      fillHair(cr, c, 30, 84);
      strands(cr, c, 92, 36, 70, 72, 3, 10, -4, true);
      strands(cr, c, 104, 36, 130, 70, 3, 10, 4, true);
      // Adds a band of hair across the forehead, roughly y 50 to 60 in the middle, which sets this
      // style apart from the other two sharing the cap.
      if (c.hairStyle == Hair::Buns) {
        cairo_new_path(cr);
        cairo_move_to(cr, 66, 70);
        cairo_curve_to(cr, 76, 56, 124, 56, 134, 70);
        cairo_line_to(cr, 128, 64);
        cairo_curve_to(cr, 120, 44, 80, 44, 72, 64);
        cairo_close_path(cr);
        fillHair(cr, c, 44, 70);
      }
      break;
    case Hair::Braid:
    case Hair::Shoulder:
      cairo_move_to(cr, 62, 100);
      cairo_curve_to(cr, 56, 48, 80, 30, 104, 32);
      cairo_curve_to(cr, 130, 34, 146, 56, 140, 100);
      cairo_curve_to(cr, 136, 76, 122, 58, 100, 56);
      cairo_curve_to(cr, 84, 60, 70, 72, 62, 100);
      cairo_close_path(cr);
      fillHair(cr, c, 30, 100);
      strands(cr, c, 100, 36, 72, 76, 3, 10, -4, true);
      strands(cr, c, 104, 36, 132, 78, 3, 10, 4, true);
      if (c.hairStyle == Hair::Braid) {
        // a braid over the left shoulder
        for (int i = 0; i < 6; ++i) {
          // Links are 13 units apart but 16 high, so each overlaps the one before. They swing 3
          // units left and right while drifting slowly left, from (63, 112) to (61.5, 177), which
          // leads to the hair tie at y 190.
          double x = 66 - i * 1.5 + (i % 2 ? 3 : -3), y = 112 + i * 13;
          cairo_new_path(cr);
          ellipse(cr, x, y, 9, 8);
          // A separate gradient and outline for each link keeps them apart; one fill for all would
          // flatten the plait.
          fillHair(cr, c, y - 8, y + 8);
        }
        cairo_new_path(cr);
        cairo_arc(cr, 60, 190, 4, 0, 2 * kPi);
        setColor(cr, c.accent);
        cairo_fill(cr);
      }
      break;
    case Hair::Pixie:
      cairo_move_to(cr, 62, 92);
      cairo_curve_to(cr, 56, 44, 84, 26, 112, 30);
      cairo_curve_to(cr, 140, 34, 146, 60, 138, 90);
      cairo_curve_to(cr, 134, 70, 126, 60, 116, 56);
      cairo_curve_to(cr, 104, 70, 90, 70, 78, 74);
      cairo_line_to(cr, 86, 62);
      cairo_curve_to(cr, 76, 66, 68, 76, 62, 92);
      cairo_close_path(cr);
      fillHair(cr, c, 28, 92);
      strands(cr, c, 112, 34, 86, 66, 4, 12, -4, true);
      break;
    case Hair::ManShort:
      cairo_move_to(cr, 63, 84);
      cairo_curve_to(cr, 58, 40, 84, 26, 106, 28);
      cairo_curve_to(cr, 132, 30, 144, 48, 137, 84);
      cairo_curve_to(cr, 134, 68, 128, 58, 118, 54);
      cairo_curve_to(cr, 104, 60, 86, 58, 74, 58);
      cairo_curve_to(cr, 68, 66, 65, 74, 63, 84);
      cairo_close_path(cr);
      fillHair(cr, c, 26, 84);
      strands(cr, c, 104, 32, 80, 56, 4, 14, -6, true);
      break;
  }
}

// Comes last so that earrings, flower and pin lie on top of the side locks. The pieces are
// independent: one earring type is picked by jewel, while each flag adds its own item.
void jewellery(cairo_t* cr, const Character& c) {
  const Rgb gold = hex(0xf3c44e);
  for (int s = -1; s <= 1; s += 2) {
    // Uses the ear's own x, and y 102 is the ear's lowest point. If the ears in face move, these
    // numbers must follow.
    const double x = kC + s * 37, y = 102;
    cairo_new_path(cr);
    switch (c.jewel) {
      case Jewel::GoldHoops:
        cairo_arc(cr, x, y + 8, 7, 0, 2 * kPi);
        strokeC(cr, gold, 2);
        break;
      case Jewel::Pearls:
        cairo_arc(cr, x, y + 2, 3.6, 0, 2 * kPi);
        fillRadial(cr, x - 1, y + 1, 0, 4, {{0, hex(0xffffff)}, {1, hex(0xd8d2c4)}});
        break;
      case Jewel::Studs:
        star(cr, x, y + 1, 4, 1.6, 4);
        setColor(cr, hex(0xe8f4ff));
        cairo_fill(cr);
        break;
      case Jewel::Drops:
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 6);
        strokeC(cr, gold, 1.2);
        cairo_new_path(cr);
        ellipse(cr, x, y + 11, 3, 5);
        setColor(cr, c.accent);
        cairo_fill(cr);
        break;
      case Jewel::None: break;
    }
  }
  if (c.necklace) {
    for (int i = -7; i <= 7; ++i) {
      // t goes from -1 to 1, and the divisor is a floating-point number since integer division
      // would leave only -1, 0 and 1. The height 1 - t * t hangs the row from y 150 at the ends to
      // 160 in the middle.
      double t = i / 7.0;
      cairo_new_path(cr);
      cairo_arc(cr, kC + t * 24, 150 + 10 * (1 - t * t), 2.6, 0, 2 * kPi);
      fillRadial(cr, kC + t * 24 - 0.8, 149 + 10 * (1 - t * t), 0, 3, {{0, hex(0xffffff)}, {1, hex(0xcfc8b8)}});
    }
  }
  if (c.choker) {
    cairo_new_path(cr);
    // The ends match the neck's edges at x 86 and 114, so the band spans it exactly.
    cairo_move_to(cr, 86, 132);
    cairo_curve_to(cr, 94, 136, 106, 136, 114, 132);
    strokeC(cr, c.accent, 4);
    cairo_new_path(cr);
    star(cr, kC, 137, 3.5, 1.5, 4);
    setColor(cr, hex(0xe8f4ff));
    cairo_fill(cr);
  }
  if (c.flower) {
    const double fx = 62, fy = 66;
    for (int i = 0; i < 6; ++i) {
      // Six petals, 60 degrees apart and 8 units from the centre. With a radius of 7 they overlap,
      // and the yellow disc hides where they meet.
      double a = i * kPi / 3;
      cairo_new_path(cr);
      ellipse(cr, fx + 8 * std::cos(a), fy + 8 * std::sin(a), 7, 7);
      fillRadial(cr, fx + 8 * std::cos(a), fy + 8 * std::sin(a), 0, 7,
                 {{0, lighten(c.accent, 0.3)}, {1, darken(c.accent, 0.15)}});
    }
    cairo_new_path(cr);
    cairo_arc(cr, fx, fy, 4.5, 0, 2 * kPi);
    setColor(cr, hex(0xffd54a));
    cairo_fill(cr);
  }
  if (c.hairpin) {
    // a cherry-blossom pin
    const double fx = 132, fy = 56;
    for (int i = 0; i < 5; ++i) {
      // Subtracting a quarter turn points the first of the five petals straight up.
      double a = i * 2 * kPi / 5 - kPi / 2;
      cairo_new_path(cr);
      ellipse(cr, fx + 5.5 * std::cos(a), fy + 5.5 * std::sin(a), 4.5, 4.5);
      setColor(cr, c.accent);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, fx, fy, 2.5, 0, 2 * kPi);
    setColor(cr, hex(0xfff0a0));
    cairo_fill(cr);
  }
}

// Paints from back to front: background, rear hair, body, face, front hair, jewellery, vignette.
// The outer save and restore pair keeps the round clip from leaking to the caller; the inner one
// ends the enlargement before the vignette.
void portrait(cairo_t* cr, const Character& c) {
  cairo_save(cr);
  cairo_new_path(cr);
  // A radius of 99 leaves a one-pixel transparent margin, so the smoothed edge of the circle is
  // not cut by the picture's border.
  cairo_arc(cr, kC, kC, 99, 0, 2 * kPi);
  cairo_clip(cr);
  // background: a glowing lounge colour with a few soft lights
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kSize, kSize);
  fillRadial2(cr, 70, 50, 5, kC, kC, 130, {{0, lighten(c.bg0, 0.2)}, {0.5, c.bg0}, {1, c.bg1}});
  Rng rng(std::hash<std::string>{}(c.sprite));
  for (int i = 0; i < 7; ++i) {
    // Lights stay in the upper part, where they can show beside the head rather than behind the
    // body.
    double x = rng.range(10, 190), y = rng.range(10, 110), r = rng.range(6, 16);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    fillRadial(cr, x, y, 0, r, {{0, alpha(lighten(c.bg0, 0.7), 0.35)}, {1, alpha(lighten(c.bg0, 0.7), 0)}});
  }
  // the figure is drawn a little larger than its design box so the face fills the round frame
  cairo_save(cr);
  // The three steps apply to a point in reverse order: move (100, 96) to the origin, enlarge, then
  // move to the centre. The top of the face at y 40 lands at 38.4, and the clothes' lower edge at
  // y 200 lands at 214.4, outside the frame, so its outline is never seen.
  cairo_translate(cr, kC, kC);
  cairo_scale(cr, 1.1, 1.1);
  cairo_translate(cr, -kC, -96);
  backHair(cr, c);
  body(cr, c);
  face(cr, c);
  frontHair(cr, c);
  jewellery(cr, c);
  cairo_restore(cr);
  // a rim light along the edge and a soft vignette
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kSize, kSize);
  // Nothing is darkened within 80 units of the centre; from there black grows to 35% at 100, just
  // past the clip's edge.
  fillRadial(cr, kC, kC, 80, 100, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0.35}}});
  cairo_restore(cr);
}

// Entries are positional. The flags after accent are male, freckles, flower, hairpin, choker and
// necklace, and those left out stay false: "false, false, false, true" switches on only the
// hairpin. To set a later flag, the earlier ones must be written too.
const Character kCast[] = {
    // Olivia (us): long wavy blonde hair, blue eyes, red dress
    {"face_0", "Olivia, long wavy blonde hair, red dress", hex(0x2c5db8), hex(0x0f1f4a), hex(0xf6d5bd), hex(0xe9bd62),
     hex(0xfbe7a8), Hair::LongWavy, hex(0x3f7fd0), hex(0xd8344a), hex(0xc81d2e), Outfit::VDress, Jewel::Studs,
     hex(0xffffff)},
    // Sakura (jp): straight black hair with a blunt fringe, cherry-blossom pin
    {"face_1", "Sakura, black straight hair with a fringe, blossom pin", hex(0xd86a9a), hex(0x4a1430), hex(0xf8e0cc),
     hex(0x1d1a22), hex(0x5a5468), Hair::HimeStraight, hex(0x5a3a28), hex(0xe06a80), hex(0xf2f2f6), Outfit::OffShoulder,
     Jewel::Pearls, hex(0xf7a8c4), false, false, false, true},
    // Daniela (mx): dark voluminous waves, red flower, gold hoops
    {"face_2", "Daniela, dark voluminous waves, red flower, gold hoops", hex(0xe08a2a), hex(0x5a1a08), hex(0xd9a27c),
     hex(0x2e1a12), hex(0x6e4632), Hair::Voluminous, hex(0x5a3218), hex(0xb8243a), hex(0x1f8a5a), Outfit::OffShoulder,
     Jewel::GoldHoops, hex(0xe0203a), false, false, true},
    // Sofia (ca): auburn bob, green eyes, navy blazer
    {"face_3", "Sofia, auburn bob, green eyes, navy blazer", hex(0x3aa0a8), hex(0x0b3038), hex(0xf4d2bc), hex(0x9a3e1c),
     hex(0xd47a44), Hair::Bob, hex(0x3a9a5a), hex(0xc2465a), hex(0x1c2a5a), Outfit::Blazer, Jewel::Pearls,
     hex(0xe8e0d0)},
    // Elena (br): big curls, tan skin, emerald halter
    {"face_4", "Elena, big brown curls, emerald halter dress", hex(0x2aa86a), hex(0x083a22), hex(0xc88a62),
     hex(0x3a2216), hex(0x8a5a3a), Hair::Curly, hex(0x4a2a14), hex(0xa8303a), hex(0xf2b632), Outfit::Halter,
     Jewel::GoldHoops, hex(0xffffff)},
    // Lucia (sg): sleek black ponytail, white dress, drop earrings
    {"face_5", "Lucia, sleek black ponytail, white dress, ruby drops", hex(0xc8283a), hex(0x3a0810), hex(0xf0cfb0),
     hex(0x141218), hex(0x4a4658), Hair::Ponytail, hex(0x3a2418), hex(0xc8283a), hex(0xf6f4f0), Outfit::VDress,
     Jewel::Drops, hex(0xd0102a)},
    // Mingmei (cn): twin buns, red qipao with gold trim
    {"face_6", "Mingmei, twin buns, red qipao with gold trim", hex(0xe8b030), hex(0x6a2a06), hex(0xf7dcc4),
     hex(0x18141a), hex(0x504858), Hair::Buns, hex(0x3a2418), hex(0xd02a3a), hex(0xc8102e), Outfit::Qipao, Jewel::Studs,
     hex(0xf3cf5a)},
    // Amelia (gb): ginger updo, green eyes, pearl necklace, emerald gown
    {"face_7",      "Amelia, ginger updo, pearl necklace, emerald gown",
     hex(0x7a3ab8), hex(0x1e0a3a),
     hex(0xf8dcc8), hex(0xc2561c),
     hex(0xf09a50), Hair::Updo,
     hex(0x3aa05a), hex(0xc04a5a),
     hex(0x0f6a48), Outfit::Sweetheart,
     Jewel::Pearls, hex(0xffffff),
     false,         false,
     false,         false,
     false,         true},
    // Lily (nz): light brown braid, freckles, sky-blue dress
    {"face_8", "Lily, light brown braid, freckles, sky-blue dress", hex(0x4ab0e0), hex(0x0a3050), hex(0xf7d8c0),
     hex(0x8a5a32), hex(0xc8925a), Hair::Braid, hex(0x5a8a3a), hex(0xd45a6a), hex(0x5ab4ee), Outfit::Sweetheart,
     Jewel::Studs, hex(0xf7d84a), false, true},
    // Lina (de): platinum pixie, ice-blue eyes, black dress and choker
    {"face_9", "Lina, platinum pixie cut, black dress and choker", hex(0x8a8ac8), hex(0x1a1a3a), hex(0xf8e2d4),
     hex(0xe8e2d0), hex(0xffffff), Hair::Pixie, hex(0x6ab0e8), hex(0xb03a5a), hex(0x1a1a22), Outfit::Halter,
     Jewel::Studs, hex(0x101014), false, false, false, false, true},
    // The player, man: short dark hair, tuxedo and a red bow tie
    {"player_face_0", "the player (man's voice): short dark hair, tuxedo, red bow tie", hex(0x2a6ad0), hex(0x0a1a40),
     hex(0xf0c8a8), hex(0x2a1e18), hex(0x5a4434), Hair::ManShort, hex(0x4a3020), hex(0xb06a5a), hex(0x16161c),
     Outfit::Tuxedo, Jewel::None, hex(0xc8102e), true},
    // The player, woman: shoulder-length brown hair, gold dress
    {"player_face_1", "the player (woman's voice): shoulder-length brown hair, gold dress",
     hex(0xd0463a),   hex(0x3a0a14),
     hex(0xf6d4bc),   hex(0x5a341e),
     hex(0x9a6a42),   Hair::Shoulder,
     hex(0x5a3a22),   hex(0xd03a50),
     hex(0xe0a82a),   Outfit::Sweetheart,
     Jewel::Drops,    hex(0xf3cf5a),
     false,           false,
     false,           false,
     false,           true},
};

}  // namespace

// Adds one sprite per cast entry, paints it at once through the sprite's own context, and hands
// the atlas to the output only when all portraits are done. A new character therefore needs just a
// table entry, unless it uses a new style.
void makeFaces(Output& out) {
  Atlas atlas("faces");
  for (const Character& c : kCast) {
    // The text in who goes into the sprite's description only and has no effect on the drawing, so
    // it has to be kept in step with the colours and styles by hand.
    Sprite& s = atlas.add(c.sprite, kSize, kSize, std::string("round portrait: ") + c.who);
    portrait(s.picture.cr(), c);
  }
  out.atlas(atlas);
}

}  // namespace velmora::assetgen
