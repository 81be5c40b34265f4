/*
 * Runs the lobby scene: awake connects the main page, start goes through the checks made on each
 * arrival, and update answers the close button and the back key. A touch reaches on_lobby_touch as
 * a word and usually opens a pop-up, whose callback leads back into the controller. Player data
 * sits in GameData's records, which are changed in memory first and then written by saveRecords.
 * awake has to run before start, because viewLobby uses the page it finds. Both a normal entry and
 * a replay leave for the table through SceneLoading.
 */
#include "lobby/loby_manager.hpp"

#include "core/money.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/registry.hpp"
#include "fx/notice_banner.hpp"
#include "lobby/lobby_gifts.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/lobby_popups.hpp"
#include "lobby/lobby_rules.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/ui_loby.hpp"
#include "shop/hand_history_panel.hpp"

namespace velmora {

namespace {
RegisterScene<LobyManager> registerLobyScene{"LobyScene", "LobyScene"};

// The spinner of a wait for the network: centred, closed after this long at the latest.
constexpr int LOADING_INDEX = 100;
constexpr double LOADING_TIME = 10.0;

// The saved money is text; an unreadable value counts as 0 here and is not overwritten.
Money savedMoney() { return Money::parseOr(GameData::Instance().game.gameMoney, Money(0)); }
}  // namespace

void LobyManager::awake() {
    LobyUIManager& ui = LobyUIManager::Instance();
    // The state is worked out afresh from largePopupOpen at each change instead of being switched
    // back and forth, so closing one panel cannot mark the lobby as free while another large one
    // is still open.
    ui.watchPopups(*this, [this] {
        loby_state = LobyUIManager::Instance().largePopupOpen() ? LOBY_STATUS::OTHER : LOBY_STATUS::LOBY;
    });
    lobby = ui.get_uipage<UI_Loby>(UI_LOBY::LOBY);
    if (lobby) lobby->callback_on_touch = [this](std::string_view kind, int index) { on_lobby_touch(kind, index); };
}

// The main page is shown before any check can open a pop-up over it. The checks do not exclude one
// another: a broke player whose gift is due gets the coffer or refill and also the gift in the
// same start.
void LobyManager::start() {
    GameInfo::locale = engine().language().locale();
    if (GameData::Instance().takeSetAsideNotice()) showNoticeBanner(engine(), tr("save_set_aside"));
    if (!GameInfo::IS_PLAY) {
        SoundManager::Instance().Play(engine().language().isSystemLanguageKorean() ? "lobby_enter_kr"
                                                                                   : "lobby_enter_en");
        GameInfo::IS_PLAY = true;
    }
    viewLobby();
    if (LobyInfo::isBroke(savedMoney())) refillSteps();

    GameData& gd = GameData::Instance();
    const LocalTime now = GameClock::now();
    if (lobby_rules::dailyGiftDue(gd.setUp.gift_date, now)) {
        // The items and the day they were given are saved in one transaction: a game killed between
        // two saves would otherwise give the gift again at the next start.
        gd.game.myItem += DayGiftItem::GIFT_ITEMS;
        // From here on dailyGiftDue answers false for the rest of the day, so coming back from the
        // table to the lobby gives no second gift. The date has to be set before the save below,
        // which writes it together with the items.
        gd.setUp.gift_date = now.dateText();
        RunLog::write("gift", {{"items", DayGiftItem::GIFT_ITEMS}, {"myItem", gd.game.myItem}});
        RunLog::write("option", {{"name", "gift_date"}, {"value", gd.setUp.gift_date}});
        lobby_panel::saveRecords({GameData::GAME, GameData::SET_UP});
        popupDayGiftGold();
    }
    // The spinner opens only when a claim will really be made, so a player without both
    // identifiers, or a build with no claim service attached, does not wait for nothing.
    if (!GameInfo::recommend_id.empty() && !GameInfo::userId.empty() && online.referralClaim) {
        popupLoading();
        online.referralClaim(*this);
    }
}

void LobyManager::update(float) {
    // The window's close button asks first, as the back key does, even over another pop-up; pressed
    // again while the question is open, it quits.
    if (engine().input().takeCloseRequest()) {
        if (LobyUIManager::Instance().isShown(UI_LOBY::POPUP_EXIT))
            engine().quit(0);
        else
            popupExit();
    }
    // The back key answers only on the lobby itself: over any pop-up it does nothing, so that the
    // exit question never opens hidden behind another panel.
    if (loby_state == LOBY_STATUS::LOBY && engine().input().backPressed() && !popupOpen()) popupExit();
}

bool LobyManager::popupOpen() const { return LobyUIManager::Instance().popupOpen(); }

// `index` matters only for "store", where it is passed on to popupStore. A word that matches no
// branch is ignored, so a new button on the page needs its own branch here.
void LobyManager::on_lobby_touch(std::string_view kind, int index) {
    if (kind == "enter") {
        roomEnter();
    } else if (kind == "bankruptcy") {
        refillSteps();
    } else if (kind == "coffer") {
        popupCoffer(0);
    } else if (kind == "option") {
        popupOption();
    } else if (kind == "free_charge") {
        popupLuckyBox();
    } else if (kind == "store") {
        popupStore(index);
    } else if (kind == "ranking") {
        if (online.ranking) online.ranking(*this);
    } else if (kind == "history") {
        popupHandHistory();
    } else if (kind == "moregame") {
        if (online.moreGame) online.moreGame(*this);
    } else if (kind == "recommend") {
        // Without a user identifier, or with no referral service attached, the touch leads to the
        // sign-in prompt, which is told the panel the player wanted.
        if (!GameInfo::userId.empty() && online.recommend) {
            online.recommend(*this);
        } else {
            popupSignIn("recommend");
        }
    }
}

void LobyManager::viewLobby() {
    LobyUIManager::Instance().show(UI_LOBY::LOBY);
    if (lobby) lobby->setRanking();
}

void LobyManager::roomEnter() {
    // The choice interrupts the entry: this call ends with the pop-up open, and
    // on_card_choice_touch loads the table once a design is picked.
    if (!GameData::Instance().adTime.cardDesignChosen()) {
        LobyUIManager& ui = LobyUIManager::Instance();
        if (auto* p = ui.open<PopupCardChoice>(UI_LOBY::POPUP_CARD_CHOICE))
            p->callback_on_touch = [this](std::string_view k) { on_card_choice_touch(k); };
        return;
    }
    loadTable();
}

void LobyManager::on_card_choice_touch(std::string_view kind) {
    // A word that is not a card design changes nothing and leaves the pop-up open, so only a valid
    // design is ever stored by this method.
    if (!GameData::AdTime::isCardDesign(kind)) return;
    GameData& gd = GameData::Instance();
    gd.adTime.adTime1 = std::string(kind);
    RunLog::write("option", {{"name", "card"}, {"value", gd.adTime.adTime1}});
    // Saved before the table loads, so that the choice is already written when this scene is left.
    lobby_panel::saveRecords({GameData::AD_TIME});
    Utility::LogAnalyticsEvent(AnalyticsEvents::cardChosen(kind));
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_CARD_CHOICE);
    loadTable();
}

