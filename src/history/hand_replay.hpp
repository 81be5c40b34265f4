#pragma once
// A logged hand played again through the rules: the table is set as the hand found it (stake,
// dealer, seats and their money), the deck is stacked so that the driver deals the logged cards in
// the logged order, every seat answers with the action it logged, and the player's item exchanges
// are made where the log has them. Nothing is drawn at random and nothing is saved: the rules
// themselves work out the pot, the showdown and the payout again, so a replay that ends with the
// logged result is the hand as it was played.
//
//     HandReplay replay(record);
//     replay.setTable(pokerManager);                 // before the driver's first next()
//     HandDriver driver(pokerManager, replay.driverConfig());
//     for (;;) {
//         const HandStep& step = driver.next();
//         replay.check(step);                         // deals and blinds against the log
//         if (step.kind == HandStep::ASK_ACTION) {
//             for (const ExchangeRecord* e : replay.exchangesDue()) replay.applyExchange(pm, driver.deck(), *e);
//             driver.act(step.seat, *replay.actionFor(step.seat));   // then checkAction()
//         }
//         ...
//     }
//
// Any difference between what the rules do and what the log says (a card dealt to another seat, an
// action out of turn or not legal, another payout) is kept as the replay's first `error()`; the
// replay goes on where it can, so that a viewer still sees the hand.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/hand_driver.hpp"
#include "history/hand_record.hpp"

namespace velmora {

class PokerManager;

class HandReplay {
public:
    explicit HandReplay(HandRecord record);

    const HandRecord& record() const { return record_; }

    // Sets PokerInfo's stake and dealer and seats exactly the logged seats with their money.
    void setTable(PokerManager& pm) const;
    // The driver's settings: the logged room, no arrangement, the stacked deck.
    HandDriver::Config driverConfig() const;

    // Compares a step the driver reported with the log (pocket deals, blinds, board cards, the
    // result); a difference becomes the error.
    void check(const HandStep& step, const PokerManager& pm);
    // The exchanges the log has before the next action; each is returned once.
    std::vector<const ExchangeRecord*> exchangesDue();
    // Makes an exchange on seat 0: each `out` card leaves its hand and the deck's card object that
    // shows the `in` card takes its place. Returns the pairs (old object, new object) so that the
    // table can animate them; false in `ok` when a card is not where the log says.
    std::vector<std::pair<CardPicture*, CardPicture*>> applyExchange(PokerManager& pm, DeckCardsClass& deck,
                                                                     const ExchangeRecord& exchange);
    // The action the seat asked for next in the log (what it chose, which the rules may have recorded
    // otherwise); nullopt (and an error) when the log has none for it now. The blinds are taken by
    // check(), not here.
    std::optional<BETTING_TYPE> actionFor(int seat);
    // After act(): compares what the rules recorded and what the action paid with the log.
    void checkAction(int seat, BETTING_TYPE recorded, const Money& paid);

    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

private:
    void fail(std::string why);
    const ActionRecord* nextAction();

    HandRecord record_;
    std::size_t script_ = 0;  // the next script step
    std::size_t dealt_ = 0;   // pocket deals checked
    std::size_t board_ = 0;   // board cards checked
    const ActionRecord* lastAction_ = nullptr;
    std::string error_;
};

// What a whole replay of a hand found, and the hand log lines it derived from the rules (the same
// events and fields the table writes: hand_start, ante, deal, action, exchange, board, open, result,
// hand_end), so that the derived log can be compared with the original line by line.
struct ReplayOutcome {
    std::string error;  // empty when the rules reproduced the hand as logged
    std::vector<nlohmann::ordered_json> lines;
    bool ok() const { return error.empty(); }
};

// Replays one hand through a PokerManager of its own. The table-wide state in PokerInfo (stake,
// dealer, winners) is set for the hand and put back afterwards.
ReplayOutcome replayHand(const HandRecord& record);

}  // namespace velmora
