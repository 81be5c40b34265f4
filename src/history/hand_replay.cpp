/*
 * Plays a logged hand again through the game's own rules and reports the first place where the two
 * differ. replayHand sets the table from the record, gives HandDriver a deck stacked in the logged
 * order, and then takes one step after another: HandReplay::check compares the step with the log,
 * and the switch writes it out as a log line of its own. Blinds, actions and exchanges share one
 * cursor into the record's script, so each must be consumed exactly once and in order. The table
 * state in PokerInfo is static, so it is saved before the run and restored after it.
 */
#include "history/hand_replay.hpp"

#include <algorithm>

#include "core/card_list.hpp"
#include "core/card_text.hpp"
#include "core/poker_manager.hpp"

namespace velmora {

namespace {

using nlohmann::ordered_json;

std::string seatText(int seat) { return "seat " + std::to_string(seat); }

// Null entries are skipped and do not count towards the limit.
ordered_json cardList(const CardList& cards, std::size_t most = 7) {
    ordered_json out = ordered_json::array();
    for (const CardPicture* c : cards) {
        if (out.size() >= most) break;
        if (c) out.push_back(cardText(c->card));
    }
    return out;
}

bool inHand(const PokerManager& pm, int seat) {
    return pm.playerExist(seat) && pm.getPlayerState(seat) != PLAY_STATUS::PLAYER_DIE;
}

// Puts back the table-wide state a replay wrote, so that a replay run beside a table (or in a test)
// leaves it as it found it.
class TableStateScope {
public:
    // The constructor takes copies and the destructor writes them back, so the state is restored
    // on every way out of the scope, exceptions included. Copying is deleted because a second
    // object would write the old values back a second time.
    TableStateScope()
        : pan_(PokerInfo::pan_money),
          boss_(PokerInfo::boss),
          now_(PokerInfo::now_player),
          betting_(PokerInfo::betting_player),
          receive_(PokerInfo::receive_count),
          showDown_(PokerInfo::isShowDown),
          winner_(PokerInfo::winner) {}
    ~TableStateScope() {
        PokerInfo::pan_money = pan_;
        PokerInfo::boss = boss_;
        PokerInfo::now_player = now_;
        PokerInfo::betting_player = betting_;
        PokerInfo::receive_count = receive_;
        PokerInfo::isShowDown = showDown_;
        PokerInfo::winner = winner_;
    }
    TableStateScope(const TableStateScope&) = delete;
    TableStateScope& operator=(const TableStateScope&) = delete;

private:
    std::int64_t pan_;
    std::uint8_t boss_, now_, betting_, receive_;
    bool showDown_;
    std::vector<int> winner_;
};

}  // namespace

HandReplay::HandReplay(HandRecord record) : record_(std::move(record)) {}

void HandReplay::fail(std::string why) {
    // Only the first failure is kept. One mismatch tends to cause more further on, and the first
    // is the one that tells where the replay left the log.
    if (error_.empty()) error_ = "hand " + std::to_string(record_.hand) + ": " + std::move(why);
}

// Writes the static PokerInfo fields as well as pm, so a caller that shares them with a live table
// has to hold a TableStateScope around it. Seats get the money from before the ante, as the driver
// takes the antes again.
void HandReplay::setTable(PokerManager& pm) const {
    // A stake beyond 64 bits is no stake of this game's rooms; the replay then runs on 0 and fails
    // at its first ante.
    PokerInfo::pan_money = record_.panMoney.fitsInt64() ? std::stoll(record_.panMoney.str()) : 0;
    PokerInfo::boss = static_cast<std::uint8_t>(record_.boss);
    PokerInfo::receive_count = 0;
    PokerInfo::isShowDown = false;
    PokerInfo::winner.clear();
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        const auto& s = record_.seats[static_cast<std::size_t>(seat)];
        pm.setPlayerExist(seat, s.has_value());
        // An empty seat is only marked as absent; it has no amounts to set.
        if (!s) continue;
        pm.setPlayerMoney(seat, s->money);
        pm.setFirstGameMoney(seat, s->firstMoney);
    }
}

HandDriver::Config HandReplay::driverConfig() const {
    HandDriver::Config config;
    config.room = record_.room;
    config.arrange = false;
    // Top first: the pocket cards as dealt, then the board as dealt, then every other card.
    std::vector<Card>& order = config.deckOrder;
    // With pocket cards A, B, C, D and a board of E, F, G, the order starts A B C D E F G and goes
    // on with the cards the log does not deal.
    for (const auto& d : record_.deals) order.push_back(d.second);
    order.insert(order.end(), record_.board.begin(), record_.board.end());
    std::vector<Card> all;
    initCardList(all);
    // Sorting by code gives the rest of the deck a fixed order, so two replays of one record get
    // the same deck.
    std::sort(all.begin(), all.end(), [](const Card& a, const Card& b) { return a.code < b.code; });
    for (const Card& c : all)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    // The sizes agree only if each dealt card is in the deck and dealt once: one repeated card
    // makes the order one longer than the deck. The empty order is also the sign that check looks
    // for at HAND_START.
    if (order.size() != all.size()) order.clear();  // a card twice in the log: no deck to stack
    return config;
}

