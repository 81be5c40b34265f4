#pragma once
// Touches (the mouse's left button or a finger, as the primary press), the back key (Escape, the
// Android back key), the window's close button, text typing and the keyboard's play keys (Tab and
// Shift+Tab move a visible focus mark through the buttons that can be touched now, Enter presses the
// focused button or else the default button of what is on top, a digit or letter presses the shown
// button that has it as a shortcut). Presses are routed to buttons, toggles, input fields, scroll lists
// and colliders as they arrive; the per-frame flags below tell controllers what happened since the
// previous frame.

#include "engine/math.hpp"
#include "engine/node.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Engine;
class InputField;
class ScrollRect;
class Selectable;

enum class TouchResult {
    Clicked,   // the touch reached the object (its button, toggle, field or collider)
    Disabled,  // it reached the object, whose control is not interactable: nothing happened
    Blocked,   // something else lies on top of the object and took the touch
    Hidden,    // the object exists but is not active
    NotFound,  // no object of that name
    NoTarget,  // nothing under the object takes touches
};
const char* toString(TouchResult r);

class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // --- what happened since the previous frame ---
    bool touchBegan() const { return began_; }
    bool touchEnded() const { return ended_; }
    bool touchHeld() const { return held_; }
    Vec2 touchWorld() const { return world_; }  // where the last press was, in world units
    Vec2 touchScreen() const { return screen_; }
    // The press landed on a UI element (a picture or text that takes touches), not on the table.
    bool touchOverUI() const { return overUI_; }
    Node* touchedNode() const { return touched_.get(); }
    bool backPressed() const { return back_; }
    // A second kind of press this frame, which asks about a thing rather than acting on it: the
    // right mouse button, or a script's hold. Where it was, in world units.
    bool secondaryPressed() const { return secondary_; }
    Vec2 secondaryWorld() const { return secondaryWorld_; }
    // The window's close button was pressed. A scene that asks first takes the request
    // (takeCloseRequest); one nobody took quits the game at the end of the frame.
    bool closeRequested() const { return close_; }
    bool takeCloseRequest() {
        if (!close_) return false;
        closeTaken_ = true;
        return true;
    }
    bool closeTaken() const { return closeTaken_; }

    // --- events (the window, or scripted) ---
    void pressAt(Vec2 world, Vec2 screen = {});
    void moveTo(Vec2 world);
    void releaseAt(Vec2 world);
    void wheel(Vec2 world, float steps);
    void backKey();
    void secondaryPressAt(Vec2 world);
    void closeKey();
    void textTyped(std::string_view utf8);
    void backspaceKey();
    void enterKey();
    // A key by name (see isKeyName). Returns whether anything answered it: the back key always does;
    // Tab needs a button to move to, Enter a button to press, a digit or letter a shown button with it
    // as a shortcut.
    bool keyPress(std::string_view name);
    // "enter", "escape", "tab", "shift+tab", "0".."9", "a".."z" (lower case).
    static bool isKeyName(std::string_view name);
    // The button the focus mark is on (null when none).
    Selectable* keyFocus() const;
    // A play key has been pressed in this run: the buttons show their shortcut keys from then on.
    bool shortcutsShown() const { return shortcutsShown_ || alwaysShowShortcuts_; }
    void setAlwaysShowShortcuts(bool on) { alwaysShowShortcuts_ = on; }
    // Runs `show` once the shortcuts are to be shown: now, when they already are, else at the first
    // play key. A panel passes a function that checks its objects still exist.
    void whenShortcutsShown(std::function<void()> show);
    // The buttons a key can reach now: shown, interactable and not covered at their middle, in reading
    // order (top to bottom, then left to right).
    std::vector<Selectable*> reachableControls();
    // Buttons that Enter presses when nothing is focused, first found first: a pop-up's confirmation,
    // then the table's Next.
    static constexpr std::string_view DEFAULT_BUTTONS[] = {"bt_ok", "bt_yes", "Next", "bt_exit"};

    InputField* focused() const;
    void setFocus(InputField* field);
    void clearFocus(InputField* field);

    // Clears the per-frame flags; events that arrived since the last frame become visible.
    void beginFrame();

private:
    Engine& engine_;
    // Seen by the current frame.
    bool began_ = false, ended_ = false, held_ = false, back_ = false, overUI_ = false;
    bool close_ = false, closeTaken_ = false;
    Vec2 world_{}, screen_{};
    bool secondary_ = false, nSecondary_ = false;
    Vec2 secondaryWorld_{}, nSecondaryWorld_{};
    Ref<Node> touched_;
    // Gathered for the next frame.
    bool nBegan_ = false, nEnded_ = false, nBack_ = false, nOverUI_ = false, nClose_ = false;
    Vec2 nWorld_{}, nScreen_{};
    Ref<Node> nTouched_;
    // The press in progress.
    bool down_ = false;
    Ref<Selectable> pressTarget_;
    Ref<ScrollRect> scrollTarget_;
    Vec2 pressWorld_{}, lastWorld_{};
    bool dragging_ = false;
    Ref<InputField> focus_;
    Ref<Selectable> keyFocus_;
    Ref<Node> focusMark_;
    bool shortcutsShown_ = false, alwaysShowShortcuts_ = false;
    std::vector<std::function<void()>> onShortcutsShown_;
    void showShortcuts();
    void setKeyFocus(Selectable* target);
    bool reaches(Selectable& s);
};

}  // namespace velmora
