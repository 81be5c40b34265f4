#pragma once
// Where things lie on the table, in world units (1 unit = 100 reference pixels, x to the right,
// y upwards, the view spanning x −9.6…9.6 and y −5.4…5.4). Seat 0, the human, sits at the bottom;
// seats 1 to 6 run clockwise from the left.
#include <array>

namespace velmora::table_geometry {

struct Vec2 {
    float x, y;
};

inline constexpr int SEATS = 7;

// Where a seat's face-down cards are dealt, and where they are laid open at the end.
inline constexpr std::array<Vec2, SEATS> card_position{{{0.8f, -3.45f},
                                                        {-6.95f, 0.04f},
                                                        {-6.45f, 2.74f},
                                                        {-1.96f, 3.74f},
                                                        {1.76f, 3.74f},
                                                        {6.26f, 2.74f},
                                                        {6.75f, 0.04f}}};
inline constexpr std::array<Vec2, SEATS> open_card_position{
    {{0.6f, -3.3f}, {-6.97f, 0.36f}, {-6.09f, 3.06f}, {-1.68f, 4.06f}, {0.75f, 4.07f}, {5.18f, 3.05f}, {6.01f, 0.36f}}};

// The dealer marker, by seat: beside the avatar on the table's side, between its frame, its plate
// and its cards.
inline constexpr std::array<Vec2, SEATS> bossPosition{{{-3.0f, -3.6f},
                                                       {-7.42f, -0.58f},
                                                       {-6.8f, 3.35f},
                                                       {-2.42f, 3.72f},
                                                       {2.42f, 3.72f},
                                                       {6.8f, 3.35f},
                                                       {7.42f, -0.58f}}};

inline constexpr float player_card_distance = 1.45f;
inline constexpr Vec2 player_card_size{0.72f, 0.72f};
inline constexpr float npc_card_distance = 0.2f;
inline constexpr Vec2 npc_card_size{0.24f, 0.24f};
inline constexpr float npc_open_card_distance = 0.96f;
inline constexpr Vec2 npc_open_card_size{0.48f, 0.48f};
inline constexpr float community_card_distance = 1.8f;
inline constexpr Vec2 community_card_size{0.9f, 0.9f};
inline constexpr Vec2 scale_to_deck{0.8f, 0.8f};
inline constexpr float deck_card_step = 0.01f;  // each card of the deck lies this much above the last

// Chips of a bet land around this point.
inline constexpr Vec2 coin_drop_position{0.0f, -0.5f};

// The cards offered by a sixth-card choice, relative to the controller: in their frame to the
// right of the pot, clear of the board, the pot amount and the amount to call.
inline constexpr Vec2 choice_card_first{3.31f, -1.64f};
inline constexpr Vec2 choice_card_second{4.49f, -1.64f};
inline constexpr Vec2 choice_card_size{0.5f, 0.5f};

// Cards sent off the table lie this far above the deck.
inline constexpr float off_table_rise = 5.0f;

// Where a winner's pot pile copy flies: the seat's display slot, lowered by this.
inline constexpr float pot_flight_drop = 2.0f;

// Where a winner's badge and amount are shown, by seat, on the 1920 × 1080 panel canvas: beside the
// seat, off its face and its all-in mark, in room the result leaves free (the bet marks are gone,
// and the winner's own hand name is hidden): seat 0 to the left of its dealer marker place, seats 1
// and 6 below their plates, 2 and 5 where their hand names were, 3 and 4 on the outer side.
inline constexpr std::array<Vec2, SEATS> winnerPosition{
    {{-450, -318}, {-830, -250}, {-570, 122}, {-540, 390}, {540, 390}, {570, 122}, {830, -250}}};

// The y of the n-th departure notice of a hand, on the panel canvas.
inline constexpr std::array<float, 6> outNamePosition{80, 0, -80, -160, -240, -320};

// The place of a dealt pocket card: the k-th card (k = 0 or 1) of a seat.
Vec2 pocketCardPlace(int seat, int k);
Vec2 pocketCardScale(int seat);
// The place of community card i (0 to 4), given the slot of the first.
Vec2 communityPlace(Vec2 communitySlot, int i);
// Where the first three community cards gather before they spread: 0.3 apart on the centre line.
Vec2 communityGatherPlace(Vec2 communitySlot, int i);
// The place of a seat's g-th card laid open at the end.
Vec2 openCardPlace(int seat, int g);

// The seat display's frame, face and flag offsets (seat 0 has no flag).
struct FaceLayout {
    Vec2 face;
    Vec2 flag;
    bool showFlag;
};
FaceLayout faceLayout(int seat);

}  // namespace velmora::table_geometry
