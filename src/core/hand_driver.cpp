/*
 * Plays a poker hand as a chain of steps that the caller pulls one at a time. Each call to next()
 * runs phase handlers until one has a step to report; a request for an action holds the chain
 * until act() accepts a choice. Money, cards and seat states are changed through the PokerManager,
 * while the turn, the dealer and the number of cards received live in PokerInfo, outside the
 * driver. Betting races alternate with board cards until the board is full, all but one seat has
 * folded, or betting is no longer possible. Payout, departures and the dealer's move then close
 * the hand, and a further call begins the next one.
 */
#include "core/hand_driver.hpp"

#include <algorithm>

#include "core/poker_manager.hpp"
#include "data/tables/loby_info.hpp"

namespace velmora {

// Without a default label, a compiler that warns about unhandled enumerators can point out a kind
// added without a name. A value outside the enum gives "?".
std::string_view toString(HandStep::Kind kind) {
    switch (kind) {
        case HandStep::NONE: return "NONE";
        case HandStep::HAND_START: return "HAND_START";
        case HandStep::SEAT: return "SEAT";
        case HandStep::ANTE: return "ANTE";
        case HandStep::DEAL_POCKET: return "DEAL_POCKET";
        case HandStep::BLIND: return "BLIND";
        case HandStep::RACE_START: return "RACE_START";
        case HandStep::ASK_ACTION: return "ASK_ACTION";
        case HandStep::SHOWDOWN_BEGIN: return "SHOWDOWN_BEGIN";
        case HandStep::DEAL_BOARD: return "DEAL_BOARD";
        case HandStep::OPEN_CARDS: return "OPEN_CARDS";
        case HandStep::RESULT: return "RESULT";
        case HandStep::LEAVE: return "LEAVE";
        case HandStep::HAND_END: return "HAND_END";
    }
    return "?";
}

namespace {

// The rules read the room from the lobby's choice; while the driver applies them it makes that
// choice its own room, and puts the lobby's back afterwards.
class RoomScope {
public:
    // The destructor restores the old room on every way out of the scope, exceptions included.
    // Nested scopes unwind in reverse order, so the outermost one puts back the lobby's choice.
    explicit RoomScope(int room) : saved_(LobyInfo::enter_room_number) { LobyInfo::enter_room_number = room; }
    ~RoomScope() { LobyInfo::enter_room_number = saved_; }
    // A copy would write the saved room back a second time, possibly after someone else had
    // changed it.
    RoomScope(const RoomScope&) = delete;
    RoomScope& operator=(const RoomScope&) = delete;

private:
    int saved_;
};

}  // namespace

HandDriver::HandDriver(PokerManager& pokerManager, Config config) : pm_(pokerManager), config_(std::move(config)) {
    deck_.deckCards.reserve(cardObjects_.size());
}

// Looks at the seats after the given one, for at most one lap. When none is occupied the given
// seat comes back, so the result is an index and no proof that someone sits there.
int HandDriver::nextOccupied(int seat) const {
    int s = seat;
    for (int i = 0; i < PokerInfo::PLAYER_COUNT; ++i) {
        s = PokerInfo::nextSeat(s);
        if (pm_.playerExist(s)) return s;
    }
    return seat;
}

// Goes by the room's marks and not by who is seated. The dealer's place may therefore fall on an
// empty seat, which seatNext fills at the start of the following hand.
int HandDriver::nextMarked(int seat) const {
    int s = seat;
    for (int i = 0; i < PokerInfo::PLAYER_COUNT; ++i) {
        s = PokerInfo::nextSeat(s);
        if (PokerInfo::roomSeatExists(room_, s)) return s;
    }
    return seat;
}

// Only live seats have to have bet or called in the current stage. Folded and all-in seats are
// skipped, so the race also counts as finished when no live seat is left.
bool HandDriver::isRaceFinish() const {
    const int stage = PokerManager::raceStage();
    for (const PlayerData& s : pm_.player) {
        if (!s.exist || s.state != PLAY_STATUS::PLAYER_LIVE) continue;
        if (pm_.raceStateOf(s, stage) != RACE_TYPE::ISBET_ISCALL) return false;
    }
    return true;
}

// Judges the kind of action against the betting so far. It does not look at whose turn it is,
// which act() checks, or at what the seat can afford.
bool HandDriver::isLegal(int seat, BETTING_TYPE kind) const {
    switch (kind) {
        case BETTING_TYPE::DIE:
        case BETTING_TYPE::CALL:
        case BETTING_TYPE::QUARTER:
        case BETTING_TYPE::HALF:
        case BETTING_TYPE::ALL_IN: return true;
        // A check with something to call would leave the bet unmatched.
        case BETTING_TYPE::CHECK: return pm_.getCallMoney(seat).sign() == 0;
        // The base stake opens a race; once someone has bet it would lower the amount to call.
        case BETTING_TYPE::BBING: return pm_.isFirstRace();
        // Doubling the amount to call needs an amount to call.
        case BETTING_TYPE::DDADANG: return !pm_.isFirstRace();
        default: return false;  // EMPTY, SB, BB are not actions a seat chooses
    }
}

// Clears the one step the driver owns and returns it for filling. next() hands out a reference to
// the same object, so a caller that wants to keep a step has to copy it before asking for another.
HandStep& HandDriver::fresh(HandStep::Kind kind) {
    // The step is reused in place: a hand makes about a hundred of them, and the payout's seven
    // amounts are cleared only after a RESULT filled them.
    HandStep& s = current_;
    s.kind = kind;
    s.seat = -1;
    s.action = BETTING_TYPE::EMPTY;
    if (!s.amount.isZero()) s.amount = Money();
    s.cards.fill(nullptr);
    s.cardCount = 0;
    s.first = s.allDie = s.bankrupt = s.humanLeft = false;
    s.winners.clear();
    if (payoutFilled_) {
        for (Money& m : s.payout) m = Money();
        payoutFilled_ = false;
    }
    return s;
}

Money HandDriver::seatMoney(int seat) {
    if (seat == 0) {
        if (config_.humanMoney) return config_.humanMoney();
        return Money(LobyInfo::ROOM_ENTER_MONEY[static_cast<std::size_t>(room_)]);
    }
    // Opponents draw against the player's money as it stands (the saved money when seat 0 is
    // empty, which is how the table knows it).
    const Money playerMoney = pm_.playerExist(0)   ? pm_.getPlayerMoney(0)
                              : config_.humanMoney ? config_.humanMoney()
                                                   : Money(LobyInfo::ROOM_ENTER_MONEY[static_cast<std::size_t>(room_)]);
    // The room scope must cover the call below, since the opponent's money is worked out under the
    // rules of this driver's room.
    const RoomScope scope(room_);
    return Money::parseOr(pm_.setNpcPlayerMoney(seat, playerMoney), Money());
}

void HandDriver::makeDeck() {
    // The deck is built as if through a stack filled from the hand's list: the objects take the
    // list from its last card back, so the list's first card ends on top.
    const std::vector<Card>& list = pm_.cards;
    deck_.initDeckCard();
    // Stops at the shorter of the two, so a short list makes a short deck; the dealing code checks
    // for a null card for when it runs out.
    for (std::size_t i = 0; i < cardObjects_.size() && i < list.size(); ++i) {
        CardPicture& obj = cardObjects_[i];
        // For a list A, B, C the objects receive C, B, A, which leaves A to be drawn first.
        obj.update_card(list[list.size() - 1 - i]);
        obj.enable_collider(false);
        obj.set_shadow_card(false);
        obj.set_cancel(false);
        obj.set_change(false);
        // The deck holds pointers into the driver's own card objects. Cards reported in steps are
        // these same objects, and the next hand's deck gives them new faces.
        deck_.addDeckCard(&obj);
    }
}

void HandDriver::startHand() {
    // The room is settled once per hand, so a change in the lobby shows only at the next one. A
    // negative setting follows the lobby, and the clamp keeps the value usable as an index into
    // the room tables.
    room_ = config_.room >= 0 ? config_.room : LobyInfo::enter_room_number;
    room_ = std::clamp(room_, 0, LobyInfo::ROOM_COUNT - 1);
    pm_.initPokerData();
    PokerInfo::winner.clear();
    PokerInfo::isShowDown = false;
    PokerInfo::receive_count = 0;
    pm_.setBbingMoney(PokerInfo::pan_money);
    // A fixed order takes precedence over arranging: the cards are then dealt just as listed, and
    // dealBoard leaves the first community cards alone too.
    if (!config_.deckOrder.empty()) {
        pm_.cards = config_.deckOrder;
    } else if (config_.arrange) {
        const RoomScope scope(room_);
        pm_.poketCardChoice(PokerInfo::boss);
    }
    // Has to follow the choice of cards above, because the objects copy their faces from the
    // finished list.
    makeDeck();
    winners_.clear();
    allDie_ = false;
    humanLeft_ = false;
    leavers_.clear();
    leaverBankrupt_.clear();
    pending_ = false;
    cursor_ = 0;
}

const HandStep& HandDriver::next() {
    // Calling again while an action is awaited returns the same request and changes nothing.
    if (pending_) return current_;  // still waiting for act()
    // A phase that has nothing to report moves on to the next phase and returns no step.
    for (;;) {
        if (const HandStep* s = stepOfPhase()) return *s;
    }
}

// A handler that returns null must have moved the phase or the turn on, or the loop in next()
// would never end.
const HandStep* HandDriver::stepOfPhase() {
    switch (phase_) {
        case Phase::IDLE:
        // After HAND_END the following call starts a new hand straight away, with the dealer
        // chosen at the end of the last one.
        case Phase::END: return beginHand();
        case Phase::SEATING: return seatNext();
        case Phase::ANTE: return payNextAnte();
        case Phase::DEAL_POCKET: return dealNextPocket();
        case Phase::BLINDS: return postBlind();
        case Phase::RACE_START: return startRace();
        case Phase::TURN: return askTurn();
        case Phase::SHOWDOWN: return beginShowdown();
        case Phase::DEAL_BOARD: return dealBoard();
        case Phase::OPEN: return openCards();
        case Phase::RESULT: return payResult();
        case Phase::JUDGE_LEAVING: return judgeLeaving();
        case Phase::LEAVE: return leaveNext();
    }
    return nullptr;
}

const HandStep* HandDriver::beginHand() {
    startHand();
    phase_ = Phase::SEATING;
    HandStep& s = fresh(HandStep::HAND_START);
    s.seat = PokerInfo::boss;
    return &s;
}

const HandStep* HandDriver::seatNext() {
    // Every seat the room marks that is empty sits down before the ante.
    while (cursor_ < PokerInfo::PLAYER_COUNT) {
        // The cursor moves before the seat is examined, so the next call carries on with the
        // following seat. Going up from 0 also seats the player first, and the opponents' money
        // can then be drawn against it.
        const int seat = cursor_++;
        if (pm_.playerExist(seat) || !PokerInfo::roomSeatExists(room_, seat)) continue;
        const Money money = seatMoney(seat);
        pm_.seatPlayer(seat, money.str());
        HandStep& s = fresh(HandStep::SEAT);
        s.seat = seat;
        s.amount = money;
        return &s;
    }
    // Taken after seating and before the ante, so the difference to the money after the payout
    // covers everything the player put in during the hand.
    beforePlayerMoney_ = pm_.playerExist(0) ? pm_.getPlayerMoney(0) : Money();
    cursor_ = 0;
    phase_ = Phase::ANTE;
    return nullptr;
}

const HandStep* HandDriver::payNextAnte() {
    while (cursor_ < PokerInfo::PLAYER_COUNT) {
        const int seat = cursor_++;
        if (!pm_.playerExist(seat)) continue;
        HandStep& s = fresh(HandStep::ANTE);
        s.seat = seat;
        s.amount = pm_.firstAddPlayMoney(seat, pm_.getBbingMoney());
        return &s;
    }
    // Dealing starts with the first occupied seat after the dealer. The count of 2 set below is
    // the number of cards dealNextPocket gives each seat.
    const int first = nextOccupied(PokerInfo::boss);
    PokerInfo::now_player = static_cast<std::uint8_t>(first);
    PokerInfo::betting_player = static_cast<std::uint8_t>(first);
    PokerInfo::receive_count = 2;
    phase_ = Phase::DEAL_POCKET;
    return nullptr;
}

const HandStep* HandDriver::dealNextPocket() {
    // One card at a time to each seat still in the hand, around the table from the first seat
    // after the dealer, until the seat reached already holds two.
    int seat = PokerInfo::now_player;
    // Skips empty and folded seats, for at most one lap.
    for (int i = 0; i < PokerInfo::PLAYER_COUNT; ++i) {
        if (pm_.playerExist(seat) && pm_.getPlayerState(seat) != PLAY_STATUS::PLAYER_DIE) break;
        seat = PokerInfo::nextSeat(seat);
    }
    PokerInfo::now_player = static_cast<std::uint8_t>(seat);
    // Cards go round one per seat, so the first seat met with two cards shows that the others have
    // theirs. With seats 1, 2 and 3 there are six deals, and the seventh call finds seat 1 full
    // and moves on to the blinds.
    if (pm_.playerExist(seat) && pm_.getPlayerCardCount(seat) < PokerInfo::receive_count) {
        CardPicture* card = deck_.popDeckCard();
        if (card != nullptr) {
            // The card is entered twice: among all the seat's cards, which the board cards join
            // later, and among its pocket cards.
            pm_.addPlayerCard(seat, card);
            pm_.addPlayerPoketCard(seat, card);
        }
        PokerInfo::now_player = static_cast<std::uint8_t>(PokerInfo::nextSeat(seat));
        HandStep& s = fresh(HandStep::DEAL_POCKET);
        s.seat = seat;
        s.cards[0] = card;
        s.cardCount = card != nullptr ? 1 : 0;
        return &s;
    }
    // Marks the small blind as still to be posted; postBlind tells its two calls apart by this
    // value.
    smallBlind_ = -1;
    phase_ = Phase::BLINDS;
    return nullptr;
}

const HandStep* HandDriver::postBlind() {
    HandStep& s = fresh(HandStep::BLIND);
    if (smallBlind_ < 0) {
        smallBlind_ = nextOccupied(PokerInfo::boss);
        s.seat = smallBlind_;
        s.amount = pm_.bettingProcess(smallBlind_, BETTING_TYPE::SB);
        // Reports the action the manager recorded, which need not be the kind that was asked for.
        s.action = pm_.getPlayerBettingState(smallBlind_);
        return &s;
    }
    const int bigBlind = nextOccupied(smallBlind_);
    s.seat = bigBlind;
    s.amount = pm_.bettingProcess(bigBlind, BETTING_TYPE::BB);
    s.action = pm_.getPlayerBettingState(bigBlind);
    // With only seats 0 and 3 occupied and seat 0 dealing, seat 3 posts the small blind, seat 0
    // the big one, and seat 3 acts first.
    PokerInfo::now_player = static_cast<std::uint8_t>(nextOccupied(bigBlind));
    pm_.jokBoCheckAll();
    // False for the race that follows the blinds, so startRace does not call prepareNextRace
    // there. dealBoard sets it to true for each later race.
    raceIsFirst_ = false;
    phase_ = Phase::RACE_START;
    return &s;
}

const HandStep* HandDriver::startRace() {
    if (raceIsFirst_) pm_.prepareNextRace();
    phase_ = Phase::TURN;
    HandStep& s = fresh(HandStep::RACE_START);
    s.seat = PokerInfo::now_player;
    s.first = raceIsFirst_;
    return &s;
}

const HandStep* HandDriver::askTurn() {
    const int seat = PokerInfo::now_player;
    if (pm_.playerExist(seat) && pm_.getPlayerState(seat) == PLAY_STATUS::PLAYER_LIVE) {
        // The phase stays at TURN while the request is open; act() clears the flag and decides
        // what follows.
        pending_ = true;
        HandStep& s = fresh(HandStep::ASK_ACTION);
        s.seat = seat;
        return &s;
    }
    passTurn();  // an empty, folded or all-in seat is passed over
    return nullptr;
}

const HandStep* HandDriver::beginShowdown() {
    // From here dealBoard repeats itself without opening races until the board is full.
    PokerInfo::isShowDown = true;
    phase_ = Phase::DEAL_BOARD;
    return &fresh(HandStep::SHOWDOWN_BEGIN);
}

const HandStep* HandDriver::dealBoard() {
    HandStep& s = fresh(HandStep::DEAL_BOARD);
    int count = 1;
    // A count below 3 means that only the pocket cards are out, so three cards come at once and
    // the count goes from 2 to 5. Later calls add one each, to 6 and then 7.
    if (PokerInfo::receive_count < 3) {
        if (config_.arrange && config_.deckOrder.empty()) {
            const RoomScope scope(room_);
            // Has to happen before the cards are drawn below, as it works on the deck they come
            // from.
            pm_.firstCommunityCardChange(deck_);
        }
        count = 3;
    }
    PokerInfo::receive_count = static_cast<std::uint8_t>(PokerInfo::receive_count + count);
    for (int i = 0; i < count; ++i) {
        CardPicture* card = deck_.popDeckCard();
        if (card == nullptr) continue;
        s.cards[static_cast<std::size_t>(s.cardCount++)] = card;
        // A board card is added to each seat still in the hand, all-in seats included. Folded
        // seats receive none.
        for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat)
            if (pm_.playerExist(seat) && pm_.getPlayerState(seat) != PLAY_STATUS::PLAYER_DIE)
                pm_.addPlayerCard(seat, card);
    }
    // The turn has moved on during the last race, so the new race takes its starting seat from
    // betting_player.
    PokerInfo::now_player = PokerInfo::betting_player;
    pm_.jokBoCheckAll();
    if (PokerInfo::isShowDown) {
        phase_ = PokerInfo::receive_count < PokerInfo::CARD_RECEIVE_COUNT ? Phase::DEAL_BOARD : Phase::OPEN;
    } else {
        raceIsFirst_ = true;
        phase_ = Phase::RACE_START;
    }
    return &s;
}

