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

// Connects the named button of a panel: plays the sound, then reports the kind.
template <class Cb>
void connect(Component& panel, std::string_view button, const char* sound, std::string kind, Cb* callback) {
    if (auto* bt = panel.findComponent<Button>(button)) {
        std::string snd = sound;
        bt->onClick([callback, snd, kind] {
            SoundManager::Instance().Play(snd);
            if (*callback) (*callback)(kind);
        });
    }
}
}  // namespace

// ---- PopupExit ----

void PopupExit::awake() {
    if (awoken_) return;
    awoken_ = true;
    if (Node* t = find("Text")) text = t->getComponent<TextBase>();
    connect(*this, "bt_cancel", "button_cancel", "cancel", &callback_on_touch);
    if (auto* ok = findComponent<Button>("bt_ok")) {
        ok->onClick([this] {
            SoundManager::Instance().Play("button_click");
            if (callback_on_touch) callback_on_touch(exitKind == "loby" ? "loby" : "exit");
        });
    }
}

void PopupExit::setData(const std::string& kind) {
    exitKind = kind;
    if (text) text->setText(tr(kind == "loby" ? "quit_game" : "game_exit"));
}

// ---- ResultMoneyCharge ----

void ResultMoneyCharge::awake() {
    if (awoken_) return;
    awoken_ = true;
    if (Node* m = find("Money")) money = m->getComponent<TextBase>();
    connect(*this, "ad_view", "button_click", "ad_view", &callback_on_touch);
    connect(*this, "bt_exit", "button_cancel", "exit", &callback_on_touch);
}

void ResultMoneyCharge::setData(const std::string& chargeMoney) {
    std::string text = tr("charge_back_amount");
    if (auto p = text.find("{money}"); p != std::string::npos) text.replace(p, 7, chargeMoney);
    if (money) money->setText(text);
}

// ---- PopupHidenChange ----

void PopupHidenChange::awake() {
    if (awoken_) return;
    awoken_ = true;
    connect(*this, "ad_view", "button_click", "ad_view", &callback_on_touch);
    connect(*this, "bt_exit", "button_cancel", "exit", &callback_on_touch);
}

// ---- ShowDown ----

void ShowDown::awake() {
    if (awoken_) return;
    awoken_ = true;
    show_ = find("show");
    down_ = find("down");
    backlight_ = find("backlight");
    plash_ = find("plash");
}

void ShowDown::setData() {
    Engine& e = engine();
    Tweens& tw = e.tweens();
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
        co_await wait(table_timing::BANNER_CLOSE);
        if (self->callback_on_end) self->callback_on_end();
    }(this));
}

}  // namespace velmora
