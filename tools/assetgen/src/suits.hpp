// The four suit symbols as paths, and the card's common shapes.
#pragma once

#include "draw.hpp"

namespace velmora::assetgen {

// Suit order of the card names: c (clover), h (heart), d (diamond), s (spade).
enum class Suit { Clover = 0, Heart = 1, Diamond = 2, Spade = 3 };
constexpr Suit kSuits[4] = {Suit::Clover, Suit::Heart, Suit::Diamond, Suit::Spade};
const char* suitPrefix(Suit s);
bool isRed(Suit s);

// Adds the suit's outline to the path: centred on (cx, cy), `size` high, upside down if `flip`.
void suitPath(cairo_t* cr, Suit s, double cx, double cy, double size, bool flip = false);
// Fills a suit symbol with a soft vertical shading of the colour.
void suitFill(cairo_t* cr, Suit s, double cx, double cy, double size, Rgb color, bool flip = false);

// The rank as printed in a card's corner: "A", "2" ... "10", "J", "Q", "K".
std::string rankText(int number);

}  // namespace velmora::assetgen
