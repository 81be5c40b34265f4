#pragma once
// One seat at the table: its money, occupancy, cards, last evaluated hand and its bets in the hand.
//
// Money enters a seat from decimal text (or as Money) and leaves it as Money. A text that is not a
// decimal integer is refused: the setter returns false and the seat keeps what it had.
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/card.hpp"
#include "core/money.hpp"
#include "core/poker_info.hpp"

namespace velmora {

class PlayerData {
public:
    static constexpr int RACE_STAGES = PokerInfo::CARD_RECEIVE_COUNT;

    Money first_game_money;            // money held when the seat sat down
    std::int32_t moneyCheckCount = 0;  // hands in a row ended below 30 % of first_game_money
    Money game_money;                  // money now, outside the pot
    bool exist = false;                // the seat is occupied
    PLAY_STATUS state = PLAY_STATUS::PLAYER_LIVE;
    CardList cards;                      // pocket cards and the community cards dealt so far
    CardList poketCards;                 // the two pocket cards
    std::int32_t poketCardLevel = 0;     // 0 = not computed yet
    std::int32_t receiveCard_count = 0;  // number of cards in `cards`
    JOKBO_TYPE myJokBo = JOKBO_TYPE::EMPTY;
    CardList myJokBoCard;                             // last evaluated card list (the best five after the showdown)
    BETTING_TYPE bettingState = BETTING_TYPE::EMPTY;  // last action
    Money totalBettingMoney;                          // bet in this hand (blinds and bets; not the ante)
    Money bettingMoney;                               // bet in the current race
    BETTING_TYPE beforeBettingState = BETTING_TYPE::EMPTY;  // highest action recorded in this hand
    std::array<std::int32_t, RACE_STAGES> race_count{};     // raises per deal stage, or the limit
    bool isAllIn = false;
    Money sideMoney;  // capped claim on the pot when all-in

    // Ready for a new hand: cards, hand, bets, race counts and flags cleared; money, occupancy,
    // starting money and the check count kept.
    void init();

    bool setFirstGameMoney(std::string_view text);
    void setFirstGameMoney(const Money& money) { first_game_money = money; }
    const Money& getFirstGameMoney() const { return first_game_money; }
    bool setGameMoney(std::string_view text);
    void setGameMoney(const Money& money) { game_money = money; }
    const Money& getGameMoney() const { return game_money; }
    // Adds the amount to the money when plus_minus is true, subtracts it otherwise.
    bool calculateGameMoney(bool plus_minus, std::string_view text);
    void calculateGameMoney(bool plus_minus, const Money& money);

    // True when the money is below the table's base stake (PokerInfo::pan_money); the money is then
    // set to 0.
    bool isBankruptcy();

    void initMoneyCheckCount() { moneyCheckCount = 0; }
    void plusMoneyCheckCount() { ++moneyCheckCount; }
    std::int32_t getMoneyCheckCount() const { return moneyCheckCount; }

    bool playerExist() const { return exist; }
    void setPlayerExist(bool value) { exist = value; }

    void addCard(CardPicture* card) {
        cards.push_back(card);
        receiveCard_count = static_cast<std::int32_t>(cards.size());
    }
    // Removes the card object when the seat holds it (the count follows the list).
    void removeCard(CardPicture* card);
    const CardList& getCardList() const { return cards; }
    CardList& getCardList() { return cards; }
    // The card at `index`, or null outside the list.
    CardPicture* getCard(int index) const;

    void addPoketCard(CardPicture* card) { poketCards.push_back(card); }
    void removePoketCard(CardPicture* card);
    const CardList& getPoketCardList() const { return poketCards; }
    CardList& getPoketCardList() { return poketCards; }
    void setPoketCardLevel(std::int32_t level) { poketCardLevel = level; }
    std::int32_t getPoketCardLevel() const { return poketCardLevel; }

    PLAY_STATUS getPlayerState() const { return state; }
    void setPlayerState(PLAY_STATUS s) { state = s; }
    std::int32_t getReceiveCardCount() const { return receiveCard_count; }

    JOKBO_TYPE getPlayerJokBo() const { return myJokBo; }
    void setPlayerJokBo(JOKBO_TYPE jokbo) { myJokBo = jokbo; }
    const CardList& getPlayerJokBoCardList() const { return myJokBoCard; }
    // Replaces the stored hand cards with copies of the given pointers (never keeps the caller's list).
    template <class Range>
    void setPlayerJokBoCard(const Range& list) {
        myJokBoCard.assign(std::begin(list), std::end(list));
    }

    BETTING_TYPE getPlayerBettingState() const { return bettingState; }
    void setPlayerBettingState(BETTING_TYPE s) { bettingState = s; }
    BETTING_TYPE getPlayerBeforeBettingState() const { return beforeBettingState; }
    void setPlayerBeforeBettingState(BETTING_TYPE s) { beforeBettingState = s; }

    const Money& getPlayerBettingMoney() const { return bettingMoney; }
    // Adds `money` to both the race bet and the hand's total (an accumulation).
    void setPlayerBettingMoney(const Money& money);
    void initPlayerBettingMoney() { bettingMoney = Money(); }
    const Money& getPlayerTotalBettingMoney() const { return totalBettingMoney; }

    // Race counts by deal stage; positions outside 0..6 are ignored (and read as 0).
    void setRaceData(int position, std::int32_t race) {
        if (position < 0 || position >= RACE_STAGES) return;
        race_count[static_cast<std::size_t>(position)] = race;
    }
    std::int32_t getRaceData(int position) const {
        if (position < 0 || position >= RACE_STAGES) return 0;
        return race_count[static_cast<std::size_t>(position)];
    }

    void setIsAllIn(bool allin) { isAllIn = allin; }
    bool getIsAllIn() const { return isAllIn; }
    void setSideMoney(const Money& money) { sideMoney = money; }
    const Money& getSideMoney() const { return sideMoney; }
};

}  // namespace velmora
