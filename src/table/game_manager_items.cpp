// GameManager: the items during a hand, the item panel at the table, and the table's advertisements.
#include "table/game_manager.hpp"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "ads/ads.hpp"
#include "core/card_text.hpp"
#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/utility.hpp"
#include "data/tables/game_clock.hpp"
#include "engine/engine.hpp"
#include "shop/ad_offer.hpp"
#include "shop/free_item.hpp"
#include "shop/item_store.hpp"
#include "fx/c_moving_object.hpp"
#include "fx/c_sprite_layer_order_manager.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_geometry.hpp"
#include "table/table_objects.hpp"
#include "table/table_run.hpp"
#include "table/table_timing.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_item_use.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

using namespace table_timing;
namespace geo = table_geometry;

namespace {
void play(const char* name) { SoundManager::Instance().Play(name); }

// Deselects every card of a list (no change mark, no shade) and empties it.
void clearMarks(std::vector<CardPicture*>& list) {
    for (CardPicture* c : list) {
        c->set_change(false);
        c->set_shadow_card(false);
    }
    list.clear();
}

// The array is created explicitly, so an empty list is logged as [] and not as null. The texts
// keep the order of the list, which lets a reader of the log pair the two lists of an exchange by
// position.
nlohmann::ordered_json cardTexts(const std::vector<CardPicture*>& cards) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const CardPicture* c : cards) out.push_back(cardText(c->card));
    return out;
}

// Where the offered cards of a choice lie, relative to the controller.
constexpr Vec2 kOfferPlaces[2] = {{geo::choice_card_first.x, geo::choice_card_first.y},
                                  {geo::choice_card_second.x, geo::choice_card_second.y}};
constexpr Vec2 kOfferScale{geo::choice_card_size.x, geo::choice_card_size.y};
// Cards given up leave the table this far above the deck slot.
constexpr float kDiscardRise = 5.0f;
}  // namespace

// ---- offers ----

void GameManager::offerPocketChange() {
    // Seat 0 is the human player. An absent or folded player gets no offer, because there are no
    // pocket cards left to play with.
    if (!pokerManager->playerExist(0) || pokerManager->getPlayerState(0) == PLAY_STATUS::PLAYER_DIE) return;
    itemUseOpen("myCardChange1");
}

void GameManager::offerSixthChoice() {
    // The flag is set as soon as the two items are spent, so a choice that was paid for and then
    // cancelled is not offered again while the flag stands.
    if (PokerInfo::receive_count == 6 && !is6thChoiceItemUse) itemUseOpen("myCardChoice1");
}

// The lists only point at cards, so emptying them destroys no card and moves none. Offered cards
// that lie on the table must be put away first, while choiceCards still names them.
void GameManager::clearItemSelections() {
    clearMarks(choiceCards);
    clearMarks(changeCards);
    clearMarks(changePoketCards);
}

// Only the displays go. The selection lists and poker_state stay as they are; clearItemSelections
// and backToBetting deal with those.
void GameManager::closeItemOffers() {
    GameUIManager::Instance().hide(UI_GAME::ITEM_USE_UI);
    if (choice6thUI) choice6thUI->setActive(false);
    if (ui_Poker) ui_Poker->visibleHidenChangeBT(false);
}

bool GameManager::itemUseOpenNow() const { return GameUIManager::Instance().isShown(UI_GAME::ITEM_USE_UI); }

// The result is a reference, so the case without a page needs a string that outlives the call; the
// static empty one serves for that.
const std::string& GameManager::itemUseKind() const {
    static const std::string none;
    auto* p = GameUIManager::Instance().get_uipage<UI_ItemUse>(UI_GAME::ITEM_USE_UI);
    return p ? p->itemKind : none;
}

void GameManager::itemUseOpen(const std::string& kind) {
    // Old selections go before the panel is set up. setData then gets the addresses of the two
    // member lists, not copies, so the panel and itemUseTouch work on the same selection.
    clearItemSelections();
    GameUIManager& ui = GameUIManager::Instance();
    if (auto* p = ui.open<UI_ItemUse>(UI_GAME::ITEM_USE_UI)) {
        p->setData(kind, &changeCards, &changePoketCards);
        p->callback_on_touch = [this](std::string_view k) { itemUseTouch(k); };
    }
}

// ---- the panel's kinds ----

