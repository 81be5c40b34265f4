#include "engine/text_fit.hpp"

#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/node.hpp"

namespace velmora {

namespace {

constexpr const char* kEllipsis = "\u2026";

// Fonts opened for measuring, by file and pixel size; kept for the whole run (a handful at most)
// and closed as the program ends.
struct MeasuringFonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    ~MeasuringFonts() {
        if (!TTF_WasInit()) return;
        for (auto& [key, f] : open) TTF_CloseFont(f);
    }
};

TTF_Font* measuringFont(const std::filesystem::path& file, int px) {
    static MeasuringFonts fonts;
    const auto key = std::make_pair(file.string(), px);
    if (auto it = fonts.open.find(key); it != fonts.open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    TTF_Font* f = TTF_OpenFont(key.first.c_str(), px);
    if (f) fonts.open.emplace(key, f);
    return f;
}

// The byte length of the UTF-8 character starting at `text[i]` (1 for a stray byte).
std::size_t charLength(const std::string& text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return i + n <= text.size() ? n : 1;
}

}  // namespace

std::string fitWithEllipsis(const std::string& text, float width,
                            const std::function<float(const std::string&)>& widthOf) {
    if (widthOf(text) <= width) return text;
    std::vector<std::size_t> ends;  // byte offsets after each whole character
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i)) ends.push_back(i + charLength(text, i));
    // The widest start that fits, by halving: widths grow with the number of characters.
    std::size_t lo = 0, hi = ends.size();  // lo characters fit; hi do not
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (widthOf(text.substr(0, ends[mid - 1]) + kEllipsis) <= width)
            lo = mid;
        else
            hi = mid;
    }
    return (lo ? text.substr(0, ends[lo - 1]) : std::string()) + kEllipsis;
}

void setTextFitted(TextBase& t, const std::string& text) {
    Node& n = t.node();
    Engine* e = Engine::tryCurrent();
    if (!n.hasSize() || !e) {
        t.setText(text);
        return;
    }
    const EngineOptions& o = e->options();
    const auto& file = t.bold && std::filesystem::exists(o.boldFontPath) ? o.boldFontPath : o.fontPath;
    TTF_Font* f = measuringFont(file, static_cast<int>(std::lround(t.fontSize)));
    if (!f) {
        t.setText(text);
        return;
    }
    auto widthOf = [f](const std::string& s) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    };
    // The object's width is in local units; the font measures reference pixels.
    t.setText(fitWithEllipsis(text, n.size().x / t.unitsPerPixel(), widthOf));
}

}  // namespace velmora
