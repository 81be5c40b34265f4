/*
 * Computes a card's turn pose from elapsed time alone, without stored state.
 */
#include "table/card_turn.hpp"

namespace velmora::card_turn {

Pose at(double e, double duration, float b) {
    const double half = duration / 2;
    if (e > duration || duration <= 0) return {b, true, true};
    if (e <= half) {
        // From 0° over 0.4 s: 45° with the back at 0.1 s.
        const double f = half > 0 ? e / half : 1.0;
        return {static_cast<float>(b + (90.0 - b) * f), false, false};
    }
    const double f = (e - half) / half;
    return {static_cast<float>(90.0 + (b - 90.0) * f), true, false};
}

}  // namespace velmora::card_turn
