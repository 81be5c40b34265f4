#include "table/table_voices.hpp"

#include <fmt/format.h>

namespace velmora::table_voices {

namespace {
std::string voiceClip(int seat, int voice, std::string_view what, int value) {
    if (seat != 0) return fmt::format("woman/{}_{}_{}", what, voice, value);
    if (voice < 2) return fmt::format("man/{}_{}_{}", what, voice < 0 ? 0 : voice, value);
    // The human's third voice is the woman's voice 3, the same clips as a computer seat's.
    return fmt::format("woman/{}_{}_{}", what, 3, value);
}
}  // namespace

std::string betVoice(int seat, int voiceNumber, BETTING_TYPE action) {
    return voiceClip(seat, voiceNumber, "bet", static_cast<int>(action));
}

std::string jokboVoice(int seat, int voiceNumber, JOKBO_TYPE hand) {
    return voiceClip(seat, voiceNumber, "jokbo", static_cast<int>(hand));
}

}  // namespace velmora::table_voices
