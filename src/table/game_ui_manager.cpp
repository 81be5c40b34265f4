/*
 * Ties each UI_GAME value to the name of the scene object that shows it. The panel manager,
 * through panelNames, and uiGameObjectName read the same table, so the two cannot disagree.
 */
#include "table/game_ui_manager.hpp"

#include "engine/registry.hpp"

namespace velmora {

namespace {
RegisterComponent<GameUIManager> registerGameUIManager{"GameUIManager"};

const GameUIManager::Bindings& bindings() {
    static const GameUIManager::Bindings b{
        {UI_GAME::POKER_UI, "PokerUI"},
        {UI_GAME::BETTING_BT, "BettingButton"},
        {UI_GAME::BETTING_UI, "BettingUI"},
        {UI_GAME::SHOW_DOWN, "ShowDown"},
        {UI_GAME::ITEM_USE_UI, "ItemUseUI"},
        {UI_GAME::RESULT_MONEY_CHARGE, "ResultMoneyCharge"},
        {UI_GAME::STORE, "NewStore"},
        {UI_GAME::STORE_EN, "StoreEn"},
        {UI_GAME::POPUP_AD_VIEW, "PopupADView"},
        {UI_GAME::POPUP_HIDEN_CHANGE, "PopupHidenChange"},
        {UI_GAME::POPUP_EXIT, "PopupExit"},
        {UI_GAME::POPUP_HAND_HISTORY, "PopupHandHistory"},
        {UI_GAME::REPLAY_UI, "ReplayUI"},
    };
    return b;
}
}  // namespace

std::string_view uiGameObjectName(UI_GAME page) {
    for (const auto& [p, name] : bindings())
        if (p == page) return name;
    // A value without a row in the table gives an empty name, so a new UI_GAME entry needs its row
    // there too.
    return {};
}

GameUIManager::Bindings GameUIManager::panelNames() const { return bindings(); }

}  // namespace velmora
