#pragma once
// The free item of the item panel: one item for a rewarded advertisement, then ten minutes of
// cool-down, kept as the end time in the saved "AD_TIME" record (adTime4). The lobby and the table
// both offer it, with the same cool-down, through these functions.
#include <optional>
#include <string>
#include <string_view>

#include "data/tables/cool_down.hpp"
#include "data/tables/game_clock.hpp"

namespace velmora {

namespace shop {
inline constexpr int FREE_ITEM_COUNT = 1;  // items the free slot gives
// The free slot's indexes as the panels report them: NewStore has one index (its slot), StoreEn a
// tab and a slot.
inline constexpr int FREE_SLOT = 4;
inline constexpr int STORE_EN_FREE_TAB = 1;
}  // namespace shop

// The free slot's label: the cool-down text of every timed reward (coolDownText, with `now` in
// seconds and their fraction, GameClock::nowPrecise()), or the localized "bt_view_ad" when ready.
std::string freeAdText(std::string_view storedEnd, double now);

// The free item can be taken now.
bool freeItemReady(LocalTime now);

struct FreeItemPayment {
    int before = 0, after = 0;  // the item count
    bool saved = false;         // both records are on record
};
// Pays the free item: one more item, the cool-down to now + GameInfo::freeCoolTime, "GAME" and
// "AD_TIME" saved together, the analytics event "rAD_Shop_item".
FreeItemPayment payFreeItem(LocalTime now);

}  // namespace velmora
