#pragma once
// Cards as text on the command line: rank then suit, "As", "10h", "Th", "Kc".
// Ranks A 2 3 4 5 6 7 8 9 10 J Q K (T for ten); suits c h d s (clover, heart, diamond, spade).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_text.hpp"

namespace velmora::tool {

inline std::optional<Card> parseCard(std::string_view text) { return parseCardText(text); }
using velmora::cardText;

// Parses every word as a card; throws UsageError naming the first word that is not a card or
// repeats an earlier one.
std::vector<Card> parseDistinctCards(const std::vector<std::string>& words);

}  // namespace velmora::tool
