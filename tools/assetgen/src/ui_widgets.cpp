// Buttons, panel frames, toggles, badges and the spinner, and the "ui" atlas that holds them.
#include "ui.hpp"

#include <cmath>
#include <string>

namespace velmora::assetgen {

void goldFrame(cairo_t* cr, double x, double y, double w, double h, double r, double width) {
  cairo_save(cr);
  cairo_new_path(cr);
  roundRect(cr, x, y, w, h, r);
  cairo_set_line_width(cr, width + 2);
  setColor(cr, {0.12, 0.06, 0.0, 0.85});
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = linearPattern(0, y, 0, y + h, goldStops());
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  // The context keeps its own reference to the source pattern, so this drops only the one held
  // here; without it every frame would leak a gradient.
  cairo_pattern_destroy(g);
  // a bright inner line gives the bevel
  cairo_new_path(cr);
  // Puts the 1 px line just inside the gold's inner edge. With width 6 the inset is 2.5, so the
  // line covers 2 to 3 px from the path, and the gold ends at 3. The radius is held at 1 or more
  // for tight corners under wide frames.
  roundRect(cr, x + width / 2 - 0.5, y + width / 2 - 0.5, w - width + 1, h - width + 1, std::max(1.0, r - width / 2));
  cairo_set_line_width(cr, 1);
  setColor(cr, {1, 0.95, 0.75, 0.55});
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Layers a tinted body, a dark outline and a white sheen over roughly the upper 45%. The body's
// alpha stays between 0.9 and 0.94, so a little of whatever lies beneath shows through.
void darkGlass(cairo_t* cr, double x, double y, double w, double h, double r, Rgb tint) {
  cairo_save(cr);
  cairo_new_path(cr);
  roundRect(cr, x, y, w, h, r);
  fillLinear(cr, 0, y, 0, y + h,
             {{0, alpha(lighten(tint, 0.12), 0.92)}, {0.5, alpha(tint, 0.9)}, {1, alpha(darken(tint, 0.4), 0.94)}},
             true);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, {0, 0, 0, 0.6});
  // Strokes the path that the body fill left in place, which is why no new path is begun before
  // it.
  cairo_stroke(cr);
  cairo_new_path(cr);
  roundRect(cr, x + 2, y + 2, w - 4, h * 0.45, std::max(1.0, r - 2));
  fillLinear(cr, 0, y, 0, y + h * 0.45, {{0, {1, 1, 1, 0.16}}, {1, {1, 1, 1, 0.02}}});
  cairo_restore(cr);
}

namespace {

// addWidgetSprites casts its loop index to this type and uses the same index for the name in
// states[], so the order here and there must agree. Loops that stop at 2 rely on Normal and
// Pressed coming first.
enum class State { Normal, Pressed, Disabled };

// Draws from back to front: shadow, lip, face, rim, gloss. The face is inset 6 px at the sides,
// and a press lowers it by 3 px: at h = 100 it spans y 4 to 92 normally and 7 to 95 pressed. The
// radius must stay above 4 because the gloss uses radius - 4; the smallest one passed is 16.
void button(cairo_t* cr, int w, int h, Rgb base, State st, double radius) {
  Rgb c = base;
  if (st == State::Pressed) c = darken(base, 0.22);
  // Blending with slate before darkening mutes the hue, so a disabled button differs from a
  // pressed one, which is only darkened.
  if (st == State::Disabled) c = darken(mix(base, hex(0x3a4250), 0.72), 0.35);
  const double m = 6, dy = st == State::Pressed ? 3 : 0;
  const double bx = m, by = m - 2 + dy, bw = w - 2 * m, bh = h - 2 * m;
  // A pressed button casts no shadow, which together with the 3 px drop makes it look pushed in.
  // Disabled buttons keep theirs.
  if (st != State::Pressed) {
    softShadow(
        cr, w, h, [&](cairo_t* t) { roundRect(t, bx, by + 3, bw, bh, radius); }, {0, 0, 0, 0.55}, 4);
  }
  // the lower lip (the button's thickness)
  cairo_new_path(cr);
  // The lip has the face's shape 3 px lower, so only a thin strip remains visible once the face
  // covers it. Pressed, at h = 100, it ends at y 98, still inside the picture.
  roundRect(cr, bx, by + 3, bw, bh, radius);
  setColor(cr, darken(c, 0.55));
  cairo_fill(cr);
  cairo_new_path(cr);
  roundRect(cr, bx, by, bw, bh, radius);
  // The stops at 0.48 and 0.52 sit close together to make a crease across the middle: on a face 88
  // px high the change takes about 3.5 px.
  fillLinear(cr, 0, by, 0, by + bh, {{0, lighten(c, 0.3)}, {0.48, c}, {0.52, darken(c, 0.08)}, {1, darken(c, 0.3)}},
             true);
  cairo_set_line_width(cr, 2);
  setColor(cr, darken(c, 0.6));
  cairo_stroke(cr);
  // highlight rim and gloss
  cairo_new_path(cr);
  // The radius shrinks by the same 2.5 px as the inset, which keeps the rim's corners parallel to
  // the face's.
  roundRect(cr, bx + 2.5, by + 2.5, bw - 5, bh - 5, radius - 2.5);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, alpha(lighten(c, 0.6), st == State::Disabled ? 0.2 : 0.55));
  cairo_stroke(cr);
  if (st != State::Disabled) {
    cairo_new_path(cr);
    roundRect(cr, bx + 6, by + 4, bw - 12, bh * 0.42, radius - 4);
    fillLinear(cr, 0, by + 4, 0, by + 4 + bh * 0.42,
               {{0, {1, 1, 1, st == State::Pressed ? 0.12 : 0.38}}, {1, {1, 1, 1, 0.04}}});
  }
}

// Stacks a gold disc, a coloured disc 5 px smaller and a gloss ellipse, so the uncovered edge of
// the first becomes the ring. At size 120 the radii are 54 and 49. A press moves all three down 2
// px, drops the shadow and darkens the colour.
void roundButton(cairo_t* cr, int size, Rgb base, bool pressed) {
  const double c = size / 2.0, r = size / 2.0 - 6;
  const double dy = pressed ? 2 : 0;
  if (!pressed) {
    softShadow(
        cr, size, size, [&](cairo_t* t) { cairo_arc(t, c, c + 3, r, 0, 2 * kPi); }, {0, 0, 0, 0.55}, 4);
  }
  cairo_new_path(cr);
  cairo_arc(cr, c, c + dy, r, 0, 2 * kPi);
  cairo_pattern_t* g = linearPattern(0, c - r, 0, c + r, goldStops());
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  Rgb in = pressed ? darken(base, 0.25) : base;
  cairo_new_path(cr);
  cairo_arc(cr, c, c + dy, r - 5, 0, 2 * kPi);
  // The inner circle of the gradient lies up and to the left of the centre, so the disc looks like
  // a dome lit from that side.
  fillRadial2(cr, c - r * 0.3, c - r * 0.4 + dy, 2, c, c + dy, r,
              {{0, lighten(in, 0.35)}, {0.7, in}, {1, darken(in, 0.4)}});
  cairo_new_path(cr);
  ellipse(cr, c, c - r * 0.45 + dy, r * 0.62, r * 0.3);
  // The gradient spans the unpressed ellipse exactly: its centre is 0.45 r above the middle and
  // its half-height 0.3 r, which gives 0.75 r down to 0.15 r.
  fillLinear(cr, 0, c - r * 0.75, 0, c - r * 0.15, {{0, {1, 1, 1, pressed ? 0.1 : 0.32}}, {1, {1, 1, 1, 0}}});
}

// The 18 px margin leaves room for the blurred shadow, which is drawn 6 px lower than the panel.
// The cloth pattern and the light are clipped to the panel's shape; the frame and the corner stars
// come after the clip is lifted.
void panel(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
  const double m = 18, r = 34;
  softShadow(
      cr, w, h, [&](cairo_t* t) { roundRect(t, m, m + 6, w - 2 * m, h - 2 * m, r); }, {0, 0, 0, 0.7}, 10);
  cairo_new_path(cr);
  roundRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  fillLinear(cr, 0, m, 0, h - m, {{0, top}, {1, bottom}}, true);
  cairo_save(cr);
  // Clipping uses up the path left by the fill, so the pattern below starts from an empty one. The
  // surrounding save and restore are what remove the clip again.
  cairo_clip(cr);
  // a faint diamond pattern in the cloth of the panel
  cairo_set_line_width(cr, 1);
  setColor(cr, {1, 1, 1, 0.035});
  // Each step adds one falling and one rising diagonal, both h wide. Starting at -h lets the lines
  // that enter from the left reach the lower and upper left corners; the clip hides the overshoot.
  for (double d = -h; d < w + h; d += 28) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + h, h);
    cairo_move_to(cr, d, h);
    cairo_line_to(cr, d + h, 0);
  }
  // Stroking all lines in one call keeps the crossings as faint as the lines; separate strokes
  // would add up their alpha there.
  cairo_stroke(cr);
  // light from above
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fillRadial2(cr, w / 2.0, -h * 0.2, 10, w / 2.0, h * 0.2, w * 0.6, {{0, {1, 1, 1, 0.12}}, {1, {1, 1, 1, 0}}});
  cairo_restore(cr);
  // The path lies 4 px inside the panel, and half of the 6 px gold plus its dark edge is also 4
  // px, so the frame ends flush with the panel's edge.
  goldFrame(cr, m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, r - 4, 6);
  // corner ornaments
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks right or left and the next bit bottom or top. Each star reaches 49 px
    // from the picture's edges, inside the 72 px slice margins that addWidgetSprites sets for
    // panels.
    double x = (i % 2) ? w - m - 22 : m + 22, y = (i / 2) ? h - m - 22 : m + 22;
    cairo_new_path(cr);
    star(cr, x, y, 9, 3.5, 4, 0);
    fillLinear(cr, 0, y - 9, 0, y + 9, goldStops());
  }
}

