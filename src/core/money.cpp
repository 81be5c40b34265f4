#include "core/money.hpp"

#include <limits>
#include <ostream>

namespace velmora {

std::optional<Money> Money::parse(std::string_view text) {
    if (text.size() > MAX_TEXT_LENGTH) return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    Int v = 0;
    // Accumulate nine digits at a time to keep long amounts cheap.
    while (i < text.size()) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (int k = 0; k < 9 && i < text.size(); ++k, ++i) {
            char c = text[i];
            if (c < '0' || c > '9') return std::nullopt;
            chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
            scale *= 10;
        }
        v *= scale;
        v += chunk;
    }
    if (negative) v = -v;
    return Money(std::move(v));
}

Money::Parsed Money::parseChecked(std::string_view text) {
    Parsed p;
    if (text.size() > MAX_TEXT_LENGTH) {
        p.error = "longer than " + std::to_string(MAX_TEXT_LENGTH) + " characters";
    } else if (auto m = parse(text)) {
        p.money = std::move(*m);
    } else {
        p.error = "not a decimal integer";
    }
    return p;
}

Money Money::parseOr(std::string_view text, const Money& fallback) {
    auto m = parse(text);
    return m ? *m : fallback;
}

std::string Money::str() const { return v_.str(); }

bool Money::fitsInt64() const {
    return v_ >= std::numeric_limits<std::int64_t>::min() && v_ <= std::numeric_limits<std::int64_t>::max();
}

std::int64_t Money::toInt64Clamped() const {
    if (v_ > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (v_ < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return v_.convert_to<std::int64_t>();
}

double Money::toDouble() const { return v_.convert_to<double>(); }

std::ostream& operator<<(std::ostream& os, const Money& m) { return os << m.str(); }

}  // namespace velmora
