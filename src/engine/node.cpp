/*
 * Keeps the object tree and drives the life of its components. A subtree that joins a live parent
 * first gets awake() throughout, then onEnable() on its active part, and start() just before a
 * component's first update. Showing, hiding, moving and destroying compare activity before and
 * after, and call the enable or disable hooks only when it changed. runUpdate() marks idle
 * branches as quiet and skips them, so a change that gives a branch work again has to go through
 * wakeUpdates(). Places, colours and sorting are worked out from the chain of parents on request.
 */
#include "engine/node.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <set>

namespace velmora {

// --- Component ---------------------------------------------------------------------------------------

Engine& Component::engine() const { return Engine::current(); }

// Reaching this base version tells runUpdate() that the type has no update of its own, and the
// component is then left out of later passes. An override must therefore not call it.
void Component::update(float) { noUpdate_ = true; }

// The hooks run only on an awoken component whose live node is active. Otherwise just the flag
// changes, and enterHierarchyActive() reads it when the node is shown.
void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Node::noteGraphChange();
    if (on && node_) {
        node_->offMask_ = 0;  // looked at again by the next runUpdate
        node_->wakeUpdates();
    }
    if (!node_ || !node_->isLive() || !awoken_ || !node_->activeInHierarchy()) return;
    if (on)
        onEnable();
    else
        onDisable();
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

TaskHandle Component::startTask(Task task) { return node_->startTask(std::move(task)); }

Node* Component::find(std::string_view name) const { return node_->findDeep(name); }

// --- lookup log --------------------------------------------------------------------------------------------

namespace {
struct LookupState {
    bool enabled = true;
    std::vector<LookupRecord> misses;
    std::set<std::pair<std::string, std::string>> seen;
};
LookupState& lookups() {
    static LookupState s;
    return s;
}
}  // namespace

// Only misses are kept, one for each pair of origin and name until clear(), so a lookup repeated
// every frame gives one line.
void LookupLog::record(const std::string& origin, std::string_view name, bool found) {
    auto& s = lookups();
    if (!s.enabled || found) return;
    if (!s.seen.emplace(origin, std::string(name)).second) return;
    s.misses.push_back({origin, std::string(name), false});
    Log::write(LogLevel::Warn, fmt::format("no object named '{}' below an object of layout '{}'", name,
                                           origin.empty() ? "(code)" : origin));
}
std::vector<LookupRecord> LookupLog::misses() { return lookups().misses; }
void LookupLog::clear() {
    lookups().misses.clear();
    lookups().seen.clear();
}
void LookupLog::setEnabled(bool on) { lookups().enabled = on; }

// --- Node -----------------------------------------------------------------------------------------------

Node::Node(std::string name) : name_(std::move(name)) {}

// Tasks stop before the components are freed, because a coroutine may still hold a pointer to one.
// onDestroy() goes only to components that had their awake(), and a node's own run before those of
// its children.
Node::~Node() {
    noteGraphChange();
    stopAllTasks();
    if (live_) {
        for (auto& c : components_)
            if (c->awoken_) c->onDestroy();
    }
    if (Engine* e = Engine::tryCurrent()) e->onNodeDeleted(*this);
    // Children go first so that they see a parent that still exists while they are torn down.
    while (!children_.empty()) children_.pop_back();
    components_.clear();
}

// Takes ownership; the child must not be null. It is linked before bringToLife(), so awake() can
// already look up through its parents. A child without an origin takes this node's, which lookup
// messages then name.
Node& Node::addChild(std::unique_ptr<Node> child) {
    Node& c = *child;
    c.parent_ = this;
    children_.push_back(std::move(child));
    noteGraphChange();
    wakeUpdates();
    if (c.origin_.empty()) c.origin_ = origin_;
    if (live_ && !c.live_) c.bringToLife();
    return c;
}

Node& Node::createChild(std::string name) {
    auto n = std::make_unique<Node>(std::move(name));
    n->origin_ = origin_;
    return addChild(std::move(n));
}

// Ownership passes to the caller through the raw pointer, as in setParent(), which wraps it again
// at once. No hooks run here. The result is null when the node is not a direct child.
Node* Node::detachChild(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            Node* raw = it->release();
            children_.erase(it);
            raw->parent_ = nullptr;
            noteGraphChange();
            return raw;
        }
    }
    return nullptr;
}

