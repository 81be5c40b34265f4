/*
 * Words the free slot's label, tells whether the item can be taken, and pays it. The label and the
 * check both rest on coolDownText(), where no text means the cool-down is over.
 */
#include "shop/free_item.hpp"

#include "data/game_data.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/language_table.hpp"
#include "engine/log.hpp"

namespace velmora {

std::string freeAdText(std::string_view storedEnd, double now) {
    if (auto t = coolDownText(storedEnd, now)) return *t;
    return tr("bt_view_ad");
}

bool freeItemReady(LocalTime now) { return !coolDownText(GameData::Instance().adTime.adTime4, now); }

FreeItemPayment payFreeItem(LocalTime now) {
    GameData& gd = GameData::Instance();
    FreeItemPayment p;
    p.before = gd.game.myItem;
    gd.game.myItem += shop::FREE_ITEM_COUNT;
    p.after = gd.game.myItem;
    gd.adTime.adTime4 = now.addSeconds(GameInfo::freeCoolTime).dateTimeText();
    // The item and its cool-down change together, so they are written in one transaction.
    const StoreStatus st = gd.save({GameData::GAME, GameData::AD_TIME});
    // A failed save does not undo the payment in memory: the count and the cool-down stay changed,
    // and the caller learns of the failure through `saved`.
    p.saved = st.ok();
    if (!p.saved) logError("the free item could not be saved: {}", st.error);
    Utility::LogAnalyticsEvent(AnalyticsEvents::AD_SHOP_ITEM);
    return p;
}

}  // namespace velmora
