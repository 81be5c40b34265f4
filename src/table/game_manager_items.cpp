// GameManager: the items during a hand, the item panel at the table, and the table's advertisements.
#include "table/game_manager.hpp"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ads.hpp"
#include "data/game_data.hpp"
#include "data/tables/game_clock.hpp"
#include "engine/engine.hpp"
#include "shop/free_item.hpp"
#include "shop/item_store.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_run.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

// ---- the item panel and its free item ----

namespace {
// The item panel of the system's language: NewStore on a Korean system, StoreEn otherwise.
UI_GAME storePage() {
    return Engine::current().language().isSystemLanguageKorean() ? UI_GAME::STORE : UI_GAME::STORE_EN;
}
}  // namespace

bool GameManager::storeOpen() const { return GameUIManager::Instance().isShown(storePage()); }
bool GameManager::adViewOpen() const { return GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW); }

void GameManager::popupStore() {
    GameUIManager& ui = GameUIManager::Instance();
    ableToTouch = false;
    const UI_GAME page = storePage();
    ui.show(page);
    if (auto* store = ui.get_uipage<ItemStore>(page)) {
        store->setData(1);
        if (page == UI_GAME::STORE)
            store->callback_on_touch = [this](std::string_view k, int i, int) { popupStoreTouch(k, i); };
        else
            store->callback_on_touch = [this](std::string_view k, int tab, int i) { on_store_en_touch(k, tab, i); };
    }
}

void GameManager::popupStoreTouch(std::string_view kind, int index) { on_store_en_touch(kind, index, index); }

void GameManager::on_store_en_touch(std::string_view kind, int tab, int index) {
    (void)index;
    GameUIManager& ui = GameUIManager::Instance();
    if (kind == "buy") {
        ui.show(UI_GAME::POPUP_AD_VIEW);
        if (auto* p = ui.get_uipage<PopupADView>(UI_GAME::POPUP_AD_VIEW)) {
            p->setData(tab, shop::FREE_SLOT, shop::FREE_ITEM_COUNT);
            p->callback_on_touch = [this](std::string_view k, int t, int i) { on_popup_ad_view_touch(k, t, i); };
        }
    } else if (kind == "exit") {
        ui.hide(storePage());
        ui.hide(UI_GAME::POPUP_AD_VIEW);
        ableToTouch = true;
    }
}

void GameManager::on_popup_ad_view_touch(std::string_view kind, int tab, int index) {
    if (kind == "ad_view") {
        // The confirmation stays until the reward arrives; without an advertisement nothing happens.
        storeIndex1 = tab;
        storeIndex2 = index;
        Ref<GameManager> self(this);
        showTableRewarded([self] {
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
    const FreeItemPayment paid = payFreeItem(GameClock::now());
    if (auto* store = ui.get_uipage<ItemStore>(storePage()))
        store->setIncreaseItemCount(paid.before, paid.after);
    if (logging()) {
        logEvent("item_use", {{"kind", "freeItem"}, {"before", paid.before}, {"after", paid.after}});
        logEvent("save", {{"key", "GAME"}, {"myItem", paid.after}});
        logEvent("save", {{"key", "AD_TIME"}, {"adTime4", GameData::Instance().adTime.adTime4}});
    }
    if (ui_Poker) ui_Poker->setMyItem();
}

// ---- the table's advertisements ----

bool GameManager::showTableRewarded(std::function<void()> reward) {
    Ref<GameManager> self(this);
    // Which network shows it is known only after the call; both outcome lines name it.
    auto network = std::make_shared<std::string>("none");
    const AdSource from = showRewardedAd(
        [self, network, reward = std::move(reward)] {
            if (GameManager* gm = self.get(); gm && gm->logging())
                gm->logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", "rewarded"}});
            if (reward) reward();
        },
        [self, network] {
            if (GameManager* gm = self.get(); gm && gm->logging())
                gm->logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", "closed_early"}});
        });
    *network = std::string(adSourceName(from));
    if (logging())
        logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", from == AdSource::NONE ? "none" : "shown"}});
    return from != AdSource::NONE;
}

bool GameManager::showTableInterstitial() {
    const AdSource from = showInterstitialAd();
    if (logging())
        logEvent("ad", {{"network", std::string(adSourceName(from))},
                        {"kind", "interstitial"},
                        {"outcome", from == AdSource::NONE ? "none" : "shown"}});
    return from != AdSource::NONE;
}

}  // namespace velmora