void Node::setParent(Node& newParent, bool keepWorld) {
    if (&newParent == parent_) return;
    // Walks up from the new parent; meeting this node means the move would close a loop and cut
    // the branch off from the root. Moving a node below itself is caught as well.
    for (Node* p = &newParent; p; p = p->parent_) {
        if (p == this) {
            logError("cannot move '{}' below its own child '{}'", name_, newParent.name_);
            return;
        }
    }
    // Taken before detaching, since detachChild() clears parent_ and the world values and activity
    // would then be those of a lone node.
    Affine world = worldMatrix();
    Vec3 worldPos = position();
    bool wasActive = live_ && activeInHierarchy();
    std::unique_ptr<Node> self;
    if (parent_) self.reset(parent_->detachChild(this));
    if (!self) {
        logError("'{}' has no parent to move from", name_);
        return;
    }
    self->parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    noteGraphChange();
    newParent.wakeUpdates();
    if (keepWorld) {
        // Keep the on-screen place and size; rotation about the screen axis is kept as well.
        Affine parentInv = newParent.worldMatrix().inverse().value_or(Affine{});
        // The local matrix that gives the old world matrix below the new parent. With the parent
        // at (100, 0) and scale 2, an unscaled object at (300, 0) gets the local place (100, 0)
        // and scale 0.5. A parent that cannot be inverted counts as the identity.
        Affine local = parentInv * world;
        Vec2 lp{local.tx, local.ty};
        pos_ = Vec3{lp.x, lp.y, worldPos.z};
        float sx = std::sqrt(local.a * local.a + local.b * local.b);
        float sy = std::sqrt(local.c * local.c + local.d * local.d);
        // The column (a, b) is where the local x axis points: its length is the scale and its
        // direction the angle. With a = 0 and b = 2 that is scale 2 and 90 degrees.
        float ang = std::atan2(local.b, local.a) / kDegToRad;
        scale_ = Vec3{sx, sy, scale_.z};
        rot_ = Vec3{0, 0, ang};
    }
    // bringToLife() runs the enable hooks itself, so the comparison below must not follow it.
    if (!live_ && newParent.live_) {
        bringToLife();
        return;
    }
    // A move between two active parents changes nothing here: no hooks run and the node's tasks go
    // on.
    bool nowActive = live_ && activeInHierarchy();
    if (wasActive && !nowActive) leaveHierarchyActive();
    if (!wasActive && nowActive) enterHierarchyActive();
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    int cur = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (cur == index) return;
    auto mine = std::move(v[cur]);
    v.erase(v.begin() + cur);
    // The index means the place after removal. Moving A to 2 in A B C D leaves B C D first and
    // then gives B C A D, so A does end at 2.
    v.insert(v.begin() + index, std::move(mine));
    noteGraphChange();
}

Node& Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

// Each part of the path must be a direct child of the node found before it; among equal names the
// first sibling wins. Hidden objects are found, destroyed ones are not. An empty path returns this
// node. A miss is recorded with the whole path, not just the part that failed.
Node* Node::find(std::string_view path) {
    Node* cur = this;
    std::string_view rest = path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        Node* next = nullptr;
        for (const auto& c : cur->children_) {
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next) {
            LookupLog::record(origin_, path, false);
            return nullptr;
        }
        cur = next;
    }
    return cur;
}

namespace {
Node* findDeepImpl(Node& n, std::string_view name) {
    for (const auto& c : n.children()) {
        if (c->destroyed()) continue;
        if (c->name() == name) return c.get();
    }
    // Direct children were tried first; now each branch is searched to its end before the next.
    // With A/x/card and B/card below this node, the one under A is returned although the other is
    // nearer.
    for (const auto& c : n.children()) {
        if (c->destroyed()) continue;
        if (Node* r = findDeepImpl(*c, name)) return r;
    }
    return nullptr;
}
}  // namespace

