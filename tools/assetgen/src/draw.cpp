/*
 * Provides the drawing tools the asset generator uses on top of cairo and FreeType: colour
 * arithmetic, an owned image that can be written to disk, blur and shadows, shapes, gradients,
 * text and repeatable random numbers. Shape and text path helpers only add to the context's
 * current path; the caller then paints it with a plain colour or a gradient fill. Text has to be
 * preceded by setFont, which takes its face from a cache kept per thread. Colours are passed with
 * straight alpha, while the pixels in an image are premultiplied, which matters to the code that
 * touches bytes directly.
 */
#include "draw.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace velmora::assetgen {

// Takes 0xRRGGBB and ignores the top byte; opacity comes only from a. For 0xc8102e red is 200 /
// 255, about 0.784.
Rgb hex(uint32_t v, double a) { return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, a}; }
// t = 0 gives x and t = 1 gives y. t is not clamped, so values outside that range overshoot.
Rgb mix(Rgb x, Rgb y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// The white target carries the alpha of c, so only the colour moves and the opacity stays. The
// same holds for darken, where t = 0.45 leaves 55 percent of each channel.
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Rgb alpha(Rgb c, double a) { return {c.r, c.g, c.b, a}; }

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Surface::Surface(int w, int h) : w_(w), h_(h) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}
// The null checks are for objects that have been moved from.
Surface::~Surface() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}
// Takes over both handles and empties the source, so each cairo object is released exactly once.
Surface::Surface(Surface&& o) noexcept : surface_(o.surface_), cr_(o.cr_), w_(o.w_), h_(o.h_) {
  o.surface_ = nullptr;
  o.cr_ = nullptr;
}
Surface& Surface::operator=(Surface&& o) noexcept {
  // Without this check a self-move would destroy the handles and then keep using them.
  if (this != &o) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = o.surface_;
    cr_ = o.cr_;
    w_ = o.w_;
    h_ = o.h_;
    o.surface_ = nullptr;
    o.cr_ = nullptr;
  }
  return *this;
}
void Surface::writePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path);
  }
}

void Surface::writePixels(const std::string& path) const {
  // The same straight (not premultiplied) RGBA bytes the PNG holds, rounded as cairo's PNG writer
  // rounds them, so both files decode to identical pixels; the game reads this one with one copy.
  cairo_surface_flush(surface_);
  const uint8_t* src = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // The layout is a 12 byte header (tag, width, height) followed by rows without padding. A 72 x
  // 60 picture takes 12 + 17280 = 17292 bytes. The cast comes first so the product is computed in
  // size_t and not in int.
  std::vector<uint8_t> out(12 + static_cast<size_t>(w_) * h_ * 4);
  auto put32 = [&](size_t at, uint32_t v) {
    // Writes the low byte first whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(out.data(), "VPX1", 4);
  put32(4, static_cast<uint32_t>(w_));
  put32(8, static_cast<uint32_t>(h_));
  uint8_t* dst = out.data() + 12;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x, dst += 4) {
      uint32_t p;
      // Cairo stores each pixel as a 32-bit word in native byte order with alpha in the top bits,
      // so it is read as a word and split by shifts. Rows are found through the stride, which may
      // exceed w * 4.
      std::memcpy(&p, src + y * stride + x * 4, 4);
      const uint32_t a = p >> 24;
      // A fully transparent pixel has no colour to recover, and the divisions below would divide
      // by zero.
      if (a == 0) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0;
        continue;
      }
      // Undoes the premultiplication; adding a / 2 rounds to nearest. With alpha 128 and a stored
      // 64 this gives (16320 + 64) / 128 = 128.
      dst[0] = static_cast<uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
      dst[1] = static_cast<uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
      dst[2] = static_cast<uint8_t>(((p & 0xff) * 255 + a / 2) / a);
      dst[3] = static_cast<uint8_t>(a);
    }
  }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