void LobyManager::loadTable() { SceneLoading::loadThrough("PlayScene"); }

void LobyManager::popupHandHistory() {
    LobyUIManager& ui = LobyUIManager::Instance();
    auto* p = ui.open<PopupHandHistory>(UI_LOBY::POPUP_HAND_HISTORY);
    if (!p) return;
    p->callback_on_touch = [](std::string_view) { LobyUIManager::Instance().close(UI_LOBY::POPUP_HAND_HISTORY); };
    // A hand watched again is played at the table of its room, and leaving it comes back here.
    p->onReplay = [](const HandRecord& hand) {
        LobyUIManager::Instance().close(UI_LOBY::POPUP_HAND_HISTORY);
        // The request has to be set before the load starts, because it is what tells the table
        // scene to play this hand. The current room and VIP money numbers go with it.
        TableReplayRequest::set({hand, "LobyScene", LobyInfo::enter_room_number, LobyInfo::vip_money_number});
        SceneLoading::loadThrough("PlayScene");
    };
    p->setData();
}

void LobyManager::refillSteps() {
    GameData& gd = GameData::Instance();
    if (gd.eventLog.eventLog1.empty()) gd.eventLog.eventLog1 = "0";
    // A damaged coffer text counts as 0 only for this decision, which sends the player to the
    // refill; the saved text itself stays as it was. Only an empty one is replaced, by "0", and
    // that change is not saved here.
    const Money coffer = lobby_rules::cofferMoney(gd.eventLog.eventLog1).value_or(Money(0));
    switch (lobby_rules::refillOffer(coffer, LobyInfo::enter_room_number)) {
        // Index 1 opens the coffer on its withdraw side; the lobby's own coffer button passes 0
        // for the deposit side.
        case lobby_rules::RefillOffer::COFFER_WITHDRAW: popupCoffer(1); break;
        case lobby_rules::RefillOffer::REFILL_WITH_SOUND:
            SoundManager::Instance().Play("bankruptcy");
            viewBankruptcy();
            break;
        case lobby_rules::RefillOffer::REFILL_QUIET: viewBankruptcy(); break;
    }
}

void LobyManager::popupExit() {
    LobyUIManager& ui = LobyUIManager::Instance();
    // In front of every other panel: the close button may ask over any of them.
    if (Node* n = ui.get_uipage(UI_LOBY::POPUP_EXIT)) n->setAsLastSibling();
    if (auto* p = ui.open<PopupGameExit>(UI_LOBY::POPUP_EXIT))
        p->callback_on_touch = [this](std::string_view k) { popupExitTouch(k); };
}

void LobyManager::popupExitTouch(std::string_view kind) {
    // The question is hidden whatever the answer, since the pop-up does not close itself; any word
    // but "exit" simply returns to what was open before.
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_EXIT);
    if (kind == "exit") engine().quit(0);
}

void LobyManager::popupLoading() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* l = ui.open<Loading>(UI_LOBY::LOADING)) {
        // The callback is attached before setData starts the wait, so the close is heard however
        // soon it comes.
        l->callback_on_touch = [this](int index) { on_loading_close(index); };
        l->setData(LOADING_INDEX, LOADING_TIME);
    }
}

void LobyManager::on_loading_close(int) { LobyUIManager::Instance().hide(UI_LOBY::LOADING); }

void LobyManager::refreshLobby() {
    // The page may be missing if awake did not find it; the refresh then does nothing, and the
    // records keep their values.
    if (!lobby) return;
    lobby->setMyItem();
    lobby->setMyMoney();
    lobby->setRoom();
}

}  // namespace velmora
