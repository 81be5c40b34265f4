#pragma once
// The lobby's rules without a scene: the coffer's number pad and the moves of money between the
// player and the coffer, the cool-down labels, the lucky box's money draw, the play limit's date, the
// daily gift's due check, the review prompt and what a broke player is offered. The panels only show
// what these give, so every rule can be tested on its own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/money.hpp"
#include "data/tables/game_clock.hpp"

namespace velmora::lobby_rules {

// --- the coffer's number pad ---
// The amount is typed in units of 100,000: an amount typed on the pad always ends in five zeros and the
// keys work on the digits before them. The maximum key sets the whole available money, which may be
// shorter. `amount` is a string of decimal digits, empty when nothing is entered.
enum class PadKey { DIGIT, DOUBLE_ZERO, BACKSPACE, CLEAR, MAX };
// What one step of a typed digit is worth.
inline constexpr std::int64_t PAD_UNIT = 100000;

struct PadState {
    std::string amount;
    // What the amount field shows: the amount as money text, or a prompt.
    enum class Show { AMOUNT, ENTER_AMOUNT, NOTHING_TO_MOVE } show = Show::ENTER_AMOUNT;
};

// The pad after one key; `digit` is used by DIGIT only; `available` is the money of the side the amount
// comes from (the player's on the deposit side, the coffer's on the withdraw side).
PadState pressPadKey(const std::string& amount, PadKey key, int digit, const Money& available);

// --- moving money ---
struct CofferMove {
    Money moved;   // what actually moved, never more than the side held
    Money money;   // the player's money after the move
    Money coffer;  // the coffer's money after the move
};
// Moves `amount` from the player to the coffer (deposit) or back (withdraw). Only what the giving side
// holds at this moment moves: a deposit whose reward arrives after the money fell (a visit to the table
// between the confirmation and the reward) moves what is left, or nothing; a negative or unreadable
// amount moves nothing. Neither side ever goes below zero, and the receiving side takes no more than
// brings it to Money::ceiling().
enum class CofferSide { DEPOSIT = 0, WITHDRAW = 1 };

// The confirm key acts on an amount of at least five digits (shorter ones come only from the maximum
// key). On the withdraw side it also takes a shorter amount that is all the coffer holds, so a coffer
// of less than 10,000 can still be emptied; `available` is what the side the amount comes from holds.
bool canConfirm(const std::string& amount, CofferSide side, const Money& available);
CofferMove moveCoffer(CofferSide side, const Money& amount, const Money& money, const Money& coffer);

// The coffer's saved text as money: empty (never used) is 0; damaged text gives none (the caller sets
// nothing aside and moves nothing).
std::optional<Money> cofferMoney(std::string_view saved);

// --- a broke player ---
enum class RefillOffer { COFFER_WITHDRAW, REFILL_WITH_SOUND, REFILL_QUIET };
// What the lobby opens for a broke player: the coffer's withdraw side when it holds at least the
// cheapest room's entry money, otherwise the refill (with the bankruptcy sound, except after the VIP room).
RefillOffer refillOffer(const Money& coffer, int lastRoom);

// --- lucky box ---
// The index into LUCKY_MONEY of a money box prize, drawn with `draw(n)` (a uniform 0..n-1) in a fixed
// order: first a = draw(10); then c = draw(3); for a of 2 to 7 with c = 0 one more draw(4).
int luckyMoneyIndex(const std::function<int(int)>& draw);

// --- daily gift ---
// The gift is due unless the saved date, read as a day, is today. An unreadable date counts as due,
// and so does a date after today (the clock was set back, or the value was edited), so neither can
// keep the gift away for good.
bool dailyGiftDue(std::string_view giftDate, LocalTime now);

// --- play limit ---
// The first day the game may be played again after a limit of `days` set now ("yyyy-MM-dd").
std::string playLimitOpenDate(LocalTime now, int days);
// The game is closed while the saved date, read as the midnight that starts that day, is not earlier
// than now. An empty or unreadable date is no limit.
bool playLimited(std::string_view restrictionsDate, LocalTime now);

// --- review prompt ---
// The prompt appears when room 3 is chosen while review_check is 0 and when room 5 is chosen while it is 1.
bool reviewPromptDue(int reviewCheck, int room);
// review_check after an answer: "yes" finishes; a refusal moves 0 to 1 and anything else to 2.
int reviewCheckAfter(int reviewCheck, bool yes);
// The prompt's answer: "yes" only with the fourth star (index 3) or a later one chosen; 99 = none chosen.
bool reviewAnswerIsYes(int selectedStar);

}  // namespace velmora::lobby_rules
