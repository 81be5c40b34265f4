/*
 * Turns an amount of money into the chips that represent it. chipsOf drives the work: unitCounts
 * cuts the decimal digits into groups of four, denomCounts splits each unit's count into four
 * denominations, and chipSprite names the picture of each chip. The functions keep no state, so
 * they can be called in any order.
 */
#include "table/bet_chips.hpp"

#include <algorithm>

namespace velmora::bet_chips {

namespace {
constexpr std::array<std::string_view, UNIT_COUNT> kColors{"red", "blue", "black", "purple", "red", "blue", "black"};
// Units 4 to 6 repeat the chip colours of units 0 to 2 but have family words of their own.
constexpr std::array<std::string_view, UNIT_COUNT> kFamilies{"red", "blue", "black", "purple", "gold", "gray", "green"};
constexpr std::array<std::string_view, DENOM_COUNT> kDenoms{"1k", "100", "10", "1"};

int clampUnit(int unit) { return std::clamp(unit, 0, UNIT_COUNT - 1); }

}  // namespace

std::string_view unitColor(int unit) { return kColors[clampUnit(unit)]; }
std::string_view unitFamily(int unit) { return kFamilies[clampUnit(unit)]; }
std::string_view denomName(Denom d) { return kDenoms[static_cast<int>(d)]; }

std::string chipSprite(int unit, Denom d) {
    std::string s = "coin_";
    s += unitColor(unit);
    s += '_';
    s += denomName(d);
    return s;
}

std::array<Money, UNIT_COUNT> unitCounts(const Money& amount) {
    std::array<Money, UNIT_COUNT> counts{};
    if (amount.sign() <= 0) return counts;
    // The decimal digits in groups of four from the right: group 1 is the count of 10^4, group 2
    // of 10^8, …; everything from the seventh group up is the count of 10^28.
    const std::string digits = amount.str();
    const std::size_t n = digits.size();
    // With 123456789, n is 9: group 1 reads "2345", group 2 has only the leading "1" left, and
    // group 3 starts past the digits and gives 0.
    auto group = [&](std::size_t g) -> std::int64_t {  // the g-th group of four (g = 0 is below 10^4)
        if (4 * g >= n) return 0;
        const std::size_t end = n - 4 * g;
        const std::size_t begin = end >= 4 ? end - 4 : 0;
        std::int64_t v = 0;
        for (std::size_t i = begin; i < end; ++i) v = v * 10 + (digits[i] - '0');
        return v;
    };
    for (int i = 0; i < UNIT_COUNT - 1; ++i) counts[i] = Money(group(static_cast<std::size_t>(i) + 1));
    // Parsed as Money rather than summed like the groups, because this head of the number has no
    // length limit and could overflow 64 bits.
    if (n > 28) counts[UNIT_COUNT - 1] = Money::parse(std::string_view(digits).substr(0, n - 28)).value_or(Money(0));
    return counts;
}

std::array<int, DENOM_COUNT> denomCounts(const Money& count) {
    std::array<int, DENOM_COUNT> d{};
    if (count.sign() <= 0) return d;
    const Money thousands = count / Money(1000);
    // The cap is tested on Money before narrowing to int, so a huge count cannot overflow; the
    // lower digits are unaffected. A count of 250345 gives 200, 3, 4 and 5.
    d[0] = thousands > Money(MAX_STACK) ? MAX_STACK : static_cast<int>(thousands.toInt64Clamped());
    const int rest = static_cast<int>((count % Money(1000)).toInt64Clamped());
    d[1] = rest / 100;
    d[2] = (rest % 100) / 10;
    d[3] = rest % 10;
    return d;
}

std::vector<Chip> chipsOf(const Money& amount) {
    std::vector<Chip> chips;
    const auto counts = unitCounts(amount);
    for (int unit = UNIT_COUNT - 1; unit >= 0; --unit) {
        const auto per = denomCounts(counts[unit]);
        for (int d = 0; d < DENOM_COUNT; ++d)
            for (int i = 0; i < per[d]; ++i)
                chips.push_back({unit, static_cast<Denom>(d), chipSprite(unit, static_cast<Denom>(d))});
    }
    return chips;
}

std::string_view chipSound(std::size_t chipCount) {
    if (chipCount == 0) return {};
    return chipCount > 2 ? "coin_2" : "coin_1";
}

PilePlace pilePlace(Denom d, int k) {
    const float step = 0.1f * static_cast<float>(k);
    switch (d) {
        case Denom::K1: return {0.4f, 2.9f + step};
        case Denom::H100: return {-0.85f, 2.35f + step};
        case Denom::T10: return {0.85f, 2.35f + step};
        case Denom::ONE: break;
    }
    // ONE leaves the switch for this return, which also answers a value outside the enum.
    return {0.0f, 2.35f + step};
}

}  // namespace velmora::bet_chips