// The tails are drawn first so that the front band hides their inner 20 px. At 720 by 110 a tail
// runs from x 10 to 74 and the band starts at 54; both the tail and the band's rounded corner end
// within the 90 px slice margin.
void titleRibbon(cairo_t* cr, int w, int h) {
  const double m = 10, fold = 44;
  // folded tails
  for (int s = 0; s < 2; ++s) {
    cairo_new_path(cr);
    if (s == 0) {
      cairo_move_to(cr, m, h * 0.35);
      cairo_line_to(cr, m + fold + 20, h * 0.35);
      cairo_line_to(cr, m + fold + 20, h - m);
      cairo_line_to(cr, m, h - m);
      // This point, 18 px in from the outer edge, cuts the swallowtail notch; closing the path
      // draws its upper side.
      cairo_line_to(cr, m + 18, h * 0.66);
    } else {
      cairo_move_to(cr, w - m, h * 0.35);
      cairo_line_to(cr, w - m - fold - 20, h * 0.35);
      cairo_line_to(cr, w - m - fold - 20, h - m);
      cairo_line_to(cr, w - m, h - m);
      cairo_line_to(cr, w - m - 18, h * 0.66);
    }
    cairo_close_path(cr);
    setColor(cr, hex(0x6e0c1c));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x2a0208));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  roundRect(cr, m + fold, m, w - 2 * (m + fold), h * 0.72, 10);
  fillLinear(cr, 0, m, 0, m + h * 0.72, {{0, hex(0xe23a4a)}, {0.5, hex(0xb0142a)}, {1, hex(0x7a0818)}}, true);
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x3a0410));
  cairo_stroke(cr);
  goldFrame(cr, m + fold + 5, m + 5, w - 2 * (m + fold) - 10, h * 0.72 - 10, 7, 3);
}

