#pragma once
// GameManager: the controller of the play scene. It owns the table model (PokerManager) and the
// hand driver that says what happens next in a hand, the 52 card objects, the seven seat displays
// and the chips, and plays one hand after another as a chain of timed sequences: seating and ante,
// pocket deal and blinds, betting races, community deals, opening of the cards, result, next hand.
//
// Every rule and decision (who is dealt what, who acts, what an action costs, who wins what, who
// leaves) comes from the core's HandDriver; this class adds the waits, the animation, the sounds,
// the texts and the saving of the player's money, and writes the hand log.
//
// The operations are split by concern over several files, all one class:
//   game_manager.cpp          creation, start, every frame, panel callbacks, pop-ups, saving
//   game_manager_flow.cpp     the hand's chain, seating and ante, the deals
//   game_manager_betting.cpp  the betting races
//   game_manager_result.cpp   opening the cards, the payout, the next hand and leaving
//   game_manager_display.cpp  cards on the table, chips, the pot pile, texts
//   game_manager_items.cpp    the items during a hand, the item panel, the table's advertisements
//   game_manager_help.cpp     the seats' reasons, the player's odds and the coach
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card.hpp"
#include "core/coach.hpp"
#include "core/equity.hpp"
#include "core/hand_driver.hpp"
#include "core/money.hpp"
#include "core/poker_info.hpp"
#include "core/poker_manager.hpp"
#include "engine/graphics.hpp"
#include "engine/task.hpp"
#include "table/table_geometry.hpp"

namespace velmora {

class PlayerUI;
class TableCard;
struct ExchangeRecord;
struct TableReplayRequest;
struct TableReplayState;
class UI_Poker;
class UI_BettingButton;
class UI_BettingUI;
enum class UI_GAME;

class GameManager : public Component {
public:
    enum class POKER_STATUS {
        PLAYER_ENTER = 0,
        POKET_CARD_CHANGE = 1,
        POKET_CARD_CHANGE_2 = 2,
        CARD_DISTRIBUTE = 3,
        BETTING = 4,
        CARD_6TH_CHOICE = 5,
        POKER_RESULT = 6,
    };

    GameManager();
    ~GameManager() override;

    // The controller of the running play scene, or null.
    static GameManager* current();

    // ---- fields of the scene and the hand ----
    POKER_STATUS poker_state = POKER_STATUS::PLAYER_ENTER;
    std::string cardAtlas = "cards_classic", cardAtlasL = "cards_simple";
    Vec3 deckCardSlot{-0.1f, 1.55f, 0};
    Vec3 communityCardSlot{-3.6f, 0.55f, 0};
    std::array<Node*, 7> playerInfoSlot{};
    TextBase* totalMoney = nullptr;
    TextBase* myTotalMoney = nullptr;
    Node* bossIcon = nullptr;
    Node* choice6thUI = nullptr;
    Node* totalCoin = nullptr;  // the hidden pot pile "TotalCoin"

    std::vector<TableCard*> totalCardObj;  // the 52 card objects, bound to the driver's card models
    std::array<PlayerUI*, 7> playerUIObj{};
    std::string coinObj = "Prefabs/Coin";  // the chip template
    // The pot pile's chips: 7 unit families × 4 denominations (red_coin_1k … green_coin_1).
    std::array<std::vector<Node*>, 28> pileCoins{};
    std::array<std::vector<Node*>, 7> player_bet_coin{};

    std::uint8_t gameSpeed = 1;
    bool ableToTouch = true;  // false while a pop-up is open: follows the panel manager's pop-ups
    std::unique_ptr<PokerManager> pokerManager;
    std::unique_ptr<HandDriver> driver;
    UI_Poker* ui_Poker = nullptr;
    Node* reasonBubble_ = nullptr;  // "ReasonBubble"
    Node* oddsText_ = nullptr;      // "OddsText"
    Node* coachLine_ = nullptr;     // "CoachLine"
    struct HelpDecision {
        coach::Decision decision;
        std::unique_ptr<EquitySampler> sampler;  // null once the equity is known
        bool acted = false;
    };
    std::vector<HelpDecision> helpDecisions_;  // the player's decisions of this hand
    std::uint64_t helpSeed_ = 1;               // the equity samples' own generator, per decision
    bool slicing_ = false;                     // equitySlices runs
    float pressHeld_ = 0;                      // how long the current press has been held
    bool pressAnswered_ = false;               // the current press has shown a bubble
    UI_BettingButton* ui_BettingButton = nullptr;
    UI_BettingUI* bettingUI = nullptr;

