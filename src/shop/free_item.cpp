#include "shop/free_item.hpp"

#include <fmt/format.h>

#include "data/game_data.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/language_table.hpp"
#include "engine/log.hpp"

namespace velmora {

std::optional<std::string> coolDownText(std::string_view storedEnd, LocalTime now) {
    if (storedEnd.empty()) return std::nullopt;
    const auto end = LocalTime::parse(storedEnd);
    if (!end) return std::nullopt;
    const std::int64_t left = end->seconds - now.seconds;
    if (left <= 0) return std::nullopt;
    // From an hour on (only after the clock was set back) the hours are shown, so the label never
    // reads "00:00" on the hour while the slot still refuses touches.
    if (left >= 3600) return fmt::format("{}:{:02}:{:02}", left / 3600, (left / 60) % 60, left % 60);
    return fmt::format("{:02}:{:02}", left / 60, left % 60);
}

std::string freeAdText(std::string_view storedEnd, LocalTime now) {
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
    p.saved = st.ok();
    if (!p.saved) logError("the free item could not be saved: {}", st.error);
    Utility::LogAnalyticsEvent(AnalyticsEvents::AD_SHOP_ITEM);
    return p;
}

}  // namespace velmora
