#pragma once
// The chips that show an amount of money. An amount is read in Korean units of 10^4 (만, 억, 조, …):
// the chip colour names the unit and the chip's denomination ("1k", "100", "10", "1") how many of it.
// The part below 10^4 is not shown as chips.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.hpp"

namespace velmora::bet_chips {

// Units from 10^4 (index 0) to 10^28 (index 6); the last takes every count above it as well.
inline constexpr int UNIT_COUNT = 7;

// The four denominations of a unit, largest first.
enum class Denom { K1 = 0, H100 = 1, T10 = 2, ONE = 3 };
inline constexpr int DENOM_COUNT = 4;

// Chip colour of a unit: red, blue, black, purple, red, blue, black.
std::string_view unitColor(int unit);
// Family word of the pot pile's lists for a unit: red, blue, black, purple, gold, gray, green.
std::string_view unitFamily(int unit);
std::string_view denomName(Denom d);  // "1k", "100", "10", "1"

// The sprite of a chip: "coin_" + colour + "_" + denomination.
std::string chipSprite(int unit, Denom d);

// How many of each unit the amount holds: for 10^28 the amount div 10^28, for the others the four
// decimal digits that belong to the unit. Negative amounts count as zero. Index = unit.
std::array<Money, UNIT_COUNT> unitCounts(const Money& amount);

// A count of one unit split into chips: c div 1000 of "1k", (c mod 1000) div 100 of "100",
// (c mod 100) div 10 of "10", c mod 10 of "1". The "1k" count is limited to MAX_STACK so that an
// absurd amount cannot make an unbounded number of objects.
inline constexpr int MAX_STACK = 200;
std::array<int, DENOM_COUNT> denomCounts(const Money& count);

// One chip of a bet, in the order the chips are made: units from the highest down to 10^4, within a
// unit "1k", "100", "10", "1".
struct Chip {
    int unit;
    Denom denom;
    std::string sprite;
};
std::vector<Chip> chipsOf(const Money& amount);

// The sound of a bet's chips: "coin_2" for more than two chips, "coin_1" for one or two, none for
// an amount that makes no chip.
std::string_view chipSound(std::size_t chipCount);

// Where the k-th chip of a denomination's stack lies in the pot pile (local to "TotalCoin").
struct PilePlace {
    float x, y;
};
PilePlace pilePlace(Denom d, int k);

}  // namespace velmora::bet_chips
