// GameManager: creation, start, every frame, the panels' callbacks, the pop-ups, saving and the log.
#include "table/game_manager.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/ads.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "fx/notice_banner.hpp"
#include "table/bet_chips.hpp"
#include "shop/hand_history_panel.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_anim.hpp"
#include "table/table_autoplay.hpp"
#include "table/table_objects.hpp"
#include "table/table_popups.hpp"
#include "table/table_replay.hpp"
#include "table/table_run.hpp"
#include "table/table_style.hpp"
#include "table/table_timing.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

namespace {
// Runs one visit to the play scene. awake builds the table model, the hand driver and the
// displays, start restores the speed, connects the panels and launches handFlow, and from then on
// that task plays the hands. Panels report a touch as a short word, and the handlers here answer
// by opening or closing a pop-up or by setting a flag that the flow reads. The pop-ups share
// ableToTouch: it goes off when one opens, and update does nothing while it is off. The player's
// money is held by PokerManager during play and copied to GameData by saveHumanMoney.
RegisterScene<GameManager> registerPlayScene{"PlayScene", "PlayScene"};

// The reference is a local static, built on first use, so it does not depend on the order in which
// the source files' globals are set up.
Ref<GameManager>& currentRef() {
    static Ref<GameManager> ref;
    return ref;
}
}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::current() { return currentRef().get(); }

double GameManager::waitFor(double base) const {
    if (replay_) return replay_->scale(table_timing::speedWait(gameSpeed, base));
    if (hurry_) return table_timing::speedWait(0, base) * table_timing::HURRY_SHARE;
    return table_timing::speedWait(gameSpeed, base);
}

double GameManager::fixedWait(double seconds) const {
    if (replay_) return replay_->scale(seconds);
    return hurry_ ? seconds * table_timing::HURRY_SHARE : seconds;
}

void GameManager::hurryHand() {
    if (hurry_) return;
    hurry_ = true;
    if (ui_Poker) ui_Poker->visibleHurryBT(false);
    if (logging()) logEvent("hurry", {{"hand", handNumber_}});
}

// ---- creation ----

void GameManager::awake() {
    currentRef() = Ref<GameManager>(this);
    Engine& e = engine();
    if (auto request = TableReplayRequest::take()) beginReplay(std::move(*request));
    room_ = std::clamp(LobyInfo::enter_room_number, 0, LobyInfo::ROOM_COUNT - 1);

    // 1. The table model and the driver of its hands; seat 0 brings the saved money.
    pokerManager = std::make_unique<PokerManager>();
    HandDriver::Config config;
    config.room = -1;  // the room the lobby entered, read at every hand
    config.arrange = true;
    config.humanMoney = [] { return Money::parseOr(GameData::Instance().game.gameMoney, Money(0)); };
    driver = std::make_unique<HandDriver>(*pokerManager, std::move(config));

    // The scene's objects.
    Node& self = node();
    if (Node* n = self.findDeep("DeckCardSlot")) deckCardSlot = n->position();
    if (Node* n = self.findDeep("CommunityCardSlot")) communityCardSlot = n->position();
    for (int i = 0; i < 7; ++i) playerInfoSlot[i] = self.findDeep("PlayerInfoSlot" + std::to_string(i));
    totalMoney = textOf(self.findDeep("TotalMoney"));
    myTotalMoney = textOf(self.findDeep("MyTotalMoney"));
    bossIcon = self.findDeep("BossIcon");
    choice6thUI = self.findDeep("Choice6thUI");
    totalCoin = self.findDeep("TotalCoin");
    reasonBubble_ = self.findDeep("ReasonBubble");
    oddsText_ = self.findDeep("OddsText");
    coachLine_ = self.findDeep("CoachLine");
    // 4. The chip pictures by unit and denomination.
    for (int unit = 0; unit < bet_chips::UNIT_COUNT; ++unit)
        for (int d = 0; d < bet_chips::DENOM_COUNT; ++d)
            chipSprites_[static_cast<std::size_t>(unit * bet_chips::DENOM_COUNT + d)] = e.assets().sprite(
                bet_chips::chipSprite(unit, static_cast<bet_chips::Denom>(d)));
    Node* cardsParent = self.findDeep("Cards");
    Node& cardRoot = cardsParent ? *cardsParent : self;

    // 2. The 52 card objects, in creation order, each drawing one of the driver's card models.
    auto& models = driver->cardObjects();
    totalCardObj.reserve(models.size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        Node* card = e.instantiate("Prefabs/Card", cardRoot);
        if (!card) {
            logError("PlayScene: the card template 'Prefabs/Card' is missing");
            break;
        }
        card->setName("Card" + std::to_string(i));
        auto* tc = card->getComponent<TableCard>();
        if (!tc) tc = &card->addComponent<TableCard>();
        tc->bind(&models[i]);
        totalCardObj.push_back(tc);
    }

    // 3. The seven seat displays, hidden until a player sits down.
    Node* seatsParent = self.findDeep("Seats");
    for (int i = 0; i < 7; ++i) {
        Node* seat = e.instantiate("Prefabs/PlayerUI", seatsParent ? *seatsParent : self);
        if (!seat) continue;
        seat->setName("PlayerUI" + std::to_string(i));
        seat->setActive(false);
        playerUIObj[i] = seat->getComponent<PlayerUI>();
    }

    // 5. The characters not seated, in random order.
    player_number.clear();
    for (int i = 0; i < GameInfo::NPC_COUNT; ++i) player_number.push_back(i);
    WhaTooUtility::Shuffle(player_number);
}

