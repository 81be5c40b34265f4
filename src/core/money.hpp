#pragma once
// Money: play money of any size. Held as an arbitrary-precision signed integer, stored and sent as
// decimal text, parsed for every calculation. Tables stay int64_t and convert on use.
#include <boost/multiprecision/cpp_int.hpp>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct MoneyParsed;

class Money {
public:
    using Int = boost::multiprecision::cpp_int;

    Money() = default;
    Money(std::int64_t v) : small_(v) {}  // NOLINT: implicit from table values is intended
    explicit Money(Int v) { assign(std::move(v)); }
    Money(const Money& o) : small_(o.small_), big_(o.big_ ? std::make_unique<Int>(*o.big_) : nullptr) {}
    Money(Money&& o) noexcept = default;
    Money& operator=(const Money& o) {
        if (!big_ && !o.big_) {  // both plain numbers: every amount below the VIP room's top stakes
            small_ = o.small_;
            return *this;
        }
        if (this != &o) {
            small_ = o.small_;
            big_ = o.big_ ? std::make_unique<Int>(*o.big_) : nullptr;
        }
        return *this;
    }
    Money& operator=(Money&& o) noexcept = default;
    ~Money() = default;

    // The longest money text the game reads, sign included. Amounts of this game stay below 10^52
    // (where the money words end), so a thousand characters is far past any real amount, and a text
    // this long still parses in microseconds; longer texts from outside (saved data, the tool's input,
    // the server's replies) are refused before any digit is read.
    static constexpr std::size_t MAX_TEXT_LENGTH = 1000;

    // The most a purse of the player's (the money, the coffer) ever holds: the largest amount whose
    // text fits MAX_TEXT_LENGTH, MAX_TEXT_LENGTH nines. Gains stop here, so every amount the game
    // saves is one it reads back.
    static const Money& ceiling();
    // `m`, or the ceiling when `m` is above it.
    static Money atMostCeiling(Money m);
    // A purse's amount as it travels outside the game (a backup on the server and back): decimal
    // digits only, no sign, at most MAX_TEXT_LENGTH of them, never above the ceiling. The game reads
    // a restored backup with this rule and the server stores only backups that pass it, so a backup
    // the server keeps is one the game can restore. nullopt for anything else.
    static std::optional<Money> parsePurse(std::string_view text);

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

    Int value() const { return big_ ? *big_ : Int(small_); }
    bool isZero() const { return !big_ && small_ == 0; }
    int sign() const { return big_ ? big_->sign() : (small_ > 0) - (small_ < 0); }
    // The value clamped into int64_t (for the tables' arithmetic and probabilities).
    std::int64_t toInt64Clamped() const { return big_ ? clampBig() : small_; }
    bool fitsInt64() const { return !big_; }
    double toDouble() const;

    Money& operator+=(const Money& o) {
        std::int64_t r;  // written even on overflow, so not into small_
        if (!big_ && !o.big_ && !__builtin_add_overflow(small_, o.small_, &r)) {
            small_ = r;
            return *this;
        }
        return slow(o, '+');
    }
    Money& operator-=(const Money& o) {
        std::int64_t r;  // written even on overflow, so not into small_
        if (!big_ && !o.big_ && !__builtin_sub_overflow(small_, o.small_, &r)) {
            small_ = r;
            return *this;
        }
        return slow(o, '-');
    }
    Money& operator*=(const Money& o) {
        std::int64_t r;  // written even on overflow, so not into small_
        if (!big_ && !o.big_ && !__builtin_mul_overflow(small_, o.small_, &r)) {
            small_ = r;
            return *this;
        }
        return slow(o, '*');
    }
    // Integer division truncating toward zero, as the game's amounts always are. Dividing by zero
    // throws std::overflow_error.
    Money& operator/=(const Money& o) {
        if (!big_ && !o.big_ && o.small_ != 0 && !(o.small_ == -1 && small_ == INT64_MIN)) {
            small_ /= o.small_;
            return *this;
        }
        return slow(o, '/');
    }
    Money& operator%=(const Money& o) {
        if (!big_ && !o.big_ && o.small_ != 0 && o.small_ != -1) {
            small_ %= o.small_;
            return *this;
        }
        return slow(o, '%');
    }
    friend Money operator+(Money a, const Money& b) { return a += b; }
    friend Money operator-(Money a, const Money& b) { return a -= b; }
    friend Money operator*(Money a, const Money& b) { return a *= b; }
    friend Money operator/(Money a, const Money& b) { return a /= b; }
    friend Money operator%(Money a, const Money& b) { return a %= b; }
    Money operator-() const {
        if (!big_ && small_ != INT64_MIN) return Money(-small_);
        return Money(Int(-value()));
    }

    friend bool operator==(const Money& a, const Money& b) {
        // Both sides are kept in their smallest form, so a 64-bit value never equals a big one.
        if (!a.big_ && !b.big_) return a.small_ == b.small_;
        return a.big_ && b.big_ && *a.big_ == *b.big_;
    }
    friend std::strong_ordering operator<=>(const Money& a, const Money& b) {
        if (!a.big_ && !b.big_) return a.small_ <=> b.small_;
        return compareSlow(a, b);
    }

private:
    // Amounts that fit in 64 bits (every room's but the VIP room's top stakes) are held as one
    // number; the rest in arbitrary precision. An amount is always held in the smallest form.
    void assign(Int v);
    std::int64_t clampBig() const;  // the int64 bound on the side of a big amount
    Money& slow(const Money& o, char op);
    static std::strong_ordering compareSlow(const Money& a, const Money& b);

    std::int64_t small_ = 0;
    std::unique_ptr<Int> big_;  // set only for amounts outside 64 bits
};

// Money::parseChecked's answer.
struct MoneyParsed {
    std::optional<Money> money;
    std::string error;  // empty when money holds the value
};

std::ostream& operator<<(std::ostream& os, const Money& m);

}  // namespace velmora
