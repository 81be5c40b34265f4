#pragma once
// PokerManager: the rules engine's one entry point for the table. It owns the seven seats, the
// hand's card list, the hand evaluator, the bet bookkeeping and the opponents' betting AI, and
// offers every seat-indexed query and change the table makes.
//
// Seats are numbered 0 (the human player) to 6; a seat number outside that range throws
// std::out_of_range. The object keeps back-references in its parts, so it is neither copied nor moved.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "core/betting.hpp"
#include "core/betting_ai.hpp"
#include "core/card.hpp"
#include "core/card_choice_ai.hpp"
#include "core/jokbo.hpp"
#include "core/money.hpp"
#include "core/player_data.hpp"
#include "core/poker_info.hpp"

namespace velmora {

class PokerManager {
public:
    PokerManager();
    PokerManager(const PokerManager&) = delete;
    PokerManager& operator=(const PokerManager&) = delete;

    std::vector<Card> cards;  // the hand's 52 cards, in deal order
    std::array<PlayerData, PokerInfo::PLAYER_COUNT> player;
    JokBo jokBo;
    Betting bet;
    BettingAI bettingAI;
    CardChoiceAI cardChoiceAI;
    // The antes that the settlement of the current ranking pays out with its first pot: taken from
    // the bet bookkeeping by getWinner, consumed by resultMoneyProcessNew.
    Money rankingAnteMoney;

    PlayerData& seat(int who) { return player.at(static_cast<std::size_t>(who)); }
    const PlayerData& seat(int who) const { return player.at(static_cast<std::size_t>(who)); }

    // ---- cards ----
    void initCardList(std::vector<Card>& cardList);
    void fill_to(std::stack<Card>& target) const;
    void fill_to(std::vector<Card>& target) const;

    // ---- seats ----
    bool playerExist(int who) const { return seat(who).playerExist(); }
    void setPlayerExist(int who, bool value) { seat(who).setPlayerExist(value); }
    bool setFirstGameMoney(int who, std::string_view text) { return seat(who).setFirstGameMoney(text); }
    void setFirstGameMoney(int who, const Money& money) { seat(who).setFirstGameMoney(money); }
    const Money& getFirstPlayerMoney(int who) const;
    void initMoneyCheckCount(int who) { seat(who).initMoneyCheckCount(); }
    void plusMoneyCheckCount(int who) { seat(who).plusMoneyCheckCount(); }
    std::int32_t getMoneyCheckCount(int who) const { return seat(who).getMoneyCheckCount(); }
    bool setPlayerMoney(int who, std::string_view text) { return seat(who).setGameMoney(text); }
    void setPlayerMoney(int who, const Money& money) { seat(who).setGameMoney(money); }
    const Money& getPlayerMoney(int who) const;
    bool calculatePlayerMoney(int who, bool plus_minus, std::string_view text) {
        return seat(who).calculateGameMoney(plus_minus, text);
    }
    void calculatePlayerMoney(int who, bool plus_minus, const Money& money) {
        seat(who).calculateGameMoney(plus_minus, money);
    }
    bool isBankruptcy(int who) { return seat(who).isBankruptcy(); }
    void addPlayerCard(int who, CardPicture* card) { seat(who).addCard(card); }
    void addPlayerPoketCard(int who, CardPicture* card) { seat(who).addPoketCard(card); }
    const CardList& getPlayerCardList(int who) const { return seat(who).getCardList(); }
    CardList& getPlayerCardList(int who) { return seat(who).getCardList(); }
    const CardList& getPlayerPoketCardList(int who) const { return seat(who).getPoketCardList(); }
    CardList& getPlayerPoketCardList(int who) { return seat(who).getPoketCardList(); }
    void setPlayerPoketCard(int who, std::int32_t level) { seat(who).setPoketCardLevel(level); }
    std::int32_t getPlayerPoketCard(int who) const { return seat(who).getPoketCardLevel(); }
    CardPicture* getPlayerCard(int who, int index) const { return seat(who).getCard(index); }
    void removePlayerCard(int who, CardPicture* card) { seat(who).removeCard(card); }
    void removePlayerPoketCard(int who, CardPicture* card) { seat(who).removePoketCard(card); }
    PLAY_STATUS getPlayerState(int who) const { return seat(who).getPlayerState(); }
    void setPlayerState(int who, PLAY_STATUS state) { seat(who).setPlayerState(state); }
    std::int32_t getPlayerCardCount(int who) const { return seat(who).getReceiveCardCount(); }
    void setPlayerJokBo(int who, JOKBO_TYPE jokbo) { seat(who).setPlayerJokBo(jokbo); }
    JOKBO_TYPE getPlayerJokBo(int who) const { return seat(who).getPlayerJokBo(); }
    template <class Range>
    void setPlayerJokBoCard(int who, const Range& list) {
        seat(who).setPlayerJokBoCard(list);
    }
    const CardList& getPlayerJokBoCard(int who) const { return seat(who).getPlayerJokBoCardList(); }
    BETTING_TYPE getPlayerBettingState(int who) const { return seat(who).getPlayerBettingState(); }
    void setPlayerBettingState(int who, BETTING_TYPE state) { seat(who).setPlayerBettingState(state); }
    BETTING_TYPE getPlayerBeforeBettingState(int who) const { return seat(who).getPlayerBeforeBettingState(); }
    void setPlayerBettingMoney(int who, const Money& money) { seat(who).setPlayerBettingMoney(money); }
    const Money& getPlayerBettingMoney(int who) const { return seat(who).getPlayerBettingMoney(); }
    void initPlayerBettingMoney(int who) { seat(who).initPlayerBettingMoney(); }
    const Money& getTotalPlayerBettingMoney(int who) const { return seat(who).getPlayerTotalBettingMoney(); }
    void setPlayerRaceData(int who, int position, std::int32_t race) { seat(who).setRaceData(position, race); }
    std::int32_t getPlayerRaceData(int who, int position) const { return seat(who).getRaceData(position); }
    void setPlayerAllIn(int who, bool allin) { seat(who).setIsAllIn(allin); }
    bool getPlayerAllIn(int who) const { return seat(who).getIsAllIn(); }
    void setSideMoney(int who, const Money& money) { seat(who).setSideMoney(money); }
    const Money& getSideMoney(int who) const { return seat(who).getSideMoney(); }

