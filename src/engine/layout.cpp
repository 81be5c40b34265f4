/*
 * Turns JSON descriptions into trees of nodes with components. Scene layouts and templates both go
 * through buildNode, which makes a blank node or a template copy and then lets applyFields lay the
 * entry's own values over it. Children and nested templates recurse through the same pair,
 * carrying the origin name for messages and a depth that grows with each template entered. Bad
 * entries are logged or skipped where they stand, so the rest of the tree is still built.
 */
#include "engine/layout.hpp"

#include "engine/assets.hpp"
#include "engine/json_util.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"

#include <cctype>
#include <typeinfo>

namespace velmora {

bool LayoutBuilder::buildScene(const std::string& layout, Node& parent) {
    const Json* j = assets_.layout(layout);
    if (!j) {
        logError("layout '{}' not found (layouts/{}.json)", layout, layout);
        return false;
    }
    auto nodes = j->find("nodes");
    if (nodes == j->end() || !nodes->is_array()) {
        logError("layout '{}' has no \"nodes\" list", layout);
        return false;
    }
    // An entry that cannot be built is skipped and the scene still counts as read; false is kept
    // for a missing layout or node list.
    for (const auto& nj : *nodes)
        if (auto n = buildNode(nj, layout)) parent.addChild(std::move(n));
    return true;
}

std::unique_ptr<Node> LayoutBuilder::buildTemplate(const std::string& name) {
    const Json* j = assets_.layout(name);
    if (!j) {
        // Logged once per name because a template may be asked for again and again during play.
        Log::once(LogLevel::Error, "template:" + name,
                  fmt::format("template '{}' not found (layouts/{}.json)", name, name));
        return nullptr;
    }
    return buildNode(*j, name);
}

std::unique_ptr<Node> LayoutBuilder::buildNode(const Json& j, const std::string& origin, int depth) {
    if (!j.is_object()) {
        logError("layout '{}': an object entry is not a JSON object", origin);
        return nullptr;
    }
    // Only template expansion raises the depth, children pass it on unchanged. A template that
    // contains itself, even through a child, therefore reaches 33 and stops, while plain nesting
    // of children is not limited here.
    if (depth > 32) {
        logError("layout '{}': templates nest too deep (a template that includes itself?)", origin);
        return nullptr;
    }
    std::unique_ptr<Node> n;
    if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        const Json* tj = assets_.layout(t->get<std::string>());
        if (tj) n = buildNode(*tj, t->get<std::string>(), depth + 1);
        // An empty node stands in for a template that failed, so this entry's name, position and
        // children still appear and code that looks them up can find them.
        if (!n) {
            logError("layout '{}': template '{}' not found", origin, t->get<std::string>());
            n = std::make_unique<Node>();
        }
    } else {
        n = std::make_unique<Node>();
        n->setOrigin(origin);
    }
    applyFields(*n, j, origin, depth);
    return n;
}

void LayoutBuilder::applyFields(Node& n, const Json& j, const std::string& origin, int depth) {
    for (const auto& [key, value] : j.items()) {
        if (key.empty()) continue;
        if (key == "name") {
            if (value.is_string()) n.setName(value.get<std::string>());
        } else if (key == "tag") {
            if (value.is_string()) n.setTag(value.get<std::string>());
        } else if (key == "active") {
            if (value.is_boolean()) n.setActive(value.get<bool>());
        } else if (key == "pos") {
            // A lone number sets x and y only; z is forced to 0 so that the shorthand does not
            // move the object in depth.
            if (auto v = readVec3(value)) n.setLocalPosition(value.is_number() ? Vec3{v->x, v->y, 0} : *v);
        } else if (key == "scale") {
            if (auto v = readVec3(value, 1.0f)) n.setLocalScale(*v);
        } else if (key == "rot") {
            if (value.is_number())
                n.setLocalRotation({0, 0, value.get<float>()});
            else if (auto v = readVec3(value))
                n.setLocalRotation(*v);
        } else if (key == "size") {
            if (auto v = readVec2(value)) n.setSize(*v);
        } else if (key == "color") {
            if (auto c = readColor(value)) n.setColor(*c);
        } else if (key == "alpha") {
            if (value.is_number()) n.setAlpha(value.get<float>());
        } else if (key == "layer") {
            if (value.is_string()) n.setSortingLayer(value.get<std::string>());
        } else if (key == "order") {
            if (value.is_number_integer()) n.setSortingOrder(value.get<int>());
        } else if (key == "children") {
            if (!value.is_array()) continue;
            // Children add to those a template copy already has; they do not replace them.
            for (const auto& cj : value)
                if (auto c = buildNode(cj, origin, depth)) n.addChild(std::move(c));
        } else if (key == "template" || key == "comment" || key[0] == '_') {
            // handled above / notes for people
        } else if (std::isupper(static_cast<unsigned char>(key[0]))) {
            auto c = ComponentRegistry::instance().create(key);
            if (!c) {
                Log::once(LogLevel::Error, "component:" + key,
                          fmt::format("layout '{}': unknown component type '{}'", origin, key));
                continue;
            }
            // A value that is not an object, such as true, still creates the component and
            // configures it with no fields.
            const Json fields = value.is_object() ? value : Json::object();
            // On a template copy the same component type configures the template's one.
            Component* existing = nullptr;
            // The new component is needed here for its runtime type: typeid gives the dynamic type
            // only through a reference to the object. When the node already has that type, the new
            // one is dropped and the present one configured; with several of the type, the last is
            // taken.
            const Component& wanted = *c;
            for (const auto& have : n.components()) {
                const Component& present = *have;
                if (typeid(present) == typeid(wanted)) existing = have.get();
            }
            if (existing) {
                existing->configure(fields);
                continue;
            }
            // Ownership moves to the node here, so configuring must go through the returned
            // reference; c is empty from now on.
            Component& added = n.addComponentPtr(std::move(c));
            added.configure(fields);
        } else {
            Log::once(LogLevel::Warn, "field:" + origin + ":" + key,
                      fmt::format("layout '{}': unknown field '{}' ignored", origin, key));
        }
    }
}

}  // namespace velmora
