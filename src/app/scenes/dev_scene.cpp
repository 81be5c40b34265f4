// DevScene: a small scene that exercises the engine on screen: texts in both languages and a money text
// with colour tags, a blinking text, a looping tween, a card turning about its vertical axis, a chip
// moving with the mover, buttons (one disabled), the loading overlay and a scene change.
#include "core/whatoo_utility.hpp"
#include "data/sound_manager.hpp"
#include "engine/engine.hpp"
#include "engine/loading.hpp"
#include "engine/registry.hpp"
#include "engine/ui.hpp"
#include "fx/c_moving_object.hpp"

namespace velmora {
namespace {

// The card turn of the table: to edge-on in the first half (back shown), face shown from the moment
// it is edge-on, back to the starting angle at the end.
Task turnCard(Node* card, double duration, std::string face) {
    auto* sprite = card->getComponent<SpriteRenderer>();
    Vec3 start = card->localRotation();
    double began = Engine::current().time();
    for (;;) {
        double e = Engine::current().time() - began;
        if (e > duration) break;
        if (e <= duration / 2) {
            card->setLocalRotation({start.x, float(start.y + (90 - start.y) * e / (duration / 2)), start.z});
        } else {
            if (sprite && sprite->spriteName() != face) sprite->setSprite(face);
            card->setLocalRotation({0, float(90 + (start.y - 90) * (e - duration / 2) / (duration / 2)), 0});
        }
        co_await nextFrame();
    }
    card->setLocalRotation(start);
}

Task cardShow(Node* card) {
    for (;;) {
        co_await wait(1.0);
        co_await turnCard(card, 0.6, "c_1");
        co_await wait(1.0);
        co_await turnCard(card, 0.6, "card_back");
    }
}

Task chipShow(CMovingObject* mover) {
    bool out = true;
    for (;;) {
        mover->begin = out ? Vec2{-7.5f, -0.6f} : Vec2{-3.0f, -0.6f};
        mover->to = out ? Vec2{-3.0f, -0.6f} : Vec2{-7.5f, -0.6f};
        mover->duration = 0.7f;
        mover->run("coin");
        out = !out;
        co_await wait(1.4);
    }
}

class DevScene : public Component {
public:
    void awake() override {
        counter_ = findComponent<UIText>("Counter");
        money_ = findComponent<UIText>("Money");
        overlay_ = find("Loading");
        box_ = find("box");
        card_ = find("card");
        chip_ = find("chip");
    }

    void start() override {
        if (money_) money_->setText(WhaTooUtility::getMoneyText("1234567890000", true));
        showCount();
        onClickWithSound(*this, "bt_ok", "button_click", [this] {
            ++touches_;
            showCount();
        });
        onClickWithSound(*this, "bt_lang", "button_click", [this] {
            auto& lang = engine().language();
            lang.setLocale(lang.locale() == "ko" ? "en" : "ko");
            showCount();
        });
        onClickWithSound(*this, "bt_loading", "button_click", [this] {
            if (!overlay_) return;
            overlay_->setActive(true);
            if (auto* loading = overlay_->getComponent<Loading>()) {
                loading->callback_on_touch = [this](int) { overlay_->setActive(false); };
                loading->setData(1, 2.0);
            }
        });
        onClickWithSound(*this, "bt_scene", "button_click", [] { SceneLoading::loadThrough("DevScene"); });
        if (auto* b = findComponent<Button>("bt_disabled")) b->setInteractable(false);
        if (box_)
            engine().tweens().scale(*box_, {1.25f, 1.25f, 1}, 0.6f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo);
        if (card_) startTask(cardShow(card_));
        if (chip_)
            if (auto* mover = chip_->getComponent<CMovingObject>()) startTask(chipShow(mover));
    }

    void update(float) override {
        if (engine().input().backPressed()) engine().quit();
    }

private:
    void showCount() {
        if (counter_) counter_->setText(tr("dev_counter") + " " + std::to_string(touches_));
    }
    int touches_ = 0;
    UIText* counter_ = nullptr;
    UIText* money_ = nullptr;
    Node* overlay_ = nullptr;
    Node* box_ = nullptr;
    Node* card_ = nullptr;
    Node* chip_ = nullptr;
};

RegisterScene<DevScene> registerDevScene{"DevScene"};

}  // namespace
}  // namespace velmora
