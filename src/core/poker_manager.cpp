/*
 * Readies the seats for a hand, decides what money opponents bring, and seats or removes players.
 * seatEmptySeats draws money text through setNpcPlayerMoney and hands it to seatPlayer, which
 * parses it and fills the seat. After a hand, applyLeavingRules clears the occupancy of seats that
 * leave, and a later seatEmptySeats can fill them again. Room and stake are read from LobyInfo, so
 * they must be set before anyone is seated.
 */
#include "core/poker_manager.hpp"

#include <algorithm>

#include "data/tables/text_format.hpp"

#include "core/card_list.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"

namespace velmora {

PokerManager::PokerManager() : jokBo(*this), bet(this), bettingAI(this), cardChoiceAI(this) {
    cards.reserve(PokerInfo::TRUMP_COUNT);
}

// The velmora:: prefix is needed: unqualified, the name would find this member again and recurse
// without end.
void PokerManager::initCardList(std::vector<Card>& cardList) { velmora::initCardList(cardList); }

void PokerManager::fill_to(std::stack<Card>& target) const { velmora::fill_to(cards, target); }

void PokerManager::fill_to(std::vector<Card>& target) const { velmora::fill_to(cards, target); }

const Money& PokerManager::getFirstPlayerMoney(int who) const {
    const Money& m = seat(who).getFirstGameMoney();
    DEBUG_LOG(textFormat("==============={} 최초 소지금 : {}", who, m.str()));
    return m;
}

const Money& PokerManager::getPlayerMoney(int who) const {
    const Money& m = seat(who).getGameMoney();
    DEBUG_LOG(textFormat("==============={} 소지금 : {}", who, m.str()));
    return m;
}

// Unoccupied seats are reset as well. Seat money survives, because PlayerData::init keeps it.
void PokerManager::initPokerData() {
    initCardList(cards);
    for (PlayerData& s : player) s.init();
    bet.init();
    initFirstRace();
}

bool PokerManager::isPlayerAllDie() const {
    int inHand = 0;
    // The exist test matters because a seat's state defaults to PLAYER_LIVE, so empty seats would
    // otherwise count as in the hand.
    for (const PlayerData& s : player) inHand += (s.exist && s.state != PLAY_STATUS::PLAYER_DIE) ? 1 : 0;
    return inHand < 2;
}

namespace {

// The opponents' starting money in the room of the best tables (room 5), in 64-bit arithmetic.
std::int64_t roomFiveMoney(const Money& m, std::int64_t p) {
    auto r = [](int n) { return static_cast<std::int64_t>(Utility::getRandom(n)); };
    auto upTo = [&m](std::int64_t limit) { return m <= Money(limit); };
    constexpr std::int64_t T = 1'000'000'000'000;  // one trillion
    // Limits are inclusive and must stay in ascending order, since the first match returns. For m
    // = 60 T the tests up to 50 T fail and the 100 T row gives (p + 5 T) * (r(8) + 7).
    if (upTo(5 * T)) return p * (r(2) + 1);
    if (upTo(10 * T)) return p * (r(3) + 2);
    if (upTo(50 * T)) return (p + 1 * T) * (r(7) + 2);
    if (upTo(100 * T)) return (p + 5 * T) * (r(8) + 7);
    if (upTo(200 * T)) return (p + 7 * T) * (3 * r(8) + 10);
    if (upTo(500 * T)) return (p + 7 * T) * (6 * r(7) + 30);
    if (upTo(1000 * T)) return (p + 17 * T) * (5 * r(7) + 30);
    if (upTo(2000 * T)) return (p + 17 * T) * (15 * r(7) + 50);
    if (upTo(5000 * T)) return (p + 47 * T) * (20 * r(4) + 40);
    return 5000 * T;
}

// The VIP room (room 6) at the first two stakes.
std::int64_t vipRoomMoney(const Money& m, std::int64_t p) {
    auto r = [](int n) { return static_cast<std::int64_t>(Utility::getRandom(n)); };
    auto upTo = [&m](std::int64_t limit) { return m <= Money(limit); };
    constexpr std::int64_t T = 1'000'000'000'000;
    constexpr std::int64_t Q = 1000 * T;  // 10^15
    // Same first-match ladder as roomFiveMoney. The largest limit, 5000 * Q = 5 x 10^18, still
    // fits a signed 64-bit integer, which ends near 9.22 x 10^18.
    if (upTo(200 * T)) return p * (r(3) + 1);
    if (upTo(500 * T)) return p * (r(5) + 2);
    if (upTo(1 * Q)) return p * (r(7) + 5);
    if (upTo(2 * Q)) return (p + 200 * T) * (r(6) + 3);
    if (upTo(5 * Q)) return p * (r(4) + 2) * 10;
    if (upTo(10 * Q)) return p * (r(6) + 3) * 15;
    if (upTo(30 * Q)) return p * (r(6) + 2) * 50;
    if (upTo(50 * Q)) return p * (r(6) + 6) * 50;
    if (upTo(100 * Q)) return p * (r(7) + 5) * 100;
    if (upTo(500 * Q)) return p * (r(6) + 1) * 1000;
    if (upTo(1000 * Q)) return p * (r(6) + 5) * 1000;
    if (upTo(5000 * Q)) return p * (r(5) + 1) * 10000;
    return p * (r(4) + 5) * 10000;
}

// The most an opponent brings to the VIP room's top stake.
constexpr std::string_view VIP_TOP_STAKE_CAP = "10000000000000000000000000000";

}  // namespace

// Unreadable text becomes 0, which falls into the lowest row of the ladders.
std::string PokerManager::setNpcPlayerMoney(int who, std::string_view playerMoneyText) {
    return setNpcPlayerMoney(who, Money::parseOr(playerMoneyText, Money()));
}

std::string PokerManager::setNpcPlayerMoney(int /*who*/, const Money& playerMoney) {
    // Clamping keeps the table index valid; a room number below 0 is treated as room 0, one above
    // the last as the last room.
    const int room = std::clamp(LobyInfo::enter_room_number, 0, LobyInfo::ROOM_COUNT - 1);
    const std::int64_t p = LobyInfo::ROOM_PLAYER_MONEY[static_cast<std::size_t>(room)];
    if (room <= 4) return std::to_string(p);
    if (room == 5) return std::to_string(roomFiveMoney(playerMoney, p));
    if (LobyInfo::vip_money_number == 2) {
        // Opponents match the player's own money, up to a cap. A player without money to match
        // (which the room's entry limit rules out) gets opponents with the room's usual money.
        static const Money cap = *Money::parse(VIP_TOP_STAKE_CAP);
        if (playerMoney > cap) return std::string(VIP_TOP_STAKE_CAP);
        if (playerMoney.sign() > 0) return playerMoney.str();
        return std::to_string(p);
    }
    return std::to_string(vipRoomMoney(playerMoney, p));
}

bool PokerManager::seatPlayer(int who, std::string_view moneyText) {
    // Parsing comes before any change to the seat, so a refused text leaves it untouched.
    auto money = Money::parse(moneyText);
    if (!money) return false;
    PlayerData& s = seat(who);
    s.setPlayerExist(true);
    s.setGameMoney(*money);
    s.setFirstGameMoney(*money);
    s.initMoneyCheckCount();
    return true;
}

std::vector<int> PokerManager::seatEmptySeats(std::string_view playerMoneyText) {
    std::vector<int> seated;
    const int room = LobyInfo::enter_room_number;
    for (int who = 0; who < PokerInfo::PLAYER_COUNT; ++who) {
        // Seats already occupied keep their money and check count. A room number outside 0..6
        // marks no seat, so nobody is seated.
        if (!PokerInfo::roomSeatExists(room, who) || playerExist(who)) continue;
        const std::string money = who == 0 ? std::string(playerMoneyText) : setNpcPlayerMoney(who, playerMoneyText);
        // Unreadable player text leaves seat 0 out of the result, while opponents are still seated
        // with money drawn as if the player had 0.
        if (seatPlayer(who, money)) seated.push_back(who);
    }
    return seated;
}

bool PokerManager::applyLeavingRule(int who) {
    PlayerData& s = seat(who);
    if (!s.exist) return false;
    // This test comes first for every occupied seat and has a side effect: isBankruptcy sets money
    // below the base stake to 0.
    if (s.isBankruptcy()) {
        s.setPlayerExist(false);
        return true;
    }
    if (who == 0) return false;  // the human player leaves only when broke
    // Multiplying before dividing keeps the percentage in whole numbers; 30 / 100 alone would be
    // 0. With a start of 1000 the line is 300: 299 counts as a low hand, 300 clears the count.
    if (s.game_money < s.first_game_money * Money(30) / Money(100)) {
        s.plusMoneyCheckCount();
        // Counts 1 and 2 let the seat stay; 3 removes it. Only the occupancy is cleared here, and
        // seatPlayer resets the money and count for the next occupant.
        if (s.getMoneyCheckCount() > 2) {
            s.setPlayerExist(false);
            return true;
        }
    } else {
        s.initMoneyCheckCount();
    }
    return false;
}

std::vector<int> PokerManager::applyLeavingRules() {
    std::vector<int> left;
    for (int who = 0; who < PokerInfo::PLAYER_COUNT; ++who) {
        if (applyLeavingRule(who)) left.push_back(who);
    }
    return left;
}

}  // namespace velmora
