// The bankruptcy refill (the money becomes the refill of the room last chosen, for one rewarded
// advertisement, as often as the player goes broke) and the daily gift.
#include "lobby/loby_manager.hpp"

#include "core/money.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "fx/notice_banner.hpp"
#include "lobby/lobby_ads.hpp"
#include "lobby/lobby_gifts.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/ui_loby.hpp"
#include "shop/ad_offer.hpp"

namespace velmora {

void LobyManager::viewBankruptcy() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<Bankruptcy>(UI_LOBY::BANKRUPTCY)) {
        p->setData();
        p->callback_on_touch = [this](std::string_view k) { on_bankruptcy_touch(k); };
    }
}

void LobyManager::on_bankruptcy_touch(std::string_view kind) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (kind == "ad_view") {
        Node* panel = ui.get_uipage(UI_LOBY::BANKRUPTCY);
        if (!panel) return;
        // The panel stays open while the advertisement plays. Without one the game keeps trying while
        // the panel is open; a broke player who could never see one would be locked out of every
        // room for good, so after ten minutes of trying the refill comes without it.
        Ref<LobyManager> self(this);
        AdOffer::of(*panel).giveUpAfter(ad_offer::REFILL_GIVE_UP_SECONDS, "ad_none_refill", [self] {
            if (LobyManager* m = self.get()) m->refillWithoutAd();
        });
        lobby_ads::offerRewarded(*panel, [self] {
            if (LobyManager* m = self.get()) m->rewardedBankruptcy();
        });
        return;
    }
    ui.hide(UI_LOBY::BANKRUPTCY);
}

void LobyManager::rewardedBankruptcy() { giveRefill(true); }

void LobyManager::refillWithoutAd() {
    giveRefill(false);
    showNoticeBanner(engine(), tr("refill_without_ad"));
}

void LobyManager::giveRefill(bool afterAd) {
    LobyUIManager::Instance().hide(UI_LOBY::BANKRUPTCY);
    GameData& gd = GameData::Instance();
    const int room = LobyInfo::enter_room_number;
    // The refill replaces what is left (less than the cheapest room's entry money); it is not added.
    // Money that has somehow grown past the refill in the meantime is kept.
    const Money refill(LobyInfo::CHARGE_MONEY[static_cast<std::size_t>(room)]);
    if (Money::parseOr(gd.game.gameMoney, Money(0)) < refill) gd.game.gameMoney = refill.str();
    RunLog::write("refill", {{"room", room}, {"gameMoney", gd.game.gameMoney}, {"ad", afterAd}});
    lobby_panel::saveRecords({GameData::GAME});
    if (afterAd) Utility::LogAnalyticsEvent(AnalyticsEvents::AD_BANKRUPTCY);
    if (lobby) {
        lobby->setMyMoney();
        lobby->setRoom();
    }
}

void LobyManager::popupDayGiftGold() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<DayGiftItem>(UI_LOBY::POPUP_DAY_GIFT_ITEM)) {
        p->setData();
        p->callback_on_touch = [this] { on_gift_gold_result(); };
    }
}

void LobyManager::on_gift_gold_result() {
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_DAY_GIFT_ITEM);
    if (lobby) lobby->setMyItem();
}

}  // namespace velmora
