#pragma once
// Interactive pieces: buttons, toggles (with exclusive groups), input fields, a vertical scroll list
// and box colliders for touches on world objects.
//
// A touch goes to the topmost thing under it that takes touches: a graphic with raycastTarget (on the
// canvas or in the world) or an enabled collider. The nearest Button, Toggle or InputField on that
// object or above it receives the touch; a disabled one swallows it without acting. Hidden objects
// take no touches.

#include "engine/graphics.hpp"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // The graphic tinted for the pressed and disabled looks: the object's own Image or text.
    Graphic* targetGraphic() const;

    virtual void pointerDown() {
        pressed_ = true;
        refreshTint();
    }
    virtual void pointerUp() {
        pressed_ = false;
        refreshTint();
    }
    // A press and release on this object.
    virtual void click() = 0;

    void onEnable() override { refreshTint(); }
    void onDisable() override {
        pressed_ = false;
        refreshTint();
    }
    void configure(const Json& j) override;

    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Pictures for the pressed and disabled looks (instead of a tint), e.g. "btn_green_pressed".
    std::string pressedSprite, disabledSprite;
    // Keys that press this control while it is shown and nothing covers it ("1", "c"; lower case).
    std::vector<std::string> shortcutKeys;

protected:
    void refreshTint();
    bool interactable_ = true;
    bool pressed_ = false;
    Sprite normalSprite_;
};

class Button : public Selectable {
public:
    // Adds a listener; all listeners run on each click, in the order added.
    void onClick(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Runs the listeners when the button is interactable and shown.
    void click() override;
    std::unique_ptr<Component> clone() const override;

private:
    std::vector<std::function<void()>> listeners_;
};

class Toggle;

// Toggles in a group exclude each other: turning one on turns the others off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void configure(const Json& j) override;
    void notifyOn(Toggle& on, bool notify);
    bool anyOn() const;
    Toggle* activeToggle() const;
    void add(Toggle* t);
    void remove(Toggle* t);
    void onDestroy() override;
    int countOn() const;
    bool switching() const { return switching_; }

private:
    std::vector<Toggle*> toggles_;
    bool switching_ = false;
};

class Toggle : public Selectable {
public:
    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear of a change (others in the group first, then this one).
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }
    void onValueChanged(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_; }
    void click() override;

    void awake() override;
    void onDestroy() override;
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showState();
    bool isOn_ = false;
    std::string groupName_, checkmarkName_ = "Checkmark";
    ToggleGroup* group_ = nullptr;
    std::vector<std::function<void(bool)>> listeners_;
};

// A text field: a touch focuses it and starts text input; typed text goes in, Backspace removes the last
// character, Enter (or a touch elsewhere) ends the edit. The text shows in the child "Text", the hint in
// "Placeholder" while empty.
class InputField : public Selectable {
public:
    enum class Content { Standard, Integer, Alphanumeric };
    Content content = Content::Standard;
    int characterLimit = 0;  // 0 = none

    const std::string& text() const { return text_; }
    void setText(std::string t);
    bool focused() const { return focused_; }
    void focus();
    void endEdit();
    void type(std::string_view utf8);
    void backspace();
    void onValueChanged(std::function<void(const std::string&)> l) { changed_.push_back(std::move(l)); }
    void onEndEdit(std::function<void(const std::string&)> l) { ended_.push_back(std::move(l)); }
    void click() override { focus(); }

    void awake() override;
    void onDisable() override;
    void update(float dt) override;
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override;

private:
    void show();
    std::string text_;
    bool focused_ = false;
    double caretPhase_ = 0;
    UIText* textView_ = nullptr;
    Node* placeholder_ = nullptr;
    std::vector<std::function<void(const std::string&)>> changed_, ended_;
};

// Lays the active children of its object out from the top down (each child needs a size).
class VerticalLayout : public Component {
public:
    float spacing = 0, paddingTop = 0, paddingBottom = 0;
    void update(float dt) override { layout(); }
    void start() override { layout(); }
    // Places the children; returns the total height used.
    float layout();
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<VerticalLayout>(*this); }
};

// A vertical scroll list: the object's rectangle is the viewport, its child "Content" scrolls (its top
// edge at the viewport's top when scrolled to 0). Drag or wheel to scroll; drawing and touches of the
// content are clipped to the viewport.
class ScrollRect : public Component {
public:
    ScrollRect() : Component(ComponentKind::ScrollRect) {}
    float scrollSensitivity = 60;  // pixels per wheel step
    Node* content() const { return content_; }
    float offset() const { return offset_; }
    void setOffset(float pixels);
    float maxOffset() const;
    void scrollBy(float pixels) { setOffset(offset_ + pixels); }
    void scrollToTop() { setOffset(0); }
    // Scrolls so that `item` (anything inside the content) sits in the middle of the viewport, or as
    // near as the ends of the content allow.
    void scrollToShow(Node& item);

    void awake() override;
    void update(float dt) override;
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override;

private:
    void place();
    Node* content_ = nullptr;
    std::string contentName_ = "Content";
    float offset_ = 0;
};

// Touch area of a world object, in its local units (defaults to the object's size or its sprite's).
class BoxCollider2D : public Component {
public:
    BoxCollider2D() : Component(ComponentKind::Collider) {}
    Vec2 size{0, 0};
    Vec2 offset{0, 0};
    Rect localRect() const;
    bool containsWorld(Vec2 world) const;
    // Called when a touch lands on this collider (besides the scene's own point queries).
    std::function<void()> onTouch;
    void configure(const Json& j) override;
    std::unique_ptr<Component> clone() const override;
};

}  // namespace velmora
