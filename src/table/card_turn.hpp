#pragma once
// Turning a card face up: in the first half of the turn the card rotates about the vertical axis
// from its starting angle to 90° (edge-on), showing its back; from the moment it is edge-on it shows
// its face and rotates back; when the time is up it is at its starting angle again.
namespace velmora::card_turn {

struct Pose {
    float angleY;   // rotation about the vertical axis, degrees
    bool showFace;  // the face picture is shown
    bool done;      // the turn has ended (angle back at the start)
};

// The pose `elapsed` seconds into a turn of `duration` seconds that started at angle `startY`.
Pose at(double elapsed, double duration, float startY);

}  // namespace velmora::card_turn