    std::vector<int> player_number;
    JOKBO_TYPE myJokbo = JOKBO_TYPE::EMPTY;
    std::vector<CardPicture*> changeCards, choiceCards, changePoketCards;
    bool is6thChoiceItemUse = false;
    bool isHidenChangeAd = false;
    Money beforePlayerMoney;
    Money chargePlayerMoney;
    int adCheckCountWin = 0;
    int storeIndex1 = 0, storeIndex2 = 0;  // the free slot's indexes while its advertisement runs
    int live_player_count = 0;

    // ---- engine hooks ----
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    // ---- Part of the flow, callable from the panels ----
    void gameEnter();
    void clear_ui();
    void on_poker_ui_touch(std::string_view kind, int index);
    void on_betting_touch(std::string_view kind);
    void popupExit(const std::string& kind);
    // The hand history over the table; between hands a row opens its replay.
    void popupHandHistory();
    void popupExitTouch(std::string_view kind);
    void popupResultMoneyCharge(const Money& chargeMoney);
    void popupResultMoneyChargeTouch(std::string_view kind);
    void rewardedMoneyCharge();
    void popupHidenChange();
    void popupHidenChangeTouch(std::string_view kind);
    void showDownEffect();
    void effectEnd();
    // The item panel at the table and its free item (game_manager_items.cpp).
    void popupStore();
    void popupStoreTouch(std::string_view kind, int index);
    void on_store_en_touch(std::string_view kind, int tab, int index);
    void on_popup_ad_view_touch(std::string_view kind, int tab, int index);
    void rewardedStore();
    // The items during a hand (game_manager_items.cpp).
    void itemUseOpen(const std::string& kind);
    void itemUseTouch(std::string_view kind);
    void change_6th_card_set();
    void rewardedHidenChange();
    bool itemUseOpenNow() const;  // the item offer panel is shown
    const std::string& itemUseKind() const;
    // Touches on cards in the item flows' selection modes.
    void change_choice_card_touch(CardPicture* card);
    void choice_6th_card_touch(CardPicture* card);

    // ---- what the autoplay and the tests look at ----
    bool waitingForHumanBet() const { return waitingForHuman_ && !humanAction_; }
    bool waitingForNext() const { return waitingForNext_; }
    bool moneyChargeOpen() const { return chargeOpen_; }
    bool storeOpen() const;
    bool adViewOpen() const;
    // A pop-up (the item panel, an advertisement's confirmation, the hidden change, the money charge,
    // the exit question) is open over the table.
    bool popupOpen() const;
    // The window's close button was pressed.
    void windowClosing();
    int handNumber() const { return handNumber_; }
    double waitFor(double base) const;  // GAME_BASE_SPEED × speed + base, shortened while hurrying
    // A fixed wait of `seconds`, shortened while the player hurries a folded hand.
    double fixedWait(double seconds) const;
    // The player has folded and asked for the rest of the hand at once (until the next hand).
    bool hurrying() const { return hurry_; }
    void hurryHand();

    // ---- a logged hand watched again (game_manager_replay.cpp) ----
    bool replaying() const { return replay_ != nullptr; }
    const TableReplayState* replayState() const { return replay_.get(); }
    // The replay's controls: "pause", "play", "step", "back", "speed_0.5" … "speed_4",
    // "show_all_on", "show_all_off", "leave".
    void replayControl(std::string_view kind);

    // ---- cards (Part of the deal) ----
    std::string get_card_sprite(const Card& card) const;
    std::string get_card_back_sprite() const;
    void move_card(CardPicture* card, Vec2 begin, Vec2 to, double duration, const std::string& sortLayerName);
    void move_card_to(CardPicture* card, Vec2 to, double duration, const std::string& sortLayerName);
    // Turns a card face up over `duration`; the caller waits for it when it must.
    void cardRotation(CardPicture* card, double duration);
    // Lays a seat's face-down cards open: each turns face up and moves, at the open size, to the
    // seat's next open place, with the card sound. Cards already face up stay where they are.
    void openSeatCards(int seat);
    void showDownCardOpen();
    Task sortPlayerCards(int who);
    TableCard* cardObject(const CardPicture* card) const;
    Node* cardNode(const CardPicture* card) const;

