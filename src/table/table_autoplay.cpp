/*
 * Plays seat 0 from update(), which makes at most one touch per call, so the table can react
 * before the next decision. An open money-charge pop-up comes first, then the item flows of
 * itemTouch(), then Next or a betting button. Progress through a flow is not stored as a step: it
 * is read back from the table's state, together with flags that remember what was already asked or
 * tried. Most of those flags are cleared when the hand number changes.
 */
#include "table/table_autoplay.hpp"

#include <string>

#include "ads/ads.hpp"
#include "data/tables/game_clock.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "shop/free_item.hpp"
#include "table/autoplay.hpp"
#include "table/game_manager.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_run.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_item_use.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

// A run whose options name no policy plays as CALL. The generator is seeded from the run, so the
// same seed gives the same sequence of draws.
void TableAutoplay::awake() {
    policy = TableRun::options().autoplay;
    if (policy == AutoplayPolicy::NONE) policy = AutoplayPolicy::CALL;
    items = TableRun::options().items;
    rng_.seed(TableRun::autoplaySeed());
}

// Gives 0 to n - 1, and for n of 1 or less gives 0 without using up a draw.
int TableAutoplay::below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

bool TableAutoplay::takes() { return items == ItemPolicy::ALWAYS || (items == ItemPolicy::RANDOM && below(2) == 0); }

void TableAutoplay::touchName(const std::string& name) {
    const TouchResult r = engine().touch(name);
    ++touches_;
    // A click, or a control that is switched off (nothing happens); anything else means the touch did
    // not arrive.
    if (r != TouchResult::Clicked && r != TouchResult::Disabled)
        logWarn("autoplay: touching '{}' gave {}", name, toString(r));
}

void TableAutoplay::update(float) {
    if (!gm_) gm_ = node().getComponent<GameManager>();
    GameManager* gm = gm_;
    if (!gm) return;
    // An advertisement covers the table; the ads' own watcher closes it.
    if (adShowing()) return;
    // Cleared once the pop-up is gone, so its next opening starts with the advertisement again,
    // even within the same hand.
    if (!gm->moneyChargeOpen()) chargeAdAsked_ = false;
    if (gm->handNumber() != hand_) {
        hand_ = gm->handNumber();
        pocketTried_ = choiceTried_ = hiddenTried_ = freeTried_ = false;
        adViewAsked_ = hiddenAdAsked_ = false;
    }
    if (gm->moneyChargeOpen()) {
        // The first pass touches the advertisement button; if the pop-up is still open on a later
        // pass with no advertisement showing, the exit button is touched instead.
        touchName(chargeAdAsked_ ? "ResultMoneyCharge/bt_exit" : "ResultMoneyCharge/ad_view");
        chargeAdAsked_ = true;
        return;
    }
    if (items != ItemPolicy::NEVER && itemTouch(*gm)) return;
    if (gm->waitingForNext()) {
        touchName("Next");
    } else if (gm->waitingForHumanBet() && gm->ui_BettingButton && gm->ui_BettingButton->anyEnabled()) {
        std::optional<BETTING_TYPE> ai;
        // The computer's decision for seat 0 is computed under the AI policy alone; for the others
        // `ai` stays empty.
        if (policy == AutoplayPolicy::AI) ai = gm->pokerManager->getBettingAI(0);
        auto pick = chooseAutoplayButton(policy, gm->ui_BettingButton->view(), ai, [this](int n) { return below(n); });
        if (!pick) return;
        touchName(std::string(betButtonObjectName(*pick)));
    }
}

