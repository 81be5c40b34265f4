#include "engine/input.hpp"

#include "engine/engine.hpp"
#include "engine/ui.hpp"

#include <cmath>

namespace velmora {

const char* toString(TouchResult r) {
    switch (r) {
        case TouchResult::Clicked: return "clicked";
        case TouchResult::Disabled: return "disabled";
        case TouchResult::Blocked: return "blocked";
        case TouchResult::Hidden: return "hidden";
        case TouchResult::NotFound: return "not found";
        case TouchResult::NoTarget: return "no target";
    }
    return "?";
}

namespace {
template <class T>
T* nearestUp(Node* n) {
    for (; n; n = n->parent())
        if (auto* c = n->getComponent<T>(); c && c->enabled()) return c;
    return nullptr;
}
}  // namespace

void Input::beginFrame() {
    began_ = nBegan_;
    ended_ = nEnded_;
    back_ = nBack_;
    close_ = nClose_;
    closeTaken_ = false;
    overUI_ = nBegan_ ? nOverUI_ : overUI_;
    if (nBegan_) {
        world_ = nWorld_;
        screen_ = nScreen_;
        touched_ = nTouched_;
    }
    held_ = down_;
    secondary_ = nSecondary_;
    secondaryWorld_ = nSecondaryWorld_;
    nSecondary_ = false;
    nBegan_ = nEnded_ = nBack_ = nOverUI_ = nClose_ = false;
    nTouched_ = Ref<Node>();
}

void Input::secondaryPressAt(Vec2 world) {
    engine_.requestFrame();
    nSecondary_ = true;
    nSecondaryWorld_ = world;
}

void Input::pressAt(Vec2 world, Vec2 screen) {
    engine_.requestFrame();
    HitResult hit = engine_.hitTest(world);
    down_ = true;
    dragging_ = false;
    pressWorld_ = lastWorld_ = world;
    nBegan_ = true;
    nWorld_ = world;
    nScreen_ = screen;
    nTouched_ = hit.node;
    nOverUI_ = hit.graphic != nullptr;
    Selectable* target = nearestUp<Selectable>(hit.node);
    if (InputField* f = focus_.get(); f && static_cast<Selectable*>(f) != target) f->endEdit();
    pressTarget_ = target;
    scrollTarget_ = nearestUp<ScrollRect>(hit.node);
    if (target && target->interactable()) target->pointerDown();
    if (hit.collider && hit.collider->onTouch) {
        auto f = hit.collider->onTouch;
        f();
    }
}

void Input::moveTo(Vec2 world) {
    if (!down_) return;
    ScrollRect* scroll = scrollTarget_.get();
    if (!scroll) {
        lastWorld_ = world;
        return;
    }
    Vec2 localNow = scroll->node().worldToLocal(world);
    Vec2 localLast = scroll->node().worldToLocal(lastWorld_);
    Vec2 localStart = scroll->node().worldToLocal(pressWorld_);
    if (!dragging_ && std::fabs(localNow.y - localStart.y) > 12.0f) {
        dragging_ = true;
        if (Selectable* t = pressTarget_.get()) t->pointerUp();
        pressTarget_ = Ref<Selectable>();
    }
    if (dragging_) scroll->scrollBy(localNow.y - localLast.y);
    lastWorld_ = world;
}

void Input::releaseAt(Vec2 world) {
    engine_.requestFrame();
    if (!down_) return;
    down_ = false;
    nEnded_ = true;
    Selectable* target = pressTarget_.get();
    pressTarget_ = Ref<Selectable>();
    scrollTarget_ = Ref<ScrollRect>();
    if (!target || dragging_) return;
    target->pointerUp();
    HitResult hit = engine_.hitTest(world);
    if (nearestUp<Selectable>(hit.node) == target && target->interactable()) target->click();
}

void Input::wheel(Vec2 world, float steps) {
    HitResult hit = engine_.hitTest(world);
    if (ScrollRect* s = nearestUp<ScrollRect>(hit.node)) s->scrollBy(-steps * s->scrollSensitivity);
}

void Input::backKey() {
    engine_.requestFrame();
    if (InputField* f = focus_.get()) {
        f->endEdit();  // Escape first leaves the text field
        return;
    }
    nBack_ = true;
}

void Input::closeKey() {
    engine_.requestFrame();
    nClose_ = true;
}

void Input::textTyped(std::string_view utf8) {
    if (InputField* f = focus_.get()) f->type(utf8);
}
void Input::backspaceKey() {
    if (InputField* f = focus_.get()) f->backspace();
}
void Input::enterKey() {
    if (InputField* f = focus_.get()) f->endEdit();
}

InputField* Input::focused() const { return focus_.get(); }

void Input::setFocus(InputField* field) {
    InputField* old = focus_.get();
    if (old == field) return;
    focus_ = field;
    if (old) old->endEdit();
    engine_.setTextInput(field != nullptr);
}

void Input::clearFocus(InputField* field) {
    if (focus_.get() != field) return;
    focus_ = Ref<InputField>();
    engine_.setTextInput(false);
}

}  // namespace velmora
