#pragma once
// The intro scene's panels: every value of UI_INTRO bound to its object by name when the scene starts.
#include "fx/panel_manager.hpp"

namespace velmora {

enum class UI_INTRO {
    INTRO = 0,
    POPUP_CAUTION = 1,
    POPUP_VERSION_UPDATE = 2,
    POPUP_PLAY_LIMIT_VIEW = 3,
    HOUSE_AD = 4,
    POPUP_GOOGLE_LOGIN = 5,  // kept with the other scenes' sign-in prompt; the intro never opens it
    GCROSS = 6,
    LOADING = 7,
};

class IntroUIManager : public PanelManager<IntroUIManager, UI_INTRO> {
public:
    static const Bindings& panelTable();

protected:
    Bindings panelNames() const override { return panelTable(); }
    std::vector<UI_INTRO> screenPanels() const override { return {UI_INTRO::INTRO, UI_INTRO::LOADING}; }
};

}  // namespace velmora
