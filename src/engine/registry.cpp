/*
 * Keeps two process-wide tables, component factories and scene definitions, under their names.
 * Registration objects fill them during static initialisation; later a lookup builds a component
 * or hands out a definition. An add under a name already present replaces the earlier entry.
 */
#include "engine/registry.hpp"

#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace velmora {

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so a registration in another source file finds the map constructed,
    // whatever order the files initialise in.
    static ComponentRegistry r;
    return r;
}

void ComponentRegistry::add(const std::string& name, ComponentFactory factory) {
    factories_[name] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::has(const std::string& name) const { return factories_.count(name) != 0; }

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : factories_) out.push_back(n);
    return out;
}

SceneRegistry& SceneRegistry::instance() {
    static SceneRegistry r;
    return r;
}

void SceneRegistry::add(SceneDefinition def) {
    std::string name = def.name;
    scenes_[name] = std::move(def);
}

const SceneDefinition* SceneRegistry::find(const std::string& name) const {
    auto it = scenes_.find(name);
    // Points into the map; adding the same name again overwrites what it points to.
    return it == scenes_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, d] : scenes_) out.push_back(n);
    return out;
}

void addControllerToScene(Scene& scene, std::unique_ptr<Component> controller) {
    scene.root().addComponentPtr(std::move(controller));
}

}  // namespace velmora
