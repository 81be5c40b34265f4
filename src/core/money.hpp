#pragma once
// Money: play money of any size. Held as an arbitrary-precision signed integer, stored and sent as
// decimal text, parsed for every calculation. Tables stay int64_t and convert on use.
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct MoneyParsed;

class Money {
public:
    using Int = boost::multiprecision::cpp_int;

    Money() = default;
    Money(std::int64_t v) : v_(v) {}  // NOLINT: implicit from table values is intended
    explicit Money(Int v) : v_(std::move(v)) {}

    // The longest money text the game reads, sign included. Amounts of this game stay below 10^52
    // (where the money words end), so a thousand characters is far past any real amount, and a text
    // this long still parses in microseconds; longer texts from outside (saved data, the tool's input,
    // the server's replies) are refused before any digit is read.
    static constexpr std::size_t MAX_TEXT_LENGTH = 1000;

    // Strict decimal parse: an optional '-' then one or more ASCII digits, nothing else
    // (no spaces, no '+', no separators), at most MAX_TEXT_LENGTH characters. Anything else yields
    // nullopt for the caller to handle.
    static std::optional<Money> parse(std::string_view text);
    // The same parse, with the reason for a refusal in one line ("longer than 1000 characters",
    // "not a decimal integer"), for callers that report outside input back to its sender.
    using Parsed = struct MoneyParsed;
    static MoneyParsed parseChecked(std::string_view text);
    // Parse with a fallback the caller chooses for bad text.
    static Money parseOr(std::string_view text, const Money& fallback);

    std::string str() const;  // decimal text, '-' for negatives, "0" for zero

    const Int& value() const { return v_; }
    bool isZero() const { return v_.is_zero(); }
    int sign() const { return v_.sign(); }
    // The value clamped into int64_t (for the tables' arithmetic and probabilities).
    std::int64_t toInt64Clamped() const;
    bool fitsInt64() const;
    double toDouble() const;

    Money& operator+=(const Money& o) { v_ += o.v_; return *this; }
    Money& operator-=(const Money& o) { v_ -= o.v_; return *this; }
    Money& operator*=(const Money& o) { v_ *= o.v_; return *this; }
    // Integer division truncating toward zero, as the game's amounts always are.
    Money& operator/=(const Money& o) { v_ /= o.v_; return *this; }
    Money& operator%=(const Money& o) { v_ %= o.v_; return *this; }
    friend Money operator+(Money a, const Money& b) { return a += b; }
    friend Money operator-(Money a, const Money& b) { return a -= b; }
    friend Money operator*(Money a, const Money& b) { return a *= b; }
    friend Money operator/(Money a, const Money& b) { return a /= b; }
    friend Money operator%(Money a, const Money& b) { return a %= b; }
    Money operator-() const { return Money(Int(-v_)); }

    friend bool operator==(const Money& a, const Money& b) { return a.v_ == b.v_; }
    friend auto operator<=>(const Money& a, const Money& b) {
        return a.v_ < b.v_ ? std::strong_ordering::less
             : a.v_ > b.v_ ? std::strong_ordering::greater
                           : std::strong_ordering::equal;
    }

private:
    Int v_{0};
};

// Money::parseChecked's answer.
struct MoneyParsed {
    std::optional<Money> money;
    std::string error;  // empty when money holds the value
};

std::ostream& operator<<(std::ostream& os, const Money& m);

}  // namespace velmora