// Places twelve dots 30 degrees apart, clockwise from the top, each larger, brighter and more
// opaque than the one before. The radius grows from 5.33 to 9 and the alpha from about 0.22 to 1.
// A turn of 30 degrees puts each dot where its neighbour was, so stepped rotation looks like a
// running tail.
void spinner(cairo_t* cr, int size) {
  const double c = size / 2.0;
  for (int i = 0; i < 12; ++i) {
    double a = i * 2 * kPi / 12 - kPi / 2;
    double t = (i + 1) / 12.0;
    double x = c + (c - 14) * std::cos(a), y = c + (c - 14) * std::sin(a);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 5 + 4 * t, 0, 2 * kPi);
    setColor(cr, alpha(mix(hex(0xb8861c), hex(0xfff3b0), t), 0.15 + 0.85 * t));
    cairo_fill(cr);
  }
}

// The off state is just the gold ring and dark well; the on state adds a tick over the same
// drawing, so swapping the two sprites moves nothing.
void toggle(cairo_t* cr, int size, bool on) {
  const double c = size / 2.0, r = c - 5;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  cairo_pattern_t* g = linearPattern(0, c - r, 0, c + r, goldStops());
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r - 4, 0, 2 * kPi);
  fillLinear(cr, 0, c - r, 0, c + r, {{0, hex(0x0c0a1a)}, {1, hex(0x2a2440)}});
  if (on) {
    cairo_new_path(cr);
    cairo_move_to(cr, c - r * 0.5, c);
    cairo_line_to(cr, c - r * 0.12, c + r * 0.4);
    cairo_line_to(cr, c + r * 0.6, c - r * 0.45);
    cairo_set_line_width(cr, r * 0.3);
    // Cap and join remain set on the context after the return, so anything stroked later on the
    // same picture would inherit them.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x3ae06a));
    cairo_stroke(cr);
  }
}

