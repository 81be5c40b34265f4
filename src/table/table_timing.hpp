#pragma once
// Every wait and movement time of the table. A wait of base length b lasts
// GAME_BASE_SPEED × speed + b seconds, speed being the saved setting 0 (fast), 1 (normal) or 2 (slow);
// a few waits are fixed and ignore the setting.
namespace velmora::table_timing {

// Seconds that one step of the speed setting adds to every speed-dependent wait.
double baseSpeedStep();

// GAME_BASE_SPEED × speed + base.
double speedWait(int speed, double base);

// Bases of the speed-dependent waits, in seconds.
inline constexpr double SEATED = 0.3;           // after each newly seated seat, and after the loop
inline constexpr double DEAL_START = 0.5;       // at the start of every deal
inline constexpr double AFTER_CARD = 0.1;       // after each dealt or placed card
inline constexpr double AFTER_BLINDS = 0.7;     // after the blinds
inline constexpr double DEAL_END = 0.5;         // at the end of a community deal
inline constexpr double SEVENTH_BEFORE = 0.5;   // before the seventh card turns
inline constexpr double SEVENTH_AFTER = 0.8;    // after the seventh card has turned
inline constexpr double CHIPS_DONE = 0.5;       // a bet's chips, from their start to the pot pile
inline constexpr double CHIP_MOVE = 0.4;        // flight of one chip
inline constexpr double CARD_MOVE = 0.3;        // flight of one card
inline constexpr double CARD_TURN = 0.3;        // turn of one card
inline constexpr double POCKET_RELAYOUT = 0.1;  // re-layout of the human's pocket cards
inline constexpr double ITEM_CHANGE_END = 0.3;  // end of an item card change
inline constexpr double RACE_TO_OPEN = 0.5;     // race over at seven cards, before the opening
inline constexpr double SHOWDOWN_BANNER = 0.5;  // after the showdown banner appears
inline constexpr double SHOWDOWN_OPENED = 0.8;  // after the cards are laid open in a showdown
inline constexpr double OPEN_PER_SEAT = 0.8;    // after each seat's cards are opened
inline constexpr double POT_FLIGHT = 0.7;       // flight of a pot pile copy to a winner
inline constexpr double PAYOUT = 2.0;           // after the payout starts
inline constexpr double AFTER_CLEAR = 1.0;      // after the chips are cleared, before Next
inline constexpr double NEXT_GAME = 0.5;        // next_game_process
inline constexpr double BEFORE_LEAVER = 0.5;    // before each seat that leaves
inline constexpr double LEFT_END = 2.0;         // end of poker_player_out when a seat left
inline constexpr double NOBODY_LEFT_END = 1.0;  // end of poker_player_out otherwise

// A hand the player has folded may be hurried: its remaining waits, the fixed ones too, last this
// share of their length at the fast speed (0). What the computer seats decide does not change.
inline constexpr double HURRY_SHARE = 0.25;

// Fixed waits (the speed setting does not change them).
inline constexpr double RELAYOUT_PAUSE = 0.1;  // after the pocket re-layout
inline constexpr double COUNT_UP = 1.5;        // money count-up
inline constexpr double BANNER_CLOSE = 3.0;    // the showdown banner closes itself
inline constexpr double BET_MARK_PULSE_DELAY = 0.5;
inline constexpr double BET_MARK_PULSE_SHRINK = 0.1;
inline constexpr double LONG_PRESS = 0.5;     // a press held this long on a seat asks for its reason
inline constexpr double REASON_BUBBLE = 5.0;  // a seat's reason bubble closes itself

// Think time of a computer seat. Before the seventh card only the speed term; at seven cards
// (r + 1) × 0.3 + the speed term, or (r + 1) × 0.6 + the speed term when only the acting seat and
// the human are left in the hand. r is a draw from {0, 1, 2}.
double npcThinkTime(int speed, int receiveCount, bool headsUpWithHuman, int r);

}  // namespace velmora::table_timing
