/*
 * Turns touches, typed text and frame updates into control state, and pushes that state onto
 * sibling graphics and child objects. A click changes state first, then the picture, then runs
 * listeners from a copy of their list, so a listener may change the list. Toggles and their group
 * hold raw pointers to each other and unlink when either is destroyed. A scroll list asks its
 * content's layout for the height before it limits the scroll offset. Child objects are looked up
 * by name, mostly in awake, and a missing one is tolerated.
 */
#include "engine/ui.hpp"

#include "engine/engine.hpp"
#include "engine/json_util.hpp"
#include "engine/log.hpp"

#include <algorithm>

namespace velmora {

// --- Selectable ---

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so enabling the control again doesn't bring back the pressed
    // look.
    if (!on) pressed_ = false;
    refreshTint();
}

Graphic* Selectable::targetGraphic() const {
    if (auto* img = node().getComponent<Image>()) return img;
    return node().getComponent<Graphic>();
}

// Disabled wins over pressed. A state with its own picture shows it untinted; a state without one
// goes back to the normal picture plus a tint. With only pressedSprite set, disabling therefore
// restores the normal picture and applies kDisabledTint.
void Selectable::refreshTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    const std::string* swapTo = nullptr;
    if (auto* img = dynamic_cast<Image*>(g); img && (!pressedSprite.empty() || !disabledSprite.empty())) {
        std::string current = img->spriteName();
        // Any picture that isn't a state picture counts as the normal one, so a sprite set by
        // other code between presses becomes the one restored later.
        if (current != pressedSprite && current != disabledSprite) normalSprite_ = img->sprite();
        swapTo = !interactable_ ? &disabledSprite : pressed_ ? &pressedSprite : nullptr;
        if (swapTo && !swapTo->empty()) {
            if (current != *swapTo) img->setSprite(*swapTo);
            g->setStateTint(Color::white());
            return;
        }
        if (normalSprite_ && img->sprite() != normalSprite_) img->setSprite(normalSprite_);
    }
    // Without a picture of its own, a look is a tint of the normal picture.
    g->setStateTint(!interactable_ ? kDisabledTint : pressed_ ? kPressedTint : Color::white());
}

// Each current value is passed as the fallback for its key. The look is not refreshed here.
void Selectable::configure(const Json& j) {
    interactable_ = readOr(j, "interactable", interactable_);
    pressedSprite = readOr<std::string>(j, "pressedSprite", pressedSprite);
    disabledSprite = readOr<std::string>(j, "disabledSprite", disabledSprite);
}

// --- Button ---

void Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    auto copy = listeners_;  // a listener may replace the listeners
    for (auto& l : copy)
        if (l) l();
}

std::unique_ptr<Component> Button::clone() const {
    auto b = std::make_unique<Button>();
    b->interactable_ = interactable_;
    b->pressedSprite = pressedSprite;
    b->disabledSprite = disabledSprite;
    return b;  // listeners belong to the code that set them, not to the copy
}

// --- ToggleGroup ---

void ToggleGroup::configure(const Json& j) { allowSwitchOff = readOr(j, "allowSwitchOff", allowSwitchOff); }

void ToggleGroup::add(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::remove(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::onDestroy() {
    // Clears the pointers directly: setGroup would call remove and change toggles_ during this
    // loop.
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

// Called once `on` already counts as on. While switching_ is set, Toggle::set skips its rule that
// the last toggle stays on. The loop runs over a copy because listeners called from set may change
// the membership.
void ToggleGroup::notifyOn(Toggle& on, bool notify) {
    switching_ = true;
    auto copy = toggles_;
    for (Toggle* t : copy)
        if (t != &on && t->isOn_) t->set(false, notify);
    switching_ = false;
}

int ToggleGroup::countOn() const {
    return static_cast<int>(std::count_if(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn_; }));
}

bool ToggleGroup::anyOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn_; });
}