// Panels that are already open are handled before new offers, because they belong to a flow in
// progress. True ends this frame's work even when no touch was made; false lets update() go on to
// Next or the bet.
bool TableAutoplay::itemTouch(GameManager& gm) {
    GameUIManager& ui = GameUIManager::Instance();
    // The item panel and its confirmation (opened when an offer found too few items).
    if (ui.isShown(UI_GAME::POPUP_AD_VIEW)) {
        touchName(adViewAsked_ ? "PopupADView/bt_cancel" : "PopupADView/bt_ok");
        adViewAsked_ = true;
        return true;
    }
    if (gm.storeOpen()) {
        const std::string panel = ui.isShown(UI_GAME::STORE) ? "NewStore" : "StoreEn";
        if (!freeTried_ && freeItemReady(GameClock::now())) {
            freeTried_ = true;
            // Lets a confirmation that opens after this touch get bt_ok again, even if an earlier
            // one in this hand was already answered.
            adViewAsked_ = false;
            touchName("FreeSlotBox/FreeSlot");
        } else {
            touchName(panel + "/bt_exit");
        }
        return true;
    }
    if (ui.isShown(UI_GAME::POPUP_HIDEN_CHANGE)) {
        touchName(hiddenAdAsked_ ? "PopupHidenChange/bt_exit" : "PopupHidenChange/ad_view");
        hiddenAdAsked_ = true;
        return true;
    }
    auto* panel = ui.get_uipage<UI_ItemUse>(UI_GAME::ITEM_USE_UI);
    const bool open = panel && gm.itemUseOpenNow();
    auto shown = [](Node* n) { return n && n->activeSelf(); };
    using PS = GameManager::POKER_STATUS;

    if (open && gm.poker_state == PS::POKET_CARD_CHANGE && shown(panel->myCardChangeBT)) {
        // Give up one card, or with the random policy one or both.
        const auto& pocket = gm.pokerManager->getPlayerPoketCardList(0);
        // The number of cards already chosen is also the index of the next one to touch. With
        // selection_ 2 the touches go to pocket[0], pocket[1] and then bt_ok; the second bound
        // stops at the end of a shorter pocket.
        if (static_cast<int>(gm.changeCards.size()) < selection_ && gm.changeCards.size() < pocket.size()) {
            CardPicture* next = pocket[gm.changeCards.size()];
            if (Node* n = gm.cardNode(next)) {
                engine().touchAt(n->position().xy());
                ++touches_;
            }
        } else {
            touchName("MyCardChangeBT/bt_ok");
        }
        return true;
    }
    if (open && gm.poker_state == PS::CARD_6TH_CHOICE && shown(panel->myCardChoiceBT)) {
        if (cancelChoice_) {
            touchName("MyCardChoiceBT/bt_cancel");
            return true;
        }
        const auto& pocket = gm.pokerManager->getPlayerPoketCardList(0);
        // Offered cards are picked from the front, then pocket cards from the back. With
        // selection_ 2 and two pocket cards the order is choiceCards[0], choiceCards[1],
        // pocket[1], pocket[0], and with nothing left to pick, bt_ok.
        CardPicture* next = nullptr;
        if (static_cast<int>(gm.changeCards.size()) < selection_ && gm.changeCards.size() < gm.choiceCards.size())
            next = gm.choiceCards[gm.changeCards.size()];
        else if (static_cast<int>(gm.changePoketCards.size()) < selection_ &&
                 gm.changePoketCards.size() < pocket.size())
            next = pocket[pocket.size() - 1 - gm.changePoketCards.size()];
        if (next) {
            if (Node* n = gm.cardNode(next)) {
                engine().touchAt(n->position().xy());
                ++touches_;
            }
        } else {
            touchName("MyCardChoiceBT/bt_ok");
        }
        return true;
    }
    if (open && shown(panel->myCardChange1) && !pocketTried_) {
        // Marked before takes() is asked, so a refusal also holds for the rest of the hand;
        // otherwise the random policy would draw again every frame until it accepted.
        pocketTried_ = true;
        if (!takes()) return false;
        selection_ = items == ItemPolicy::RANDOM ? 1 + below(2) : 1;
        touchName("MyCardChange1");
        return true;
    }
    if (open && shown(panel->myCardChange3) && !choiceTried_) {
        choiceTried_ = true;
        if (!takes()) return false;
        selection_ = items == ItemPolicy::RANDOM ? 1 + below(2) : 1;
        // Under the random policy about one choice in four is opened and then cancelled.
        cancelChoice_ = items == ItemPolicy::RANDOM && below(4) == 0;
        touchName("MyCardChange3");
        return true;
    }
    if (gm.ui_Poker && gm.ui_Poker->hidenChangeObj && gm.ui_Poker->hidenChangeObj->activeSelf() && !hiddenTried_ &&
        gm.waitingForHumanBet()) {
        hiddenTried_ = true;
        if (!takes()) return false;
        // The selection of the choice that opens after the advertisement.
        selection_ = items == ItemPolicy::RANDOM ? 1 + below(2) : 1;
        cancelChoice_ = items == ItemPolicy::RANDOM && below(4) == 0;
        touchName("HidenChange");
        return true;
    }
    return false;
}

}  // namespace velmora
