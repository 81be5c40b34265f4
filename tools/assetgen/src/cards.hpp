// Card faces and backs for the two designs.
#pragma once

#include "suits.hpp"

namespace velmora::assetgen {

constexpr int kCardW = 180;
constexpr int kCardH = 252;

// The court figure (11 jack, 12 queen, 13 king) of the classic design, drawn in the upper half
// of the court frame: a box of w x h whose bottom edge is the frame's middle line.
void drawCourtHalf(cairo_t* cr, int rank, Suit suit, double w, double h);

}  // namespace velmora::assetgen
