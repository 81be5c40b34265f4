#pragma once
// The scene graph. A Node has a name, a tag, an active flag, a parent and children, a local transform
// (position, scale, three rotation angles in degrees), a colour tint that multiplies into its subtree,
// a size (the rectangle of a UI element, in local units), and a sorting layer and order for drawing.
// Behaviour and drawing come from Components attached to it.
//
// Lifecycle of a component: awake() when its object is built (scene load, template copy, or
// addComponent on a live object), onEnable()/onDisable() each time the object becomes active or
// inactive in the hierarchy, start() before its first update, update(dt) every frame while active,
// onDestroy() when the object is destroyed.

#include "engine/math.hpp"
#include "engine/task.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace velmora {

using Json = nlohmann::ordered_json;

class Engine;
class Node;

// The engine's own parts that the draw list looks for; set by their constructors so that collecting
// what is drawn and touched needs no type test per component.
enum class ComponentKind : std::uint8_t { Other, Graphic, Collider, Canvas, ScrollRect, Camera };

class Component {
public:
    Component() = default;
    Component(const Component&) = default;  // copies settings only; the owner is set by the new object
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& node() const { return *node_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Every frame while active. A component that keeps this base version is not called for it again
    // (the base version marks it), so objects without per-frame work cost nothing per frame.
    virtual void update(float dt);
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Fields given in the layout ({"Image": {"sprite": "..."}}). Unknown fields are ignored.
    virtual void configure(const Json& /*fields*/) {}
    // A copy of this component for Node::clone and templates; components that return nullptr are not copied.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    // A task owned by this component's object.
    TaskHandle startTask(Task task);
    // Looks anywhere below this component's object for a child by name (recorded for the layout check).
    Node* find(std::string_view name) const;
    template <class T>
    T* getComponent() const;
    template <class T>
    T* findComponent(std::string_view name) const;

    ComponentKind kind() const { return kind_; }

protected:
    explicit Component(ComponentKind kind) : kind_(kind) {}

private:
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool noUpdate_ = false;  // update() is the base version: nothing to do per frame
    ComponentKind kind_ = ComponentKind::Other;
};

// Components that copy themselves with their copy constructor: `class Foo : public Copyable<Foo>`.
template <class Derived>
class Copyable : public Component {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A weak reference to a scene object or one of its components: get() is null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p);  // NOLINT: implicit from a pointer
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* p_ = nullptr;
    std::weak_ptr<void> life_;
};

class Node : public TaskOwner {
public:
    explicit Node(std::string name = {});
    ~Node() override;

    // Counts every change of any object that can change what is drawn, where, or what takes a touch:
    // objects added, removed, moved in the hierarchy, shown or hidden, moved, scaled, turned, resized,
    // tinted or re-sorted, components added or switched on or off. The engine keeps its draw list (and
    // the hit tests over it) while the count stays the same.
    static std::uint64_t graphVersion() { return graphVersion_; }
    static void noteGraphChange() { ++graphVersion_; }

    // --- identity ---
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // The layout file (scene or template) this object was built from; used by the lookup check.
    const std::string& origin() const { return origin_; }
    void setOrigin(std::string origin) { origin_ = std::move(origin); }

