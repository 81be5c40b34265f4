// The lucky box: a ready box, its advertisement, the spinner over the box, the prize, and the box
// reopened with the one just used cooling down. The item panel with the free item is the shop's.
#include "lobby/loby_manager.hpp"

#include "data/game_data.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "lobby/lobby_ads.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/lucky_box.hpp"
#include "lobby/ui_loby.hpp"

namespace velmora {

void LobyManager::popupLuckyBox() {
    loby_state = LOBY_STATUS::OTHER;
    LobyUIManager& ui = LobyUIManager::Instance();
    ui.show(UI_LOBY::LUCKY_BOX);
    if (auto* p = ui.get_uipage<LuckyBox>(UI_LOBY::LUCKY_BOX)) {
        p->setData();
        p->callback_on_touch = [this](std::string_view kind, int index) { on_lucky_box_touch(kind, index); };
    }
}

void LobyManager::on_lucky_box_touch(std::string_view kind, int index) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (kind == "select") {
        ui.show(UI_LOBY::LUCKY_BOX_AD);
        if (auto* p = ui.get_uipage<LuckyBoxAD>(UI_LOBY::LUCKY_BOX_AD)) {
            p->setData(index);
            p->callback_on_touch = [this](std::string_view k, int i) { on_lucky_box_ad_touch(k, i); };
        }
    } else if (kind == "store") {
        ui.hide(UI_LOBY::LUCKY_BOX);
        loby_state = LOBY_STATUS::LOBY;
        popupStore(index);
    } else {
        ui.hide(UI_LOBY::LUCKY_BOX);
        loby_state = LOBY_STATUS::LOBY;
    }
}

void LobyManager::on_lucky_box_ad_touch(std::string_view kind, int index) {
    LobyUIManager::Instance().hide(UI_LOBY::LUCKY_BOX_AD);
    if (kind != "ad_view") return;
    luckyBoxIndex = index;
    Ref<LobyManager> self(this);
    lobby_ads::showRewarded([self] {
        if (LobyManager* m = self.get()) m->rewardedLuckyBox();
    });
}

void LobyManager::rewardedLuckyBox() {
    // The spinner turns over the chosen box before the prize is shown.
    LobyUIManager& ui = LobyUIManager::Instance();
    ui.show(UI_LOBY::LOADING);
    if (auto* l = ui.get_uipage<Loading>(UI_LOBY::LOADING)) {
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
    ui.show(UI_LOBY::LUCKY_BOX_RESULT);
    ui.hide(UI_LOBY::LUCKY_BOX);
    if (auto* p = ui.get_uipage<LuckyBoxResult>(UI_LOBY::LUCKY_BOX_RESULT)) {
        p->setData(index);
        p->callback_on_touch = [this] { on_lucky_box_result_touch(); };
    }
}

void LobyManager::on_lucky_box_result_touch() {
    LobyUIManager::Instance().hide(UI_LOBY::LUCKY_BOX_RESULT);
    refreshLobby();
    popupLuckyBox();
}

void LobyManager::popupStore(int index) {
    LobyUIManager& ui = LobyUIManager::Instance();
    const UI_LOBY page = engine().language().isSystemLanguageKorean() ? UI_LOBY::STORE : UI_LOBY::STORE_EN;
    if (!ui.get_uipage(page)) {
        logInfo("the item panel is not part of this build");
        return;
    }
    storeIndex1 = index;
    ui.show(page);
}

}  // namespace velmora
