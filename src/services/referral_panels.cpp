/*
 * Drives three lobby pop-ups: one shows the player's id and shares an invitation link, one takes
 * an inviter's id, and one announces a reward or a message. In each, awake() wires the buttons,
 * and a click either changes the panel's own nodes or goes out through callback_on_touch with a
 * short action word. The contents are written apart from that, by onEnable() or setData(), so a
 * reopened panel does not keep what it showed before. No request is sent from here; the owner of
 * the callback acts on the words.
 */
#include "services/referral_panels.hpp"

#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "services/referral_rules.hpp"
#include "services/server_client.hpp"
#include "services/services_panel.hpp"

namespace velmora {

namespace {
// Namespace-scope objects, so registration happens during static initialisation and needs no call
// from elsewhere.
RegisterComponent<PopupRecommend> registerPopupRecommend{"PopupRecommend"};
RegisterComponent<PopupRecommendInput> registerPopupRecommendInput{"PopupRecommendInput"};
RegisterComponent<PopupRecommendReward> registerPopupRecommendReward{"PopupRecommendReward"};

using services_panel::CANCEL;
using services_panel::CLICK;
}  // namespace

// ---- PopupRecommend ----

void PopupRecommend::awake() {
    // The callback is looked up at click time, so the owner may set it after awake(). The test
    // matters because calling an empty std::function throws.
    onClickWithSound(*this, "exit_bt", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("exit");
    });
    onClickWithSound(*this, "bt_copy", CLICK, [this] {
        Utility::CopyToClipboard(GameInfo::userId);
        if (Node* note = find("copy_note")) note->setActive(true);  // the sign that it copied
    });
    onClickWithSound(*this, "bt_id_enter", CLICK, [this] {
        if (callback_on_touch) callback_on_touch("id_enter");
    });
    onClickWithSound(*this, "bt_share", CLICK, [this] { share(); });
    onClickWithSound(*this, "bt_share_close", CANCEL, [this] {
        if (Node* box = find("SharePanel")) box->setActive(false);
    });
}

// Runs at each enabling, so the id and server note are read afresh and a share box or copy note
// left open earlier is hidden again.
void PopupRecommend::onEnable() {
    services_panel::setText(*this, "id", tr("my_id") + " : " + GameInfo::userId);
    services_panel::setText(*this, "server_note", services_panel::serverNote());
    if (Node* box = find("SharePanel")) box->setActive(false);
    if (Node* note = find("copy_note")) note->setActive(false);
}

// The link is built on the public base, not the API base, because other players must be able to
// open it. Without a "SharePanel" node the link is still shared; only the box is skipped.
void PopupRecommend::share() {
    const std::string link = shareLink(ServerClient::publicBase(), GameInfo::userId);
    const bool sheet = engine().platform().shareText(tr("recommend_link_text"), link);
    if (Node* box = find("SharePanel")) {
        // The box says that the link was copied only where it was; after the share sheet it names it.
        services_panel::setText(*box, "share_title", tr(sheet ? "ui_share_link" : "ui_share_copied"));
        services_panel::setText(*box, "link", link);
        box->setActive(true);
    }
}

// ---- PopupRecommendInput ----

void PopupRecommendInput::awake() {
    inputField = findComponent<InputField>("InputField");
    if (auto* bt = findComponent<Button>("bt_ok")) {
        // Earlier listeners are dropped so that one click sends the id once. The click sound is
        // played by hand below, since an empty field must return without it.
        bt->clearListeners();
        bt->onClick([this] {
            const std::string text = inputField ? inputField->text() : std::string();
            if (text.empty()) {
                // Nothing typed: nothing is sent, and the panel says what is missing.
                if (Node* note = find("empty_note")) note->setActive(true);
                return;
            }
            SoundManager::Instance().Play(CLICK);
            if (callback_on_touch) callback_on_touch("ok", text);
        });
    }
    onClickWithSound(*this, "bt_cancel", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("cancel", "");
    });
}

// Needs awake() to have run: until inputField is found, only the note is hidden and the inviter's
// id is not filled in.
void PopupRecommendInput::setData() {
    if (inputField) inputField->setText(GameInfo::recommend_id);
    if (Node* note = find("empty_note")) note->setActive(false);
}

// ---- PopupRecommendReward ----

void PopupRecommendReward::awake() {
    // Reports the kind of the latest setData(), because index is read when the button is clicked.
    onClickWithSound(*this, "bt_ok", CLICK, [this] {
        if (callback_on_touch) callback_on_touch("ok", index);
    });
}

void PopupRecommendReward::setData(int kind, const std::string& msg) {
    index = kind;
    services_panel::setText(*this, "Text", kind == 0 ? msg + " " + tr("get2") : msg);
    // Set both ways, since a panel that showed a reward may next show a refusal.
    if (Node* t3 = find("Text_3")) t3->setActive(kind == 0);
}

}  // namespace velmora
