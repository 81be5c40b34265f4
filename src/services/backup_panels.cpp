/*
 * Wires the buttons of the backup pop-ups and turns a touch into a word passed to
 * callback_on_touch; what follows from the word is left to the listener. The result pop-up draws
 * its layout, label and reported word from one table row, picked by the kind that setData()
 * stores.
 */
#include "services/backup_panels.hpp"

#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "services/services_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<PopupDataBackup> registerPopupDataBackup{"PopupDataBackup"};
RegisterComponent<PopupDataSave> registerPopupDataSave{"PopupDataSave"};
RegisterComponent<PopupDataLoad> registerPopupDataLoad{"PopupDataLoad"};
RegisterComponent<PopupDataBackupResult> registerPopupDataBackupResult{"PopupDataBackupResult"};

using services_panel::CANCEL;
using services_panel::CLICK;

template <class Panel>
void report(Panel* p, std::string_view kind) {
    // Calling an empty std::function throws, so a touch with no listener set is dropped here.
    if (p->callback_on_touch) p->callback_on_touch(kind);
}

// The result pop-up's main button by kind: its place, its label and what it reports.
struct ResultLayout {
    bool showNo;
    Vec3 yesPos;
    const char* labelKey;
    const char* reports;
};
// Indexed by kind. Only row 1 shows "bt_no", and there "bt_yes" moves from x 0 to x 200.
constexpr ResultLayout RESULT_LAYOUT[3] = {
    {false, {0, -220, 0}, "exit_game", "exit"},
    {true, {200, -220, 0}, "update", "update"},
    {false, {0, -220, 0}, "bt_check", "ok"},
};
}  // namespace

void PopupDataBackup::awake() {
    onClickWithSound(*this, "bt_exit", nullptr, [this] { report(this, "close"); });
    onClickWithSound(*this, "bt_data_save", CLICK, [this] { report(this, "save"); });
    onClickWithSound(*this, "bt_data_load", CLICK, [this] { report(this, "load"); });
}

void PopupDataBackup::onEnable() {
    // Read at every enabling rather than once in awake(), so a changed id shows the next time the
    // panel opens.
    services_panel::setText(*this, "id", "ID : " + GameInfo::userId);
    services_panel::setText(*this, "server_note", services_panel::serverNote());
}

void PopupDataSave::awake() {
    onClickWithSound(*this, "bt_yes", CLICK, [this] { report(this, "save"); });
    onClickWithSound(*this, "bt_no", CANCEL, [this] { report(this, "exit"); });
}

void PopupDataLoad::awake() {
    onClickWithSound(*this, "bt_yes", CLICK, [this] { report(this, "load"); });
    onClickWithSound(*this, "bt_no", CANCEL, [this] { report(this, "exit"); });
}

void PopupDataBackupResult::awake() {
    onClickWithSound(*this, "bt_no", CANCEL, [this] { report(this, "cancel"); });
    // The row is looked up at the touch, not when the button is wired, so a later setData()
    // changes what is reported. The range is checked again because kind is public and can be set
    // without setData().
    onClickWithSound(*this, "bt_yes", CLICK,
                     [this] { report(this, RESULT_LAYOUT[kind < 0 || kind > 2 ? 2 : kind].reports); });
}

void PopupDataBackupResult::setData(int k, const std::string& text) {
    // A kind outside 0 to 2, such as -1 or 5, becomes 2: a plain message whose button reports
    // "ok".
    kind = k < 0 || k > 2 ? 2 : k;
    const ResultLayout& l = RESULT_LAYOUT[kind];
    services_panel::setText(*this, "Text", text);
    if (Node* no = find("bt_no")) no->setActive(l.showNo);
    if (Node* yes = find("bt_yes")) {
        yes->setLocalPosition(l.yesPos);
        services_panel::setText(*yes, "label", tr(l.labelKey));
    }
}

}  // namespace velmora