// Returns the action at the cursor and moves past it, or null at the end of the script. Exchanges
// standing before it are skipped for good, so exchangesDue has to run first where they matter. The
// pointer refers into record_ and stays valid as long as its actions are not changed.
const ActionRecord* HandReplay::nextAction() {
    while (script_ < record_.script.size() && record_.script[script_].isExchange) ++script_;
    if (script_ >= record_.script.size()) return nullptr;
    return &record_.actions[record_.script[script_++].index];
}

// Compares one driver step with the log and moves the cursors for pocket cards, board cards and
// blinds, so it must be called once per step. Step kinds without a case are not compared.
void HandReplay::check(const HandStep& step, const PokerManager& pm) {
    switch (step.kind) {
        case HandStep::HAND_START:
            if (driverConfig().deckOrder.empty()) fail("the log deals a card twice");
            break;
        case HandStep::SEAT: fail(seatText(step.seat) + " sat down, but the log has it empty"); break;
        case HandStep::DEAL_POCKET: {
            // Leaves the case before the list would be read past its end.
            if (dealt_ >= record_.deals.size()) {
                fail("more pocket cards than the log deals");
                break;
            }
            // The count goes up before the message is built, so the first pocket card is reported
            // as number 1.
            const auto& [seat, card] = record_.deals[dealt_++];
            if (seat != step.seat || step.cardCount != 1 || !step.cards[0] || !(step.cards[0]->card == card))
                fail("pocket card " + std::to_string(dealt_) + " went to " + seatText(step.seat) +
                     ", the log gives it to " + seatText(seat));
            break;
        }
        case HandStep::BLIND: {
            // Blinds are in the script as actions; taking them here leaves the cursor on the first
            // real decision.
            const ActionRecord* a = nextAction();
            if (!a || a->seat != step.seat || a->kind != step.action || !(a->paid == step.amount))
                fail("the blind of " + seatText(step.seat) + " is not the logged one");
            lastAction_ = a;
            break;
        }
        case HandStep::DEAL_BOARD:
            for (int i = 0; i < step.cardCount; ++i) {
                const CardPicture* c = step.cards[static_cast<std::size_t>(i)];
                // The bounds test comes first, so the record is not read past its last card. The
                // counter moves on even after a mismatch, which keeps later cards lined up with
                // their places in the log.
                if (board_ >= record_.board.size() || !c || !(c->card == record_.board[board_]))
                    fail("community card " + std::to_string(board_ + 1) + " is not the logged one");
                ++board_;
            }
            break;
        case HandStep::RESULT: {
            // Compared as lists, so the same winners in another order count as a difference too.
            if (step.winners != record_.winners) fail("other winners than the logged ones");
            if (step.allDie != record_.allDie) fail("the hand ended otherwise than logged");
            if (!(step.amount == record_.pot))
                fail("the pot is " + step.amount.str() + ", logged " + record_.pot.str());
            for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
                const auto i = static_cast<std::size_t>(seat);
                if (!(step.payout[i] == record_.payout[i]))
                    fail(seatText(seat) + " is paid " + step.payout[i].str() + ", logged " + record_.payout[i].str());
                const auto& logged = record_.moneyAfter[i];
                // The log must have an amount exactly for the seats that exist, and the amounts
                // are compared only when one is logged.
                if (logged.has_value() != pm.playerExist(seat) || (logged && !(*logged == pm.getPlayerMoney(seat))))
                    fail(seatText(seat) + " ends with other money than logged");
            }
            break;
        }
        default: break;
    }
}

// Takes the run of exchanges at the cursor and stops at the next action. With action, exchange,
// exchange, action and the first action already taken, it returns both exchanges and leaves the
// cursor on the last action; a second call returns an empty list.
std::vector<const ExchangeRecord*> HandReplay::exchangesDue() {
    std::vector<const ExchangeRecord*> due;
    while (script_ < record_.script.size() && record_.script[script_].isExchange)
        due.push_back(&record_.exchanges[record_.script[script_++].index]);
    return due;
}

