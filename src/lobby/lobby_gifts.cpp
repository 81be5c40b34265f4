/*
 * Fills the texts of the refill and daily gift panels and forwards their button touches to
 * callbacks set by the owner. In both, awake looks up the label and binds the buttons, so it has
 * to run before setData, which would otherwise have no label to write to. Neither panel grants
 * anything here.
 */
#include "lobby/lobby_gifts.hpp"

#include "data/sound_manager.hpp"

#include <string>

#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "lobby/lobby_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<Bankruptcy> registerBankruptcy{"Bankruptcy"};
RegisterComponent<DayGiftItem> registerDayGiftItem{"DayGiftItem"};

// A text with "{money}" in it, filled in.
std::string withMoney(std::string text, const std::string& money) {
    // Only the first marker is replaced, and 7 is the length of "{money}"; a text without the
    // marker comes back unchanged.
    if (auto p = text.find("{money}"); p != std::string::npos) text.replace(p, 7, money);
    return text;
}
}  // namespace

void Bankruptcy::awake() {
    money = lobby_panel::textNamed(*this, "Money");
    onClickWithSound(*this, "ad_view", lobby_panel::CLICK, [this] {
        // The callback is tested at the moment of the touch, so the owner may set it after awake.
        if (callback_on_touch) callback_on_touch("ad_view");
    });
    onClickWithSound(*this, "bt_exit", lobby_panel::CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("exit");
    });
}

void Bankruptcy::setData() {
    // The chosen room indexes the refill tables without a range check, so it must be a valid room
    // before this is called.
    const auto r = static_cast<std::size_t>(LobyInfo::enter_room_number);
    if (engine().language().isSystemLanguageKorean())
        lobby_panel::setText(money, std::string(LobyInfo::CHARGE_MONEY_TEXT[r]) + " 충전");
    else
        lobby_panel::setText(
            money, withMoney(tr("charge_amount"), WhaTooUtility::getMoneyTextEN(Money(LobyInfo::CHARGE_MONEY[r]))));
}

void DayGiftItem::awake() {
    item = lobby_panel::textNamed(*this, "item");
    onClickWithSound(*this, "bt_ok", lobby_panel::CANCEL, [this] {
        if (callback_on_touch) callback_on_touch();
    });
}

void DayGiftItem::setData() {
    std::string text = tr("gift_item_count");
    if (auto p = text.find("{n}"); p != std::string::npos) text.replace(p, 3, std::to_string(GIFT_ITEMS));
    lobby_panel::setText(item, text);
}

}  // namespace velmora