void pillBadge(cairo_t* cr, int w, int h, Rgb base, const std::string& text, Rgb textTop, Rgb textBottom) {
  const double m = 4;
  cairo_new_path(cr);
  // A radius of half the inner height turns both ends into half circles: a 64 px high badge gets
  // 28.
  roundRect(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
  fillLinear(cr, 0, m, 0, h - m, {{0, lighten(base, 0.3)}, {0.5, base}, {1, darken(base, 0.35)}}, true);
  cairo_set_line_width(cr, 2.5);
  cairo_pattern_t* g = linearPattern(0, m, 0, h - m, goldStops());
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  fancyText(cr, Font::SansBold, h * 0.5, text, w / 2.0, h / 2.0, {{0, textTop}, {1, textBottom}}, darken(base, 0.7), 2,
            1.5);
}

// All positions derive from size, the picture's width, not its height. At 96 the disc is centred
// at y 42 with radius 36, so it spans 6 to 78, the same range as the metal gradient. The ribbon
// tails start behind the disc, which covers their upper ends.
void medal(cairo_t* cr, int size, const Stops& metal, const std::string& number) {
  const double c = size / 2.0;
  // ribbon tails
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, c + s * 6, c);
    cairo_line_to(cr, c + s * 26, size - 4.0);
    cairo_line_to(cr, c + s * 14, size - 12.0);
    cairo_line_to(cr, c + s * 4, size - 2.0);
    cairo_close_path(cr);
    setColor(cr, s < 0 ? hex(0xc8102e) : hex(0x1f43a0));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, c, c - 6, c - 12, 0, 2 * kPi);
  fillLinear(cr, 0, 6, 0, size - 18, metal, true);
  cairo_set_line_width(cr, 2);
  setColor(cr, {0, 0, 0, 0.5});
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c - 6, c - 20, 0, 2 * kPi);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, {1, 1, 1, 0.5});
  cairo_stroke(cr);
  fancyText(cr, Font::SerifBold, size * 0.36, number, c, c - 6, {{0, hex(0xffffff)}, {1, hex(0xe8e0c8)}},
            {0.2, 0.12, 0.02, 0.85}, 2);
}

void burst(cairo_t* cr, int w, int h, Rgb base, const std::string& text) {
  const double cx = w / 2.0, cy = h / 2.0;
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Stretches a unit star into an ellipse that leaves 4 px on each side, so one shape suits any
  // badge proportion.
  cairo_scale(cr, (w - 8) / 2.0, (h - 8) / 2.0);
  star(cr, 0, 0, 1, 0.82, 16, 0);
  // Restoring undoes the scale but not the path, since cairo keeps the path outside the saved
  // state. The outline is then stroked with an even 2.5 px pen instead of a stretched one.
  cairo_restore(cr);
  // The radius follows the width, so only the left and right ends reach the dark stop. On a 200 by
  // 96 badge the top lies 44 px from the centre, or 0.44 of the gradient, short of the base colour
  // at 0.7.
  fillRadial(cr, cx, cy, 0, w / 2.0, {{0, lighten(base, 0.35)}, {0.7, base}, {1, darken(base, 0.35)}}, true);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0xfff0a0));
  cairo_stroke(cr);
  fancyText(cr, Font::SansBold, h * 0.38, text, cx, cy, {{0, hex(0xffffff)}, {1, hex(0xffe070)}}, darken(base, 0.65), 3,
            2);
}

}  // namespace

