#pragma once
// Cards as short text, as the command-line tool, the hand log and the tests write them: rank then
// suit, "As", "10h", "Kc". Ranks A 2 3 4 5 6 7 8 9 10 J Q K (T is read as ten); suits c h d s
// (clover, heart, diamond, spade).
#include <optional>
#include <string>
#include <string_view>

#include "core/card.hpp"

namespace velmora {

// The card the text names; nullopt for anything else (case matters: "as" is not a card).
std::optional<Card> parseCardText(std::string_view text);
// "10h", "As", "Kc"; "??" for a value that is not a playing card.
std::string cardText(const Card& card);

}  // namespace velmora
