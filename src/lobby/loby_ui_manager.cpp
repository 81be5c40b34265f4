/*
 * Ties the lobby's page values to nodes of the layout and tells whether a large pop-up covers the
 * lobby. awake() walks panelTable() and fills ui_objects, the map that later page lookups depend
 * on. The same table also answers panelNames() for the base class, so a new page needs an enum
 * value and a row here, and its node must carry exactly the name in that row.
 */
#include "lobby/loby_ui_manager.hpp"

#include "engine/log.hpp"
#include "engine/registry.hpp"

namespace velmora {

namespace {
RegisterComponent<LobyUIManager> registerLobyUIManager{"LobyUIManager"};
}  // namespace

void LobyUIManager::awake() {
    ui_objects.clear();
    for (const auto& [page, name] : panelTable()) {
        Node* n = node().findOptional(name);
        // The deep search runs only when the first lookup finds nothing, so a panel nested further
        // down is still bound.
        if (!n) n = node().findDeep(name);
        if (n)
            ui_objects[page] = Ref<Node>(n);
        else
            logError("LobyUIManager: no panel '{}'", name);
    }
}

// Small confirmations are not in the list. LUCKY_BOX_AD, for example, opens while LUCKY_BOX is
// still shown, so the box itself already gives true.
bool LobyUIManager::largePopupOpen() const {
    // The lucky box's result stands in for the box until the box opens again.
    for (UI_LOBY page : {UI_LOBY::POPUP_COFFER, UI_LOBY::BANKRUPTCY, UI_LOBY::POPUP_OPTION, UI_LOBY::LUCKY_BOX,
                         UI_LOBY::LUCKY_BOX_RESULT, UI_LOBY::POPUP_RANKING, UI_LOBY::POPUP_MORE_GAME,
                         UI_LOBY::POPUP_RECOMMEND, UI_LOBY::POPUP_RECOMMEND_REWARD})
        if (isShown(page)) return true;
    return false;
}

// The table is built on the first call and kept for the whole run, so the returned reference stays
// valid.
const LobyUIManager::Bindings& LobyUIManager::panelTable() {
    static const Bindings table = {
        {UI_LOBY::LOBY, "Loby"},
        {UI_LOBY::POPUP_MORE_GAME, "MoreGame"},
        {UI_LOBY::POPUP_RECOMMEND, "Recommend"},
        {UI_LOBY::POPUP_RECOMMEND_INPUT, "RecommendIdInput"},
        {UI_LOBY::POPUP_RECOMMEND_REWARD, "RecommendReward"},
        {UI_LOBY::BANKRUPTCY, "Bankruptcy"},
        {UI_LOBY::STORE, "NewStore"},
        {UI_LOBY::STORE_EN, "StoreEn"},
        {UI_LOBY::POPUP_DAY_GIFT_ITEM, "DayGiftItem"},
        {UI_LOBY::POPUP_AD_VIEW, "PopupADView"},
        {UI_LOBY::POPUP_COFFER, "PopupCoffer"},
        {UI_LOBY::POPUP_COFFER_AD, "PopupCofferAD"},
        {UI_LOBY::POPUP_COFFER_RESULT, "PopupCofferResult"},
        {UI_LOBY::POPUP_OPTION, "PopupOption"},
        {UI_LOBY::POPUP_DATA_BACKUP, "PopupDataBackup"},
        {UI_LOBY::POPUP_DATA_SAVE, "PopupDataSave"},
        {UI_LOBY::POPUP_DATA_LOAD, "PopupDataLoad"},
        {UI_LOBY::POPUP_DATA_BACKUP_RESULT, "PopupDataBackupResult"},
        {UI_LOBY::POPUP_RATING, "Rating"},
        {UI_LOBY::POPUP_PLAY_LIMIT, "PlayLimit"},
        {UI_LOBY::POPUP_PLAY_LIMIT_CONFIRM, "PlayLimitConfirm"},
        {UI_LOBY::POPUP_RANKING, "PopupRanking"},
        {UI_LOBY::POPUP_HAND_HISTORY, "PopupHandHistory"},
        {UI_LOBY::LUCKY_BOX, "LuckyBox"},
        {UI_LOBY::LUCKY_BOX_AD, "LuckyBoxAD"},
        {UI_LOBY::LUCKY_BOX_RESULT, "LuckyBoxResult"},
        {UI_LOBY::POPUP_ROOM_SETUP_VIP, "RoomSetupVip"},
        {UI_LOBY::POPUP_REVIEW, "PopupReview"},
        {UI_LOBY::POPUP_CARD_CHOICE, "PopupCardChoice"},
        {UI_LOBY::POPUP_EXIT, "PopupExit"},
        {UI_LOBY::POPUP_GOOGLE_LOGIN, "PopupGoogleLogin"},
        {UI_LOBY::LOADING, "Loading"},
    };
    return table;
}

}  // namespace velmora
