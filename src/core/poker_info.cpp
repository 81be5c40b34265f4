/*
 * Turns the rules' enumeration values into fixed names. Each toString overload passes its own
 * table and the value's integer to nameAt, so a table must list its names in the numeric order of
 * the enumerators, starting at 0.
 */
#include "core/poker_info.hpp"

namespace velmora {

namespace {
// N comes from the table, so the bound follows its length. Callers cast to unsigned first, so a
// negative value becomes a huge index and fails the same test as one past the end.
template <std::size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, unsigned index) {
    return index < N ? names[index] : std::string_view("?");
}
}  // namespace

std::string_view toString(PAE_TYPE v) {
    static constexpr std::array<std::string_view, 4> names{"CLOVER", "HEART", "DIAMOND", "SPADE"};
    return nameAt(names, static_cast<unsigned>(v));
}

std::string_view toString(JOKBO_TYPE v) {
    // The position is the value: FLUSH is 7 and names[7] is "FLUSH". An enumerator inserted in the
    // middle shifts every later name.
    static constexpr std::array<std::string_view, 12> names{"EMPTY",     "HIGHCARD", "ONEPAIR",       "TWOPAIR",
                                                            "THREEKIND", "STRAIGHT", "MOUNTAIN",      "FLUSH",
                                                            "FULLHOUSE", "FOURCARD", "STRAIGHTFLUSH", "RSTRAIGHTFLUSH"};
    return nameAt(names, static_cast<unsigned>(v));
}

std::string_view toString(BETTING_TYPE v) {
    static constexpr std::array<std::string_view, 11> names{"EMPTY", "SB",      "BB",      "DIE",  "CHECK", "CALL",
                                                            "BBING", "DDADANG", "QUARTER", "HALF", "ALL_IN"};
    return nameAt(names, static_cast<unsigned>(v));
}

std::string_view toString(RACE_TYPE v) {
    static constexpr std::array<std::string_view, 3> names{"ISBET_ISCALL", "NOTBET", "ISBET_NOTCALL"};
    return nameAt(names, static_cast<unsigned>(v));
}

std::string_view toString(PLAY_STATUS v) {
    static constexpr std::array<std::string_view, 3> names{"PLAYER_LIVE", "PLAYER_ALL_IN", "PLAYER_DIE"};
    return nameAt(names, static_cast<unsigned>(v));
}

}  // namespace velmora
