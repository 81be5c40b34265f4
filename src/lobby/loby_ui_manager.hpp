#pragma once
// The lobby's panel manager: every value of UI_LOBY is bound, when the scene starts, to the panel
// object of its name below the lobby's canvas; show(), hide() and get_uipage() as for every scene.
#include "fx/panel_manager.hpp"

namespace velmora {

enum class UI_LOBY {
    LOBY,
    POPUP_MORE_GAME,
    POPUP_RECOMMEND,
    POPUP_RECOMMEND_INPUT,
    POPUP_RECOMMEND_REWARD,
    BANKRUPTCY,
    STORE,
    STORE_EN,
    POPUP_DAY_GIFT_ITEM,
    POPUP_AD_VIEW,
    POPUP_COFFER,
    POPUP_COFFER_AD,
    POPUP_COFFER_RESULT,
    POPUP_OPTION,
    POPUP_DATA_BACKUP,
    POPUP_DATA_SAVE,
    POPUP_DATA_LOAD,
    POPUP_DATA_BACKUP_RESULT,
    POPUP_RATING,
    POPUP_PLAY_LIMIT,
    POPUP_PLAY_LIMIT_CONFIRM,
    POPUP_RANKING,
    POPUP_HAND_HISTORY,
    LUCKY_BOX,
    LUCKY_BOX_AD,
    LUCKY_BOX_RESULT,
    POPUP_ROOM_SETUP_VIP,
    POPUP_REVIEW,
    POPUP_CARD_CHOICE,
    POPUP_EXIT,
    POPUP_GOOGLE_LOGIN,
    LOADING,
};

class LobyUIManager : public PanelManager<LobyUIManager, UI_LOBY> {
public:
    // Every panel and the name of its object in the layout.
    static const Bindings& panelTable();

    // Panels are the canvas's own children, found there first: a lobby button may carry the same
    // name as the panel it opens ("MoreGame", "Recommend").
    void awake() override;

    // One of the large pop-ups is shown (coffer, refill, options, lucky box or its result, ranking,
    // more games, referral): the lobby's own surface is not the one the player works on.
    bool largePopupOpen() const;

protected:
    Bindings panelNames() const override { return panelTable(); }
    std::vector<UI_LOBY> screenPanels() const override { return {UI_LOBY::LOBY}; }
};

}  // namespace velmora
