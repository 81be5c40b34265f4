// The intro: its background and the two title pictures, one for a Korean device and one for any other
// language, in an atlas of their own so the first screen decodes little.
#include "draw.hpp"

#include <algorithm>
#include <numbers>
#include <string>

#include "suits.hpp"
#include "ui.hpp"

namespace velmora::assetgen {

namespace {

// A framed emblem: dark glass in a gold frame, a fan of chips of light behind, the game's logo and a
// subtitle line under it.
void titlePicture(cairo_t* cr, int w, int h, const std::string& subtitle, Font subtitleFont, double subtitleSize) {
  const double m = 18;
  darkGlass(cr, m, m, w - 2 * m, h - 2 * m, 48, hex(0x1a0a2a));
  goldFrame(cr, m, m, w - 2 * m, h - 2 * m, 48, 10);
  // rays behind the logo, inside the glass
  cairo_save(cr);
  cairo_new_path(cr);
  roundRect(cr, m + 10, m + 10, w - 2 * m - 20, h - 2 * m - 20, 40);
  cairo_clip(cr);
  cairo_translate(cr, w / 2.0, h * 0.42);
  for (int i = 0; i < 24; ++i) {
    cairo_rotate(cr, 2 * std::numbers::pi / 24);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w * 0.8, -18);
    cairo_line_to(cr, w * 0.8, 18);
    cairo_close_path(cr);
    setColor(cr, {1, 0.85, 0.4, i % 2 ? 0.05 : 0.09});
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // the logo, as wide as the picture allows
  const double lw = std::min(w - 4 * m, 900.0 * (h * 0.55) / 320.0);
  const double scale = lw / 900.0;
  cairo_save(cr);
  cairo_translate(cr, (w - lw) / 2.0, h * 0.42 - 160 * scale);
  cairo_scale(cr, scale, scale);
  logo(cr, 900, 320);
  cairo_restore(cr);
  fancyText(cr, subtitleFont, subtitleSize, subtitle, w / 2.0, h * 0.8,
            {{0, hex(0xfffbe0)}, {0.5, hex(0xf6cf5a)}, {1, hex(0xb8801a)}}, hex(0x2a1002), 6, 4);
}

}  // namespace

void addIntroSprites(Atlas& atlas) {
  // The intro's own copy of the lobby background: the first screen decodes this small atlas, not the
  // lobby's.
  lobbyBackground(
      atlas.add("intro_bg", 960, 540, "the intro's background; show at scale 2 to fill the screen").picture.cr(), 960,
      540);
  titlePicture(atlas.add("title_ko", 826, 734, "intro title on a Korean device (shown at 826x734)").picture.cr(), 826,
               734, "벨모라 홀덤", Font::HangulBold, 78);
  titlePicture(atlas.add("title_en", 1204, 665, "intro title on any other device (shown at 1204x665)").picture.cr(),
               1204, 665, "TEXAS HOLD'EM", Font::SerifBold, 70);
}

}  // namespace velmora::assetgen
