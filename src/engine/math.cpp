/*
 * Converts colours between hex text and channel fractions.
 */
#include "engine/math.hpp"

#include <fmt/format.h>

namespace velmora {

std::optional<Color> parseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Every character is checked first, so the arithmetic below never meets the -1 of a bad digit.
    for (char c : text)
        if (hex(c) < 0) return std::nullopt;
    auto byte = [&](std::size_t i) { return hex(text[i]) * 16 + hex(text[i + 1]); };
    switch (text.size()) {
        // Times 17 doubles a digit: f becomes 255 and 8 becomes 136, so "#f80" equals "#FF8800".
        case 3: return Color::rgb8(hex(text[0]) * 17, hex(text[1]) * 17, hex(text[2]) * 17);
        case 6: return Color::rgb8(byte(0), byte(2), byte(4));
        case 8: return Color::rgb8(byte(0), byte(2), byte(4), byte(6));
        default: return std::nullopt;
    }
}

std::string colorToHex(const Color& c) {
    // Opacity is judged after rounding to 8 bits: an alpha of 0.999 gives 255 and is left out.
    if (c.a8() == 255) return fmt::format("#{:02X}{:02X}{:02X}", c.r8(), c.g8(), c.b8());
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r8(), c.g8(), c.b8(), c.a8());
}

}  // namespace velmora
