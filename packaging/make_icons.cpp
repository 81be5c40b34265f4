// Draws the game's desktop icon (two cards fanned on the table's felt) for the icon theme: one PNG per
// size and a scalable SVG, each drawn at its own size so small icons stay sharp.
//   velmora-icons OUT_DIR SIZE...      writes OUT_DIR/SIZExSIZE/velmora.png and OUT_DIR/scalable/velmora.svg
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The four corner arcs run clockwise from the top right, and cairo_arc joins each to the one
// before with a straight line, which makes the sides; closing the path adds the top edge. The new
// sub-path keeps a leftover current point from being joined to the first corner. The path is only
// built here, so the caller fills or strokes it.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// One card, centred on the origin, 0.42 × 0.6 of the icon, rank and suit in the middle.
void card(cairo_t* cr, double s, const char* rank, const char* suit, double red) {
    const double w = 0.42 * s, h = 0.6 * s;
    roundedRect(cr, -w / 2, -h / 2, w, h, 0.05 * s);
    cairo_set_source_rgb(cr, 0.98, 0.97, 0.93);
    // The preserving fill keeps the outline for the stroke below; a plain fill would clear the
    // path.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    // Below about 84 pixels the scaled line would be thinner than one pixel: at 16 it would be
    // 0.19, so it is held at 1.
    cairo_set_line_width(cr, std::max(1.0, 0.012 * s));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, red, 0.08, 0.1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t e;
    cairo_set_font_size(cr, 0.2 * s);
    cairo_text_extents(cr, rank, &e);
    // The bearing is the gap from the pen to the ink. With a bearing of 2 and a width of 20 the
    // pen starts at -12 and the ink spans -10 to 10, centred on the card. The y value is the
    // baseline, not the top of the letter.
    cairo_move_to(cr, -e.x_bearing - e.width / 2, -0.04 * s);
    cairo_show_text(cr, rank);
    cairo_set_font_size(cr, 0.22 * s);
    // Extents depend on the font size in force, so the suit is measured again after the size
    // changes.
    cairo_text_extents(cr, suit, &e);
    cairo_move_to(cr, -e.x_bearing - e.width / 2, 0.2 * s);
    cairo_show_text(cr, suit);
}

void draw(cairo_t* cr, double s) {
    // The felt: a rounded square with a gold rim.
    roundedRect(cr, 0.03 * s, 0.03 * s, 0.94 * s, 0.94 * s, 0.18 * s);
    cairo_pattern_t* felt = cairo_pattern_create_radial(0.5 * s, 0.4 * s, 0.05 * s, 0.5 * s, 0.5 * s, 0.7 * s);
    cairo_pattern_add_color_stop_rgb(felt, 0, 0.13, 0.55, 0.3);
    cairo_pattern_add_color_stop_rgb(felt, 1, 0.03, 0.28, 0.14);
    cairo_set_source(cr, felt);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(felt);
    cairo_set_source_rgb(cr, 0.85, 0.68, 0.25);
    cairo_set_line_width(cr, std::max(1.0, 0.035 * s));
    cairo_stroke(cr);
    // The king behind, the ace in front.
    cairo_save(cr);
    // Moving first and rotating second turns the card about its own centre. The negative angle
    // leans it left, and the restore lets the ace be placed from the icon's corner again.
    cairo_translate(cr, 0.4 * s, 0.52 * s);
    cairo_rotate(cr, -0.28);
    card(cr, s, "K", "\u2665", 0.8);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.6 * s, 0.5 * s);
    cairo_rotate(cr, 0.2);
    card(cr, s, "A", "\u2660", 0.1);
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora-icons OUT_DIR SIZE...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that is not a number, so this range refuses that too.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "velmora-icons: bad size %s\n", argv[i]);
            return 2;
        }
        const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size));
        fs::create_directories(dir);
        // A new ARGB surface starts transparent, so the area outside the rounded felt stays clear.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        draw(cr, size);
        cairo_destroy(cr);
        const std::string file = (dir / "velmora.png").string();
        if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "velmora-icons: cannot write %s\n", file.c_str());
            return 1;
        }
        cairo_surface_destroy(surface);
    }
    fs::create_directories(out / "scalable");
    const std::string svg = (out / "scalable" / "velmora.svg").string();
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), 256, 256);
    cairo_t* cr = cairo_create(surface);
    draw(cr, 256);
    cairo_destroy(cr);
    // Finishing writes out the rest of the SVG, so the status is read only afterwards; an error
    // from creating or drawing also stays in it.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) {
        std::fprintf(stderr, "velmora-icons: cannot write %s\n", svg.c_str());
        return 1;
    }
    return 0;
}