    // ---- display ----
    Task playerBetCoinUI(int who, Money money);
    void betCoinUI();
    void betCoinUIClear();
    void showSeatMoney(int seat);
    void showPot();
    // The "my bet" box: what the player has put in this hand, ante, blinds and bets together.
    void showMyTotalBet();
    // After a hand the player lost: the hand's cost in the total box, with a minus.
    void showMyLoss();
    // The seat whose turn it is shows its glow, every other seat none (-1: no seat).
    void markTurn(int seat);
    void showHumanHandName();
    void betting_ui_visible(int player, BETTING_TYPE betting, const std::string& betMoney);

private:
    // The hand's chain.
    Task handFlow();
    Task player_seat(HandStep step);
    // Shows a seat's display with its face, flag and name (`character` for a computer seat).
    void seatDisplay(int seat, int character);
    void player_ante(const HandStep& step);
    Task distribute_card(HandStep step);
    void post_blind(const HandStep& step);
    void bettingStart(const HandStep& step);
    Task npc_betting(int seat);
    Task humanTurn();
    // ---- help: the seats' reasons, the player's odds and the coach (game_manager_help.cpp) ----
    // A long press or a right click on a computer seat shows its last decision's reason.
    void helpInput(float dt);
    void showReasonBubble(int seat);
    // The seat whose avatar lies under a world point, or -1.
    int seatAt(Vec2 world) const;
    // At the player's turn: the equity question of the decision, answered a slice a frame.
    void beginHumanDecision();
    // The player acted: the decision is kept for the coach with what it did.
    void endHumanDecision(BETTING_TYPE kind);
    Task equitySlices();
    void showOdds();
    // After the payout: the coach's line in the result area and its `coach` log event.
    void coachAfterHand();
    // A new hand: the help of the last one is put away.
    void clearHelp();
    void view_betting_button();
    Task player_betting(int seat, Money callMoney);
    void setRaceOrder();
    Task showDownBegin();
    Task distribute_first_community_card(HandStep step);
    Task distribute_community_card(HandStep step);
    void handMadeSoundCheck();
    Task open_card(HandStep step);
    Task game_result(HandStep step);
    Task game_result_end();
    Task next_game_process(std::vector<HandStep> leavers);
    Task poker_player_out(std::vector<HandStep> leavers, bool humanLeft);
    void leaveToLobby();

    // The replay (game_manager_replay.cpp).
    void beginReplay(TableReplayRequest request);
    // Runs the hand from its start; with `holdAtStep` > 0 the steps before it are not shown and the
    // table is laid out and held there.
    void startReplayRun(int holdAtStep);
    void leaveReplay();
    // The scene's start for a replay: no advertisements, no autoplay, the controls shown.
    void startReplayScene();
    void showReplayState();
    void showHiddenCards();
    Task replayFlow();
    Task replayHold();
    void replayHandStart();
    void replayQuietly(const HandStep& step);
    void layOutReplay(const HandStep* held);
    Task replayExchange(ExchangeRecord exchange);
    Task replayAction(int seat);

    // The item flows' steps (game_manager_items.cpp).
    void offerPocketChange();
    void clearItemSelections();  // every selected card deselected, the three lists empty
    // The hand is over: an offer still open (the others all folded before the player's first bet)
    // closes with its choice frame and the hidden-change button; nothing is spent.
    void closeItemOffers();
    void offerSixthChoice();
    void backToBetting();
    void closeChoice();
    void putAwayOffered();
    bool spendItems(int count, std::string_view kind, std::string_view analyticsEvent);
    Task change_poket_cards(std::vector<CardPicture*> cards, std::string kind);
    Task change_poket_cards(std::vector<CardPicture*> cards, std::vector<CardPicture*> poketCards);
    void logExchange(const std::vector<CardPicture*>& out, const std::vector<CardPicture*>& in);

    // The table's advertisements (game_manager_items.cpp): the calling pattern, with an "ad" line
    // in the hand log for the show and for its outcome.
    bool showTableRewarded(std::function<void()> reward, std::function<void()> closedEarly = {});
    bool showTableInterstitial();
    // A touch of a "watch an advertisement" button on the pop-up `page` (see shop/ad_offer.hpp):
    // shown now, or a line on the pop-up says that none is available while the game keeps trying.
    bool offerTableRewarded(UI_GAME page, std::function<void()> reward);

    // Saving and the hand log.
    void saveHumanMoney();
    void logEvent(std::string_view ev, const nlohmann::ordered_json& fields);
    void logHandStart(const HandStep& firstAnte);
    void logAction(int seat, BETTING_TYPE chosen, BETTING_TYPE recorded, const Money& paid,
                   const ai::Reason* why = nullptr);

    // Chips: the chips of bets in flight come from a pool under the controller; the pot pile's chips
    // stay under "TotalCoin" and are reused from one rebuild to the next.
    Node* takeChip();
    void releaseChip(Node* chip);
    void showChip(Node* chip, int unit, int denom);
    bool logging() const;

    std::vector<Node*> chipPool_;
    std::vector<Node*> pileNodes_;
    std::array<Sprite, 28> chipSprites_{};
    std::vector<Node*> potCopies_;
    std::array<Money, 7> anteOf_{};  // what each seat paid as ante in this hand
    bool waitingForHuman_ = false;
    std::optional<HandDriver::ActionResult> humanAction_;
    bool waitingForNext_ = false;
    bool nextTouched_ = false;
    bool chargeOpen_ = false;
    bool exitOpen_ = false;
    bool hurry_ = false;
    int handNumber_ = 0;
    int room_ = 0;
    std::unique_ptr<TableReplayState> replay_;
};

}  // namespace velmora