    // --- hierarchy ---
    Node* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node& addChild(std::unique_ptr<Node> child);
    Node& createChild(std::string name);
    // Moves this object under another one (nullptr is not allowed: every object lives under a root).
    // With keepWorld the object stays where it is on screen; otherwise its local values are kept.
    void setParent(Node& newParent, bool keepWorld = false);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0) - 1); }
    Node& root();

    // A direct child by name, or a path of names through children ("Panel/bt_ok").
    Node* find(std::string_view path);
    // The first object of that name anywhere below, depth first in child order (inactive ones included).
    Node* findDeep(std::string_view name);
    template <class T>
    T* findComponent(std::string_view name) {
        Node* n = findDeep(name);
        return n ? n->getComponent<T>() : nullptr;
    }
    // The same lookups for children that may be absent by design: a miss is not recorded as a layout error.
    Node* findOptional(std::string_view path);
    Node* findDeepOptional(std::string_view name);
    // "Scene/Panel/bt_ok"
    std::string path() const;

    // --- active flag ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Increases every time the object stops being active in the hierarchy.
    std::uint32_t activationEpoch() const { return epoch_; }
    // Wraps a callback so that it runs only while this object stays alive and active in the same
    // activation: a reply that arrives after the panel was closed (or closed and opened again) is dropped.
    template <class F>
    auto guard(F f);

    // --- transform ---
    Vec3 localPosition() const { return pos_; }
    void setLocalPosition(Vec3 p) {
        if (pos_ == p) return;
        pos_ = p;
        noteGraphChange();
    }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        if (scale_ == s) return;
        scale_ = s;
        noteGraphChange();
    }
    // Euler angles in degrees: x tilts towards the viewer, y turns about the vertical axis (the drawing
    // narrows to an edge at 90), z turns in the screen plane (counter-clockwise).
    Vec3 localRotation() const { return rot_; }
    void setLocalRotation(Vec3 r) {
        if (rot_ == r) return;
        rot_ = r;
        noteGraphChange();
    }
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec2 worldToLocal(Vec2 world) const;
    Vec2 localToWorld(Vec2 local) const { return worldMatrix().apply(local); }

    // Size of the object's rectangle in local units (UI elements, colliders, sprites drawn at a size).
    bool hasSize() const { return hasSize_; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) {
        if (hasSize_ && size_ == s) return;
        size_ = s;
        hasSize_ = true;
        noteGraphChange();
    }
    void clearSize() {
        hasSize_ = false;
        noteGraphChange();
    }

    // --- colour ---
    Color color() const { return color_; }
    void setColor(Color c) {
        if (color_ == c) return;
        color_ = c;
        noteGraphChange();
    }
    float alpha() const { return color_.a; }
    void setAlpha(float a) {
        if (color_.a == a) return;
        color_.a = a;
        noteGraphChange();
    }
    Color worldColor() const;  // own tint times every ancestor's

    // --- sorting ---
    // Objects without their own layer draw in their parent's layer and order, right after the parent.
    bool hasSorting() const { return hasSorting_; }
    const std::string& sortingLayer() const;
    int sortingOrder() const;
    void setSortingLayer(std::string layer);
    void setSortingOrder(int order);
    void setSorting(std::string layer, int order) {
        setSortingLayer(std::move(layer));
        setSortingOrder(order);
    }

    // --- components ---
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(addComponentPtr(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponentPtr(std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    // The component as a T (like dynamic_cast), null when it is not one.
    template <class T>
    static T* componentAs(Component* c);
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- tasks and lifetime ---
    TaskHandle startTask(Task task);
    // Stops at once (as if deactivated) and is removed at the end of the frame.
    void destroy();
    bool destroyed() const { return destroyed_; }
    // A deep copy with copies of the components that can be copied; not yet attached anywhere.
    std::unique_ptr<Node> clone() const;
    std::weak_ptr<void> life() const { return life_; }

    // --- engine internals ---
    bool isLive() const { return live_; }
    // Brings a freshly built subtree to life: awake() everywhere, then onEnable() where active.
    void bringToLife();
    void runUpdate(float dt);        // start() and update() of this subtree (active objects only)
    Node* detachChild(Node* child);  // returns ownership through the released pointer

private:
    friend class Component;
    void enterHierarchyActive();
    void leaveHierarchyActive();
    void awakeSubtree();
    // Something below this object may have per-frame work again (a part added or switched on, an
    // object added or shown): this object and its ancestors are walked by the next runUpdate.
    void wakeUpdates();
    void markDestroyed();
    std::unique_ptr<Node> cloneInto() const;

    // What every walk of the tree reads comes first, close together.
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool live_ = false;
    // Nothing in this subtree has anything to start or update (every part has started and keeps the
    // base update, or is switched off; hidden objects count as quiet): runUpdate skips it. Quiet
    // children: the same for every child's subtree. Any change that could give work again clears both
    // on the object and its ancestors (wakeUpdates).
    bool quiet_ = false;
    bool childrenQuiet_ = false;
    bool hasSize_ = false;
    bool hasSorting_ = false;
    std::uint32_t epoch_ = 0;
    // Parts (by index, the first 64) that have started and keep the base update: they are never called
    // again, so runUpdate does not even look at them. Parts are only ever appended, so indexes stay.
    std::uint64_t doneMask_ = 0;
    // Parts seen switched off (skipped until one of this object's parts is switched on again).
    std::uint64_t offMask_ = 0;
    Vec3 pos_{0, 0, 0}, scale_{1, 1, 1}, rot_{0, 0, 0};
    Vec2 size_{0, 0};
    Color color_{};
    int sortingOrder_ = 0;
    std::string sortingLayer_;
    std::string name_, tag_, origin_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    inline static std::uint64_t graphVersion_ = 0;
    inline static std::uint64_t wakeups_ = 0;  // counts wakeUpdates calls
};

// Records every name looked up with find/findDeep: which layout the search started in and whether it was
// found. A test loads every scene and checks that no lookup missed.
struct LookupRecord {
    std::string origin, name;
    bool found;
};
class LookupLog {
public:
    static void record(const std::string& origin, std::string_view name, bool found);
    static std::vector<LookupRecord> misses();
    static void clear();
    static void setEnabled(bool on);
};

// --- templates ---

template <class T>
T* Node::componentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        // dynamic_cast compares type names along the class hierarchy, which is slow when every part of
        // many objects is asked several times a frame. The answer depends only on the part's concrete
        // type, so it is remembered per concrete type: where in such a part its T sits, or that it has
        // none. (The scene graph lives on the main thread.)
        struct Known {
            const std::type_info* type;
            std::ptrdiff_t offset;
            bool is;
        };
        static std::vector<Known> known;
        const std::type_info* type = &typeid(*c);
        for (std::size_t i = 0; i < known.size(); ++i) {
            if (known[i].type != type) continue;
            const Known k = known[i];
            if (i > 0) std::swap(known[i], known[i - 1]);  // types asked about often move to the front
            return k.is ? reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(c) + k.offset) : nullptr;
        }
        T* t = dynamic_cast<T*>(c);
        known.push_back(
            {type,
             t ? static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(t) - reinterpret_cast<std::uintptr_t>(c))
               : 0,
             t != nullptr});
        return t;
    }
}

