/*
 * Computes card places and seat layouts from the constant tables in the header, without keeping
 * any state.
 */
#include "table/table_geometry.hpp"

#include <algorithm>

namespace velmora::table_geometry {

namespace {
// Keeps a seat outside 0 to 6 from reading past the position tables.
int clampSeat(int seat) { return std::clamp(seat, 0, SEATS - 1); }
}  // namespace

// For k = 1, seat 0 gives x 0.8 + 1.45 = 2.25 and seat 1 gives -6.95 + 0.2 = -6.75.
Vec2 pocketCardPlace(int seat, int k) {
    seat = clampSeat(seat);
    const float d = seat == 0 ? player_card_distance : npc_card_distance;
    return {card_position[seat].x + d * static_cast<float>(k), card_position[seat].y};
}

Vec2 pocketCardScale(int seat) { return seat == 0 ? player_card_size : npc_card_size; }

Vec2 communityPlace(Vec2 slot, int i) { return {slot.x + community_card_distance * static_cast<float>(i), slot.y}; }

// Only the slot's height is used; x runs 0, 0.3, 0.6.
Vec2 communityGatherPlace(Vec2 slot, int i) { return {0.3f * static_cast<float>(i), slot.y}; }

Vec2 openCardPlace(int seat, int g) {
    seat = clampSeat(seat);
    return {open_card_position[seat].x + npc_open_card_distance * static_cast<float>(g), open_card_position[seat].y};
}

FaceLayout faceLayout(int seat) {
    if (seat <= 0) return {{0, 0}, {0, 0}, false};
    if (seat <= 3) return {{-0.4f, 0}, {0.9f, 0.45f}, true};
    return {{0.4f, 0}, {-0.9f, 0.45f}, true};
}

}  // namespace velmora::table_geometry
