// The options, and the entry points of the online services: the sign-in prompt, the data backup.
#include "lobby/loby_manager.hpp"

#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "lobby/lobby_popups.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/popup_option.hpp"
#include "lobby/ui_loby.hpp"

namespace velmora {

// Two ways out of the options: a touch closes them through on_option_touch, while a backup request
// goes to popupDataBackup, which leaves them open.
void LobyManager::popupOption() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupOption>(UI_LOBY::POPUP_OPTION)) {
        p->setData();
        p->callback_on_touch = [this](int speed) { on_option_touch(speed); };
        p->on_backup = [this] { popupDataBackup(); };
    }
}

// The speed passed by the panel is not used here; the lobby's player info is refreshed once the
// panel is hidden.
void LobyManager::on_option_touch(int) {
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_OPTION);
    if (lobby) lobby->setMyInfo();
}

void LobyManager::popupSignIn(std::string_view forWhat) {
    signInFor = forWhat;
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupSignIn>(UI_LOBY::POPUP_GOOGLE_LOGIN))
        p->callback_on_touch = [this](std::string_view k) { on_sign_in_touch(k); };
}

void LobyManager::on_sign_in_touch(std::string_view kind) {
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_GOOGLE_LOGIN);
    // Any answer but "ok" only closes the prompt, and "ok" does nothing more when no sign-in hook
    // is set.
    if (kind == "ok" && online.signIn) online.signIn(*this);
}

void LobyManager::popupDataBackup() {
    // The backup needs both a user id and a hook; if either is missing the sign-in prompt opens
    // instead.
    if (GameInfo::userId.empty() || !online.dataBackup) {
        popupSignIn("backup");
        return;
    }
    online.dataBackup(*this);
}

}  // namespace velmora