void GameManager::itemUseTouch(std::string_view kind) {
    // A bare kind starts a use, its "ok" form carries out the exchange and its "cancel" form ends
    // the selection. The pocket change is paid for at "ok", the sixth-card choice at its start,
    // because starting it already shows the cards.
    GameUIManager& ui = GameUIManager::Instance();
    GameData& gd = GameData::Instance();
    if (kind == "myCardChange1") {
        if (gd.game.myItem <= 0) {
            // Nothing is spent: the offer stands again and the item panel offers the free item.
            itemUseOpen("myCardChange1");
            popupStore();
            return;
        }
        // While cards are being picked the hand is out of its betting state and the betting
        // buttons are off. Both ways out of the selection call backToBetting to undo this.
        poker_state = POKER_STATUS::POKET_CARD_CHANGE;
        if (ui_BettingButton) ui_BettingButton->playerBettingBT_Disabled();
        play("button_click");
    } else if (kind == "myCardChange1_ok") {
        backToBetting();
        spendItems(1, "myCardChange1", AnalyticsEvents::ITEM_USE_1);
        // The string as second argument picks the overload that draws from the deck; two lists
        // pick the one that swaps in offered cards. The list is passed by value, so the task can
        // empty changeCards and still walk its own copy.
        startTask(change_poket_cards(changeCards, "myCardChange1"));
        play("button_click");
        ui.hide(UI_GAME::ITEM_USE_UI);
    } else if (kind == "myCardChange1_cancel") {
        // Nothing has been spent yet, so cancelling costs no item. Opening the offer again also
        // drops the cards picked so far.
        backToBetting();
        itemUseOpen("myCardChange1");
    } else if (kind == "myCardChoice1") {
        play("button_click");
        // The choice costs two items: with 1 the offer is put back and the item panel opens, with
        // 2 the use goes ahead and leaves 0.
        if (gd.game.myItem < 2) {
            itemUseOpen("myCardChoice1");
            popupStore();
            return;
        }
        spendItems(2, "myCardChoice1", AnalyticsEvents::ITEM_USE_2);
        is6thChoiceItemUse = true;
        poker_state = POKER_STATUS::CARD_6TH_CHOICE;
        if (ui_BettingButton) ui_BettingButton->playerBettingBT_Disabled();
        change_6th_card_set();
    } else if (kind == "myCardChoice_ok1" || kind == "myCardChoice_ok2") {
        // Both "ok" kinds run the same exchange. They differ only at the end, where the first also
        // brings up the button for the hidden change.
        closeChoice();
        startTask(change_poket_cards(changeCards, changePoketCards));
        play("button_click");
        ui.hide(UI_GAME::ITEM_USE_UI);
        if (kind == "myCardChoice_ok1" && ui_Poker) ui_Poker->visibleHidenChangeBT(true);
    } else if (kind == "myCardChoice_cancel1" || kind == "myCardChoice_cancel2") {
        closeChoice();
        // This must come before choiceCards is emptied, since it finds the offered cards through
        // that list. The other way round they would stay face up on the table.
        putAwayOffered();
        clearMarks(choiceCards);
        clearMarks(changeCards);
        clearMarks(changePoketCards);
        ui.hide(UI_GAME::ITEM_USE_UI);
        play("button_cancel");
        // The two items stay spent; the hidden change is offered once per hand.
        if (kind == "myCardChoice_cancel1" && ui_Poker) ui_Poker->visibleHidenChangeBT(true);
    }
}

// Takes the items from the count in memory, then saves. The result tells only whether the save
// worked; the lower count, the analytics event and the refreshed display follow in either case.
// The subtraction has no lower limit, so the count must be checked beforehand. With 5 items and a
// count of 2, the log shows before 5 and after 3.
bool GameManager::spendItems(int count, std::string_view kind, std::string_view analyticsEvent) {
    GameData& gd = GameData::Instance();
    const int before = gd.game.myItem;
    gd.game.myItem = before - count;
    const StoreStatus st = gd.save(GameData::GAME);
    if (!st.ok()) logError("the item use could not be saved: {}", st.error);
    Utility::LogAnalyticsEvent(analyticsEvent);
    if (ui_Poker) ui_Poker->setMyItem();
    if (logging()) logEvent("item_use", {{"kind", kind}, {"before", before}, {"after", gd.game.myItem}});
    return st.ok();
}