// Each sprite is drawn right after it is added and before the next add call, so no reference is
// used once the atlas has grown further. A size appears both in add and in the drawing call, and
// the two must be changed together.
void addWidgetSprites(Atlas& atlas) {
  struct Colour {
    const char* name;
    Rgb base;
    const char* use;
  };
  const Colour colours[] = {
      {"blue", hex(0x1f6fe0), "call / check, half, confirm"},
      {"green", hex(0x1f9a4a), "bbing / double, ok, yes"},
      {"purple", hex(0x7a3ac8), "quarter"},
      {"gold", hex(0xe09a18), "half, rewards, start"},
      {"red", hex(0xd0283a), "all-in, exit, no"},
      {"gray", hex(0x5a6272), "die, cancel"},
  };
  const char* states[] = {"normal", "pressed", "disabled"};
  for (auto& c : colours) {
    for (int s = 0; s < 3; ++s) {
      std::string name = std::string("btn_") + c.name + "_" + states[s];
      // The slice margin has to contain the whole rounded corner, or stretching would distort it:
      // 6 px of inset plus radius 24 is 30, below 38. The keys and option buttons keep the same
      // relation with smaller radii.
      Sprite& sp = atlas.add(name, 260, 100, std::string(states[s]) + " button, " + c.name + " (" + c.use + ")")
                       .sliced(38, 38, 38, 38);
      button(sp.picture.cr(), 260, 100, c.base, static_cast<State>(s), 24);
    }
  }
  for (int s = 0; s < 2; ++s) {
    Sprite& sp = atlas.add(std::string("btn_round_") + states[s], 120, 120,
                           std::string(states[s]) + " round icon button (an icon goes on top)");
    roundButton(sp.picture.cr(), 120, hex(0x2a1f5a), s == 1);
  }
  for (int s = 0; s < 2; ++s) {
    Sprite& sp = atlas.add(std::string("btn_key_") + states[s], 150, 96, std::string(states[s]) + " number-pad key")
                     .sliced(30, 30, 30, 30);
    button(sp.picture.cr(), 150, 96, hex(0x3a3f5a), static_cast<State>(s), 16);
  }
  {
    Sprite& on =
        atlas.add("btn_option_on", 240, 84, "option choice, selected (bts_normal element 0)").sliced(32, 32, 32, 32);
    button(on.picture.cr(), 240, 84, hex(0xe09a18), State::Normal, 20);
    Sprite& off = atlas.add("btn_option_off", 240, 84, "option choice, not selected (bts_normal element 1)")
                      .sliced(32, 32, 32, 32);
    button(off.picture.cr(), 240, 84, hex(0x3a3f5a), State::Normal, 20);
    Sprite& son = atlas.add("btn_option_small_on", 170, 72, "small option choice, selected (bts_small element 0)")
                      .sliced(30, 30, 30, 30);
    button(son.picture.cr(), 170, 72, hex(0xe09a18), State::Normal, 18);
    Sprite& soff = atlas.add("btn_option_small_off", 170, 72, "small option choice, not selected (bts_small element 1)")
                       .sliced(30, 30, 30, 30);
    button(soff.picture.cr(), 170, 72, hex(0x3a3f5a), State::Normal, 18);
  }
  {
    Sprite& on = atlas.add("toggle_on", 64, 64, "check box, on");
    toggle(on.picture.cr(), 64, true);
    Sprite& off = atlas.add("toggle_off", 64, 64, "check box, off");
    toggle(off.picture.cr(), 64, false);
  }
  // panels
  {
    Sprite& l = atlas.add("panel_large", 1280, 800, "large pop-up frame (options, coffer, ranking, store)")
                    .sliced(72, 72, 72, 72);
    panel(l.picture.cr(), 1280, 800, hex(0x2a1a5a), hex(0x0e0a26));
    Sprite& m = atlas.add("panel_medium", 1000, 620, "medium pop-up frame (lucky box, VIP setup, refill)")
                    .sliced(72, 72, 72, 72);
    panel(m.picture.cr(), 1000, 620, hex(0x2a1a5a), hex(0x0e0a26));
    Sprite& s = atlas.add("panel_small", 760, 460, "small pop-up frame (questions, results)").sliced(72, 72, 72, 72);
    panel(s.picture.cr(), 760, 460, hex(0x2a1a5a), hex(0x0e0a26));
    Sprite& t = atlas.add("panel_title", 720, 110, "title ribbon across the top of a pop-up").sliced(90, 0, 90, 0);
    titleRibbon(t.picture.cr(), 720, 110);
    Sprite& in =
        atlas.add("panel_inset", 640, 110, "dark field inside a panel (amounts, input)").sliced(26, 26, 26, 26);
    darkGlass(in.picture.cr(), 4, 4, 632, 102, 18, hex(0x0a0818));
    // Set 1 px further in than the glass, with the radius reduced by 1, so the gold follows the
    // glass edge.
    goldFrame(in.picture.cr(), 5, 5, 630, 100, 17, 2);
    Sprite& row = atlas.add("panel_row", 1100, 96, "list row (ranking, store items)").sliced(24, 24, 24, 24);
    darkGlass(row.picture.cr(), 4, 4, 1092, 88, 16, hex(0x221a48));
    Sprite& rowMe = atlas.add("panel_row_me", 1100, 96, "list row of the player's own entry").sliced(24, 24, 24, 24);
    darkGlass(rowMe.picture.cr(), 4, 4, 1092, 88, 16, hex(0x6a4a10));
    goldFrame(rowMe.picture.cr(), 5, 5, 1090, 86, 15, 2.5);
    // One flat colour looks the same at any scale, so a small picture is enough and no slice
    // margins are needed.
    Sprite& dim = atlas.add("dim", 32, 32, "black at 65%: stretch behind a pop-up");
    cairo_set_source_rgba(dim.picture.cr(), 0, 0, 0, 0.65);
    cairo_paint(dim.picture.cr());
  }
  {
    Sprite& sp = atlas.add("spinner", 120, 120, "loading spinner: rotate in 30 degree steps");
    spinner(sp.picture.cr(), 120);
  }
  // badges
  {
    Sprite& vip = atlas.add("badge_vip", 150, 64, "VIP badge");
    pillBadge(vip.picture.cr(), 150, 64, hex(0x18141c), "VIP", hex(0xfff3b0), hex(0xc8901c));
    Sprite& nw = atlas.add("badge_new", 120, 54, "NEW badge");
    pillBadge(nw.picture.cr(), 120, 54, hex(0xd0283a), "NEW", hex(0xffffff), hex(0xffe0a0));
    Sprite& hot = atlas.add("badge_hot", 120, 54, "HOT badge");
    pillBadge(hot.picture.cr(), 120, 54, hex(0xf07a1a), "HOT", hex(0xffffff), hex(0xfff0a0));
    Sprite& free = atlas.add("badge_free", 130, 54, "FREE badge (advertisement rewards)");
    pillBadge(free.picture.cr(), 130, 54, hex(0x1f9a4a), "FREE", hex(0xffffff), hex(0xe0ffe0));
    Sprite& cnt = atlas.add("badge_count", 52, 52, "red notification dot (a number goes on top)");
    cairo_t* cr = cnt.picture.cr();
    cairo_new_path(cr);
    cairo_arc(cr, 26, 26, 22, 0, 2 * kPi);
    fillRadial2(cr, 20, 18, 2, 26, 26, 24, {{0, hex(0xff6a6a)}, {1, hex(0xb0101a)}}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    const char* numbers[] = {"1", "2", "3"};
    // Same order as numbers[]: place 1 takes gold, 2 silver and 3 bronze.
    const Stops metals[] = {goldStops(), silverStops(), bronzeStops()};
    for (int i = 0; i < 3; ++i) {
      Sprite& m = atlas.add(std::string("badge_rank_") + numbers[i], 96, 110,
                            std::string("ranking medal for place ") + numbers[i]);
      medal(m.picture.cr(), 96, metals[i], numbers[i]);
    }
    Sprite& allin = atlas.add("badge_allin", 200, 96, "ALL IN mark of a seat");
    burst(allin.picture.cr(), 200, 96, hex(0xd0202a), "ALL IN");
    Sprite& win = atlas.add("badge_winner", 240, 100, "WINNER mark of a seat");
    burst(win.picture.cr(), 240, 100, hex(0xd89a10), "WINNER");
  }
}

// Sheets by scene, so a scene decodes (and the browser downloads) only what it shows: the intro's
// pictures, the lobby's, the play table's background and pieces, and the widgets every scene uses.
void makeUi(Output& out) {
  Atlas ui("ui");
  addWidgetSprites(ui);
  addIconSprites(ui);
  // Hands the sheet over only after both fillers have added their sprites; the bet marks go
  // straight to the output instead of into this atlas.
  out.atlas(ui);
  writeBetMarks(out);
}

void makeUiTable(Output& out) {
  Atlas table("ui_table");
  addTableBackground(table);
  addTableSprites(table);
  out.atlas(table);
}

void makeUiLobby(Output& out) {
  Atlas lobby("ui_lobby");
  addLobbySprites(lobby);
  out.atlas(lobby);
}

void makeUiIntro(Output& out) {
  Atlas intro("ui_intro");
  addIntroSprites(intro);
  out.atlas(intro);
}

}  // namespace velmora::assetgen