void GameManager::onDestroy() {
    // Cleared only if it still names this controller. If another one has already registered itself
    // in awake, the late end of the old one must not wipe out the new reference.
    if (currentRef().get() == this) currentRef() = Ref<GameManager>();
}

// ---- start ----

void GameManager::start() {
    if (replay_) {
        startReplayScene();
        return;
    }
    Utility::LogAnalyticsEvent(AnalyticsEvents::roomEnter(room_));
    GameInfo::locale = engine().language().locale();
    SoundManager::Instance().allClear();
    if (GameData::Instance().takeSetAsideNotice()) showNoticeBanner(engine(), tr("save_set_aside"));

    // The saved speed, or the run's own; a saved value out of range counts as normal.
    int speed = TableRun::options().speed ? *TableRun::options().speed : GameData::Instance().setUp.speed;
    if (speed < 0 || speed > 2) speed = 1;
    gameSpeed = static_cast<std::uint8_t>(speed);

    PokerInfo::resetTableState();

    GameUIManager& ui = GameUIManager::Instance();
    // While any pop-up of the table is open (the close button may ask over another one) the table's
    // own touches and its back key wait.
    ui.watchPopups(*this, [this] { ableToTouch = !popupOpen(); });
    ui_Poker = ui.get_uipage<UI_Poker>(UI_GAME::POKER_UI);
    if (ui_Poker) {
        ui_Poker->setData();
        ui_Poker->callback_on_touch = [this](std::string_view kind, int index) { on_poker_ui_touch(kind, index); };
    }
    ui_BettingButton = ui.get_uipage<UI_BettingButton>(UI_GAME::BETTING_BT);
    if (ui_BettingButton) {
        ui_BettingButton->setData(pokerManager.get());
        ui_BettingButton->callback_on_touch = [this](std::string_view kind) { on_betting_touch(kind); };
    }
    bettingUI = ui.get_uipage<UI_BettingUI>(UI_GAME::BETTING_UI);
    if (auto* sd = ui.get_uipage<ShowDown>(UI_GAME::SHOW_DOWN)) sd->callback_on_end = [this] { effectEnd(); };

    adCheckCountWin = 0;
    startAds();  // loading starts now, so that an advertisement is ready when the table asks

    if (TableRun::options().autoplay != AutoplayPolicy::NONE && !node().getComponent<TableAutoplay>())
        node().addComponent<TableAutoplay>();

    // The chain of hands runs for the whole visit; each hand starts with gameEnter.
    startTask(handFlow());
}

// ---- every frame ----

void GameManager::update(float dt) {
    Input& in = engine().input();
    if (replay_) {
        // A replay answers only its controls; the back key and the window's close button leave it.
        if (in.takeCloseRequest() || (in.backPressed() && !popupOpen())) leaveReplay();
        return;
    }
    if (in.takeCloseRequest()) windowClosing();
    if (!ableToTouch) return;
    helpInput(dt);
    // A touch on a card counts only while a card selection is open (the pocket-card change, the
    // sixth-card choice); only cards whose collider is on can be hit.
    const bool changing = poker_state == POKER_STATUS::POKET_CARD_CHANGE ||
                          poker_state == POKER_STATUS::POKET_CARD_CHANGE_2;
    if (in.touchBegan() && (changing || poker_state == POKER_STATUS::CARD_6TH_CHOICE)) {
        if (BoxCollider2D* hit = engine().overlapPoint(in.touchWorld())) {
            Node& n = hit->node();
            TableCard* tc = n.tag() == "card" ? n.getComponent<TableCard>() : nullptr;
            if (tc && tc->picture()) {
                if (changing)
                    change_choice_card_touch(tc->picture());
                else
                    choice_6th_card_touch(tc->picture());
            }
        }
    }
    // Over a pop-up the back key does nothing, like every other touch of the table.
    if (in.backPressed() && !popupOpen()) popupExit("exit");
}