void GameManager::backToBetting() {
    poker_state = POKER_STATUS::BETTING;
    // The state goes back to betting in any case, but the buttons return only if the hand is
    // waiting for a bet from a live human player. Otherwise they would invite a bet out of turn.
    const bool humansTurn = PokerInfo::now_player == 0 && pokerManager->playerExist(0) &&
                            pokerManager->getPlayerState(0) == PLAY_STATUS::PLAYER_LIVE && waitingForHumanBet();
    if (humansTurn && ui_BettingButton) ui_BettingButton->playerBettingSet();
}

void GameManager::closeChoice() {
    backToBetting();
    if (choice6thUI) choice6thUI->setActive(false);
}

void GameManager::putAwayOffered() {
    // The offered cards are turned face down, made untouchable and set down above the deck slot at
    // once, without a move. A move still running is stopped first, or it would carry the card away
    // from its new place.
    for (CardPicture* c : choiceCards) {
        c->enable_collider(false);
        c->update_image(get_card_back_sprite());
        if (Node* n = cardNode(c)) {
            if (auto* mover = n->getComponent<CMovingObject>()) mover->stop();
            n->setPosition({deckCardSlot.x, deckCardSlot.y + kDiscardRise, 0});
        }
    }
}

// ---- the sixth-card choice and the hidden change ----

void GameManager::change_6th_card_set() {
    DeckCardsClass& deck = driver->deck();
    pokerManager->Community6CardChange(deck);
    if (choice6thUI) choice6thUI->setActive(true);
    // The loop stops when the deck gives no card, so choiceCards can hold two, one or no cards
    // afterwards. Code that reads the list must not count on two.
    for (const Vec2 place : kOfferPlaces) {
        CardPicture* c = deck.popDeckCard();
        if (!c) break;
        if (Node* n = cardNode(c)) {
            auto* mover = n->getComponent<CMovingObject>();
            // Running moves and turns are ended before the position and rotation are set, as they
            // would otherwise overwrite them on a later frame.
            if (mover) mover->stop();
            if (TableCard* tc = cardObject(c)) tc->turn.kill();
            // The offer places are relative to this node, while setPosition is given table
            // coordinates, so each place is converted first.
            const Vec2 w = node().localToWorld(place);
            n->setPosition({w.x, w.y, 0});
            n->setLocalRotation({0, 0, 0});
            n->setLocalScale({kOfferScale.x, kOfferScale.y, 1});
            if (mover) {
                mover->setSortingName("PokerUI");
                if (mover->sprite_renderer)
                    mover->sprite_renderer->node().setSortingOrder(CSpriteLayerOrderManager::Instance().Order());
            }
        }
        c->update_image(get_card_sprite(c->card));
        c->enable_collider(true);
        // This list is the record of what was offered. The exchange uses it to find the cards not
        // taken, and putAwayOffered uses it after a cancel.
        choiceCards.push_back(c);
    }
}

void GameManager::popupHidenChangeTouch(std::string_view kind) {
    if (kind == "ad_view") {
        // The pop-up stays open until the reward arrives, and while the game looks for an advertisement.
        Ref<GameManager> self(this);
        // The advertisement may end long after this call. The callback therefore holds a Ref and
        // tests it, and does nothing if the manager is gone by then.
        offerTableRewarded(UI_GAME::POPUP_HIDEN_CHANGE, [self] {
            if (GameManager* gm = self.get()) gm->rewardedHidenChange();
        });
        return;
    }
    GameUIManager::Instance().hide(UI_GAME::POPUP_HIDEN_CHANGE);
}

void GameManager::rewardedHidenChange() {
    GameUIManager& ui = GameUIManager::Instance();
    // A reward after the hand moved on (the pop-up was closed, the race is over) has nothing to open.
    if (!ui.isShown(UI_GAME::POPUP_HIDEN_CHANGE) || isHidenChangeAd || PokerInfo::receive_count != 6) return;
    ui.hide(UI_GAME::POPUP_HIDEN_CHANGE);
    if (ui_Poker) ui_Poker->visibleHidenChangeBT(false);
    // Set before the choice opens, so a second reward is turned away by the check above while the
    // flag stands.
    isHidenChangeAd = true;
    poker_state = POKER_STATUS::CARD_6TH_CHOICE;
    if (ui_BettingButton) ui_BettingButton->playerBettingBT_Disabled();
    // The panel must open before the cards are laid out: itemUseOpen empties choiceCards, and
    // change_6th_card_set fills it. In the reverse order the two offered cards would be on the
    // table but in no list, and nothing would put them away.
    itemUseOpen("myCardChoice2");
    change_6th_card_set();
    // The advertisement paid for this use, so the item count does not change and the log line
    // shows the same number twice, for example before 3 and after 3.
    const int items = GameData::Instance().game.myItem;
    if (logging()) logEvent("item_use", {{"kind", "hidenChange"}, {"before", items}, {"after", items}});
    Utility::LogAnalyticsEvent(AnalyticsEvents::AD_CARD_CHANGE);
}