    // ---- the table ----
    // Start of every hand: a fresh shuffled card list, every seat readied, the bet bookkeeping
    // cleared and the first-race flag set.
    void initPokerData();
    // Fewer than two occupied seats are still in the hand (live or all-in).
    bool isPlayerAllDie() const;
    // The money a computer-controlled seat brings when it sits down, as decimal text, for the room
    // entered (LobyInfo::enter_room_number, VIP choice LobyInfo::vip_money_number) and the player's
    // saved money. A money text that is not a decimal integer counts as 0. `who` is not used.
    std::string setNpcPlayerMoney(int who, std::string_view playerMoneyText);
    std::string setNpcPlayerMoney(int who, const Money& playerMoney);

    // Seats a player: occupied, with this money now and as starting money, check count cleared.
    // Returns false (and leaves the seat as it was) for a money text that is not a decimal integer.
    bool seatPlayer(int who, std::string_view moneyText);
    // Seats every seat the entered room (LobyInfo::enter_room_number) marks that is not occupied yet:
    // seat 0 with the player's saved money, the others with freshly drawn money. Returns the seats
    // seated, in seat order.
    std::vector<int> seatEmptySeats(std::string_view playerMoneyText);
    // The rules for leaving after a hand, for one occupied seat: a bankrupt seat leaves; a
    // computer-controlled seat below 30 % of its starting money counts one more such hand and leaves
    // after the third in a row (a hand at or above 30 % clears the count). True when the seat left.
    bool applyLeavingRule(int who);
    // The same for every occupied seat; returns the seats that left, in seat order.
    std::vector<int> applyLeavingRules();

    // ---- hands ----
    JokboCheckValue jokBoCheck(CardList& cardList) { return JokBo::jokBoCheck(cardList); }
    void jokBoCheckAll() { jokBo.jokBoCheckAll(); }
    void userJokBoCheck(int who) { jokBo.userJokBoCheck(who); }
    std::string getPlayerJokBoText(int who) const { return jokBo.getPlayerJokBoText(who); }

