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
};

// The object name of each panel.
std::string_view uiGameObjectName(UI_GAME page);

class GameUIManager : public PanelManager<GameUIManager, UI_GAME> {
protected:
    Bindings panelNames() const override;
};

}  // namespace velmora
