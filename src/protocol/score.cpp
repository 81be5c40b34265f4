/*
 * Splits money at 10^19 into quotient and remainder, and joins the two again by the same base.
 */
#include "protocol/score.hpp"

#include <limits>

namespace velmora {
namespace {

// score1 holds the last 19 digits: 10^19 is the first amount with a score0.
const Money& scoreBase() {
    static const Money base = [] {
        Money::Int t = 1;
        for (int i = 0; i < 19; ++i) t *= 10;
        return Money(t);
    }();
    return base;
}

}  // namespace

std::pair<Money, Money> scoreParts(const Money& money) { return {money / scoreBase(), money % scoreBase()}; }

Money scoreMoney(const Money& score0, const Money& score1) { return score0 * scoreBase() + score1; }

Score splitScore(const std::string& moneyText) {
    auto parsed = Money::parse(moneyText);
    if (!parsed || parsed->sign() < 0) return {};
    const auto [hi, lo] = scoreParts(*parsed);
    constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
    static const Money most{Money::Int(MAX)};
    // Compared as Money before the casts, since a larger quotient would not fit 64 bits. The
    // remainder needs no check: it stays below 10^19, and 64 bits reach about 1.8 × 10^19.
    if (hi > most) return {MAX, 9999999999999999999ull};
    return {static_cast<std::uint64_t>(hi.value()), static_cast<std::uint64_t>(lo.value())};
}

}  // namespace velmora
