/*
 * Turns a tree of nodes into a flat list in back-to-front order and answers touches from that same
 * list. collectDrawList walks the tree and hands world matrix, tint, sorting and clipping down by
 * value, so siblings do not affect each other; sortDrawList then orders what was gathered.
 * drawSignature, hitTest and topCollider expect the sorted list, the last two reading it from its
 * end. The counter seq belongs to the caller: carrying it through several collections puts later
 * trees above earlier ones on ties.
 */
#include "engine/draw_list.hpp"

#include "engine/graphics.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui.hpp"

#include <algorithm>
#include <cstdint>

namespace velmora {

SortingLayers::SortingLayers() { set({"Default"}); }

void SortingLayers::set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    names_ = std::move(names);
    Node::noteGraphChange();  // the order of layers changes the drawing order
    defaultIndex_ = static_cast<int>(std::find(names_.begin(), names_.end(), "Default") - names_.begin());
}

// The position in names_ is the sorting rank, larger meaning nearer the front. If a name occurs
// twice, its first position counts.
int SortingLayers::index(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    Log::once(LogLevel::Warn, "layer:" + name, fmt::format("unknown sorting layer '{}'; drawn in Default", name));
    return defaultIndex_;
}

namespace {
struct Walk {
    const SortingLayers& layers;
    std::vector<DrawItem>& out;
    unsigned& seq;
};

// Looks at all four corners, since after a rotation any of them can be the extreme one. A 2 by 2
// square around the origin turned by 45 degrees has corners about 1.41 from the centre along the
// axes, so the result is about 2.83 wide and high.
Rect worldBounds(const Affine& m, const Rect& r) {
    Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                 m.apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give a size of zero, never a negative one: for x ranges 0..2 and
// 5..8, x0 is 5 and x1 is 2, and the width -3 becomes 0.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What a node inherits from its parent. layer and order follow the nearest sorting setting above;
// canvasLayer, canvasOrder and group are fixed where the canvas block begins and stay the same for
// all that lies in it.
struct State {
    Affine world;
    Color tint;
    int layer, order;
    bool inCanvas;
    int canvasLayer, canvasOrder;
    unsigned group;
    bool clipped;
    Rect clip;
};

// Adds the node's own items before its children's, so on ties a child is drawn over its parent. An
// inactive or destroyed node leaves out its whole subtree.
void walk(Walk& w, Node& n, const State& parent) {
    if (!n.activeSelf() || n.destroyed()) return;
    State st = parent;
    st.world = parent.world * n.localMatrix();
    st.tint = parent.tint * n.color();
    if (n.hasSorting()) {
        st.layer = w.layers.index(n.sortingLayer());
        st.order = n.sortingOrder();
    }
    // One pass over the parts: the first canvas and the first scroll list decide for the object, as
    // getComponent would find them; pictures, texts and colliders become items.
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    bool drawable = false;
    for (const auto& cp : n.components()) {
        switch (cp->kind()) {
            case ComponentKind::Canvas:
                if (!canvas) canvas = static_cast<Canvas*>(cp.get());
                break;
            case ComponentKind::ScrollRect:
                if (!scroll) scroll = static_cast<ScrollRect*>(cp.get());
                break;
            case ComponentKind::Graphic:
            case ComponentKind::Collider: drawable = true; break;
            case ComponentKind::Camera:
            case ComponentKind::Other: break;
        }
    }
    if (canvas && canvas->enabled()) {
        // A canvas nested in another stays part of the outer block unless overrideSorting is set,
        // in which case it starts a block with its own layer and order.
        if (!st.inCanvas || canvas->overrideSorting) {
            st.inCanvas = true;
            st.canvasLayer = st.layer;
            st.canvasOrder = st.order;
            // The block takes its number from the same counter as the items, which fixes its place
            // among equals. If a canvas takes 4, its two pictures have (group, seq) of (4,5) and
            // (4,6), and a sprite after it has (7,7).
            st.group = w.seq++;
        }
    }
    for (const auto& cp : n.components()) {
        if (!drawable) break;
        Component* c = cp.get();
        if (!c->enabled()) continue;
        DrawItem item;
        if (c->kind() == ComponentKind::Graphic) {
            item.graphic = static_cast<Graphic*>(c);
        } else if (c->kind() == ComponentKind::Collider) {
            item.collider = static_cast<BoxCollider2D*>(c);
        } else {
            continue;
        }
        item.node = &n;
        item.world = st.world;
        item.tint = st.tint;
        item.seq = w.seq++;
        item.inCanvas = st.inCanvas;
        if (st.inCanvas) {
            item.layer = st.canvasLayer;
            item.order = st.canvasOrder;
            item.group = st.group;
        } else {
            item.layer = st.layer;
            item.order = st.order;
            item.group = item.seq;
        }
        item.clipped = st.clipped;
        item.clip = st.clip;
        w.out.push_back(item);
    }
    // Done after the node's own items were stored, so the scroll area limits the children and not
    // its own background. Nested lists narrow the clip further by intersection.
    if (scroll && scroll->enabled() && n.hasSize()) {
        Rect r{-n.size().x / 2, -n.size().y / 2, n.size().x, n.size().y};
        Rect wb = worldBounds(st.world, r);
        st.clip = st.clipped ? intersect(st.clip, wb) : wb;
        st.clipped = true;
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) walk(w, *n.child(i), st);
}
}  // namespace

void collectDrawList(Node& root, const SortingLayers& layers, std::vector<DrawItem>& out, unsigned& seq) {
    Walk w{layers, out, seq};
    int defaultLayer = layers.index("Default");
    State st{Affine{}, Color::white(), defaultLayer, 0, false, defaultLayer, 0, 0, false, Rect{}};
    walk(w, root, st);
}

void sortDrawList(std::vector<DrawItem>& items) {
    // By (layer, order, group, seq), stable: small keys are sorted and each item is moved once.
    struct Key {
        std::int64_t layerOrder;
        std::uint64_t groupSeq;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        // Packs layer and order into one number. Adding 2^31 moves the order into 0..2^32-1, so a
        // negative order cannot slip into the layer below: layer 1 with order -5 gives 6442450939,
        // still above layer 0 with order 5 at 2147483653.
        keys.push_back({static_cast<std::int64_t>(it.layer) * (std::int64_t{1} << 32) +
                            (static_cast<std::int64_t>(it.order) + (std::int64_t{1} << 31)),
                        (static_cast<std::uint64_t>(it.group) << 32) | it.seq, i});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layerOrder != b.layerOrder) return a.layerOrder < b.layerOrder;
        if (a.groupSeq != b.groupSeq) return a.groupSeq < b.groupSeq;
        return a.index < b.index;  // stable even for equal keys
    });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (const Key& k : keys) sorted.push_back(items[k.index]);
    items.swap(sorted);
}

