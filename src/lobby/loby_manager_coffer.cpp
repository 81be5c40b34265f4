// The coffer: a deposit moves money only once its rewarded advertisement has paid; a withdrawal moves
// it at once and, one time in four, is followed by an interstitial after its result is closed.
#include "lobby/loby_manager.hpp"

#include "core/money.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "lobby/lobby_ads.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/lobby_rules.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/popup_coffer.hpp"
#include "lobby/ui_loby.hpp"

namespace velmora {

namespace {
// One withdrawal in this many is followed by an interstitial.
constexpr int WITHDRAW_INTERSTITIAL_ONE_IN = 4;
}  // namespace

void LobyManager::popupCoffer(int index) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupCoffer>(UI_LOBY::POPUP_COFFER)) {
        p->setData(index);
        p->callback_on_touch = [this](std::string_view kind, const std::string& money) {
            on_coffer_touch(kind, money);
        };
    }
}

void LobyManager::on_coffer_touch(std::string_view kind, const std::string& money) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (kind == "exit") {
        ui.hide(UI_LOBY::POPUP_COFFER);
    } else if (kind == "input") {
        cofferMoney = money;
        if (auto* p = ui.open<PopupCofferAD>(UI_LOBY::POPUP_COFFER_AD)) {
            p->setData(money);
            p->callback_on_touch = [this](std::string_view k) { on_coffer_ad_touch(k); };
        }
    } else {
        popupCofferResult("output", money);
    }
}

void LobyManager::on_coffer_ad_touch(std::string_view kind) {
    LobyUIManager& ui = LobyUIManager::Instance();
    Node* panel = ui.get_uipage(UI_LOBY::POPUP_COFFER_AD);
    if (kind != "ad_view" || !panel) {
        ui.hide(UI_LOBY::POPUP_COFFER_AD);
        return;
    }
    // The confirmation stays while the advertisement plays (one closed early comes back to it); the
    // reward closes it.
    Ref<LobyManager> self(this);
    lobby_ads::offerRewarded(*panel, [self] {
        if (LobyManager* m = self.get()) m->rewardedCoffer();
    });
}

void LobyManager::rewardedCoffer() {
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_COFFER_AD);
    GameData& gd = GameData::Instance();
    auto coffer = lobby_rules::cofferMoney(gd.eventLog.eventLog1);
    auto money = Money::parse(gd.game.gameMoney);
    // A damaged saved value is left as it is: nothing moves.
    if (!coffer || !money) return;
    // Only what the player holds now moves: the money may have fallen since the deposit was confirmed.
    auto move = lobby_rules::moveCoffer(lobby_rules::CofferSide::DEPOSIT, Money::parseOr(cofferMoney, Money(0)), *money,
                                        *coffer);
    gd.game.gameMoney = move.money.str();
    gd.eventLog.eventLog1 = move.coffer.str();
    RunLog::write("coffer", {{"side", "deposit"},
                             {"amount", move.moved.str()},
                             {"gameMoney", gd.game.gameMoney},
                             {"coffer", gd.eventLog.eventLog1}});
    lobby_panel::saveRecords({GameData::GAME, GameData::EVENT_LOG});
    LobyUIManager& ui = LobyUIManager::Instance();
    if (ui.isShown(UI_LOBY::POPUP_COFFER))
        if (auto* p = ui.get_uipage<PopupCoffer>(UI_LOBY::POPUP_COFFER)) p->setData(0);
    popupCofferResult("input", move.moved.str());
}

void LobyManager::popupCofferResult(const std::string& kind, const std::string& money) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupCofferResult>(UI_LOBY::POPUP_COFFER_RESULT)) {
        p->setData(kind, money);
        p->callback_on_touch = [this](std::string_view k) { on_coffer_result_touch(k); };
    }
}

void LobyManager::on_coffer_result_touch(std::string_view kind) {
    if (kind == "output" && Utility::getRandom(WITHDRAW_INTERSTITIAL_ONE_IN) == 0) lobby_ads::showInterstitial();
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_COFFER_RESULT);
    if (lobby) {
        lobby->setMyMoney();
        lobby->setRoom();
    }
}

}  // namespace velmora
