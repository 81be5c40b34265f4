/*
 * Keeps the pot and the amount to call, and carries out each seat's action on them. bettingProcess
 * asks getBetting for the total an action stands for, charges the seat what it has not yet put in,
 * turns the action into an all-in when the money runs short, and passes the result to setBetting,
 * which updates the pot, the amount to call and the seat's race count. prepareNextRace then resets
 * the seats' bets for the next race.
 */
#include "core/betting.hpp"

#include <algorithm>

#include "data/tables/text_format.hpp"

#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"

namespace velmora {

void Betting::init() {
    playMoney = Money();
    callTotalMoney = Money();
    bbingMoney = Money();
    anteMoney = Money();
}

// An ante goes into the pot but leaves the amount to call alone, so nobody has to match it.
void Betting::addAnteMoney(const Money& money) {
    playMoney += money;
    anteMoney += money;
}

Money Betting::getBetting(BETTING_TYPE betting) const {
    switch (betting) {
        case BETTING_TYPE::SB: return bbingMoney;
        case BETTING_TYPE::BB: return bbingMoney * Money(2);
        case BETTING_TYPE::BBING: return bbingMoney;
        case BETTING_TYPE::CALL: return callTotalMoney;
        case BETTING_TYPE::DDADANG: return callTotalMoney * Money(2);
        // These are totals for the race, not what is still to pay. With 100 in the pot and 20 to
        // call, a quarter is 20 + 120 / 4 = 50 and a half is 20 + 120 / 2 = 80.
        case BETTING_TYPE::QUARTER: return callTotalMoney + (playMoney + callTotalMoney) / Money(4);
        case BETTING_TYPE::HALF: return callTotalMoney + (playMoney + callTotalMoney) / Money(2);
        case BETTING_TYPE::DIE:
        case BETTING_TYPE::CHECK:
        case BETTING_TYPE::ALL_IN:
        case BETTING_TYPE::EMPTY: break;
    }
    return Money();
}

void Betting::setBetting(int who, BETTING_TYPE betting, const Money& bettingMoney, const Money& myCallMoney) {
    // Done before the null check, so the pot grows even when no manager is set.
    playMoney += myCallMoney;
    if (pokerManager == nullptr) return;

    PlayerData& seat = pokerManager->seat(who);
    const int stage = PokerManager::raceStage();
    const auto s = static_cast<std::size_t>(stage);
    const int limit = PokerInfo::RACE_LIMIT[s];
    switch (betting) {
        case BETTING_TYPE::DIE:
            // A folded seat has its count filled for every stage, not just the current one.
            for (std::size_t i = 0; i < seat.race_count.size(); ++i) seat.race_count[i] = PokerInfo::RACE_LIMIT[i];
            seat.state = PLAY_STATUS::PLAYER_DIE;
            break;
        case BETTING_TYPE::CALL:
            callTotalMoney = bettingMoney;
            seat.race_count[s] = limit;
            break;
        case BETTING_TYPE::CHECK: seat.race_count[s] = limit; break;
        case BETTING_TYPE::ALL_IN:
            // A short all-in (or one with nothing left to put in) leaves the amount to call as it was.
            if (bettingMoney > callTotalMoney) callTotalMoney = bettingMoney;
            seat.race_count[s] = limit;
            pokerManager->bettingAI.isFirstRace = false;
            seat.state = PLAY_STATUS::PLAYER_ALL_IN;
            break;
        case BETTING_TYPE::EMPTY: break;  // not an action: nothing to record
        case BETTING_TYPE::SB:
        case BETTING_TYPE::BB:
        case BETTING_TYPE::BBING:
        case BETTING_TYPE::DDADANG:
        case BETTING_TYPE::QUARTER:
        case BETTING_TYPE::HALF:
            callTotalMoney = bettingMoney;
            pokerManager->bettingAI.isFirstRace = false;
            seat.race_count[s] += 1;
            break;
    }
}

// ---- PokerManager's betting operations ----

Money PokerManager::getCallMoney(int who) const {
    // With 100 to call, a seat that has bet 30 owes 70; one that has bet 120 owes nothing.
    Money need = bet.getCallTotalMoney() - seat(who).getPlayerBettingMoney();
    return need.sign() > 0 ? need : Money();
}

Money PokerManager::firstAddPlayMoney(int who, const Money& money) {
    PlayerData& s = seat(who);
    // A seat short of money pays what it has, and a negative amount counts as zero, so use the
    // returned sum rather than the one asked for.
    Money paid = std::min(money, s.game_money);
    if (paid.sign() < 0) paid = Money();
    s.game_money -= paid;
    bet.addAnteMoney(paid);
    return paid;
}

void PokerManager::setPlayerBeforeBettingState(int who, BETTING_TYPE state) {
    PlayerData& s = seat(who);
    // Within a race the state only moves up by numeric value, so the order of the BETTING_TYPE
    // enumerators matters here.
    if (getRaceState(who) == RACE_TYPE::NOTBET || static_cast<int>(state) > static_cast<int>(s.beforeBettingState)) {
        s.beforeBettingState = state;
    }
}

Money PokerManager::bettingProcess(int who, BETTING_TYPE betState) {
    PlayerData& s = seat(who);
    const Money held = s.game_money.sign() > 0 ? s.game_money : Money();  // M
    BETTING_TYPE kind = betState;
    Money total = bet.getBetting(kind);
    Money paid;
    if (kind == BETTING_TYPE::ALL_IN) {
        paid = held;
    } else if (kind != BETTING_TYPE::DIE) {
        paid = total - s.bettingMoney;
        if (paid.sign() < 0) paid = Money();  // a seat never takes money back out of the pot
    }
    s.game_money -= paid;
    DEBUG_LOG(textFormat("$$$$$$$$ 배팅순서:{}, 배팅 : {}, 총배팅금액 : {}, 배팅금액 :{}", who, toString(kind),
                         total.str(), paid.str()));

    bool allInSettled = false;
    if (paid.sign() > 0 && s.isBankruptcy()) {
        if (s.isAllIn) {
            paid = Money();
        } else {
            // The bet would leave less than the base stake: the seat puts in all its money instead.
            if (paid >= held) {
                // The total becomes all the seat has in the race, if that covers the call. With
                // 100 to call, 20 already bet and 150 held, need is 80 and the total 100 + 70 =
                // 170; with only 50 held it stays 100.
                total = bet.getCallTotalMoney();
                const Money need = bet.getCallTotalMoney() - s.bettingMoney;
                if (need < held) total += held - need;
            }
            paid = held;
            s.isAllIn = true;
            kind = BETTING_TYPE::ALL_IN;
        }
        allInSettled = true;
    }
    if (kind == BETTING_TYPE::ALL_IN && !allInSettled) {
        // An all-in that did not empty the seat below the base stake (nothing left to bet, or a
        // table without a base stake): it reaches what the seat now has in the race, and never
        // less than the amount to call.
        total = std::max(bet.getCallTotalMoney(), s.bettingMoney + paid);
        s.isAllIn = true;
    }

    // From here on kind may be ALL_IN although the caller asked for something else, and that is
    // what gets recorded.
    bet.setBetting(who, kind, total, paid);
    s.setPlayerBettingMoney(paid);
    s.bettingState = kind;
    setPlayerBeforeBettingState(who, kind);
    DEBUG_LOG(textFormat(">>>>>> 배팅순서:{}, 배팅 : {}, 총배팅금액 : {}, 배팅금액 :{}", who, toString(kind),
                         total.str(), paid.str()));
    return paid;
}

bool PokerManager::showDownCheck() const {
    int live = 0;
    for (const PlayerData& s : player) {
        if (s.exist && s.state == PLAY_STATUS::PLAYER_LIVE) ++live;
    }
    // All-in seats are not live, so one live seat facing two all-in seats already gives true.
    return live < 2;
}

void PokerManager::prepareNextRace() {
    for (PlayerData& s : player) {
        if (!s.exist) continue;
        s.bettingState = BETTING_TYPE::EMPTY;
        s.initPlayerBettingMoney();
    }
    // Reset together with the seats' bets, because getCallMoney subtracts one from the other.
    bet.initCallMoney();
    initFirstRace();
}

}  // namespace velmora