// ---- the exchanges ----

void GameManager::logExchange(const std::vector<CardPicture*>& out, const std::vector<CardPicture*>& in) {
    if (logging()) logEvent("exchange", {{"out", cardTexts(out)}, {"in", cardTexts(in)}});
}

// The pocket-card change: each selected card leaves off the top of the table and the deck's next
// card takes its place. The seat's cards change at once; the moves follow.
Task GameManager::change_poket_cards(std::vector<CardPicture*> cards, std::string kind) {
    DeckCardsClass& deck = driver->deck();
    std::vector<Card> given;
    for (const CardPicture* c : cards) given.push_back(c->card);
    pokerManager->poketCardChange(deck, given, kind);
    // One duration serves all the moves. The loop starts them without waiting, so they run side by
    // side and the single wait after it covers them: two changed cards take one CARD_MOVE, not
    // two.
    const double move = waitFor(CARD_MOVE);
    const Vec2 deckPlace{deckCardSlot.x, deckCardSlot.y};
    std::vector<CardPicture*> in;
    for (CardPicture* old : cards) {
        CardPicture* fresh = deck.popDeckCard();
        // Tested before the old card is touched, so a card for which the deck has no replacement
        // stays in the hand.
        if (!fresh) break;
        old->set_change(false);
        old->set_shadow_card(false);
        old->enable_collider(false);
        const Node* oldNode = cardNode(old);
        // The place is read before the old card starts to move, because the new card is sent to
        // exactly that spot. Without a node the deck slot stands in.
        const Vec2 place = oldNode ? oldNode->position().xy() : deckPlace;
        move_card(old, place, {deckPlace.x, deckPlace.y + kDiscardRise}, move, "PokerUI");
        move_card(fresh, deckPlace, place, move, "PokerUI");
        if (Node* n = cardNode(fresh)) n->setLocalScale({geo::player_card_size.x, geo::player_card_size.y, 1});
        play("card_push");
        cardRotation(fresh, waitFor(CARD_TURN));
        fresh->enable_collider(true);
        // The seat keeps a list of all its cards and one of its pocket cards. Both must change
        // together, or they would disagree about the hand.
        pokerManager->removePlayerCard(0, old);
        pokerManager->removePlayerPoketCard(0, old);
        pokerManager->addPlayerCard(0, fresh);
        pokerManager->addPlayerPoketCard(0, fresh);
        in.push_back(fresh);
    }
    logExchange(cards, in);
    changeCards.clear();
    // The hands are judged only after the last swap, so the name shown next belongs to the
    // finished hand and not to a half-changed one.
    pokerManager->jokBoCheckAll();
    showHumanHandName();
    co_await wait(move);
    // Sorting waits until the moves are over, so that two movements do not pull at the same cards.
    co_await sortPlayerCards(0);
    co_await wait(waitFor(ITEM_CHANGE_END));
}