namespace {
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};
}  // namespace

std::uint64_t drawSignature(const std::vector<DrawItem>& sorted) {
    Fnv f;
    for (const auto& it : sorted) {
        // Colliders draw nothing, so one that moves does not call for a new picture.
        if (!it.graphic) continue;
        f.value(it.graphic);
        f.value(it.world);
        f.value(it.tint);
        Color c = it.graphic->color(), st = it.graphic->stateTint();
        f.value(c);
        f.value(st);
        f.value(it.clipped);
        if (it.clipped) f.value(it.clip);
        if (it.node->hasSize()) f.value(it.node->size());
        if (auto* sr = dynamic_cast<SpriteRenderer*>(it.graphic)) {
            f.value(sr->sprite().get());
            f.value(sr->flipX);
            f.value(sr->flipY);
        } else if (auto* img = dynamic_cast<Image*>(it.graphic)) {
            f.value(img->sprite().get());
            f.value(img->type);
            f.value(img->preserveAspect);
        } else if (auto* txt = dynamic_cast<TextBase*>(it.graphic)) {
            const std::string& s = txt->text();
            f.bytes(s.data(), s.size());
            f.value(txt->fontSize);
            f.value(txt->bold);
            f.value(txt->hAlign);
            f.value(txt->vAlign);
            f.value(txt->wrap);
            f.value(txt->lineSpacing);
        }
    }
    return f.h;
}

namespace {
bool itemHit(const DrawItem& it, Vec2 world) {
    // The clip is in world coordinates, so it is tested before the point is converted to the
    // item's own.
    if (it.clipped && !it.clip.contains(world)) return false;
    auto inv = it.world.inverse();
    // A matrix without an inverse, such as one with a scale of zero, leaves the item no area to
    // touch.
    if (!inv) return false;
    Vec2 local = inv->apply(world);
    // A graphic that is no raycast target reports a miss, which lets the touch go on to the items
    // beneath it.
    if (it.graphic) return it.graphic->raycastTarget() && it.graphic->hitLocal(local);
    if (it.collider) return it.collider->localRect().contains(local);
    return false;
}
}  // namespace

HitResult hitTest(const std::vector<DrawItem>& sorted, Vec2 world) {
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (itemHit(*it, world)) return {it->node, it->graphic, it->collider};
    }
    return {};
}

// Passes over graphics before testing them, so a picture lying on top does not hide a collider
// here as it can in hitTest.
BoxCollider2D* topCollider(const std::vector<DrawItem>& sorted, Vec2 world) {
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (it->collider && itemHit(*it, world)) return it->collider;
    return nullptr;
}

}  // namespace velmora