// Swaps seat 0's cards pair by pair and returns the old and new card of each swap made. A pair
// whose cards are not both in place is reported through fail and skipped, so the result can be
// shorter than the logged exchange.
std::vector<std::pair<CardPicture*, CardPicture*>> HandReplay::applyExchange(PokerManager& pm, DeckCardsClass& deck,
                                                                             const ExchangeRecord& exchange) {
    std::vector<std::pair<CardPicture*, CardPicture*>> moved;
    for (std::size_t i = 0; i < exchange.out.size() && i < exchange.in.size(); ++i) {
        // Both cards are looked up anew for each pair, since the previous swap changed the pocket
        // and the deck.
        CardList& pocket = pm.getPlayerPoketCardList(0);
        const auto old = std::find_if(pocket.begin(), pocket.end(),
                                      [&](const CardPicture* c) { return c && c->card == exchange.out[i]; });
        auto& cards = deck.deckCards;
        const auto fresh = std::find_if(cards.begin(), cards.end(),
                                        [&](const CardPicture* c) { return c && c->card == exchange.in[i]; });
        if (old == pocket.end() || fresh == cards.end()) {
            fail("the exchange of " + cardText(exchange.out[i]) + " for " + cardText(exchange.in[i]) +
                 " does not match the cards on the table");
            continue;
        }
        // The pointers are copied out first because the erase and the removals below can
        // invalidate the iterators.
        CardPicture* oldCard = *old;
        CardPicture* freshCard = *fresh;
        // Taking the new card out of the deck keeps it from being dealt again; the old card is not
        // put back.
        cards.erase(fresh);
        // A pocket card is held in two lists of the player, the whole hand and the pocket, so both
        // must be changed together.
        pm.removePlayerCard(0, oldCard);
        pm.removePlayerPoketCard(0, oldCard);
        pm.addPlayerCard(0, freshCard);
        pm.addPlayerPoketCard(0, freshCard);
        moved.emplace_back(oldCard, freshCard);
    }
    // Runs once after all the swaps, so the hands are evaluated with the final cards before the
    // next action.
    pm.jokBoCheckAll();
    return moved;
}

// Returns what the seat asked for, not what was recorded, because the driver applies the rules to
// the choice again: a bet logged as ALL_IN goes in as the bet. The script entry is used up even
// when it belongs to another seat, and it is remembered for checkAction.
std::optional<BETTING_TYPE> HandReplay::actionFor(int seat) {
    const ActionRecord* a = nextAction();
    lastAction_ = a;
    if (!a || a->seat != seat) {
        fail(seatText(seat) + " is asked to act, but the log has " + (a ? seatText(a->seat) : "no action") + " next");
        return std::nullopt;
    }
    return a->chosen;
}

void HandReplay::checkAction(int seat, BETTING_TYPE recorded, const Money& paid) {
    // Without a matching entry there is nothing to compare, and actionFor has already reported
    // that case.
    if (!lastAction_ || lastAction_->seat != seat) return;
    if (lastAction_->kind != recorded)
        fail(seatText(seat) + " is recorded " + std::string(toString(recorded)) + ", logged " +
             std::string(toString(lastAction_->kind)));
    if (!(lastAction_->paid == paid))
        fail(seatText(seat) + " paid " + paid.str() + ", logged " + lastAction_->paid.str());
}

