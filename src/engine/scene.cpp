#include "engine/scene.hpp"

#include "engine/graphics.hpp"

namespace velmora {

Scene::Scene(std::string name, std::string layout)
    : name_(std::move(name)), layout_(std::move(layout)), root_(std::make_unique<Node>(name_)) {
    root_->setOrigin(layout_);
}

Scene::~Scene() {
    if (root_->isLive()) root_->setActive(false);  // onDisable everywhere, sequences stop
    root_.reset();
}

Camera* Scene::camera() {
    auto cams = root_->getComponentsInChildren<Camera>(false);
    for (Camera* c : cams)
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace velmora
