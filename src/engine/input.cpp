/*
 * Turns touches, wheel and keys into clicks, scrolling and text entry, and keeps a per-frame
 * snapshot of the input. Events set pending fields (those with an n prefix), which beginFrame()
 * publishes and then clears; clicks and scrolling, by contrast, take effect inside the event call
 * itself. A press remembers the control and scroll area under it, a long enough vertical move
 * turns it into a drag, and a release clicks only if no drag began and the same control is still
 * hit. Keyboard use rests on the same hit test, so a covered button cannot be reached by key
 * either.
 */
#include "engine/input.hpp"

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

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
    // Starts at the node itself, so a touch on a label inside a button finds the button. Disabled
    // components are passed over and the climb goes on. A null node gives null, which lets callers
    // pass a missed hit straight in.
    for (; n; n = n->parent())
        if (auto* c = n->getComponent<T>(); c && c->enabled()) return c;
    return nullptr;
}
}  // namespace

void Input::beginFrame() {
    // The focus leaves a button that went away, turned disabled or was covered by a pop-up.
    if (Selectable* f = keyFocus_.get(); f && !reaches(*f)) setKeyFocus(nullptr);
    // The focused control is gone but its mark still exists; this removes the mark.
    if (!keyFocus_.get() && focusMark_.get()) setKeyFocus(nullptr);
    began_ = nBegan_;
    ended_ = nEnded_;
    back_ = nBack_;
    close_ = nClose_;
    closeTaken_ = false;
    // Without a new press, the answer of the last one stands, as do its position and node below.
    overUI_ = nBegan_ ? nOverUI_ : overUI_;
    if (nBegan_) {
        world_ = nWorld_;
        screen_ = nScreen_;
        touched_ = nTouched_;
    }
    // A press and release that both arrive between two frames show up as began and ended with held
    // false.
    held_ = down_;
    secondary_ = nSecondary_;
    secondaryWorld_ = nSecondaryWorld_;
    nSecondary_ = false;
    // Cleared after the copy, so an event is reported for one frame only.
    nBegan_ = nEnded_ = nBack_ = nOverUI_ = nClose_ = false;
    nTouched_ = Ref<Node>();
}

