#pragma once
// HandDriver: what happens next in a hand, as pure rules (no timing, no drawing, no sound, no
// saving). The table drives it step by step from its timed sequences and animates each step; the
// simulator runs whole hands through playHand().
//
// ## The step API
//
//     HandDriver driver(pokerManager, config);
//     for (;;) {
//         const HandStep& step = driver.next();   // apply the next rule, say what it did
//         switch (step.kind) {
//             case HandStep::ASK_ACTION:          // seat step.seat must act now
//                 driver.act(step.seat, kind);    // the human's button, or getBettingAI(seat)
//                 break;
//             case HandStep::HAND_END: ...        // after the payout and the leavers
//             default: animate(step);             // every other step is a report
//         }
//     }
//
// `next()` applies one rule to the PokerManager (and to PokerInfo's table-wide state, which only
// the driver writes during a hand) and returns a report of it; the model already shows the change
// when the step is returned, so the table can read money, pot and cards from the PokerManager while
// it animates the step. While an ASK_ACTION is unanswered, `next()` returns the same ASK_ACTION
// again and changes nothing. `act(seat, kind)` applies the seat's action through bettingProcess and
// passes the turn on; it refuses (returns nullopt, changes nothing) when it is not that seat's turn
// or the kind is not a legal action at that moment (see `isLegal`).
//
// Steps of one hand, in order:
//   HAND_START (seat = dealer) the hand's data is reset, the pocket deal arranged and the deck
//                              built from cardObjects() (faces, pictures and places are the
//                              table's: it lays the 52 objects out as the deck now)
//   SEAT (seat, amount)        an empty seat the room marks sits down with `amount` (seat 0: the
//                              player's money from Config::humanMoney; others setNpcPlayerMoney)
//   ANTE (seat, amount)        every occupied seat pays the base stake into the pot
//   DEAL_POCKET (seat, card)   one card from the top of the deck, two passes around the table
//                              starting with the first occupied seat after the dealer (`boss`)
//   BLIND (seat, action, amount)  the small blind (the first occupied seat after the dealer),
//                              then the big blind (the next one); `action` is what was recorded:
//                              SB or BB, or ALL_IN for a seat that could not cover its blind
//   RACE_START (seat, first)   a betting race begins; `seat` is the first to be asked; `first` is
//                              false for the pocket race (the blinds count as bets)
//   ASK_ACTION (seat)          answer with act(seat, kind); seats that are folded, all-in or empty
//                              are passed over without a step
//   SHOWDOWN_BEGIN             a race ended before the river with fewer than two seats able to
//                              bet: the remaining cards follow without betting (PokerInfo::isShowDown)
//   DEAL_BOARD (cards)         three community cards (after the dealer's arrangement), then one,
//                              then one; each occupied seat that has not folded gets them
//   OPEN_CARDS (winners)       the race at seven cards (or the last showdown deal) is over: the
//                              hands are ranked and the winners found
//   RESULT (winners, payout, amount, allDie)  the pot (`amount`) is paid out through the
//                              settlement and added to the seats' money; allDie when all
//                              but one seat folded (no cards were opened)
//   LEAVE (seat, bankrupt)     a seat leaves: bankrupt (below the base stake), or an opponent that
//                              held less than 30 % of its starting money after three hands running
//   HAND_END (humanLeft)       the dealer has moved to the next seat the room marks; the next
//                              `next()` starts the following hand (empty seats are refilled then).
//                              With humanLeft the table's visit ends; a caller that goes on (the
//                              simulator) gets seat 0 seated again from Config::humanMoney.
//
// Before the first hand the caller sets PokerInfo::pan_money (the lobby does, from the room's
// stake) and the table-wide state of a fresh table (PokerInfo::resetTableState: dealer at seat 0).
// One driver serves one visit to the table; it keeps no state between hands besides the seats in
// the PokerManager and the dealer in PokerInfo.
//
// Between steps the table may run the item flows on `deck()` (the pocket-card change, the
// sixth-card choice, through PokerManager::poketCardChange and Community6CardChange); the driver
// deals from whatever the deck holds. Waiting, animating, sounds and saving the player's money
// (after each of its actions and after RESULT) stay with the table.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/card.hpp"
#include "core/money.hpp"
#include "core/poker_info.hpp"