const HandStep* HandDriver::openCards() {
    winners_ = pm_.getWinner();
    // The list is emptied only in startHand, so the winners can still be read there after the hand
    // has ended.
    PokerInfo::winner.insert(PokerInfo::winner.end(), winners_.begin(), winners_.end());
    allDie_ = false;
    phase_ = Phase::RESULT;
    HandStep& s = fresh(HandStep::OPEN_CARDS);
    s.winners = winners_;
    return &s;
}

const HandStep* HandDriver::payResult() {
    HandStep& s = fresh(HandStep::RESULT);
    s.allDie = allDie_;
    s.winners = winners_;
    // The pot is read before the payout is worked out, so the step shows what was there to be
    // shared.
    s.amount = pm_.getPlayMoney();
    s.payout = pm_.resultMoneyProcessNew();
    // Tells fresh() to clear the seven amounts when the next step is made.
    payoutFilled_ = true;
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        const Money& amount = s.payout[static_cast<std::size_t>(seat)];
        // The shares are credited here, before the step is returned, so an observer of RESULT
        // already sees the new balances.
        if (amount.sign() != 0) pm_.calculatePlayerMoney(seat, true, amount);
    }
    phase_ = Phase::JUDGE_LEAVING;
    return &s;
}

const HandStep* HandDriver::judgeLeaving() {
    // After the payout: bankrupt seats leave, and opponents that stayed below 30 % of their
    // starting money for three hands in a row.
    leavers_.clear();
    leaverBankrupt_.clear();
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        if (!pm_.playerExist(seat)) continue;
        // Noted before the leaving rule is applied to the seat. Broke means less than pan_money,
        // not just zero; a seat holding exactly that amount is not broke.
        const bool broke = pm_.getPlayerMoney(seat) < Money(PokerInfo::pan_money);
        if (pm_.applyLeavingRule(seat)) {
            leavers_.push_back(seat);
            // Kept in step with leavers_: the same index in both lists describes one departure.
            leaverBankrupt_.push_back(broke);
            if (seat == 0) humanLeft_ = true;
        }
    }
    cursor_ = 0;
    phase_ = Phase::LEAVE;
    return nullptr;
}