void GameManager::windowClosing() {
    // The window's close button asks first, as the back key does, over whatever is open (a hand in
    // play loses what it has bet); pressed again while that question is open, it quits.
    auto* exit = GameUIManager::Instance().get_uipage<PopupExit>(UI_GAME::POPUP_EXIT);
    if (exitOpen_ && exit && exit->exitKind == "exit")
        engine().quit(0);
    else
        popupExit("exit");
}

bool GameManager::popupOpen() const { return GameUIManager::Instance().popupOpen(); }

namespace {
// Selects or deselects a card in a selection list: a selected card shows its change mark and is
// shaded; "discard" plays on selecting, "button_cancel" on deselecting.
void toggleSelection(std::vector<CardPicture*>& list, CardPicture* card) {
    // The list keeps the order of selection and holds a card at most once. Touching A, B and then
    // A again leaves only B.
    auto it = std::find(list.begin(), list.end(), card);
    if (it != list.end()) {
        list.erase(it);
        card->set_change(false);
        card->set_shadow_card(false);
        SoundManager::Instance().Play("button_cancel");
    } else {
        list.push_back(card);
        card->set_change(true);
        card->set_shadow_card(true);
        SoundManager::Instance().Play("discard");
    }
}
}  // namespace

void GameManager::change_choice_card_touch(CardPicture* card) {
    if (card) toggleSelection(changeCards, card);
}

// Sorts the selection by owner: a card from seat 0's pocket goes to changePoketCards, any other to
// changeCards. The test compares card pointers, so a second touch finds the same list and
// deselects, as long as the pocket has not changed in between.
void GameManager::choice_6th_card_touch(CardPicture* card) {
    if (!card) return;
    const auto& pocket = pokerManager->getPlayerPoketCardList(0);
    const bool mine = std::find(pocket.begin(), pocket.end(), card) != pocket.end();
    toggleSelection(mine ? changePoketCards : changeCards, card);
}

// ---- the panels ----

void GameManager::on_poker_ui_touch(std::string_view kind, int index) {
    (void)index;
    if (replay_) {
        if (kind == "exit") leaveReplay();
        return;
    }
    if (kind == "exit") {
        popupExit("loby");
    } else if (kind == "hiden_change") {
        popupHidenChange();
    } else if (kind == "next") {
        if (waitingForNext_) nextTouched_ = true;
    } else if (kind == "store") {
        popupStore();
    } else if (kind == "hurry") {
        hurryHand();
    } else if (kind == "history") {
        popupHandHistory();
    }
}

void GameManager::popupHandHistory() {
    GameUIManager& ui = GameUIManager::Instance();
    auto* p = ui.open<PopupHandHistory>(UI_GAME::POPUP_HAND_HISTORY);
    if (!p) return;
    p->callback_on_touch = [](std::string_view) { GameUIManager::Instance().close(UI_GAME::POPUP_HAND_HISTORY); };
    // Between hands a row opens its replay, and leaving it starts a new visit to this room; during a
    // hand the panel says to wait, so that nothing the hand has at stake is left behind.
    p->onReplay = [this, p](const HandRecord& hand) {
        if (!waitingForNext()) {
            p->showNote(tr("history_after_hand"));
            return;
        }
        if (logging()) logEvent("visit_end", {{"reason", "replay"}});
        TableReplayRequest::set({hand, "PlayScene", room_, LobyInfo::vip_money_number});
        SoundManager::Instance().allClear();
        SceneLoading::loadThrough("PlayScene");
    };
    p->setData();
}

void GameManager::popupExit(const std::string& kind) {
    GameUIManager& ui = GameUIManager::Instance();
    exitOpen_ = true;
    if (auto* p = ui.open<PopupExit>(UI_GAME::POPUP_EXIT)) {
        p->setData(kind);
        p->callback_on_touch = [this](std::string_view k) { popupExitTouch(k); };
    }
}

void GameManager::popupExitTouch(std::string_view kind) {
    exitOpen_ = false;
    GameUIManager::Instance().hide(UI_GAME::POPUP_EXIT);
    if (kind == "loby") {
        if (logging()) logEvent("visit_end", {{"reason", "left"}});
        leaveToLobby();
    } else if (kind == "exit") {
        engine().quit(0);
    }
}