namespace velmora {

class PokerManager;

struct HandStep {
    enum Kind : std::uint8_t {
        NONE,
        HAND_START,
        SEAT,
        ANTE,
        DEAL_POCKET,
        BLIND,
        RACE_START,
        ASK_ACTION,
        SHOWDOWN_BEGIN,
        DEAL_BOARD,
        OPEN_CARDS,
        RESULT,
        LEAVE,
        HAND_END,
    };

    Kind kind = NONE;
    int seat = -1;
    BETTING_TYPE action = BETTING_TYPE::EMPTY;  // BLIND: SB or BB as recorded (ALL_IN when short)
    Money amount;                               // SEAT: money brought; ANTE, BLIND: amount paid;
                                                // RESULT: the pot before the payout
    std::array<CardPicture*, 3> cards{};        // DEAL_POCKET: cards[0]; DEAL_BOARD: cardCount cards
    int cardCount = 0;
    bool first = false;             // RACE_START: a race after a community deal
    bool allDie = false;            // RESULT: everyone but one folded
    bool bankrupt = false;          // LEAVE
    bool humanLeft = false;         // HAND_END
    std::vector<int> winners;       // OPEN_CARDS, RESULT
    std::array<Money, 7> payout{};  // RESULT: what each seat received from the pot
};

std::string_view toString(HandStep::Kind kind);

class HandDriver {
public:
    struct Config {
        // The room; -1 reads LobyInfo::enter_room_number at the start of every hand. While the
        // driver applies a rule that reads the room (the arrangement, an opponent's money) the
        // lobby's room number is this one.
        int room = -1;
        // Deal arranged in the human's favour in the low rooms (the game always arranges).
        bool arrange = true;
        // Seat 0's money when it sits down; unset gives the room's entry money.
        std::function<Money()> humanMoney;
        // The hand's card list, top card first, instead of a shuffled one (a hand played again from
        // its record). When set, the deal is not arranged: the list already is the deal.
        std::vector<Card> deckOrder;
    };

    // The result of an applied action.
    struct ActionResult {
        BETTING_TYPE chosen = BETTING_TYPE::EMPTY;    // what was asked for
        BETTING_TYPE recorded = BETTING_TYPE::EMPTY;  // what the rules recorded (a bet may become ALL_IN)
        Money paid;
    };

    // What playHand() returns about the hand it played.
    struct HandSummary {
        std::vector<int> winners;
        std::array<Money, 7> payout{};
        Money pot;                 // the pot before the payout, antes included
        bool allDie = false;       // ended because all but one folded
        bool cardsOpened = false;  // ended with the cards opened (a showdown at the river)
        bool humanLeft = false;
        Money humanBefore;  // seat 0's money at the start of the hand, before the ante
        Money humanAfter;   // seat 0's money after the payout
        int actions = 0;
        int refused = 0;  // actions the policy chose that were not legal (played as DIE)
    };

    // Chooses the action of the seat asked; called by playHand for every ASK_ACTION.
    using Policy = std::function<BETTING_TYPE(HandDriver& driver, int seat)>;

    HandDriver(PokerManager& pokerManager, Config config);
    explicit HandDriver(PokerManager& pokerManager) : HandDriver(pokerManager, Config{}) {}
    HandDriver(const HandDriver&) = delete;
    HandDriver& operator=(const HandDriver&) = delete;

    // Applies the next rule and reports it (see the header comment).
    const HandStep& next();
    // Applies the action of the seat that was asked. nullopt (nothing changed) when no ASK_ACTION
    // for that seat is pending or the kind is not legal now.
    std::optional<ActionResult> act(int seat, BETTING_TYPE kind);
    // The actions a seat may take when asked: CHECK only with nothing to call, BBING only while
    // nobody has bet in the race, DDADANG only once someone has; DIE, CALL, QUARTER, HALF and
    // ALL_IN always (EMPTY, SB and BB never).
    bool isLegal(int seat, BETTING_TYPE kind) const;

    // Runs next() until HAND_END, answering every ASK_ACTION with the policy (an illegal choice is
    // played as DIE and counted in `refused`). Starts a new hand if none is in progress.
    HandSummary playHand(const Policy& policy, const std::function<void(const HandStep&)>& observer = {});
    // The same with any callables: `policy(driver, seat)` answers each ASK_ACTION and
    // `observer(step)` sees every step. A caller that plays many hands passes its lambdas here, so
    // that no std::function stands between the driver and them.
    template <class PolicyFn, class ObserverFn>
    HandSummary playHandWith(PolicyFn&& policy, ObserverFn&& observer);
    // The opponents' policy: getBettingAI for every seat.
    static BETTING_TYPE aiPolicy(HandDriver& driver, int seat);