// Only records the position: no hit test is made and no control is pressed.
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
    // Pressing anywhere but the edited field ends the edit; pressing the field itself keeps it.
    if (InputField* f = focus_.get(); f && static_cast<Selectable*>(f) != target) f->endEdit();
    pressTarget_ = target;
    scrollTarget_ = nearestUp<ScrollRect>(hit.node);
    if (target && target->interactable()) target->pointerDown();
    if (hit.collider && hit.collider->onTouch) {
        // The copy keeps the running function alive even if the handler replaces onTouch or
        // removes the collider.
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
    // Distances are measured in the scroll area's own units, so the threshold follows its scale.
    Vec2 localNow = scroll->node().worldToLocal(world);
    Vec2 localLast = scroll->node().worldToLocal(lastWorld_);
    Vec2 localStart = scroll->node().worldToLocal(pressWorld_);
    // Only vertical movement counts. Moves to 5, 10 and 15 from the start begin the drag at 15,
    // and the first scroll is 5, not 15, because lastWorld_ advances on each move.
    if (!dragging_ && std::fabs(localNow.y - localStart.y) > 12.0f) {
        dragging_ = true;
        if (Selectable* t = pressTarget_.get()) t->pointerUp();
        // Dropping the target here means the release cannot click it.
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
    // The press state is cleared before click() runs, so a handler that feeds in new input does
    // not meet the old press.
    pressTarget_ = Ref<Selectable>();
    scrollTarget_ = Ref<ScrollRect>();
    if (!target || dragging_) return;
    target->pointerUp();
    // Tests again at the release point: sliding off the control, or having it covered or disabled
    // meanwhile, cancels the click.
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
    // Reached only with no field in edit, so leaving a field and going back take two presses.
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

// --- the keyboard's play keys ---

bool Input::isKeyName(std::string_view name) {
    if (name == "enter" || name == "escape" || name == "tab" || name == "shift+tab") return true;
    // Letters must be lower case: "a" is a key name, "A" is not. The cast is needed because
    // isdigit is undefined for negative char values.
    return name.size() == 1 &&
           (std::isdigit(static_cast<unsigned char>(name[0])) || (name[0] >= 'a' && name[0] <= 'z'));
}

namespace {
// Walks parents before children and skips an inactive node with its whole subtree. Text fields are
// left out, though their children are still visited.
void collectControls(Node& n, std::vector<Selectable*>& out) {
    if (n.destroyed() || !n.activeInHierarchy()) return;
    if (auto* s = n.getComponent<Selectable>(); s && s->enabled() && !dynamic_cast<InputField*>(s)) out.push_back(s);
    for (std::size_t i = 0; i < n.childCount(); ++i) collectControls(*n.child(i), out);
}

// The focus mark: a bright frame just outside the button's picture, drawn over the button as its last
// child, so it moves, fades and hides with the button. Thickness in the button's local units.
void buildFocusMark(Node& mark, Rect r, float thickness) {
    const Color gold{1.0f, 0.83f, 0.0f, 1.0f}, dark{0.05f, 0.05f, 0.05f, 1.0f};
    auto bar = [&](Vec2 centre, Vec2 size, Color c) {
        Node& b = mark.createChild("FocusBar");
        b.setLocalPosition({centre.x, centre.y, 0});
        b.setSize(size);
        auto& img = b.addComponent<Image>();
        img.setColor(c);
        // The bars take no part in hit tests, so the frame does not catch touches meant for what
        // lies under it.
        img.setRaycastTarget(false);
    };
    const float t = thickness, cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // A dark line inside the gold one keeps the frame visible on light and dark buttons alike.
    for (auto [inset, c, w] : {std::tuple{0.0f, gold, t}, std::tuple{t, dark, t / 3}}) {
        // For a picture from x -50 to 50 and t = 6, the gold bars cover -56 to -50 on the left,
        // and the dark ones, inset by 6 and 2 wide, cover -50 to -48.
        const float x0 = r.x - t + inset, x1 = r.x + r.w + t - inset, y0 = r.y - t + inset, y1 = r.y + r.h + t - inset;
        bar({cx, y1 - w / 2}, {x1 - x0, w}, c);
        bar({cx, y0 + w / 2}, {x1 - x0, w}, c);
        bar({x0 + w / 2, cy}, {w, y1 - y0}, c);
        bar({x1 - w / 2, cy}, {w, y1 - y0}, c);
    }
}
}  // namespace

// Asks what a touch at the control's own touch point would hit. A pop-up above it takes the hit,
// so the answer is false; a hit on the control's own child still counts.
bool Input::reaches(Selectable& s) {
    if (!s.isActiveAndEnabled() || !s.interactable()) return false;
    HitResult hit = engine_.hitTest(engine_.nodeTouchPoint(s.node()));
    return hit.node && nearestUp<Selectable>(hit.node) == &s;
}

// Gathers controls from the scene, if there is one, and the persistent root, then returns the
// reachable ones from top to bottom. The pointers are raw, so use the list at once.
std::vector<Selectable*> Input::reachableControls() {
    std::vector<Selectable*> all;
    if (Scene* sc = engine_.scene()) collectControls(sc->root(), all);
    collectControls(engine_.persistentRoot(), all);
    struct At {
        Selectable* s;
        Vec2 p;
    };
    std::vector<At> found;
    for (Selectable* s : all)
        if (reaches(*s)) found.push_back({s, engine_.worldToScreen(engine_.nodeTouchPoint(s->node()))});
    // Rows a few pixels apart count as one row, so buttons laid out side by side go left to right.
    std::stable_sort(found.begin(), found.end(), [](const At& a, const At& b) {
        if (std::fabs(a.p.y - b.p.y) > 8.0f) return a.p.y < b.p.y;
        return a.p.x < b.p.x;
    });
    std::vector<Selectable*> out;
    for (const At& a : found) out.push_back(a.s);
    return out;
}

void Input::setKeyFocus(Selectable* target) {
    // The old mark goes first, so at most one is shown. Null ends here with both references empty;
    // a target without a graphic keeps the focus but gets no mark.
    if (Node* m = focusMark_.get()) m->destroy();
    focusMark_ = Ref<Node>();
    keyFocus_ = target;
    if (!target) return;
    Graphic* g = target->targetGraphic();
    if (!g) return;
    Node& mark = target->node().createChild("KeyFocusMark");
    const Rect r = g->localRect();
    // Six reference pixels on the canvas; world-sized buttons get the same share of their height.
    const bool inWorld = dynamic_cast<SpriteRenderer*>(g) || dynamic_cast<TextMesh*>(g);
    const float thickness = inWorld ? 0.06f : 6.0f;
    buildFocusMark(mark, r, thickness);
    focusMark_ = &mark;
}

// Runs the callback at once if shortcuts are already shown, otherwise keeps it for
// showShortcuts().
void Input::whenShortcutsShown(std::function<void()> show) {
    if (shortcutsShown()) {
        show();
        return;
    }
    onShortcutsShown_.push_back(std::move(show));
}

void Input::showShortcuts() {
    if (shortcutsShown_) return;
    shortcutsShown_ = true;
    // The flag is set and the list moved out before the calls, so a callback that registers
    // another one has it run directly and does not change the list being looped over.
    auto waiting = std::move(onShortcutsShown_);
    onShortcutsShown_.clear();
    for (auto& f : waiting) f();
}

// The order matters: Escape comes first, then a field in edit, and only then the controls. The
// result tells whether the key was used.
bool Input::keyPress(std::string_view name) {
    engine_.requestFrame();
    if (name == "escape") {
        backKey();
        return true;
    }
    if (InputField* f = focus_.get()) {
        // A text field being edited takes the keys; Enter ends the edit.
        if (name == "enter") f->endEdit();
        return name == "enter";
    }
    std::vector<Selectable*> controls = reachableControls();
    if (name == "tab" || name == "shift+tab") {
        showShortcuts();
        if (controls.empty()) return false;
        auto at = std::find(controls.begin(), controls.end(), keyFocus_.get());
        const int n = static_cast<int>(controls.size());
        // Adding n - 1 steps back without a negative remainder. With three controls, Tab from
        // index 2 gives 3 % 3 = 0, and Shift+Tab from 0 gives 2 % 3 = 2. Without a current
        // position, Tab starts at the first and Shift+Tab at the last.
        int i = at == controls.end() ? (name == "tab" ? 0 : n - 1)
                                     : (static_cast<int>(at - controls.begin()) + (name == "tab" ? 1 : n - 1)) % n;
        setKeyFocus(controls[static_cast<std::size_t>(i)]);
        return true;
    }
    if (name == "enter") {
        Selectable* target = keyFocus_.get();
        // A focused control that can no longer be reached is not clicked; the default buttons are
        // tried instead.
        if (target && std::find(controls.begin(), controls.end(), target) == controls.end()) target = nullptr;
        // The order of the names sets the priority: an earlier name wins wherever its button
        // stands on the screen.
        for (std::string_view wanted : DEFAULT_BUTTONS) {
            if (target) break;
            for (Selectable* s : controls)
                if (s->node().name() == wanted) {
                    target = s;
                    break;
                }
        }
        if (!target) return false;
        target->click();
        return true;
    }
    showShortcuts();
    // If two controls share a key, the first in screen order gets the click.
    for (Selectable* s : controls)
        if (std::find(s->shortcutKeys.begin(), s->shortcutKeys.end(), name) != s->shortcutKeys.end()) {
            s->click();
            return true;
        }
    return false;
}

Selectable* Input::keyFocus() const { return keyFocus_.get(); }

InputField* Input::focused() const { return focus_.get(); }

void Input::setFocus(InputField* field) {
    InputField* old = focus_.get();
    if (old == field) return;
    // Switched before the old field ends its edit, so a clearFocus(old) made during endEdit()
    // finds another field in focus and leaves it alone.
    focus_ = field;
    if (old) old->endEdit();
    engine_.setTextInput(field != nullptr);
}

void Input::clearFocus(InputField* field) {
    // A field that does not hold the focus cannot take it from the one that does.
    if (focus_.get() != field) return;
    focus_ = Ref<InputField>();
    engine_.setTextInput(false);
}

}  // namespace velmora