ReplayOutcome replayHand(const HandRecord& record) {
    // Declared first so that it is destroyed last, after the driver and the manager are gone.
    const TableStateScope restore;
    ReplayOutcome out;
    PokerManager pm;
    HandReplay replay(record);
    // Seats and stakes must be in place before the driver starts on the hand.
    replay.setTable(pm);
    HandDriver driver(pm, replay.driverConfig());
    // Puts "ev" first and then the fields in the order given, which ordered_json keeps.
    auto line = [&out](std::string_view ev, ordered_json fields) {
        ordered_json l;
        l["ev"] = ev;
        for (auto& [k, v] : fields.items()) l[k] = v;
        out.lines.push_back(std::move(l));
    };
    // A hand makes a few dozen steps; a log that makes the rules loop is cut off well past that.
    for (int steps = 0; steps < 2000; ++steps) {
        const HandStep& step = driver.next();
        // Runs before the switch, so for a blind the script entry is already consumed when its
        // line is written.
        replay.check(step, pm);
        switch (step.kind) {
            case HandStep::HAND_START: {
                ordered_json seats = ordered_json::array();
                for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
                    const auto& s = record.seats[static_cast<std::size_t>(seat)];
                    // Empty seats are left out, just as the log reader leaves a seat empty when it
                    // is not listed.
                    if (s)
                        seats.push_back({{"seat", seat},
                                         {"money", s->money.str()},
                                         {"first_money", s->firstMoney.str()},
                                         {"char", s->character}});
                }
                line("hand_start", {{"hand", record.hand},
                                    {"room", record.room},
                                    {"boss", record.boss},
                                    {"pan_money", record.panMoney.str()},
                                    {"seats", seats}});
                break;
            }
            case HandStep::ANTE: line("ante", {{"seat", step.seat}, {"amount", step.amount.str()}}); break;
            case HandStep::DEAL_POCKET:
                if (step.cards[0]) line("deal", {{"seat", step.seat}, {"card", cardText(step.cards[0]->card)}});
                break;
            case HandStep::BLIND:
                line("action", {{"seat", step.seat},
                                {"kind", toString(step.action)},
                                {"paid", step.amount.str()},
                                {"money", pm.getPlayerMoney(step.seat).str()},
                                {"pot", pm.getPlayMoney().str()}});
                break;
            case HandStep::ASK_ACTION: {
                // Exchanges come before actionFor, which would otherwise skip over them, and the
                // action is then taken with the new cards in hand.
                for (const ExchangeRecord* e : replay.exchangesDue()) {
                    const auto moved = replay.applyExchange(pm, driver.deck(), *e);
                    ordered_json outCards = ordered_json::array(), inCards = ordered_json::array();
                    for (const auto& [o, n] : moved) {
                        outCards.push_back(cardText(o->card));
                        inCards.push_back(cardText(n->card));
                    }
                    line("exchange", {{"out", outCards}, {"in", inCards}});
                }
                const int seat = step.seat;
                const auto kind = replay.actionFor(seat);
                // A seat without a logged action folds, so that the replay still ends.
                auto done = driver.act(seat, kind.value_or(BETTING_TYPE::DIE));
                // The driver refused the logged choice, so the seat folds instead. An earlier
                // mismatch keeps its place as the reported error; otherwise the refusal becomes
                // the error.
                if (!done) {
                    if (replay.ok()) out.error = "the logged action of " + seatText(seat) + " is not legal here";
                    done = driver.act(seat, BETTING_TYPE::DIE);
                }
                // If even the fold was refused, no line is written and the loop goes on to the
                // next step.
                if (done) {
                    replay.checkAction(seat, done->recorded, done->paid);
                    ordered_json f = {{"seat", seat},
                                      {"kind", toString(done->recorded)},
                                      {"paid", done->paid.str()},
                                      {"money", pm.getPlayerMoney(seat).str()},
                                      {"pot", pm.getPlayMoney().str()}};
                    // Written only when it differs from the recorded kind; the log reader fills in
                    // the recorded kind when the field is missing.
                    if (done->chosen != done->recorded) f["chosen"] = toString(done->chosen);
                    line("action", std::move(f));
                }
                break;
            }
            case HandStep::DEAL_BOARD:
                for (int i = 0; i < step.cardCount; ++i)
                    if (const CardPicture* c = step.cards[static_cast<std::size_t>(i)])
                        line("board", {{"card", cardText(c->card)}});
                break;
            case HandStep::OPEN_CARDS:
                for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
                    if (!inHand(pm, seat)) continue;
                    // The check gets a copy of the list, so whatever it does to its argument
                    // leaves the seat's own list alone.
                    CardList copy = pm.getPlayerCardList(seat);
                    const JOKBO_TYPE h = pm.jokBoCheck(copy).jokBo;
                    line("open", {{"seat", seat},
                                  {"jokBo", toString(h)},
                                  {"cards", cardList(pm.getPlayerPoketCardList(seat))},
                                  {"best", cardList(pm.getPlayerJokBoCard(seat), 5)}});
                }
                break;
            case HandStep::RESULT: {
                ordered_json payout = ordered_json::array(), money = ordered_json::array();
                for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
                    payout.push_back(step.payout[static_cast<std::size_t>(seat)].str());
                    // An absent seat is written as null to keep one entry per seat; the log reader
                    // takes it as no amount.
                    money.push_back(pm.playerExist(seat) ? ordered_json(pm.getPlayerMoney(seat).str())
                                                         : ordered_json());
                }
                line("result", {{"winners", step.winners},
                                {"allDie", step.allDie},
                                {"pot", step.amount.str()},
                                {"payout", payout},
                                {"money", money}});
                break;
            }
            case HandStep::HAND_END:
                line("hand_end", {{"hand", record.hand}});
                // An error already set by a refused action stands; otherwise the first mismatch is
                // taken, and the text stays empty when there was none.
                if (out.error.empty()) out.error = replay.error();
                return out;
            default: break;
        }
    }
    // Reached only when the step limit ran out before a HAND_END.
    out.error = replay.ok() ? "hand " + std::to_string(record.hand) + ": the replay did not end" : replay.error();
    return out;
}

}  // namespace velmora