    // ---- betting ----
    void setBbingMoney(std::int64_t money) { bet.setBbingMoney(money); }
    void setBbingMoney(const Money& money) { bet.setBbingMoney(money); }
    const Money& getBbingMoney() const { return bet.getBbingMoney(); }
    const Money& getPlayMoney() const { return bet.getPlayMoney(); }
    const Money& getCallTotalMoney() const { return bet.getCallTotalMoney(); }
    void initCallMoney() { bet.initCallMoney(); }
    Money getBettingMoney(BETTING_TYPE betting) const { return bet.getBetting(betting); }
    // What the seat still has to put in to match the amount to call; never negative.
    Money getCallMoney(int who) const;
    // The ante: moves `money` from the seat's money into the pot (not into its totalBettingMoney).
    // A seat never pays more than it holds; returns what was paid.
    Money firstAddPlayMoney(int who, const Money& money);
    bool isFirstRace() const { return bettingAI.isFirstRace; }
    void initFirstRace() { bettingAI.isFirstRace = true; }
    // The deal stage of the current race: receive_count - 1, kept within 0..6.
    static int raceStage() {
        return std::clamp(static_cast<int>(PokerInfo::receive_count) - 1, 0, PokerInfo::CARD_RECEIVE_COUNT - 1);
    }
    RACE_TYPE getRaceState(int who) const { return raceStateOf(seat(who), raceStage()); }
    // The race state of one seat at the deal stage `stage` (raceStage()), for a caller that asks
    // about every seat in turn.
    RACE_TYPE raceStateOf(const PlayerData& s, int stage) const {
        const int limit = PokerInfo::RACE_LIMIT[static_cast<std::size_t>(stage)];
        const Money& call = bet.getCallTotalMoney();
        if (s.getRaceData(stage) < limit) {
            if (bettingAI.isFirstRace) return RACE_TYPE::NOTBET;
            return call != s.bettingMoney ? RACE_TYPE::NOTBET : RACE_TYPE::ISBET_ISCALL;
        }
        if (call > s.bettingMoney && s.state != PLAY_STATUS::PLAYER_ALL_IN) return RACE_TYPE::NOTBET;
        return RACE_TYPE::ISBET_ISCALL;
    }
    // Stores `state` as the seat's highest action when the seat must still act (NOTBET, judged after
    // the bet was recorded) or when `state` is higher than the one stored.
    void setPlayerBeforeBettingState(int who, BETTING_TYPE state);
    // Every blind, bet, call, check, fold and all-in goes through here; returns the amount paid.
    Money bettingProcess(int who, BETTING_TYPE betState);
    // Fewer than two occupied seats are live (nobody is left to bet against another).
    bool showDownCheck() const;
    // Before each race after a community deal: every occupied seat's last action and race bet
    // cleared, the amount to call cleared and the first-race flag set.
    void prepareNextRace();

    // ---- showdown ----
    const std::vector<int>& getWinner() { return jokBo.getWinner(); }
    std::array<Money, PokerInfo::PLAYER_COUNT> resultMoneyProcessNew() { return jokBo.resultMoneyProcessNew(); }

    // ---- the opponents' AI and the dealer's arrangement (defined with the AI) ----
    BETTING_TYPE getBettingAI(int who);
    void poketCardChoice(int boss);
    void firstCommunityCardChange(DeckCardsClass& deckCardsClass);
    void Community6CardChange(DeckCardsClass& deckCardsClass);
    void poketCardChange(DeckCardsClass& deckCardsClass, const std::vector<Card>& cards, const std::string& kind);

    int findMatchingNumberCard(const CardList& cardList, const CardPicture* selCard) const {
        return cardChoiceAI.findMatchingNumberCard(cardList, selCard);
    }
    int findMatchingTypeCard(const CardList& cardList, const CardPicture* selCard) const {
        return cardChoiceAI.findMatchingTypeCard(cardList, selCard);
    }
    int findMatchingStraightCard(const CardList& cardList, const CardPicture* selCard) const {
        return cardChoiceAI.findMatchingStraightCard(cardList, selCard);
    }
};

}  // namespace velmora
