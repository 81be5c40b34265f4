#pragma once
// The hands of a hand log, read back: what the table wrote for one hand from its `hand_start` to its
// `hand_end`, in a form the history panel, the replay and the text export share. Reading never
// throws and never stops at damage: a line that is not a JSON object is skipped, and a hand whose
// lines do not make a whole hand (no start, no result, a card or a seat that cannot be read, the
// next hand starting before this one ended) is left out. Money stays exact (decimal text in the log,
// Money here).
#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card.hpp"
#include "core/money.hpp"
#include "core/poker_info.hpp"

namespace velmora {

struct SeatRecord {
    Money money;        // before the ante
    Money firstMoney;   // what the seat sat down with
    int character = 0;  // the opponent's character (the player's face for seat 0)
};

// One action as the table logged it (the blinds are actions too).
struct ActionRecord {
    int seat = -1;
    BETTING_TYPE kind = BETTING_TYPE::EMPTY;    // what the rules recorded
    BETTING_TYPE chosen = BETTING_TYPE::EMPTY;  // what the seat asked for (a bet may be recorded as ALL_IN)
    Money paid;                                 // what this action put in
    Money money;                                // the seat's money after it
    Money pot;                                  // the pot after it
    int street = 0;                             // 0 before the flop, 1 the flop, 2 the turn, 3 the river
};

// The player's cards exchanged by an item: `out` left the hand, `in` took their places.
struct ExchangeRecord {
    std::string item;  // the item_use kind just before it ("myCardChange1", "myCardChoice1", "hidenChange"…)
    std::vector<Card> out, in;
    int street = 0;
};

// The scripted steps of a hand in the order they happened: an action or an exchange.
struct ScriptStep {
    bool isExchange = false;
    std::size_t index = 0;  // into actions or exchanges
};

struct OpenRecord {
    int seat = -1;
    std::string jokBo;  // the hand's class as logged ("ONEPAIR", "MOUNTAIN"…)
    std::vector<Card> cards, best;
};

struct HandRecord {
    long long hand = 0;  // the hand's number in its visit
    int room = 0;
    int boss = 0;    // the dealer's seat
    Money panMoney;  // the base stake (the ante)
    double t = 0;    // the log's virtual time at the start
    std::string at;  // the local time the hand started ("yyyy-MM-dd HH:mm:ss"), when logged
    std::array<std::optional<SeatRecord>, PokerInfo::PLAYER_COUNT> seats{};
    std::vector<std::pair<int, Card>> deals;  // pocket cards in the order they were dealt
    std::vector<Card> board;                  // community cards in the order they were dealt
    std::vector<ActionRecord> actions;
    std::vector<ExchangeRecord> exchanges;
    std::vector<ScriptStep> script;
    std::vector<OpenRecord> opens;
    // The result.
    std::vector<int> winners;
    bool allDie = false;
    Money pot;
    std::array<Money, PokerInfo::PLAYER_COUNT> payout{};
    std::array<std::optional<Money>, PokerInfo::PLAYER_COUNT> moneyAfter{};

    // Seat 0's pocket cards at the end of the hand (after any exchange).
    std::vector<Card> playerPocket() const;
    // Seat 0's class at the end: from its opened hand, else "" (folded, or everyone else folded).
    std::string playerJokBo() const;
    // Seat 0's money after the hand minus before it (the ante included); 0 when it did not sit.
    Money playerNet() const;
    // Seat 0 folded during the hand.
    bool playerFolded() const;
    bool playerNetNegative() const;
};

// Every whole hand of a hand log, oldest first.
std::vector<HandRecord> readHandRecords(std::istream& in);
std::vector<HandRecord> readHandRecords(std::string_view text);

// "ONEPAIR" → JOKBO_TYPE::ONEPAIR; nullopt for anything else.
std::optional<JOKBO_TYPE> jokBoOfName(std::string_view name);
// "CALL" → BETTING_TYPE::CALL; nullopt for anything else.
std::optional<BETTING_TYPE> bettingOfName(std::string_view name);

}  // namespace velmora
