#pragma once
// Builds objects from JSON layouts (assets/layouts/<Name>.json) and templates
// (assets/layouts/Prefabs/<Name>.json).
//
// A layout file: {"nodes": [ node, ... ]}. A template file: one node.
// A node:
//   {"name": "bt_ok", "tag": "card", "active": false,
//    "pos": [x, y] | [x, y, z], "scale": s | [sx, sy], "rot": z | [x, y, z], "size": [w, h],
//    "color": "#RRGGBB" | "#RRGGBBAA" | [r, g, b, a], "alpha": a, "layer": "Card", "order": 3,
//    "template": "Prefabs/Ranking",       (a copy of the template, with this node's values on top)
//    "Image": {"sprite": "bt_green"}, "Button": {}, "Text": {"key": "ok", "size": 40},   (components)
//    "children": [ node, ... ]}
// Keys that start with a capital letter are components, created by type name (see registry.hpp).

#include "engine/node.hpp"

#include <memory>
#include <string>

namespace velmora {

class Assets;

class LayoutBuilder {
public:
    explicit LayoutBuilder(Assets& assets) : assets_(assets) {}
    // Builds the objects of a scene layout below `parent`; false when the layout cannot be read.
    bool buildScene(const std::string& layout, Node& parent);
    // A copy of a template ("Prefabs/WinnerMoney"); null when it does not exist.
    std::unique_ptr<Node> buildTemplate(const std::string& name);
    std::unique_ptr<Node> buildNode(const Json& j, const std::string& origin, int depth = 0);

private:
    void applyFields(Node& n, const Json& j, const std::string& origin, int depth);
    Assets& assets_;
};

}  // namespace velmora
