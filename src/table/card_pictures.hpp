#pragma once
// Names of the card pictures and of cards in text. A face is named by the suit's prefix and the
// number 1 (ace) to 13 (king): "s_1" is the ace of spades, "h_13" the king of hearts; the back is
// "card_back". Both card designs have every picture; the design "simple" uses its own atlas, every
// other value of the saved design the classic one.
#include <string>
#include <string_view>

#include "core/card.hpp"

namespace velmora::card_pictures {

inline constexpr std::string_view CARD_BACK = "card_back";
inline constexpr std::string_view CLASSIC_ATLAS = "cards_classic";
inline constexpr std::string_view SIMPLE_ATLAS = "cards_simple";

// "c_", "h_", "d_" or "s_" followed by the number.
std::string faceSprite(const Card& card);

// The atlas of the saved card design.
std::string_view atlasFor(std::string_view adTime1);

}  // namespace velmora::card_pictures