namespace {
// One box-blur pass along rows (or columns) of premultiplied ARGB data.
void boxPass(uint8_t* data, int w, int h, int stride, int r, bool horizontal) {
  const int n = horizontal ? w : h;
  const int lines = horizontal ? h : w;
  std::vector<uint32_t> acc(4);
  std::vector<uint8_t> line(static_cast<size_t>(n) * 4);
  for (int l = 0; l < lines; ++l) {
    auto px = [&](int i) -> uint8_t* { return horizontal ? data + l * stride + i * 4 : data + i * stride + l * 4; };
    // The pass writes its result in place, so it reads from a copy of the line; otherwise pixels
    // already blurred would enter the later sums.
    for (int i = 0; i < n; ++i) std::copy_n(px(i), 4, &line[i * 4]);
    uint32_t sum[4] = {0, 0, 0, 0};
    const int win = 2 * r + 1;
    // Positions beyond the ends repeat the edge pixel. With r = 2 the first window counts pixel 0
    // three times, then pixels 1 and 2.
    for (int i = -r; i <= r; ++i) {
      int j = std::clamp(i, 0, n - 1);
      for (int c = 0; c < 4; ++c) sum[c] += line[j * 4 + c];
    }
    for (int i = 0; i < n; ++i) {
      uint8_t* p = px(i);
      for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(sum[c] / win);
      int out = std::clamp(i - r, 0, n - 1);
      int in = std::clamp(i + r + 1, 0, n - 1);
      // Sliding the window costs the same for any radius. The difference may be negative, but
      // unsigned wrap-around still leaves the correct sum.
      for (int c = 0; c < 4; ++c) sum[c] += line[in * 4 + c] - line[out * 4 + c];
    }
  }
}
}  // namespace

// Works directly on the pixels of an image surface, so cairo is flushed before and told of the
// change afterwards. A radius below 0.5 leaves the image as it is. A radius of 6 gives r = 4, a
// window of 9 pixels.
void blur(cairo_surface_t* s, double radius) {
  if (radius < 0.5) return;
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Three box passes of width ~ radius give a near-gaussian profile.
  int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(data, w, h, stride, r, true);
    boxPass(data, w, h, stride, r, false);
  }
  cairo_surface_mark_dirty(s);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so the corner arcs cannot overlap; a large r
  // yields a pill shape.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // Starting a new sub-path prevents a line from the previous point to the ellipse. The scale is
  // undone before anyone strokes, so the line keeps an even width. Neither radius may be 0, as
  // cairo rejects a matrix that cannot be inverted.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Alternates outer and inner corners: 5 points give 10 corners, 36 degrees apart. Rotation 0 puts
// the first tip on the right; -kPi / 2 turns it upwards.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    double a = rotation + i * kPi / points;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

namespace {
void addStops(cairo_pattern_t* p, const Stops& stops) {
  for (auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
}
// Consumes the pattern: it is released here, after painting, so callers must not use it again.
void fillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve) {
  cairo_set_source(cr, p);
  if (preserve)
    cairo_fill_preserve(cr);
  else
    cairo_fill(cr);
  cairo_pattern_destroy(p);
}
}  // namespace

// The caller owns the returned pattern and has to destroy it or hand it to fillWith.
cairo_pattern_t* linearPattern(double x0, double y0, double x1, double y1, const Stops& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(p, stops);
  return p;
}
cairo_pattern_t* radialPattern(double cx, double cy, double r0, double r1, const Stops& stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  addStops(p, stops);
  return p;
}
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops, bool preserve) {
  fillWith(cr, linearPattern(x0, y0, x1, y1, stops), preserve);
}
void fillRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const Stops& stops, bool preserve) {
  fillWith(cr, radialPattern(cx, cy, r0, r1, stops), preserve);
}
void fillRadial2(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1, const Stops& stops,
                 bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
  addStops(p, stops);
  fillWith(cr, p, preserve);
}

