// Drawing helpers over cairo: colours, shapes, gradients, text from the system's TTF files,
// blurred shadows and glows. Every picture of the game is drawn with these.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::assetgen {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an optional opacity.
Rgb hex(uint32_t rrggbb, double a = 1.0);
Rgb mix(Rgb x, Rgb y, double t);
Rgb lighten(Rgb c, double t);  // towards white
Rgb darken(Rgb c, double t);   // towards black
Rgb alpha(Rgb c, double a);

void setColor(cairo_t* cr, Rgb c);

// An ARGB32 picture with its own drawing context.
class Surface {
 public:
  Surface(int w, int h);
  ~Surface();
  Surface(Surface&& o) noexcept;
  Surface& operator=(Surface&& o) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }
  void writePng(const std::string& path) const;
  // The pixels as a ".rgba" file: "VPX1", width and height (u32 little-endian), then straight RGBA rows.
  void writePixels(const std::string& path) const;

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int w_ = 0, h_ = 0;
};

// Blurs a picture in place (three box passes, close to a gaussian of the given radius).
void blur(cairo_surface_t* s, double radius);

// Paths.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = -kPi / 2);

// Gradients: stops as (offset, colour).
using Stops = std::vector<std::pair<double, Rgb>>;
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops, bool preserve = false);
void fillRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const Stops& stops, bool preserve = false);
void fillRadial2(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1, const Stops& stops,
                 bool preserve = false);
cairo_pattern_t* linearPattern(double x0, double y0, double x1, double y1, const Stops& stops);
cairo_pattern_t* radialPattern(double cx, double cy, double r0, double r1, const Stops& stops);

// A soft shadow (or glow) of a shape: the path is drawn by `shape`, filled with `color`, blurred by
// `radius` and painted at the given offset under whatever is drawn afterwards.
void softShadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& shape, Rgb color, double radius,
                double dx = 0, double dy = 0);

// Metallic gold, silver and the like as a vertical gradient over [y0, y1].
Stops goldStops();
Stops silverStops();
Stops bronzeStops();

enum class Font { SerifBold, Serif, SansBold, Sans, MonoBold, HangulBold, HangulSquare, HangulRound };

// Fonts are loaded once per thread (FreeType faces are not shared between threads).
void setFont(cairo_t* cr, Font f, double size);

struct TextBox {
  double x, y, w, h;  // ink extents relative to the origin
  double advance;
};
TextBox measure(cairo_t* cr, const std::string& text);

// Adds the text's outline to the path with its ink box centred on (cx, cy).
void textPathCentered(cairo_t* cr, const std::string& text, double cx, double cy);
// Adds the text's outline with its baseline start at (x, y).
void textPathAt(cairo_t* cr, const std::string& text, double x, double y);
// Fills text centred on (cx, cy) in one colour.
void textCentered(cairo_t* cr, Font f, double size, const std::string& text, double cx, double cy, Rgb color);
// Text with a dark outline, a vertical gradient fill and a drop shadow: the look of titles and labels.
void fancyText(cairo_t* cr, Font f, double size, const std::string& text, double cx, double cy, const Stops& fill,
               Rgb outline, double outlineWidth, double shadow = 0.0);

// Deterministic random numbers for the generator (same pictures and sounds on every build).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint64_t next();
  double uniform();                  // [0, 1)
  double range(double a, double b);  // [a, b)
  double normal();

 private:
  uint64_t s_;
};

}  // namespace velmora::assetgen