void GameManager::leaveToLobby() {
    // Table sounds are stopped before the lobby music is started below. In the other order this
    // call would silence the music too.
    SoundManager::Instance().allClear();
    SceneLoading::loadThrough("LobyScene");
    SoundManager::Instance().Play("BGM_loby", Sound::Bgm);
    // A headless autoplay run ends once the lobby is on screen (nobody plays the lobby).
    if (engine().headless() && TableRun::options().autoplay != AutoplayPolicy::NONE) {
        // The task belongs to the engine because this controller goes away with its scene. The
        // engine pointer is a parameter, not a capture: the lambda is a temporary, and its
        // captures would be gone once the coroutine resumes, while parameters are kept in the
        // coroutine's own frame.
        engine().startTask([](Engine* e) -> Task {
            co_await until([e] { return e->sceneName() == "LobyScene"; });
            co_await nextFrame();
            if (TableRun::log().active())
                TableRun::log().write(e->time(), "scene",
                                      {{"name", "LobyScene"}, {"gameMoney", GameData::Instance().game.gameMoney}});
            // Flushed before quitting so that the last lines are handed over while the run is
            // still alive.
            TableRun::log().flush();
            e->quit(0);
        }(&engine()));
    }
}

void GameManager::popupResultMoneyCharge(const Money& chargeMoney) {
    GameUIManager& ui = GameUIManager::Instance();
    chargeOpen_ = true;
    if (auto* p = ui.open<ResultMoneyCharge>(UI_GAME::RESULT_MONEY_CHARGE)) {
        p->setData(WhaTooUtility::getMoneyTextBase(chargeMoney));
        p->callback_on_touch = [this](std::string_view k) { popupResultMoneyChargeTouch(k); };
    }
    if (logging()) logEvent("money_charge", {{"amount", chargeMoney.str()}});
}

void GameManager::popupResultMoneyChargeTouch(std::string_view kind) {
    if (kind == "ad_view") {
        // The panel stays open until the reward arrives, and while the game looks for an advertisement.
        Ref<GameManager> self(this);
        offerTableRewarded(UI_GAME::RESULT_MONEY_CHARGE, [self] {
            if (GameManager* gm = self.get()) gm->rewardedMoneyCharge();
        });
        return;
    }
    GameUIManager::Instance().hide(UI_GAME::RESULT_MONEY_CHARGE);
    chargeOpen_ = false;
}

void GameManager::rewardedMoneyCharge() {
    if (!chargeOpen_) return;
    GameUIManager::Instance().hide(UI_GAME::RESULT_MONEY_CHARGE);
    pokerManager->calculatePlayerMoney(0, true, chargePlayerMoney);
    if (logging())
        logEvent("money_charge", {{"amount", chargePlayerMoney.str()},
                                  {"paid", chargePlayerMoney.str()},
                                  {"money", pokerManager->getPlayerMoney(0).str()}});
    saveHumanMoney();
    Utility::LogAnalyticsEvent(AnalyticsEvents::AD_MONEY_50);
    showSeatMoney(0);
    chargeOpen_ = false;
}

void GameManager::popupHidenChange() {
    GameUIManager& ui = GameUIManager::Instance();
    if (auto* p = ui.open<PopupHidenChange>(UI_GAME::POPUP_HIDEN_CHANGE))
        p->callback_on_touch = [this](std::string_view k) { popupHidenChangeTouch(k); };
}

void GameManager::showDownEffect() {
    GameUIManager& ui = GameUIManager::Instance();
    if (auto* sd = ui.open<ShowDown>(UI_GAME::SHOW_DOWN)) sd->setData();
}

void GameManager::effectEnd() { GameUIManager::Instance().hide(UI_GAME::SHOW_DOWN); }

// ---- saving and the log ----

void GameManager::saveHumanMoney() {
    if (replay_) return;  // a replay shows money that was saved when the hand was played
    GameData& gd = GameData::Instance();
    // Winnings stop at the most a purse holds, so the saved money always reads back.
    if (pokerManager->getPlayerMoney(0) > Money::ceiling()) pokerManager->setPlayerMoney(0, Money::ceiling());
    gd.game.gameMoney = pokerManager->getPlayerMoney(0).str();
    const StoreStatus st = gd.save(GameData::GAME);
    if (!st) {
        logError("The money {} could not be saved: {}", gd.game.gameMoney, st.error);
        if (logging())
            logEvent("save_failed", {{"key", "GAME"}, {"gameMoney", gd.game.gameMoney}, {"error", st.error}});
        return;
    }
    if (logging()) logEvent("save", {{"key", "GAME"}, {"gameMoney", gd.game.gameMoney}});
}

// A replay writes only to the run's --log: the history keeps the hands that were played.
bool GameManager::logging() const { return TableRun::log().active() || (!replay_ && TableRun::history().active()); }

void GameManager::logEvent(std::string_view ev, const nlohmann::ordered_json& fields) {
    if (!logging()) return;
    const std::string line = HandLog::formatLine(engine().time(), ev, fields);
    TableRun::log().writeLine(line);
    if (!replay_) TableRun::history().append(line);
}

}  // namespace velmora
