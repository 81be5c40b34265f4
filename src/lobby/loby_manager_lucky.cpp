// The lucky box (a ready box, its advertisement, the spinner over the box, the prize, and the box
// reopened with the one just used cooling down) and the item panel with its free item.
#include "lobby/loby_manager.hpp"

#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/tables/game_clock.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "lobby/lobby_ads.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/lucky_box.hpp"
#include "lobby/ui_loby.hpp"
#include "shop/free_item.hpp"
#include "shop/item_store.hpp"

namespace velmora {

void LobyManager::popupLuckyBox() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<LuckyBox>(UI_LOBY::LUCKY_BOX)) {
        p->setData();
        p->callback_on_touch = [this](std::string_view kind, int index) { on_lucky_box_touch(kind, index); };
    }
}

void LobyManager::on_lucky_box_touch(std::string_view kind, int index) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (kind == "select") {
        if (auto* p = ui.open<LuckyBoxAD>(UI_LOBY::LUCKY_BOX_AD)) {
            p->setData(index);
            p->callback_on_touch = [this](std::string_view k, int i) { on_lucky_box_ad_touch(k, i); };
        }
    } else if (kind == "store") {
        ui.hide(UI_LOBY::LUCKY_BOX);
        popupStore(index);
    } else {
        ui.hide(UI_LOBY::LUCKY_BOX);
    }
}

void LobyManager::on_lucky_box_ad_touch(std::string_view kind, int index) {
    LobyUIManager& ui = LobyUIManager::Instance();
    Node* panel = ui.get_uipage(UI_LOBY::LUCKY_BOX_AD);
    if (kind != "ad_view" || !panel) {
        ui.hide(UI_LOBY::LUCKY_BOX_AD);
        return;
    }
    // The confirmation stays while the advertisement plays (one closed early comes back to it); the
    // reward closes it.
    luckyBoxIndex = index;
    Ref<LobyManager> self(this);
    lobby_ads::offerRewarded(*panel, [self] {
        if (LobyManager* m = self.get()) m->rewardedLuckyBox();
    });
}

void LobyManager::rewardedLuckyBox() {
    // The spinner turns over the chosen box before the prize is shown.
    LobyUIManager& ui = LobyUIManager::Instance();
    ui.hide(UI_LOBY::LUCKY_BOX_AD);
    if (auto* l = ui.open<Loading>(UI_LOBY::LOADING)) {
        l->callback_on_touch = [this](int i) { on_loading_close_lucky(i); };
        l->setData(luckyBoxIndex, lucky_timing::SPINNER);
    }
}

void LobyManager::on_loading_close_lucky(int index) {
    LobyUIManager::Instance().hide(UI_LOBY::LOADING);
    popupLuckyBoxResult(index);
}

void LobyManager::popupLuckyBoxResult(int index) {
    LobyUIManager& ui = LobyUIManager::Instance();
    auto* p = ui.open<LuckyBoxResult>(UI_LOBY::LUCKY_BOX_RESULT);
    ui.hide(UI_LOBY::LUCKY_BOX);
    if (p) {
        p->setData(index);
        p->callback_on_touch = [this] { on_lucky_box_result_touch(); };
    }
}

void LobyManager::on_lucky_box_result_touch() {
    LobyUIManager::Instance().hide(UI_LOBY::LUCKY_BOX_RESULT);
    // The main panel is refreshed before the boxes cover it again, so the money, items and rooms
    // already match the prize when the player comes back.
    refreshLobby();
    popupLuckyBox();
}

namespace {
// The item panel of the system's language: NewStore on a Korean system, StoreEn otherwise.
UI_LOBY storePage() {
    return Engine::current().language().isSystemLanguageKorean() ? UI_LOBY::STORE : UI_LOBY::STORE_EN;
}
}  // namespace

void LobyManager::popupStore(int index) {
    LobyUIManager& ui = LobyUIManager::Instance();
    const UI_LOBY page = storePage();
    // The panel is looked up before anything is shown, so a missing one is logged and leaves the
    // screen as it was.
    auto* store = ui.get_uipage<ItemStore>(page);
    if (!store) {
        logError("the lobby has no item panel");
        return;
    }
    ui.show(page);
    store->setData(index);
    store->callback_on_touch = [this](std::string_view kind, int tab, int slot) { on_store_touch(kind, tab, slot); };
}

void LobyManager::on_store_touch(std::string_view kind, int tab, int slot) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (kind == "buy") {
        if (auto* p = ui.open<PopupADView>(UI_LOBY::POPUP_AD_VIEW)) {
            p->setData(tab, slot, shop::FREE_ITEM_COUNT);
            p->callback_on_touch = [this](std::string_view k, int t, int i) { on_popup_ad_view_touch(k, t, i); };
        }
    } else if (kind == "exit") {
        ui.hide(storePage());
        ui.hide(UI_LOBY::POPUP_AD_VIEW);
    }
}

void LobyManager::on_popup_ad_view_touch(std::string_view kind, int tab, int slot) {
    if (kind != "ad_view") {
        LobyUIManager::Instance().hide(UI_LOBY::POPUP_AD_VIEW);
        return;
    }
    // The confirmation stays until the reward arrives.
    Node* panel = LobyUIManager::Instance().get_uipage(UI_LOBY::POPUP_AD_VIEW);
    if (!panel) return;
    storeIndex1 = tab;
    storeIndex2 = slot;
    Ref<LobyManager> self(this);
    lobby_ads::offerRewarded(*panel, [self] {
        if (LobyManager* m = self.get()) m->rewardedStore();
    });
}

void LobyManager::rewardedStore() {
    LobyUIManager& ui = LobyUIManager::Instance();
    ui.hide(UI_LOBY::POPUP_AD_VIEW);
    // A reward that comes after the player closed the item panel still pays: the advertisement was
    // watched.
    const FreeItemPayment paid = payFreeItem(GameClock::now());
    RunLog::write("free_item", {{"items", shop::FREE_ITEM_COUNT}, {"myItem", paid.after}});
    if (paid.saved) {
        RunLog::write(
            "save",
            {{"key", GameData::GAME}, {"gameMoney", GameData::Instance().game.gameMoney}, {"myItem", paid.after}});
        RunLog::write("save", {{"key", GameData::AD_TIME}, {"adTime4", GameData::Instance().adTime.adTime4}});
    }
    if (auto* store = ui.get_uipage<ItemStore>(storePage())) store->setIncreaseItemCount(paid.before, paid.after);
    if (lobby) lobby->setMyItem();
}

}  // namespace velmora