template <class T>
T* Component::getComponent() const {
    return node_->getComponent<T>();
}
template <class T>
T* Component::findComponent(std::string_view name) const {
    Node* n = find(name);
    return n ? n->getComponent<T>() : nullptr;
}

template <class T>
Ref<T>::Ref(T* p) : p_(p) {
    if (!p) return;
    if constexpr (std::is_base_of_v<Node, T>) {
        life_ = p->life();
    } else {
        life_ = p->node().life();
    }
}
template <class T>
T* Ref<T>::get() const {
    if (!p_ || life_.expired()) return nullptr;
    if constexpr (std::is_base_of_v<Node, T>) {
        return p_->destroyed() ? nullptr : p_;
    } else {
        return p_->node().destroyed() ? nullptr : p_;
    }
}

template <class F>
auto Node::guard(F f) {
    return [life = std::weak_ptr<void>(life_), self = this, epoch = epoch_, f = std::move(f)](auto&&... args) {
        if (life.expired() || self->destroyed() || self->epoch_ != epoch || !self->activeInHierarchy()) return;
        f(std::forward<decltype(args)>(args)...);
    };
}

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
        if (c->destroyed_) continue;
        if (!includeInactive && !c->activeSelf_) continue;
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        if (n.destroyed_ || (!includeInactive && !n.activeSelf_)) return;
        for (const auto& c : n.components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (const auto& ch : n.children_) walk(*ch);
    };
    if (includeInactive || activeInHierarchy()) walk(*this);
    return out;
}

}  // namespace velmora
