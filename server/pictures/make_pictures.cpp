// Draws the promotion pictures the server's default configuration names (icons, banners and the
// house advertisement of the game) from the game's own generated lobby art, at build time.
//   velmora-server-pictures ASSETS_DIR OUT_DIR
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// A rectangle in pixels of the atlas image. The sheet pointer is borrowed from the Atlas, so a
// sprite can be drawn only while that surface lives.
struct Sprite {
    cairo_surface_t* sheet;
    double x, y, w, h;
};

// Holds the one surface that its sprites share. There is no destructor: main destroys the sheet
// after the last picture, and copies of an Atlas point to the same surface.
struct Atlas {
    cairo_surface_t* sheet = nullptr;
    std::map<std::string, Sprite> sprites;
};

Atlas loadAtlas(const std::filesystem::path& json) {
    Atlas a;
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(json));
    // The image name is resolved against the folder of the JSON file, not the working directory.
    std::string image = (json.parent_path() / doc["image"].get<std::string>()).string();
    a.sheet = cairo_image_surface_create_from_png(image.c_str());
    // Cairo reports a failed load through the surface's status, not a null pointer, so this check
    // is what catches a missing or broken image.
    if (cairo_surface_status(a.sheet) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + image);
    for (auto& [name, s] : doc["sprites"].items()) {
        a.sprites[name] = Sprite{a.sheet, s["x"].get<double>(), s["y"].get<double>(), s["w"].get<double>(),
                                 s["h"].get<double>()};
    }
    return a;
}

// Draws a sprite scaled to fit (contain) or fill (cover) the box, centred.
void draw(cairo_t* cr, const Sprite& s, double x, double y, double w, double h, bool cover) {
    // For a 200x100 sprite in a 100x100 box, cover takes max(0.5, 1) = 1 and loses 50 pixels on
    // each side, while contain takes 0.5 and leaves 25 empty above and below.
    double scale = cover ? std::max(w / s.w, h / s.h) : std::min(w / s.w, h / s.h);
    double dw = s.w * scale, dh = s.h * scale;
    // A clip can only shrink until it is restored, so without this pair the next sprite would be
    // confined to this box.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x + (w - dw) / 2, y + (h - dh) / 2);
    cairo_scale(cr, scale, scale);
    // This second clip is in the sprite's own units: it keeps its neighbours on the sheet from
    // showing around it in the box.
    cairo_rectangle(cr, 0, 0, s.w, s.h);
    cairo_clip(cr);
    // The negative offset moves the sprite's corner on the sheet to the origin.
    cairo_set_source_surface(cr, s.sheet, -s.x, -s.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Cairo joins each arc to the end of the one before with a straight line, so four corner arcs,
// clockwise from the top right, give the whole outline. The clip stays on the context for
// everything drawn afterwards.
void roundedClip(cairo_t* cr, double w, double h, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_clip(cr);
}

// The pictures are shown to players of every language, so they carry no words but the game's logo.
// A room tile's lower field holds the room's texts in the lobby; here it would be an empty plate, so
// only the part above it is drawn.
Sprite tileTop(const Sprite& tile) {
    Sprite top = tile;
    top.h = tile.h * 0.6;
    return top;
}

// Takes over the surface and destroys it once written, so callers must not use it afterwards.
void save(cairo_surface_t* s, const std::filesystem::path& out) {
    if (cairo_surface_write_to_png(s, out.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + out.string());
    }
    cairo_surface_destroy(s);
}

// An app icon: the room's tile on a rounded square.
void icon(const Atlas& lobby, const std::string& room, const std::filesystem::path& out) {
    const int size = 256;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    roundedClip(cr, size, size, 44);
    draw(cr, lobby.sprites.at("lobby_bg"), 0, 0, size, size, true);
    draw(cr, tileTop(lobby.sprites.at(room)), 0, 0, size, size, true);
    cairo_destroy(cr);
    save(s, out);
}

// A banner: the lobby background, the top of a room tile at the side and the game's logo.
void banner(const Atlas& lobby, const std::string& room, int w, int h, const std::filesystem::path& out) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr, lobby.sprites.at("lobby_bg"), 0, 0, w, h, true);
    const Sprite top = tileTop(lobby.sprites.at(room));
    const double tileH = h * 0.66, tileW = tileH * top.w / top.h;
    draw(cr, top, w - tileW - h * 0.08, (h - tileH) / 2, tileW, tileH, false);
    draw(cr, lobby.sprites.at("logo"), w * 0.03, h * 0.05, w - tileW - w * 0.1, h * 0.9, false);
    cairo_destroy(cr);
    save(s, out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-server-pictures ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    try {
        std::filesystem::path assets = argv[1], out = argv[2];
        std::filesystem::create_directories(out);
        Atlas lobby = loadAtlas(assets / "atlases" / "ui_lobby.json");
        icon(lobby, "room_5", out / "icon_velmora.png");
        icon(lobby, "room_6", out / "icon_velmora_vip.png");
        banner(lobby, "room_5", 800, 400, out / "banner_velmora.png");
        banner(lobby, "room_6", 800, 400, out / "banner_velmora_vip.png");
        banner(lobby, "room_4", 1000, 600, out / "house_ad_velmora.png");
        cairo_surface_destroy(lobby.sheet);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-server-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