const HandStep* HandDriver::leaveNext() {
    // Reports one departure per call and falls through to the end of the hand once the list is
    // used up, or at once when nobody leaves.
    if (static_cast<std::size_t>(cursor_) < leavers_.size()) {
        HandStep& s = fresh(HandStep::LEAVE);
        s.seat = leavers_[static_cast<std::size_t>(cursor_)];
        s.bankrupt = leaverBankrupt_[static_cast<std::size_t>(cursor_)];
        ++cursor_;
        return &s;
    }
    // The dealer moves on to the next seat the room marks.
    PokerInfo::boss = static_cast<std::uint8_t>(nextMarked(PokerInfo::boss));
    phase_ = Phase::END;
    HandStep& s = fresh(HandStep::HAND_END);
    // The seat in this step is the dealer of the coming hand, not of the one just played.
    s.seat = PokerInfo::boss;
    s.humanLeft = humanLeft_;
    return &s;
}

void HandDriver::passTurn() {
    PokerInfo::now_player = static_cast<std::uint8_t>(PokerInfo::nextSeat(PokerInfo::now_player));
    // Has to come before the race check. A last remaining seat that has not yet matched the bet
    // would leave the race unfinished and be asked to act against nobody.
    if (pm_.isPlayerAllDie()) {
        // Everyone but one has folded: the hand ends at once, without opening any card.
        winners_ = pm_.getWinner();
        PokerInfo::winner.insert(PokerInfo::winner.end(), winners_.begin(), winners_.end());
        allDie_ = true;
        phase_ = Phase::RESULT;
        return;
    }
    if (isRaceFinish()) {
        // The phase is left to afterRace here; setting it back to TURN would ask for actions in a
        // finished race.
        afterRace();
        return;
    }
    phase_ = Phase::TURN;
}

