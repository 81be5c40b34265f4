/*
 * Keeps `check` in step with the tick box and passes it along with "ok" when the button is
 * pressed; closing the notice is left to the callback.
 */
#include "services/intro_caution.hpp"

#include "data/sound_manager.hpp"
#include "engine/registry.hpp"
#include "services/services_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<PopupCaution> registerPopupCaution{"PopupCaution"};
}

void PopupCaution::awake() {
    toggle1 = findComponent<Toggle>("toggle1");
    if (toggle1) {
        // Takes the box's starting state, for a player who never touches it.
        check = toggle1->isOn();
        toggle1->onValueChanged([this](bool on) {
            SoundManager::Instance().Play(services_panel::CLICK);
            check = on;
        });
    }
    onClickWithSound(*this, "bt_ok", services_panel::CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("ok", check);
    });
}

}  // namespace velmora
