#pragma once
// A loaded scene: the objects built from its layout below one root object, plus its controller on that
// root. Loading another scene destroys all of it; objects moved to the engine's persistent root survive.

#include "engine/node.hpp"

#include <memory>
#include <string>

namespace velmora {

class Camera;

class Scene {
public:
    Scene(std::string name, std::string layout);
    ~Scene();
    const std::string& name() const { return name_; }
    const std::string& layoutName() const { return layout_; }
    Node& root() { return *root_; }
    // Anywhere in the scene, by name.
    Node* find(std::string_view name) { return root_->findDeep(name); }
    template <class T>
    T* findComponent(std::string_view name) {
        Node* n = find(name);
        return n ? n->getComponent<T>() : nullptr;
    }
    // The scene's first active camera (looked up again only after the scene graph changed).
    Camera* camera();
    double loadedAt = 0;  // engine time of the load

private:
    std::string name_, layout_;
    std::unique_ptr<Node> root_;
    Camera* camera_ = nullptr;
    std::uint64_t cameraVersion_ = 0;
    bool cameraKnown_ = false;
};

}  // namespace velmora
