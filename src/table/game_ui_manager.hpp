#pragma once
// GameUIManager: the play scene's panel manager. It binds every entry of UI_GAME to one panel found
// by name among its children when it is created, and shows and hides them on request. The controller
// reaches every panel of the table through it.
#include <string_view>

#include "fx/panel_manager.hpp"

namespace velmora {

enum class UI_GAME {
    POKER_UI,
    BETTING_BT,
    BETTING_UI,
    SHOW_DOWN,
    ITEM_USE_UI,
    RESULT_MONEY_CHARGE,
    STORE,
    STORE_EN,
    POPUP_AD_VIEW,
    POPUP_HIDEN_CHANGE,
    POPUP_EXIT,
    POPUP_HAND_HISTORY,
    REPLAY_UI,
};

// The object name of each panel.
std::string_view uiGameObjectName(UI_GAME page);

class GameUIManager : public PanelManager<GameUIManager, UI_GAME> {
protected:
    Bindings panelNames() const override;
    // The table itself: the seats' panel, the betting buttons and chips, the showdown, the item
    // choice and a replay's controls. Every other panel is a pop-up over it.
    std::vector<UI_GAME> screenPanels() const override {
        return {UI_GAME::POKER_UI,  UI_GAME::BETTING_BT,  UI_GAME::BETTING_UI,
                UI_GAME::SHOW_DOWN, UI_GAME::ITEM_USE_UI, UI_GAME::REPLAY_UI};
    }
};

}  // namespace velmora
