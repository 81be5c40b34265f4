#pragma once
// The rules' vocabulary: suits, hand classes, betting actions, race and seat states, the table
// constants, and the table-wide state the hand flow keeps for the current hand.
//
// Every enumeration is stored and compared as its integer value; BETTING_TYPE in particular is
// compared numerically (a seat's highest action, the AI's "DDADANG or higher" tests).
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

struct PokerInfo {
    enum class PAE_TYPE : int { CLOVER = 0, HEART = 1, DIAMOND = 2, SPADE = 3 };

    enum class JOKBO_TYPE : int {
        EMPTY = 0,  // not evaluated
        HIGHCARD = 1,
        ONEPAIR = 2,
        TWOPAIR = 3,
        THREEKIND = 4,
        STRAIGHT = 5,
        MOUNTAIN = 6,  // 10-J-Q-K-A of mixed suits: above the straight, below the flush
        FLUSH = 7,
        FULLHOUSE = 8,
        FOURCARD = 9,
        STRAIGHTFLUSH = 10,
        RSTRAIGHTFLUSH = 11,  // royal straight flush
    };

    enum class BETTING_TYPE : int {
        EMPTY = 0,  // no action yet in this race
        SB = 1,
        BB = 2,
        DIE = 3,  // fold
        CHECK = 4,
        CALL = 5,
        BBING = 6,    // a bet of the base stake
        DDADANG = 7,  // twice the amount to call
        QUARTER = 8,  // call plus a quarter of the pot
        HALF = 9,     // call plus half the pot
        ALL_IN = 10,
    };

    enum class RACE_TYPE : int { ISBET_ISCALL = 0, NOTBET = 1, ISBET_NOTCALL = 2 };

    enum class PLAY_STATUS : int { PLAYER_LIVE = 0, PLAYER_ALL_IN = 1, PLAYER_DIE = 2 };

    struct Scale {
        float x;
        float y;
    };

    static constexpr int TRUMP_COUNT = 52;
    static constexpr int ONE_DESIGN_COUNT = 13;
    static constexpr int PLAYER_COUNT = 7;
    static constexpr int CARD_RECEIVE_COUNT = 7;
    static constexpr Scale SCALE_TO_DECK{0.8f, 0.8f};

    // Per deal stage (index receive_count - 1): the race count at which a seat is finished.
    static constexpr std::array<int, 7> RACE_LIMIT{0, 99, 99, 99, 99, 99, 99};
    // Seats occupied in each room (index = room number).
    static constexpr std::array<int, 7> ROOM_PLAYER_COUNT{3, 4, 5, 5, 6, 7, 7};
    // Which seats are occupied in each room: ROOM_PLAYER_EXIST[room][seat] == 1.
    static constexpr std::array<std::array<int, 7>, 7> ROOM_PLAYER_EXIST{{
        {1, 0, 1, 0, 1, 0, 0},
        {1, 0, 1, 0, 1, 0, 1},
        {1, 1, 0, 1, 1, 0, 1},
        {1, 1, 0, 1, 1, 0, 1},
        {1, 1, 1, 1, 1, 0, 1},
        {1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1},
    }};

    // The seat after `seat` around the table: 0..5 step up by one, 6 wraps to 0.
    static constexpr int nextSeat(int seat) { return seat >= PLAYER_COUNT - 1 ? 0 : seat + 1; }
    // True when the room (0..6) seats someone at `seat` (0..6); false for values out of range.
    static constexpr bool roomSeatExists(int room, int seat) {
        return room >= 0 && room < PLAYER_COUNT && seat >= 0 && seat < PLAYER_COUNT &&
               ROOM_PLAYER_EXIST[static_cast<std::size_t>(room)][static_cast<std::size_t>(seat)] == 1;
    }

    // Table-wide state of the current hand, written by the table's hand flow (the base stake by
    // the lobby when a room is entered) and read by the rules.
    inline static std::int64_t pan_money = 0;       // the room's base stake
    inline static std::uint8_t boss = 0;            // dealer seat
    inline static std::uint8_t now_player = 0;      // seat being dealt to or asked to act
    inline static std::uint8_t betting_player = 0;  // first occupied seat after the dealer
    inline static std::uint8_t receive_count = 0;   // cards each live seat holds: 2, 5, 6, 7
    inline static bool isShowDown = false;          // the remaining cards are dealt without betting
    inline static std::vector<int> winner;          // winners of the hand just played

    // Back to the state of a freshly started play scene (pan_money is the lobby's and stays).
    static void resetTableState() {
        boss = 0;
        now_player = 0;
        betting_player = 0;
        receive_count = 0;
        isShowDown = false;
        winner.clear();
    }
};

using PAE_TYPE = PokerInfo::PAE_TYPE;
using JOKBO_TYPE = PokerInfo::JOKBO_TYPE;
using BETTING_TYPE = PokerInfo::BETTING_TYPE;
using RACE_TYPE = PokerInfo::RACE_TYPE;
using PLAY_STATUS = PokerInfo::PLAY_STATUS;

// The enumerator's name as written in code ("CLOVER", "FULLHOUSE", "ALL_IN", ...); "?" for a value
// outside the enumeration.
std::string_view toString(PAE_TYPE v);
std::string_view toString(JOKBO_TYPE v);
std::string_view toString(BETTING_TYPE v);
std::string_view toString(RACE_TYPE v);
std::string_view toString(PLAY_STATUS v);

}  // namespace velmora