    // The seat waiting for act(), or -1.
    int pendingSeat() const { return pending_ ? current_.seat : -1; }
    bool handInProgress() const { return phase_ != Phase::IDLE; }
    int room() const { return room_; }

    PokerManager& pokerManager() { return pm_; }
    DeckCardsClass& deck() { return deck_; }
    // The 52 card objects the deck is built from, reused every hand (the table attaches its views).
    std::array<CardPicture, 52>& cardObjects() { return cardObjects_; }
    // Seat 0's money at the start of the current hand, before the ante.
    const Money& beforePlayerMoney() const { return beforePlayerMoney_; }

    // The seat after `seat` that is occupied (playerExist); `seat` itself when none is.
    int nextOccupied(int seat) const;
    // The seat after `seat` that the room marks.
    int nextMarked(int seat) const;
    // Every occupied seat whose state is PLAYER_LIVE has the race state ISBET_ISCALL.
    bool isRaceFinish() const;

private:
    enum class Phase : std::uint8_t {
        IDLE,
        SEATING,
        ANTE,
        DEAL_POCKET,
        BLINDS,
        RACE_START,
        TURN,
        SHOWDOWN,
        DEAL_BOARD,
        OPEN,
        RESULT,
        JUDGE_LEAVING,
        LEAVE,
        END
    };

    HandStep& fresh(HandStep::Kind kind);
    // The rule of the current phase: the step it reports, or null when the phase only moved on to
    // the next one (next() then applies that one's rule at once).
    const HandStep* stepOfPhase();
    // One per phase, in the order of a hand.
    const HandStep* beginHand();       // IDLE, END: HAND_START
    const HandStep* seatNext();        // SEATING: SEAT per empty marked seat
    const HandStep* payNextAnte();     // ANTE: ANTE per occupied seat
    const HandStep* dealNextPocket();  // DEAL_POCKET: two passes of one card
    const HandStep* postBlind();       // BLINDS: small, then big blind
    const HandStep* startRace();       // RACE_START
    const HandStep* askTurn();         // TURN: ASK_ACTION, or the turn passes over the seat
    const HandStep* beginShowdown();   // SHOWDOWN: SHOWDOWN_BEGIN
    const HandStep* dealBoard();       // DEAL_BOARD: three, then one, then one
    const HandStep* openCards();       // OPEN: OPEN_CARDS
    const HandStep* payResult();       // RESULT
    const HandStep* judgeLeaving();    // JUDGE_LEAVING: who leaves (no step)
    const HandStep* leaveNext();       // LEAVE per leaver, then HAND_END
    void startHand();
    void makeDeck();
    Money seatMoney(int seat);
    // The turn passes on after an action (or a seat that cannot act); sets the phase that follows.
    void passTurn();
    void afterRace();

    // What playHand records from the steps other than ASK_ACTION.
    void summarize(const HandStep& step, HandSummary& out) const;

    PokerManager& pm_;
    Config config_;
    int room_ = 0;
    Phase phase_ = Phase::IDLE;
    bool pending_ = false;
    bool raceIsFirst_ = false;
    int cursor_ = 0;  // seat cursor for seating, ante and leaving
    int smallBlind_ = -1;
    HandStep current_;
    bool payoutFilled_ = false;
    std::vector<int> leavers_;
    std::vector<bool> leaverBankrupt_;
    bool humanLeft_ = false;
    std::vector<int> winners_;
    bool allDie_ = false;
    Money beforePlayerMoney_;
    DeckCardsClass deck_;
    std::array<CardPicture, 52> cardObjects_{};
};

template <class PolicyFn, class ObserverFn>
HandDriver::HandSummary HandDriver::playHandWith(PolicyFn&& policy, ObserverFn&& observer) {
    HandSummary out;
    for (;;) {
        const HandStep& step = next();
        observer(step);
        if (step.kind == HandStep::ASK_ACTION) {
            const int seat = step.seat;
            BETTING_TYPE kind = policy(*this, seat);
            ++out.actions;
            if (!isLegal(seat, kind)) {
                ++out.refused;
                kind = BETTING_TYPE::DIE;
            }
            act(seat, kind);
            continue;
        }
        summarize(step, out);
        if (step.kind == HandStep::HAND_END) return out;
    }
}

}  // namespace velmora
