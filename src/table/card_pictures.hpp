#pragma once
// Names of the card pictures and of cards in text. A face is named by the suit's prefix and the
// number 1 (ace) to 13 (king): "s_1" is the ace of spades, "h_13" the king of hearts; the back is
// "card_back". Every card design has every picture; the designs "simple" and "four-colour" (the
// classic cards with one colour per suit) use their own atlases, every other value of the saved design
// the classic one.
#include <string>
#include <string_view>

#include "core/card.hpp"

namespace velmora::card_pictures {

inline constexpr std::string_view CARD_BACK = "card_back";
inline constexpr std::string_view CLASSIC_ATLAS = "cards_classic";
inline constexpr std::string_view SIMPLE_ATLAS = "cards_simple";
inline constexpr std::string_view FOUR_COLOUR_ATLAS = "cards_four_colour";

// "c_", "h_", "d_" or "s_" followed by the number.
std::string faceSprite(const Card& card);

// The atlas of the saved card design, or of the design chosen for this run.
std::string_view atlasFor(std::string_view adTime1);

// A design for this run only (the command line's "classic", "simple" or "four-colour"), which wins over
// the saved one without changing it; "" goes back to the saved design.
void setDesignForThisRun(std::string design);
bool isDesignName(std::string_view design);

}  // namespace velmora::card_pictures