Node* Node::findDeep(std::string_view name) {
    Node* r = findDeepImpl(*this, name);
    if (!r) LookupLog::record(origin_, name, false);
    return r;
}

Node* Node::findOptional(std::string_view path) {
    // A miss is expected here, so it is kept out of the log.
    LookupLog::setEnabled(false);
    Node* n = find(path);
    LookupLog::setEnabled(true);
    return n;
}

Node* Node::findDeepOptional(std::string_view name) { return findDeepImpl(*this, name); }

std::string Node::path() const {
    std::string p = name_;
    for (Node* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
    return p;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_ || n->destroyed_) return false;
    return true;
}

void Node::setActive(bool active) {
    if (active == activeSelf_) return;
    // Below a hidden parent both values are false, so the flag changes without hooks; they follow
    // when the parent is shown.
    bool wasActive = live_ && activeInHierarchy();
    activeSelf_ = active;
    noteGraphChange();
    // runUpdate() ignores hidden children when it marks a parent as quiet, so a shown one has to
    // clear those marks.
    if (active) wakeUpdates();
    bool nowActive = live_ && activeInHierarchy();
    if (wasActive && !nowActive) leaveHierarchyActive();
    if (!wasActive && nowActive) enterHierarchyActive();
}

void Node::enterHierarchyActive() {
    // Goes by index and reads the size again each time, because a hook may add components and move
    // the vector's storage.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabled_ && c.awoken_) c.onEnable();
        if (!activeSelf_ || destroyed_) return;  // onEnable switched it off again
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node& c = *children_[i];
        if (c.activeSelf_ && !c.destroyed_) c.enterHierarchyActive();
    }
}

void Node::leaveHierarchyActive() {
    ++epoch_;
    // Stopped before the onDisable() calls, so no sequence of this node resumes once its
    // components have been told.
    stopAllTasks();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabled_ && c.awoken_) c.onDisable();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node& c = *children_[i];
        // A child that was hidden by itself had its onDisable() at that time and is passed over
        // now.
        if (c.activeSelf_ && !c.destroyed_) c.leaveHierarchyActive();
    }
}

Vec3 Node::position() const {
    Vec2 p = parent_ ? parent_->worldMatrix().apply(pos_.xy()) : pos_.xy();
    float z = pos_.z;
    // Depth is a plain sum along the parents, untouched by their scale or rotation: z 1 below z 2
    // gives 3. setPosition() subtracts the same sum.
    for (Node* n = parent_; n; n = n->parent_) z += n->pos_.z;
    return {p.x, p.y, z};
}

void Node::setPosition(Vec3 world) {
    noteGraphChange();
    if (!parent_) {
        pos_ = world;
        return;
    }
    // Below a parent whose matrix cannot be inverted, such as one with scale 0, this gives (0, 0).
    Vec2 local = parent_->worldToLocal(world.xy());
    float z = world.z;
    for (Node* n = parent_; n; n = n->parent_) z -= n->pos_.z;
    pos_ = {local.x, local.y, z};
}

// A point is scaled first, then turned about z, then moved. Scale 2 with a y rotation of 60
// degrees is drawn 1 wide; past 90 degrees the cosine is negative and the object appears mirrored.
Affine Node::localMatrix() const {
    // Turning about x or y is seen edge-on as a narrowing along the other axis.
    // (cos 0 is exactly 1: objects that are not turned skip the cosine and get the same matrix)
    float sx = rot_.y == 0 ? scale_.x : scale_.x * std::cos(rot_.y * kDegToRad);
    float sy = rot_.x == 0 ? scale_.y : scale_.y * std::cos(rot_.x * kDegToRad);
    Affine m = Affine::translate(pos_.x, pos_.y);
    if (rot_.z != 0) m = m * Affine::rotate(rot_.z);
    return m * Affine::scale(sx, sy);
}