// The first toggle that is on, in the order they joined, or null when none is.
Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn_) return t;
    return nullptr;
}

// --- Toggle ---

void Toggle::setGroup(ToggleGroup* group) {
    if (group_) group_->remove(this);
    group_ = group;
    if (group_) group_->add(this);
}

void Toggle::awake() {
    // A group set by code before this point wins over the configured name. The name is searched
    // from the root, so the group may sit anywhere in the tree.
    if (!groupName_.empty() && !group_) {
        Node* g = node().root().findDeep(groupName_);
        if (g && g->getComponent<ToggleGroup>())
            setGroup(g->getComponent<ToggleGroup>());
        else
            logWarn("toggle '{}': no toggle group '{}'", node().name(), groupName_);
    }
    showState();
}

void Toggle::onDestroy() { setGroup(nullptr); }

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->allowSwitchOff && !group_->switching() && group_->countOn() == 1) {
        // The last toggle of a group that must keep one on stays on when touched.
        return;
    }
    // The state must change before the group is told, so that countOn includes this toggle. With A
    // on and B clicked, B turns on, A turns off and its listeners hear false, then B's hear true.
    isOn_ = on;
    if (on && group_) group_->notifyOn(*this, notify);
    showState();
    if (notify) {
        auto copy = listeners_;
        for (auto& l : copy)
            if (l) l(on);
    }
}

void Toggle::click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    setIsOn(!isOn_);
}

void Toggle::showState() {
    if (Node* mark = node().find(checkmarkName_)) mark->setActive(isOn_);
}

void Toggle::configure(const Json& j) {
    Selectable::configure(j);
    isOn_ = readOr(j, "isOn", isOn_);
    groupName_ = readOr<std::string>(j, "group", groupName_);
    checkmarkName_ = readOr<std::string>(j, "checkmark", checkmarkName_);
}

std::unique_ptr<Component> Toggle::clone() const {
    auto t = std::make_unique<Toggle>();
    t->interactable_ = interactable_;
    t->isOn_ = isOn_;
    t->groupName_ = groupName_;
    t->checkmarkName_ = checkmarkName_;
    return t;
}

// --- InputField ---

namespace {
// Counts characters by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count as one.
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void InputField::awake() {
    if (Node* t = node().find("Text")) textView_ = t->getComponent<UIText>();
    placeholder_ = node().find("Placeholder");
    show();
}

// Listeners run through type, which compares against the emptied text: they run when any character
// is accepted, even if the result equals the old text, and don't run for an empty result.
void InputField::setText(std::string t) {
    text_.clear();
    type(t);  // the same filters as typing
    // Needed when nothing was accepted, since type redraws only on a change and the old text would
    // stay visible.
    show();
}

void InputField::focus() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    if (focused_) return;
    focused_ = true;
    // Restarting the blink makes the caret visible at once.
    caretPhase_ = 0;
    Engine::current().input().setFocus(this);
    show();
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before anything else is called, so a nested endEdit returns at once and the end
    // listeners run once per edit.
    focused_ = false;
    if (Engine* e = Engine::tryCurrent()) e->input().clearFocus(this);
    show();
    auto copy = ended_;
    for (auto& l : copy) l(text_);
}

// Takes the input one character at a time and calls the change listeners at most once per call. A
// refused character is skipped and the rest still goes in, but reaching the limit stops the input.
// In Integer mode with a limit of 3, "1-2345" gives "123", and "-1234" gives "-12", as the minus
// counts too.
void InputField::type(std::string_view utf8) {
    std::string before = text_;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t len = 1;
        // The lead byte gives the character's length in bytes; substr shortens the piece if the
        // input ends too early.
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        std::string_view ch = utf8.substr(i, len);
        i += len;
        if (ch == "\n" || ch == "\r") continue;
        if (characterLimit > 0 && static_cast<int>(utf8Length(text_)) >= characterLimit) break;
        if (content == Content::Integer) {
            bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            bool minus = ch == "-" && text_.empty();
            if (!digit && !minus) continue;
        } else if (content == Content::Alphanumeric) {
            // Only single-byte characters qualify. The cast matters because isalnum is undefined
            // for negative char values.
            bool ok = ch.size() == 1 && std::isalnum(static_cast<unsigned char>(ch[0]));
            if (!ok) continue;
        }
        text_ += ch;
    }
    if (text_ != before) {
        show();
        auto copy = changed_;
        for (auto& l : copy) l(text_);
    }
}

