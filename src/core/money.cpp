/*
 * Reads decimal text into amounts, limits them to a ceiling and does the arithmetic that the
 * inline operators hand over. An amount is one 64-bit number while it fits and a cpp_int
 * otherwise, and assign() is where a big result is put back into the smaller form. The operators
 * take the 64-bit path first and come to slow() or compareSlow() when an operand is big or the
 * result may not fit.
 */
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
    // Eighteen nines are below the int64 maximum of about 9.2 * 10^18, so this loop needs no
    // overflow check. A 19-digit text may or may not fit and takes the longer path.
    if (text.size() - i <= 18) {  // fits in 64 bits whatever the digits
        std::int64_t small = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c < '0' || c > '9') return std::nullopt;
            small = small * 10 + (c - '0');
        }
        return Money(negative ? -small : small);
    }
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
        // The scale is ten to the number of digits in this chunk, since the last one may be
        // shorter: 20 digits go in as 9, 9 and 2, the last with scale 100. Nine digits and their
        // scale both fit in 32 bits.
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

const Money& Money::ceiling() {
    static const Money most = *parse(std::string(MAX_TEXT_LENGTH, '9'));
    return most;
}

Money Money::atMostCeiling(Money m) {
    if (m > ceiling()) return ceiling();
    return m;
}

std::optional<Money> Money::parsePurse(std::string_view text) {
    if (text.empty() || text.size() > MAX_TEXT_LENGTH) return std::nullopt;
    // parse() would accept a leading '-', so the sign is refused here. Leading zeros pass: "007"
    // gives 7.
    if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    auto m = parse(text);
    if (!m || *m > ceiling()) return std::nullopt;
    return m;
}

Money Money::parseOr(std::string_view text, const Money& fallback) {
    auto m = parse(text);
    return m ? *m : fallback;
}

std::string Money::str() const { return big_ ? big_->str() : std::to_string(small_); }

std::int64_t Money::clampBig() const {
    // Needs big_ to be set. A big amount is never zero, so its sign alone picks the bound.
    return big_->sign() > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

double Money::toDouble() const { return big_ ? big_->convert_to<double>() : static_cast<double>(small_); }

void Money::assign(Int v) {
    // Equality and fitsInt64() rely on this choice: a value within 64 bits left in big_ would
    // compare unequal to the same number in small_.
    if (v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max()) {
        small_ = v.convert_to<std::int64_t>();
        big_.reset();
    } else {
        small_ = 0;
        big_ = std::make_unique<Int>(std::move(v));
    }
}

Money& Money::slow(const Money& o, char op) {
    Int a = value();
    // Both operands are copied before the result is stored, so an amount may be combined with
    // itself, as in x += x.
    const Int b = o.value();
    switch (op) {
        case '+': a += b; break;
        case '-': a -= b; break;
        case '*': a *= b; break;
        case '/': a /= b; break;  // throws std::overflow_error for a zero divisor
        default: a %= b; break;
    }
    assign(std::move(a));
    return *this;
}

std::strong_ordering Money::compareSlow(const Money& a, const Money& b) {
    const Int x = a.value(), y = b.value();
    return x < y ? std::strong_ordering::less : x > y ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::ostream& operator<<(std::ostream& os, const Money& m) { return os << m.str(); }

}  // namespace velmora