void HandDriver::afterRace() {
    // All cards are out, so no further race can follow and the hands are opened.
    if (PokerInfo::receive_count >= PokerInfo::CARD_RECEIVE_COUNT) {
        phase_ = Phase::OPEN;
        return;
    }
    // Fewer than two seats can still bet: the remaining cards come without betting.
    phase_ = !PokerInfo::isShowDown && pm_.showDownCheck() ? Phase::SHOWDOWN : Phase::DEAL_BOARD;
}

std::optional<HandDriver::ActionResult> HandDriver::act(int seat, BETTING_TYPE kind) {
    // A refused action leaves the request open and nothing changed, so the caller may try another
    // kind for the same seat.
    if (!pending_ || seat != current_.seat || !isLegal(seat, kind)) return std::nullopt;
    pending_ = false;
    ActionResult r;
    r.chosen = kind;
    // The bet is booked before passTurn runs, because passTurn reads the seats' new states to
    // decide whether the hand or the race is over.
    r.paid = pm_.bettingProcess(seat, kind);
    r.recorded = pm_.getPlayerBettingState(seat);
    passTurn();
    return r;
}

BETTING_TYPE HandDriver::aiPolicy(HandDriver& driver, int seat) { return driver.pokerManager().getBettingAI(seat); }

HandDriver::HandSummary HandDriver::playHand(const Policy& policy,
                                             const std::function<void(const HandStep&)>& observer) {
    return playHandWith(policy, [&observer](const HandStep& step) {
        // An empty observer is allowed and skipped, since calling an empty std::function throws.
        if (observer) observer(step);
    });
}

// Gathers the summary from the steps as they pass. When all others fold there is no OPEN_CARDS
// step, so cardsOpened is not set.
void HandDriver::summarize(const HandStep& step, HandSummary& out) const {
    switch (step.kind) {
        case HandStep::OPEN_CARDS: out.cardsOpened = true; break;
        case HandStep::RESULT:
            out.pot = step.amount;
            out.humanBefore = beforePlayerMoney_;
            out.winners = step.winners;
            out.payout = step.payout;
            out.allDie = step.allDie;
            // Read after the payout is credited and before the leaving rule is applied, so a
            // player who then has to leave still has a closing balance. An empty seat 0 gives
            // zero.
            out.humanAfter = pm_.playerExist(0) ? pm_.getPlayerMoney(0) : Money();
            break;
        case HandStep::HAND_END: out.humanLeft = step.humanLeft; break;
        default: break;
    }
}

}  // namespace velmora