// The exchange after a choice: the offered cards go to the deck slot, except each chosen one, which
// takes the place of the pocket card it is paired with (the i-th of each list) while that pocket card
// leaves the table. An offered card not chosen lies face down on the deck slot, out of the deck.
Task GameManager::change_poket_cards(std::vector<CardPicture*> cards, std::vector<CardPicture*> poketCards) {
    const double move = waitFor(CARD_MOVE);
    const Vec2 deckPlace{deckCardSlot.x, deckCardSlot.y};
    for (CardPicture* c : choiceCards) {
        // Touch goes off for each offered card, chosen or not. A chosen card gets it back below,
        // once it has joined the hand.
        c->enable_collider(false);
        if (std::find(cards.begin(), cards.end(), c) != cards.end()) continue;
        // A card not taken goes back onto the deck face down, at the deck's size: it was seen only
        // by the player who paid for the look.
        c->update_image(get_card_back_sprite());
        if (Node* n = cardNode(c)) n->setLocalScale({geo::scale_to_deck.x, geo::scale_to_deck.y, 1});
        move_card_to(c, deckPlace, move, "Card");
    }
    // The shorter list sets the number of swaps, which keeps both indexes in range. Two offered
    // cards against one pocket card make one swap.
    const std::size_t pairs = std::min(cards.size(), poketCards.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        CardPicture* offered = cards[i];
        CardPicture* old = poketCards[i];
        for (CardPicture* c : {offered, old}) {
            c->set_change(false);
            c->set_shadow_card(false);
        }
        old->enable_collider(false);
        const Node* oldNode = cardNode(old);
        // Read before the pocket card is sent off, since the offered card moves to this place.
        const Vec2 place = oldNode ? oldNode->position().xy() : deckPlace;
        move_card_to(old, {deckPlace.x, deckPlace.y + kDiscardRise}, move, "PokerUI");
        move_card_to(offered, place, move, "PokerUI");
        if (Node* n = cardNode(offered)) n->setLocalScale({geo::player_card_size.x, geo::player_card_size.y, 1});
        play("card_push");
        cardRotation(offered, waitFor(CARD_TURN));
        offered->enable_collider(true);
        pokerManager->removePlayerCard(0, old);
        pokerManager->removePlayerPoketCard(0, old);
        pokerManager->addPlayerCard(0, offered);
        pokerManager->addPlayerPoketCard(0, offered);
    }
    logExchange(std::vector<CardPicture*>(poketCards.begin(), poketCards.begin() + static_cast<long>(pairs)),
                std::vector<CardPicture*>(cards.begin(), cards.begin() + static_cast<long>(pairs)));
    // The parameters are copies, so emptying the member lists here does not touch the cards this
    // task has worked on. It leaves no old selection for the next offer.
    changeCards.clear();
    changePoketCards.clear();
    choiceCards.clear();
    pokerManager->jokBoCheckAll();
    showHumanHandName();
    handMadeSoundCheck();
    co_await wait(move);
    co_await sortPlayerCards(0);
    co_await wait(waitFor(ITEM_CHANGE_END));
}

// ---- the item panel and its free item ----

namespace {
// The item panel of the system's language: NewStore on a Korean system, StoreEn otherwise.
UI_GAME storePage() {
    // Opening, testing and hiding the item panel all go through this choice, so they agree on
    // which of the two pages is meant.
    return Engine::current().language().isSystemLanguageKorean() ? UI_GAME::STORE : UI_GAME::STORE_EN;
}
}  // namespace

bool GameManager::storeOpen() const { return GameUIManager::Instance().isShown(storePage()); }
bool GameManager::adViewOpen() const { return GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW); }

void GameManager::popupStore() {
    GameUIManager& ui = GameUIManager::Instance();
    const UI_GAME page = storePage();
    if (auto* store = ui.open<ItemStore>(page)) {
        store->setData(1);
        if (page == UI_GAME::STORE)
            store->callback_on_touch = [this](std::string_view k, int i, int) { popupStoreTouch(k, i); };
        else
            store->callback_on_touch = [this](std::string_view k, int tab, int i) { on_store_en_touch(k, tab, i); };
    }
}

// This page reports only one number, which is passed on as both tab and index. A touch on entry 3
// therefore reaches the confirmation as tab 3.
void GameManager::popupStoreTouch(std::string_view kind, int index) { on_store_en_touch(kind, index, index); }

void GameManager::on_store_en_touch(std::string_view kind, int tab, int index) {
    (void)index;
    GameUIManager& ui = GameUIManager::Instance();
    // Nothing is paid here. The touch only opens the confirmation, which gets the tab along with
    // the fixed slot and count of the free item.
    if (kind == "buy") {
        if (auto* p = ui.open<PopupADView>(UI_GAME::POPUP_AD_VIEW)) {
            p->setData(tab, shop::FREE_SLOT, shop::FREE_ITEM_COUNT);
            p->callback_on_touch = [this](std::string_view k, int t, int i) { on_popup_ad_view_touch(k, t, i); };
        }
    } else if (kind == "exit") {
        // Leaving the panel takes the confirmation with it, so that it does not stay open on its
        // own over the table.
        ui.hide(storePage());
        ui.hide(UI_GAME::POPUP_AD_VIEW);
    }
}

