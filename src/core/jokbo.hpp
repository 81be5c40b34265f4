#pragma once
// JokBo: the hand ladder at the table. It is the evaluator (JokBoLadder, core/jokbo_ladder.hpp:
// cards in, key and lists out, every function static, so JokBo::evaluate and the rest are called
// without an object) together with the showdown state the table's PokerManager keeps in it: the
// seats it evaluates after each deal, the ranking list and the winners of the last showdown, and
// the settlement of the pot over that list (defined with the settlement code).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/jokbo_ladder.hpp"
#include "core/money.hpp"

namespace velmora {

class PokerManager;

// One seat's entry in the ranking list of the last showdown.
struct JokboRankingValue {
    std::uint8_t who = 0;
    int ranking = 99;
    Money playerTotalBettingMoney;
    JOKBO_TYPE jokBo = JOKBO_TYPE::EMPTY;
};

class JokBo : public JokBoLadder {
public:
    JokBo() = default;
    explicit JokBo(PokerManager& pokerManager) : pokerManager_(&pokerManager) {}

    void init() {}

    // Evaluates a copy of the cards of every occupied seat not folded and stores class and card
    // list in the seat. Folded and empty seats keep what they had.
    void jokBoCheckAll();
    // The same for one seat, whatever its state.
    void userJokBoCheck(int who);
    // The text naming the seat's stored hand, e.g. "K,5 Two Pair"; empty for an unevaluated seat.
    std::string getPlayerJokBoText(int who) const;

    PokerManager* pokerManager() const { return pokerManager_; }

    // Ranking list of the last showdown (one entry per seat), kept until the next getWinner.
    std::vector<JokboRankingValue> jokboRankingList;

    // Showdown ranking and settlement; defined with the settlement code. getWinner ranks the seats
    // and returns the seats in first place (several on a tie), kept until the next getWinner like
    // the ranking list, so that a showdown allocates nothing once the lists have their room.
    const std::vector<int>& getWinner();
    void setJokBoRanking();
    std::array<Money, 7> resultMoneyProcessNew();

private:
    // The ranking by keys when every live seat's key is known (one per seat, 0 for a seat out of
    // the hand); the same list and order as setJokBoRanking over the stored cards.
    void setJokBoRankingByKeys(const std::array<JokboKey, 7>& keys);
    // The card lists of the seats still in the hand (occupied and not folded), in seat order, with
    // their seat numbers; returns how many there are.
    std::size_t liveSeatLists(std::array<const CardList*, 7>& lists, std::array<std::uint8_t, 7>& seatOf) const;

    PokerManager* pokerManager_ = nullptr;
    std::vector<int> winners_;  // of the last showdown (see getWinner)
};

}  // namespace velmora
