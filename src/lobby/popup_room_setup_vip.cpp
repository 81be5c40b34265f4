/*
 * Runs the VIP stake popup: setData() puts the choice back to the first stake, and each step
 * changes `select` and repaints both labels from LobyInfo's text keys. The yes and no buttons only
 * report `select`; hiding the popup and using the stake are left to the listener.
 */
#include "lobby/popup_room_setup_vip.hpp"

#include "data/sound_manager.hpp"
#include "data/tables/loby_info.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "lobby/lobby_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<PopupRoomSetupVip> registerPopupRoomSetupVip{"PopupRoomSetupVip"};
}  // namespace

void PopupRoomSetupVip::awake() {
    seed_money = lobby_panel::textNamed(*this, "seed_money");
    sbbb = lobby_panel::textNamed(*this, "sbbb");
    up_bt = findComponent<Button>("up_bt");
    down_bt = findComponent<Button>("down_bt");
    if (up_bt) up_bt->onClick([this] { bt_up_down(1); });
    if (down_bt) down_bt->onClick([this] { bt_up_down(0); });
    onClickWithSound(*this, "bt_yes", nullptr, [this] {
        if (callback_on_touch) callback_on_touch("start", select);
    });
    onClickWithSound(*this, "bt_no", nullptr, [this] {
        if (callback_on_touch) callback_on_touch("no", select);
    });
}

void PopupRoomSetupVip::setData() {
    select = 0;
    // Painted here and not through setSeedMoney(0), which would play the tick on opening.
    lobby_panel::setText(seed_money, tr(LobyInfo::VIP_ROOM_GAME_MONEY_TEXT_KEY[0]));
    lobby_panel::setText(sbbb, tr(LobyInfo::VIP_ROOM_SB_BB_TEXT_KEY[0]));
    if (up_bt) up_bt->setInteractable(true);
    if (down_bt) down_bt->setInteractable(false);
}

void PopupRoomSetupVip::bt_up_down(int direction) {
    if (direction != 0) {
        // The choice stops at both ends and does not wrap, so `select` stays a valid index for the
        // key tables.
        if (select < LobyInfo::VIP_CHOICE_COUNT - 1) ++select;
    } else if (select > 0) {
        --select;
    }
    setSeedMoney(select);
}

void PopupRoomSetupVip::setSeedMoney(int index) {
    SoundManager::Instance().Play("count_up_down1");
    // The last index disables up and index 0 disables down.
    if (up_bt) up_bt->setInteractable(index != LobyInfo::VIP_CHOICE_COUNT - 1);
    if (down_bt) down_bt->setInteractable(index != 0);
    const auto i = static_cast<std::size_t>(index);
    lobby_panel::setText(seed_money, tr(LobyInfo::VIP_ROOM_GAME_MONEY_TEXT_KEY[i]));
    lobby_panel::setText(sbbb, tr(LobyInfo::VIP_ROOM_SB_BB_TEXT_KEY[i]));
}

}  // namespace velmora