void GameManager::on_popup_ad_view_touch(std::string_view kind, int tab, int index) {
    if (kind == "ad_view") {
        // The confirmation stays until the reward arrives, and while the game looks for an advertisement.
        storeIndex1 = tab;
        storeIndex2 = index;
        Ref<GameManager> self(this);
        offerTableRewarded(UI_GAME::POPUP_AD_VIEW, [self] {
            if (GameManager* gm = self.get()) gm->rewardedStore();
        });
        return;
    }
    GameUIManager::Instance().hide(UI_GAME::POPUP_AD_VIEW);
}

void GameManager::rewardedStore() {
    GameUIManager& ui = GameUIManager::Instance();
    // A reward that comes after the player closed the panels still pays: the advertisement was
    // watched.
    ui.hide(UI_GAME::POPUP_AD_VIEW);
    // The counts before and after come from the payment itself, so the panel's display and the log
    // line show the same change. The panel may be gone by now, and the payment does not depend on
    // it.
    const FreeItemPayment paid = payFreeItem(GameClock::now());
    if (auto* store = ui.get_uipage<ItemStore>(storePage())) store->setIncreaseItemCount(paid.before, paid.after);
    if (logging()) {
        logEvent("item_use", {{"kind", "freeItem"}, {"before", paid.before}, {"after", paid.after}});
    }
    if (ui_Poker) ui_Poker->setMyItem();
}

// ---- the table's advertisements ----

bool GameManager::showTableRewarded(std::function<void()> reward, std::function<void()> closedEarly) {
    Ref<GameManager> self(this);
    // Which network shows it is known only after the call; both outcome lines name it.
    auto network = std::make_shared<std::string>("none");
    // The callbacks are built before the network is known. They share one string, which starts as
    // "none" and is filled in after the call returns; a callback run during the call itself would
    // still log "none".
    const AdSource from = showRewardedAd(
        [self, network, reward = std::move(reward)] {
            if (GameManager* gm = self.get(); gm && gm->logging())
                gm->logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", "rewarded"}});
            // Only the log line needs the manager. The reward is called even if the manager is
            // gone, so a reward that uses it must test its own Ref.
            if (reward) reward();
        },
        [self, network, closedEarly = std::move(closedEarly)] {
            if (GameManager* gm = self.get(); gm && gm->logging())
                gm->logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", "closed_early"}});
            if (closedEarly) closedEarly();
        });
    *network = std::string(adSourceName(from));
    // An advertisement that starts gets this "shown" line as well as one for its outcome,
    // "rewarded" or "closed_early". If none was found, this is the only line.
    if (logging())
        logEvent("ad",
                 {{"network", *network}, {"kind", "rewarded"}, {"outcome", from == AdSource::NONE ? "none" : "shown"}});
    // True means that an advertisement was started, not that the reward was earned. The reward
    // comes only through its callback.
    return from != AdSource::NONE;
}

bool GameManager::offerTableRewarded(UI_GAME page, std::function<void()> reward) {
    Node* panel = GameUIManager::Instance().get_uipage(page);
    // Without the page there is nothing to attach the offer to: no advertisement is asked for and
    // the reward is not called.
    if (!panel) return false;
    Ref<GameManager> self(this);
    // The caller's reward goes to the offer, not straight to the advertisement. The offer passes
    // its own two callbacks to the function given here, which hands them on to showTableRewarded.
    return AdOffer::of(*panel).ask(
        [self](std::function<void()> r, std::function<void()> early) {
            GameManager* gm = self.get();
            // A manager that is gone counts as no advertisement shown.
            return gm && gm->showTableRewarded(std::move(r), std::move(early));
        },
        std::move(reward));
}

bool GameManager::showTableInterstitial() {
    // There is no reward to wait for here, so the source returned by the call is all that is
    // logged, in a single line.
    const AdSource from = showInterstitialAd();
    if (logging())
        logEvent("ad", {{"network", std::string(adSourceName(from))},
                        {"kind", "interstitial"},
                        {"outcome", from == AdSource::NONE ? "none" : "shown"}});
    return from != AdSource::NONE;
}

}  // namespace velmora