void InputField::backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: from 61 C3
    // A9 the index moves from 2 to 1 and 61 remains.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    show();
    auto copy = changed_;
    for (auto& l : copy) l(text_);
}

// Gives up the focus without running the end listeners, unlike endEdit.
void InputField::onDisable() {
    Selectable::onDisable();
    if (focused_) {
        focused_ = false;
        if (Engine* e = Engine::tryCurrent()) e->input().clearFocus(this);
    }
}

void InputField::update(float dt) {
    if (!focused_) return;
    double before = caretPhase_;
    caretPhase_ += dt;
    // Redraws only when the phase enters another half second: going from 0.48 to 0.51 changes the
    // count from 0 to 1 and hides the caret.
    if (static_cast<int>(before / 0.5) != static_cast<int>(caretPhase_ / 0.5)) show();
}

// The caret shows in even half seconds and is added only to the displayed string, never to text_.
// The placeholder hides on focus, even while the text is empty.
void InputField::show() {
    bool caret = focused_ && static_cast<int>(caretPhase_ / 0.5) % 2 == 0;
    if (textView_) textView_->setText(text_ + (caret ? "|" : ""));
    if (placeholder_) placeholder_->setActive(text_.empty() && !focused_);
}

void InputField::configure(const Json& j) {
    Selectable::configure(j);
    characterLimit = readOr(j, "characterLimit", characterLimit);
    std::string c = readOr<std::string>(j, "content", "");
    if (c == "integer") content = Content::Integer;
    if (c == "alphanumeric") content = Content::Alphanumeric;
    if (auto it = j.find("text"); it != j.end() && it->is_string()) text_ = it->get<std::string>();
}

std::unique_ptr<Component> InputField::clone() const {
    auto f = std::make_unique<InputField>();
    f->interactable_ = interactable_;
    f->content = content;
    f->characterLimit = characterLimit;
    f->text_ = text_;
    return f;
}

// --- VerticalLayout ---

float VerticalLayout::layout() {
    // y runs downwards from the object's origin as its top edge, and each child's origin goes to
    // the middle of its slot. With paddingTop 10, spacing 5 and heights 20 and 30, the children
    // sit at -20 and -50; with paddingBottom 10 the height is 75.
    float y = -paddingTop;
    bool first = true;
    for (const auto& c : node().children()) {
        // Hidden and destroyed children take neither height nor spacing.
        if (!c->activeSelf() || c->destroyed()) continue;
        if (!first) y -= spacing;
        first = false;
        float h = c->hasSize() ? c->size().y : 0;
        Vec3 p = c->localPosition();
        c->setLocalPosition({p.x, y - h / 2, p.z});
        y -= h;
    }
    float height = -y + paddingBottom;
    Vec2 s = node().hasSize() ? node().size() : Vec2{0, 0};
    // Stores the height as the object's own size and keeps its width.
    node().setSize({s.x, height});
    return height;
}

void VerticalLayout::configure(const Json& j) {
    spacing = readOr(j, "spacing", spacing);
    paddingTop = readOr(j, "paddingTop", paddingTop);
    paddingBottom = readOr(j, "paddingBottom", paddingBottom);
}

// --- ScrollRect ---

void ScrollRect::awake() {
    content_ = node().find(contentName_);
    place();
}

