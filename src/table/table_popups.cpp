/*
 * Wires the buttons of three pop-ups to their callbacks, fills in their texts, and plays the
 * showdown banner. awake() looks up the child nodes and binds the buttons; setData() then prepares
 * one showing, so it has to come after awake(), or the text and banner parts are still null. A
 * part that was not found is skipped.
 */
#include "table/table_popups.hpp"

#include "data/sound_manager.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "table/table_timing.hpp"

namespace velmora {

namespace {
RegisterComponent<PopupExit> registerPopupExit{"PopupExit"};
RegisterComponent<ResultMoneyCharge> registerResultMoneyCharge{"ResultMoneyCharge"};
RegisterComponent<PopupHidenChange> registerPopupHidenChange{"PopupHidenChange"};
RegisterComponent<ShowDown> registerShowDown{"ShowDown"};

// Binds the named button of a pop-up: its sound, then the kind `kind()` gives to the pop-up's callback.
template <class Panel, class Kind>
void report(Panel& panel, std::string_view button, const char* sound, Kind kind) {
    // The panel is captured by reference and its callback read at the click, so the owner may set
    // or replace callback_on_touch after awake(). kind() also runs at the click.
    onClickWithSound(panel, button, sound, [&panel, kind] {
        if (panel.callback_on_touch) panel.callback_on_touch(kind());
    });
}
}  // namespace

// ---- PopupExit ----

void PopupExit::awake() {
    if (Node* t = find("Text")) text = t->getComponent<TextBase>();
    report(*this, "bt_cancel", "button_cancel", [] { return "cancel"; });
    // exitKind is read at the click, so the answer follows the latest setData(); before the first
    // one it is empty and gives "exit".
    report(*this, "bt_ok", "button_click", [this] { return exitKind == "loby" ? "loby" : "exit"; });
}

void PopupExit::setData(const std::string& kind) {
    exitKind = kind;
    if (text) text->setText(tr(kind == "loby" ? "quit_game" : "game_exit"));
}

// ---- ResultMoneyCharge ----

void ResultMoneyCharge::awake() {
    if (Node* m = find("Money")) money = m->getComponent<TextBase>();
    report(*this, "ad_view", "button_click", [] { return "ad_view"; });
    report(*this, "bt_exit", "button_cancel", [] { return "exit"; });
}

void ResultMoneyCharge::setData(const std::string& chargeMoney) {
    std::string text = tr("charge_back_amount");
    // 7 is the length of "{money}". Only the first placeholder is replaced, and a translation
    // without one is shown unchanged.
    if (auto p = text.find("{money}"); p != std::string::npos) text.replace(p, 7, chargeMoney);
    if (money) money->setText(text);
}

// ---- PopupHidenChange ----

void PopupHidenChange::awake() {
    report(*this, "ad_view", "button_click", [] { return "ad_view"; });
    report(*this, "bt_exit", "button_cancel", [] { return "exit"; });
}

// ---- ShowDown ----

void ShowDown::awake() {
    show_ = find("show");
    down_ = find("down");
    backlight_ = find("backlight");
    plash_ = find("plash");
}

void ShowDown::setData() {
    Engine& e = engine();
    Tweens& tw = e.tweens();
    // A tween still running on a part would overwrite the starting position and alpha set below.
    for (Node* n : {show_, down_, backlight_, plash_})
        if (n) tw.killOwned(*n);
    if (show_) {
        show_->setLocalPosition({-1100, 80, 0});
        show_->setAlpha(1);
    }
    if (down_) {
        down_->setLocalPosition({1100, 80, 0});
        down_->setAlpha(1);
    }
    for (Node* n : {backlight_, plash_})
        if (n) n->setAlpha(0);

    // With all four parts present the steps add up to 1.2 s: slide in until 0.3, sound, flash up
    // until 0.5 and down until 0.7, hold until 1.0, fade out until 1.2.
    auto seq = tw.sequence(&node());
    if (show_) seq.append(tw.move(*show_, {-240, 80, 0}, 0.3f).ease(Ease::InExpo));
    if (down_) seq.join(tw.move(*down_, {254, 80, 0}, 0.3f).ease(Ease::InExpo));
    seq.appendCallback([] { SoundManager::Instance().Play("showdown"); });
    if (backlight_) seq.append(tw.fade(*backlight_, 1, 0.2f).ease(Ease::InExpo));
    if (plash_) seq.join(tw.fade(*plash_, 1, 0.2f).ease(Ease::InExpo));
    if (backlight_) seq.append(tw.fade(*backlight_, 0, 0.2f));
    if (plash_) seq.join(tw.fade(*plash_, 0, 0.2f));
    seq.appendInterval(0.3f);
    if (show_) seq.append(tw.fade(*show_, 0, 0.2f));
    if (down_) seq.join(tw.fade(*down_, 0, 0.2f));

    // The banner reports its end after a fixed 3 s.
    startTask([](ShowDown* self) -> Task {
        // self is a parameter, not a capture, because a coroutine keeps its parameters in its own
        // frame, while captures would vanish with the temporary lambda.
        co_await wait(table_timing::BANNER_CLOSE);
        if (self->callback_on_end) self->callback_on_end();
    }(this));
}

}  // namespace velmora