// Worked out anew on each call by walking to the root, so there is no stored matrix to refresh
// after a move.
Affine Node::worldMatrix() const {
    Affine m = localMatrix();
    for (Node* n = parent_; n; n = n->parent_) m = n->localMatrix() * m;
    return m;
}

Vec2 Node::worldToLocal(Vec2 world) const {
    auto inv = worldMatrix().inverse();
    return inv ? inv->apply(world) : Vec2{};
}

Color Node::worldColor() const {
    Color c = color_;
    // Tints and opacity multiply down the tree: alpha 0.5 below alpha 0.5 is shown at 0.25.
    for (Node* n = parent_; n; n = n->parent_) c = c * n->color_;
    return c;
}

const std::string& Node::sortingLayer() const {
    static const std::string kDefault = "Default";
    // The nearest object with a layer name decides. One that set only an order still takes its
    // layer from above.
    for (const Node* n = this; n; n = n->parent_)
        if (!n->sortingLayer_.empty()) return n->sortingLayer_;
    return kDefault;
}

int Node::sortingOrder() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->hasSorting_) return n->sortingOrder_;
    return 0;
}

void Node::setSortingLayer(std::string layer) {
    if (hasSorting_ && sortingLayer_ == layer) return;
    noteGraphChange();
    sortingLayer_ = std::move(layer);
    if (!hasSorting_) {
        // Taking a layer of its own, the object keeps the order it showed until now.
        sortingOrder_ = parent_ ? parent_->sortingOrder() : 0;
        hasSorting_ = true;
    }
}

void Node::setSortingOrder(int order) {
    if (hasSorting_ && sortingOrder_ == order) return;
    noteGraphChange();
    sortingOrder_ = order;
    hasSorting_ = true;
}

// On a live node awake() and onEnable() run before this returns; otherwise they wait for
// bringToLife(). start() is left to the next runUpdate() in both cases.
Component& Node::addComponentPtr(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.node_ = this;
    components_.push_back(std::move(c));
    noteGraphChange();
    wakeUpdates();
    if (live_) {
        ref.awoken_ = true;
        ref.awake();
        if (ref.enabled_ && activeInHierarchy() && !destroyed_) ref.onEnable();
    }
    return ref;
}

TaskHandle Node::startTask(Task task) {
    if (!task.valid()) return {};
    // A node that is not live yet may start tasks even while hidden; a live one must be active.
    // Callers get an empty handle on refusal.
    if (destroyed_ || (live_ && !activeInHierarchy())) {
        Log::once(LogLevel::Warn, "task-on-inactive:" + name_,
                  fmt::format("a sequence started on the inactive object '{}' does not run", name_));
        return {};
    }
    return Engine::current().scheduler().start(std::move(task), this);
}

void Node::markDestroyed() {
    destroyed_ = true;
    noteGraphChange();
    stopAllTasks();
    for (auto& c : children_) c->markDestroyed();
}

void Node::destroy() {
    if (destroyed_) return;
    // Has to come before markDestroyed(): leaveHierarchyActive() skips destroyed children, so
    // marking first would cost them their onDisable().
    if (live_ && activeInHierarchy()) leaveHierarchyActive();
    markDestroyed();
    // The object is handed to the engine instead of being freed here, as destroy() may be called
    // from one of its own components.
    if (Engine* e = Engine::tryCurrent()) e->deferDestroy(*this);
}

