/*
 * Gives a scene its root node, shuts the tree down before freeing it, and caches the result of a
 * depth-first camera search until Node::graphVersion() changes.
 */
#include "engine/scene.hpp"

#include "engine/graphics.hpp"

namespace velmora {

namespace {
// The first enabled camera on a shown object, depth first in child order.
Camera* firstCameraBelow(const Node& n) {
    if (!n.activeSelf() || n.destroyed()) return nullptr;
    for (const auto& c : n.components())
        if (c->kind() == ComponentKind::Camera && c->enabled()) return static_cast<Camera*>(c.get());
    for (const auto& ch : n.children())
        if (Camera* cam = firstCameraBelow(*ch)) return cam;
    return nullptr;
}
// Ancestors are checked once here; the walk below then needs only each node's own flag.
Camera* firstCamera(const Node& root) { return root.activeInHierarchy() ? firstCameraBelow(root) : nullptr; }
}  // namespace

// root_ reads name_, since name is already moved from, so name_ must stay declared before root_.
Scene::Scene(std::string name, std::string layout)
    : name_(std::move(name)), layout_(std::move(layout)), root_(std::make_unique<Node>(name_)) {
    root_->setOrigin(layout_);
}

Scene::~Scene() {
    if (root_->isLive()) root_->setActive(false);  // onDisable everywhere, sequences stop
    root_.reset();
}

Camera* Scene::camera() {
    // cameraKnown_ lets a null result be cached too. Whatever removes or changes cameras must move
    // the version, or a stale pointer is returned.
    if (cameraKnown_ && cameraVersion_ == Node::graphVersion()) return camera_;
    camera_ = firstCamera(*root_);
    cameraVersion_ = Node::graphVersion();
    cameraKnown_ = true;
    return camera_;
}

}  // namespace velmora
