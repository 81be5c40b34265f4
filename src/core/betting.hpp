#pragma once
// The bet bookkeeping of a hand: the pot, the amount every seat must match in the current race,
// the base stake, and the antes taken at the start of the hand.
#include <cstdint>

#include "core/money.hpp"
#include "core/poker_info.hpp"

namespace velmora {

class PokerManager;

class Betting {
public:
    explicit Betting(PokerManager* pokerManager = nullptr) : pokerManager(pokerManager) {}

    PokerManager* pokerManager;  // back-reference, not owned
    Money playMoney;             // the pot: everything put in during this hand, antes included
    Money callTotalMoney;        // what each seat's race bet must reach in the current race
    Money bbingMoney;            // the base stake of the hand
    Money anteMoney;             // the antes of this hand (part of playMoney); paid out with the first pot

    // Pot, amount to call, base stake and antes back to 0.
    void init();

    void setBbingMoney(std::int64_t money) { bbingMoney = Money(money); }
    void setBbingMoney(const Money& money) { bbingMoney = money; }
    const Money& getBbingMoney() const { return bbingMoney; }
    const Money& getPlayMoney() const { return playMoney; }
    void addPlayMoney(const Money& money) { playMoney += money; }
    void addAnteMoney(const Money& money);  // into the pot, kept apart as antes
    const Money& getAnteMoney() const { return anteMoney; }
    const Money& getCallTotalMoney() const { return callTotalMoney; }
    void initCallMoney() { callTotalMoney = Money(); }

    // The race total a bet of this kind aims at (division truncates toward zero).
    Money getBetting(BETTING_TYPE betting) const;

    // Records a bet of seat `who`: `bettingMoney` is the race total, `myCallMoney` the amount paid.
    // The amount to call never falls through an all-in: a short all-in keeps it where it was.
    void setBetting(int who, BETTING_TYPE betting, const Money& bettingMoney, const Money& myCallMoney);
};

}  // namespace velmora
