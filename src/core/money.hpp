#pragma once
// Money: play money of any size. Held as an arbitrary-precision signed integer, stored and sent as
// decimal text, parsed for every calculation. Tables stay int64_t and convert on use.
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class Money {
public:
    using Int = boost::multiprecision::cpp_int;

    Money() = default;
    Money(std::int64_t v) : v_(v) {}  // NOLINT: implicit from table values is intended
    explicit Money(Int v) : v_(std::move(v)) {}

    // Strict decimal parse: an optional '-' then one or more ASCII digits, nothing else
    // (no spaces, no '+', no separators). Anything else yields nullopt for the caller to handle.
    static std::optional<Money> parse(std::string_view text);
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

std::ostream& operator<<(std::ostream& os, const Money& m);

}  // namespace velmora