// The copy has no parent and is not live; adding it to a live parent starts its life. Clearing
// awoken_ and started_ makes its components go through awake() and start() for themselves.
// Components whose clone() returns null and destroyed children are left out.
std::unique_ptr<Node> Node::cloneInto() const {
    auto n = std::make_unique<Node>(name_);
    n->tag_ = tag_;
    n->origin_ = origin_;
    n->pos_ = pos_;
    n->scale_ = scale_;
    n->rot_ = rot_;
    n->size_ = size_;
    n->hasSize_ = hasSize_;
    n->color_ = color_;
    n->sortingLayer_ = sortingLayer_;
    n->sortingOrder_ = sortingOrder_;
    n->hasSorting_ = hasSorting_;
    n->activeSelf_ = activeSelf_;
    for (const auto& c : components_) {
        if (auto copy = c->clone()) {
            copy->node_ = n.get();
            copy->started_ = false;
            copy->awoken_ = false;
            n->components_.push_back(std::move(copy));
        }
    }
    for (const auto& ch : children_) {
        if (ch->destroyed_) continue;
        auto cc = ch->cloneInto();
        cc->parent_ = n.get();
        n->children_.push_back(std::move(cc));
    }
    return n;
}

std::unique_ptr<Node> Node::clone() const { return cloneInto(); }

// Hidden objects and disabled components get awake() too. live_ is set first, so anything that a
// component adds to this node inside awake() is woken on the spot, and awoken_ keeps the loop from
// waking it twice.
void Node::awakeSubtree() {
    live_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->awakeSubtree();
}

void Node::bringToLife() {
    if (live_) return;
    // The whole subtree is awake before the first onEnable() below, so that hook can rely on other
    // objects of the subtree.
    awakeSubtree();
    noteGraphChange();  // awake() may have set up what the parts draw (a canvas's own sorting)
    wakeUpdates();
    if (activeInHierarchy()) enterHierarchyActive();
}

// Clears the quiet marks up to the root, since a quiet parent would not visit this node. The
// counter rises only here; parents notice the change through their child's quiet_ mark.
void Node::wakeUpdates() {
    ++wakeups_;
    for (Node* n = this; n; n = n->parent_) n->quiet_ = n->childrenQuiet_ = false;
}

// Runs one update pass over this branch. Take a node without children whose only component has no
// update of its own: the first pass calls start() and the base update(), sets its bit in doneMask_
// and marks the node quiet. Later passes return at the first line until wakeUpdates() is called.
void Node::runUpdate(float dt) {
    if (!activeSelf_ || destroyed_ || quiet_) return;
    const std::uint64_t wakeupsBefore = wakeups_;
    bool quiet = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Bits go by position, component 3 having the value 8, so code that removes or reorders
        // components must reset both masks. From the 65th on the bit is 0, and the component's
        // flags are simply tested on every pass.
        const std::uint64_t bit = i < 64 ? std::uint64_t{1} << i : 0;
        if ((doneMask_ | offMask_) & bit) continue;  // nothing to do, ever / while switched off
        Component& c = *components_[i];
        if (!c.enabled_) {
            offMask_ |= bit;  // until it is switched on again
            continue;
        }
        if (!c.awoken_) continue;
        // A disabled component does not get here, so its start() waits until it is first enabled.
        if (!c.started_) {
            c.started_ = true;
            c.start();
            if (!activeSelf_ || destroyed_) return;
            if (!c.enabled_) continue;
        }
        if (c.noUpdate_) {
            doneMask_ |= bit;
            continue;
        }
        c.update(dt);
        // The update may have hidden or destroyed this object; the rest of the pass must then not
        // run.
        if (!activeSelf_ || destroyed_) return;
        if (c.noUpdate_)
            doneMask_ |= bit;
        else
            quiet = false;
    }
    if (!childrenQuiet_) {
        for (std::size_t i = 0; i < children_.size(); ++i) {
            Node& child = *children_[i];
            if (child.activeSelf_ && !child.destroyed_ && !child.quiet_) child.runUpdate(dt);
        }
        // Quiet children only when every shown child is, and nothing woke up meanwhile.
        if (wakeups_ != wakeupsBefore) return;
        // Hidden children do not count, as setActive() wakes the branch when one is shown. Leaving
        // here also keeps quiet_ unset.
        for (const auto& c : children_)
            if (c->activeSelf_ && !c->destroyed_ && !c->quiet_) return;
        childrenQuiet_ = true;
    }
    if (quiet && wakeups_ == wakeupsBefore) quiet_ = true;
}

}  // namespace velmora
