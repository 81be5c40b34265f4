/*
 * Keeps one seat's cards, bets and money through a hand. init() clears what belongs to a single
 * hand, while the purse in game_money carries over and changes through the setters,
 * calculateGameMoney() and isBankruptcy(). Amounts given as text are parsed first, and a refused
 * text returns false with the purse unchanged.
 */
#include "core/player_data.hpp"

#include <algorithm>

namespace velmora {

void PlayerData::init() {
    cards.clear();
    poketCards.clear();
    myJokBoCard.clear();
    state = PLAY_STATUS::PLAYER_LIVE;
    poketCardLevel = 0;
    receiveCard_count = 0;
    myJokBo = JOKBO_TYPE::EMPTY;
    bettingState = BETTING_TYPE::EMPTY;
    beforeBettingState = BETTING_TYPE::EMPTY;
    bettingMoney = Money();
    totalBettingMoney = Money();
    race_count.fill(0);
    isAllIn = false;
    sideMoney = Money();
}

bool PlayerData::setFirstGameMoney(std::string_view text) {
    auto m = Money::parse(text);
    if (!m) return false;
    first_game_money = std::move(*m);
    return true;
}

bool PlayerData::setGameMoney(std::string_view text) {
    auto m = Money::parse(text);
    if (!m) return false;
    game_money = std::move(*m);
    return true;
}

bool PlayerData::calculateGameMoney(bool plus_minus, std::string_view text) {
    auto m = Money::parse(text);
    if (!m) return false;
    calculateGameMoney(plus_minus, *m);
    return true;
}

void PlayerData::calculateGameMoney(bool plus_minus, const Money& money) {
    // There is no floor at zero: taking 500 from 300 leaves -200.
    if (plus_minus)
        game_money += money;
    else
        game_money -= money;
}

bool PlayerData::isBankruptcy() {
    // This check also changes the purse: an amount below pan_money is wiped to zero, while one
    // exactly equal to it is kept.
    if (game_money < Money(PokerInfo::pan_money)) {
        game_money = Money();
        return true;
    }
    return false;
}

void PlayerData::removeCard(CardPicture* card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it == cards.end()) return;
    cards.erase(it);
    // The count follows the list only when a card was really removed; an unknown card changes
    // nothing.
    receiveCard_count = static_cast<std::int32_t>(cards.size());
}

CardPicture* PlayerData::getCard(int index) const {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= cards.size()) return nullptr;
    return cards[static_cast<std::size_t>(index)];
}

void PlayerData::removePoketCard(CardPicture* card) {
    auto it = std::find(poketCards.begin(), poketCards.end(), card);
    if (it != poketCards.end()) poketCards.erase(it);
}

void PlayerData::setPlayerBettingMoney(const Money& money) {
    // Adds to both totals without touching game_money, so the purse has to be charged separately.
    bettingMoney += money;
    totalBettingMoney += money;
}

}  // namespace velmora
