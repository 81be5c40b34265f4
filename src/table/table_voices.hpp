#pragma once
// The voices of the seats: a seat's bet and its hand at the opening are announced by a clip named
// from a folder, the seat's voice number and the action or hand class. Computer seats speak with the
// "woman" voices 0 to 3; the human with the "man" voices 0 and 1, or, with the voice setting 2, with
// the woman's voice 3.
#include <string>

#include "core/poker_info.hpp"

namespace velmora::table_voices {

// "woman/bet_<voice>_<action>" for a computer seat, "man/bet_<voice>_<action>" for the human with
// voice 0 or 1, "woman/bet_3_<action>" for the human with voice 2.
std::string betVoice(int seat, int voiceNumber, BETTING_TYPE action);

// The same rule with "jokbo_" and the hand class.
std::string jokboVoice(int seat, int voiceNumber, JOKBO_TYPE hand);

// The voice of each of the ten characters.
inline constexpr int voice_number[10] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 3};

}  // namespace velmora::table_voices
