#pragma once
// The ranking's score: the player's money as two numbers, money = score0 × 10^19 + score1, so that a
// packet carries money of any size in two JSON numbers and the server gets it back exactly.
#include <cstdint>
#include <string>
#include <utility>

#include "core/money.hpp"

namespace velmora {

struct Score {
    std::uint64_t score0 = 0, score1 = 0;
    bool operator==(const Score&) const = default;
};

// The split of a money text: 20 or more digits give score0 = all but the last 19 and score1 = the
// last 19; fewer give score0 = 0 and score1 = the whole money. Money beyond what the two numbers hold
// (score0 past 18446744073709551615) is sent as the largest score; a negative or unreadable money
// text as 0.
Score splitScore(const std::string& moneyText);

// The exact split of a non-negative amount: score0 (which may pass 64 bits) and score1.
std::pair<Money, Money> scoreParts(const Money& money);

// The money of two score parts: score0 × 10^19 + score1.
Money scoreMoney(const Money& score0, const Money& score1);

}  // namespace velmora