// Despite being const, this repositions and resizes content that has a VerticalLayout, so the
// height is current. Content of 500 in a viewport of 300 gives 200; content shorter than the
// viewport gives 0.
float ScrollRect::maxOffset() const {
    if (!content_) return 0;
    float contentH = 0;
    if (auto* vl = content_->getComponent<VerticalLayout>())
        contentH = vl->layout();
    else if (content_->hasSize())
        contentH = content_->size().y;
    float viewH = node().hasSize() ? node().size().y : 0;
    return std::max(0.0f, contentH - viewH);
}

void ScrollRect::setOffset(float pixels) {
    offset_ = std::clamp(pixels, 0.0f, maxOffset());
    place();
}

void ScrollRect::scrollToShow(Node& item) {
    if (!content_) return;
    maxOffset();  // lays the content out, so the item's place is current
    place();
    const float viewH = node().hasSize() ? node().size().y : 0;
    const float depth = -content_->worldToLocal(item.position().xy()).y;  // below the content's top edge
    // Half the viewport is subtracted to centre the item, then setOffset limits the result. At
    // depth 400 in a viewport of 300 this asks for 250, which becomes 200 if that is the maximum.
    setOffset(depth - viewH / 2);
}

void ScrollRect::place() {
    if (!content_) return;
    float viewH = node().hasSize() ? node().size().y : 0;
    Vec3 p = content_->localPosition();
    // The viewport's origin is its centre, so viewH / 2 is its top edge; a larger offset moves the
    // content up.
    content_->setLocalPosition({p.x, viewH / 2 + offset_, p.z});
}

void ScrollRect::update(float) {
    // Limited again each frame, because the content may have shrunk since the offset was set.
    offset_ = std::clamp(offset_, 0.0f, maxOffset());
    place();
}

void ScrollRect::configure(const Json& j) {
    contentName_ = readOr<std::string>(j, "content", contentName_);
    scrollSensitivity = readOr(j, "sensitivity", scrollSensitivity);
}

// content_ points into this object's own children, so only the name is copied, for awake to look
// up.
std::unique_ptr<Component> ScrollRect::clone() const {
    auto s = std::make_unique<ScrollRect>();
    s->contentName_ = contentName_;
    s->scrollSensitivity = scrollSensitivity;
    return s;
}

// --- BoxCollider2D ---

Rect BoxCollider2D::localRect() const {
    Vec2 s = size;
    // If either side isn't positive, the whole size is replaced: by the object's size, else the
    // sprite's rectangle, else 1 by 1. The sprite's rectangle keeps its own origin and is only
    // shifted by offset.
    if (s.x <= 0 || s.y <= 0) {
        if (node().hasSize()) {
            s = node().size();
        } else if (auto* sr = node().getComponent<SpriteRenderer>()) {
            Rect r = sr->localRect();
            return {r.x + offset.x, r.y + offset.y, r.w, r.h};
        } else {
            s = {1, 1};
        }
    }
    // offset is the box's centre: size 2 by 4 at offset (1, 0) gives x 0, y -2, w 2, h 4.
    return {offset.x - s.x / 2, offset.y - s.y / 2, s.x, s.y};
}

// Testing the point in local space makes the box follow the object's transform.
bool BoxCollider2D::containsWorld(Vec2 world) const { return localRect().contains(node().worldToLocal(world)); }

void BoxCollider2D::configure(const Json& j) {
    if (auto it = j.find("size"); it != j.end())
        if (auto v = readVec2(*it)) size = *v;
    if (auto it = j.find("offset"); it != j.end())
        if (auto v = readVec2(*it)) offset = *v;
    setEnabled(readOr(j, "enabled", enabled()));
}

// onTouch is not carried over to the copy.
std::unique_ptr<Component> BoxCollider2D::clone() const {
    auto c = std::make_unique<BoxCollider2D>();
    c->size = size;
    c->offset = offset;
    c->setEnabled(enabled());
    return c;
}

}  // namespace velmora
