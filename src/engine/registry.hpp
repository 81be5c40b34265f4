#pragma once
// Names the layouts and the scene list refer to.
//
// Components by type name, for layouts ({"PopupExit": {}} creates a PopupExit):
//     static RegisterComponent<PopupExit> registerPopupExit{"PopupExit"};
// Scenes by name, each from its layout plus its controller, added to the scene's root object:
//     static RegisterScene<LobyManager> registerLoby{"LobyScene"};            // layouts/LobyScene.json
//     static RegisterScene<GameManager> registerPlay{"PlayScene", "PlayScene"};
// Put these lines in the scene's own .cpp file. Static registrations in a static library are only kept
// when the program links that library whole (see src/app/CMakeLists.txt).

#include "engine/node.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Scene;

using ComponentFactory = std::function<std::unique_ptr<Component>()>;

class ComponentRegistry {
public:
    static ComponentRegistry& instance();
    void add(const std::string& name, ComponentFactory factory);
    std::unique_ptr<Component> create(const std::string& name) const;
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentFactory> factories_;
};

template <class T>
struct RegisterComponent {
    explicit RegisterComponent(const char* name) {
        ComponentRegistry::instance().add(name, [] { return std::make_unique<T>(); });
    }
};

struct SceneDefinition {
    std::string name;
    std::string layout;                 // layouts/<layout>.json
    std::function<void(Scene&)> setup;  // adds the controller once the layout is alive
};

class SceneRegistry {
public:
    static SceneRegistry& instance();
    void add(SceneDefinition def);
    const SceneDefinition* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, SceneDefinition> scenes_;
};

void addControllerToScene(Scene& scene, std::unique_ptr<Component> controller);

template <class Controller>
struct RegisterScene {
    explicit RegisterScene(const char* name, const char* layout = nullptr) {
        SceneRegistry::instance().add(SceneDefinition{
            name, layout ? layout : name, [](Scene& s) { addControllerToScene(s, std::make_unique<Controller>()); }});
    }
};

}  // namespace velmora
