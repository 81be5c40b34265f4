#pragma once
// The order things are drawn in, which is also the order touches look at them (topmost first).
// Sprites and text meshes sort by (sorting layer, order), ties in hierarchy order; a canvas sorts as one
// block by its own layer and order and draws its subtree in hierarchy order.

#include "engine/math.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class Node;
class Graphic;
class BoxCollider2D;

class SortingLayers {
public:
    SortingLayers();
    // Layers from the back to the front; "Default" is added at the front of the list when absent.
    void set(std::vector<std::string> names);
    int index(const std::string& name) const;  // unknown names: Default (logged once)
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    int defaultIndex_ = 0;
};

struct DrawItem {
    Node* node = nullptr;
    Graphic* graphic = nullptr;         // drawn (and hit when it is a raycast target)
    BoxCollider2D* collider = nullptr;  // hit only
    Affine world;                       // local -> world
    Color tint;                         // the tints of the object and its ancestors
    int layer = 0, order = 0;
    unsigned group = 0, seq = 0;
    bool clipped = false;
    Rect clip;  // world rectangle the item is limited to (scroll lists)
    bool inCanvas = false;
};

// Collects what is visible below `root` (active objects, enabled parts) and appends it to `out`.
void collectDrawList(Node& root, const SortingLayers& layers, std::vector<DrawItem>& out, unsigned& seq);
void sortDrawList(std::vector<DrawItem>& items);

// A fingerprint of what the list would draw: equal fingerprints draw the same picture.
std::uint64_t drawSignature(const std::vector<DrawItem>& sorted);

struct HitResult {
    Node* node = nullptr;
    Graphic* graphic = nullptr;
    BoxCollider2D* collider = nullptr;
};
// The topmost item that takes a touch at the world point.
HitResult hitTest(const std::vector<DrawItem>& sorted, Vec2 world);
// The topmost enabled collider at the world point (graphics are ignored).
BoxCollider2D* topCollider(const std::vector<DrawItem>& sorted, Vec2 world);

}  // namespace velmora