// shape should only build a path, because the fill happens here. w and h are the size of the
// temporary layer in pixels; what falls outside it is lost.
void softShadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, Rgb color, double radius,
                double dx, double dy) {
  Surface tmp(w, h);
  cairo_t* t = tmp.cr();
  // The shape is drawn in the caller's current transformation.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_set_matrix(t, &m);
  shape(t);
  setColor(t, color);
  cairo_fill(t);
  blur(tmp.surface(), radius);
  cairo_save(cr);
  // The layer already contains the caller's transformation, so it is painted without one;
  // otherwise it would apply twice. This also makes dx and dy plain pixels, whatever the caller's
  // scale.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, tmp.surface(), dx, dy);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The dark stop in the middle, between two lighter ones, gives the look of a reflection on metal;
// silver and bronze are built the same way.
Stops goldStops() {
  return {
      {0.0, hex(0xfff3b0)}, {0.35, hex(0xf1c24b)}, {0.5, hex(0xb8861c)}, {0.62, hex(0xe9b640)}, {1.0, hex(0x8a5a0b)}};
}
Stops silverStops() {
  return {
      {0.0, hex(0xffffff)}, {0.4, hex(0xc9d0d8)}, {0.5, hex(0x8d96a3)}, {0.65, hex(0xd7dde4)}, {1.0, hex(0x69717d)}};
}
Stops bronzeStops() {
  return {
      {0.0, hex(0xffd9b0)}, {0.4, hex(0xd08a4a)}, {0.5, hex(0x8f5325)}, {0.65, hex(0xc98545)}, {1.0, hex(0x5e3416)}};
}

namespace {
// The fonts must be installed at these exact paths; if one is missing, ThreadFonts::get throws and
// names the path.
const char* fontPath(Font f) {
  switch (f) {
    case Font::SerifBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case Font::Serif: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case Font::SansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Font::Sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Font::MonoBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    case Font::HangulBold: return "/usr/share/fonts/truetype/nanum/NanumBarunGothicBold.ttf";
    case Font::HangulSquare: return "/usr/share/fonts/truetype/nanum/NanumSquareB.ttf";
    case Font::HangulRound: return "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf";
  }
  return "";
}

struct ThreadFonts {
  FT_Library lib = nullptr;
  std::map<Font, cairo_font_face_t*> faces;
  // Faces live until the process ends: cairo keeps its own caches of them.
  cairo_font_face_t* get(Font f) {
    auto it = faces.find(f);
    if (it != faces.end()) return it->second;
    // FreeType starts on the first request in each thread. A face enters the map only after it has
    // loaded, so a failed load is tried again on the next call.
    if (!lib && FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType failed to start");
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath(f), 0, &face) != 0) {
      throw std::runtime_error(std::string("cannot load font ") + fontPath(f));
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[f] = cf;
    return cf;
  }
};
// One cache per thread, so threads never share a FreeType library or face and need no lock.
thread_local ThreadFonts tFonts;
}  // namespace

void setFont(cairo_t* cr, Font f, double size) {
  cairo_set_font_face(cr, tFonts.get(f));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  // Hinting is off so outlines and measurements are not snapped to whole pixels, which keeps text
  // in proportion when it is drawn at a size below 1 in a scaled context.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// Uses the font currently set on cr. x and y are the offset from the pen position to the corner of
// the inked box, not a place on the page.
TextBox measure(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

void textPathCentered(cairo_t* cr, const std::string& text, double cx, double cy) {
  TextBox b = measure(cr, text);
  // Centres the visible ink and not the advance width. With a width of 40, a bearing of 2 and cx =
  // 100 the pen starts at 78, so the ink spans 80 to 120.
  cairo_move_to(cr, cx - b.w / 2 - b.x, cy - b.h / 2 - b.y);
  cairo_text_path(cr, text.c_str());
}

void textPathAt(cairo_t* cr, const std::string& text, double x, double y) {
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
}

void textCentered(cairo_t* cr, Font f, double size, const std::string& text, double cx, double cy, Rgb color) {
  cairo_save(cr);
  setFont(cr, f, size);
  // Saving the context does not save its path, so whatever the caller had pending is dropped here.
  cairo_new_path(cr);
  textPathCentered(cr, text, cx, cy);
  setColor(cr, color);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Layers the shadow, the outline and the gradient fill, in that order. The outline is stroked at
// twice its width because the fill then covers the inner half: a width of 3 strokes 6 and leaves 3
// visible outside the letters.
void fancyText(cairo_t* cr, Font f, double size, const std::string& text, double cx, double cy, const Stops& fill,
               Rgb outline, double outlineWidth, double shadow) {
  cairo_save(cr);
  setFont(cr, f, size);
  TextBox b = measure(cr, text);
  cairo_new_path(cr);
  if (shadow > 0) {
    cairo_save(cr);
    cairo_translate(cr, 0, shadow);
    textPathCentered(cr, text, cx, cy);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, {0, 0, 0, 0.45});
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  textPathCentered(cr, text, cx, cy);
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, outline);
  cairo_stroke_preserve(cr);
  // The gradient spans the height of the inked text, so the whole range of stops shows at any
  // size.
  double top = cy - b.h / 2, bottom = cy + b.h / 2;
  fillLinear(cr, 0, top, 0, bottom, fill);
  cairo_restore(cr);
}

// The state advances by a fixed step and the result is mixed from a copy, so equal seeds give
// equal sequences. Unsigned overflow is intended.
uint64_t Rng::next() {
  // splitmix64
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd; the
// result is at least 0 and always below 1.
double Rng::uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double a, double b) { return a + (b - a) * uniform(); }
double Rng::normal() {
  // Box-Muller transform. The lower limit keeps the logarithm finite and caps results at about 7.4
  // in size. Every call draws two numbers, u1 first, so changing that would alter all later values
  // from the same seed.
  double u1 = std::max(uniform(), 1e-12), u2 = uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * kPi * u2);
}

}  // namespace velmora::assetgen
