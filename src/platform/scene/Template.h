#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace df {

struct ComponentType;
class GameObject;

/// A tree of objects with components and their fields, ready to be copied into a scene.
/// Loaded from JSON under assets/ (see Resources) or taken from a live object.
///
/// File format:
///     { "note": "...", "root": { "name": "Truck", "tag": "Finish", "layer": 0, "active": true,
///       "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
///       "components": [ { "type": "BoxCollider2D", "size": [2, 1] } ],
///       "children": [ ... ] } }
class Template {
public:
    struct ComponentData {
        const ComponentType* type = nullptr;
        nlohmann::json fields;  // field name -> value, as in the file
    };
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
        int parent = -1;
        std::vector<int> children;
        std::vector<ComponentData> components;
        std::string path;  // "Root/Child" for messages
    };

    /// Parses and checks a template; on failure returns nullptr and sets error to a message
    /// naming the source, the object path and the field.
    static std::shared_ptr<Template> FromJson(const nlohmann::json& doc, const std::string& source, std::string& error);
    static std::shared_ptr<Template> FromText(const std::string& text, const std::string& source, std::string& error);
    /// Captures a live object tree. References to objects outside the tree keep pointing there.
    static std::shared_ptr<Template> FromObject(const GameObject& root);

    const std::string& Source() const { return _source; }
    const std::string& Note() const { return _note; }
    const std::vector<Node>& Nodes() const { return _nodes; }
    const Node& Root() const { return _nodes.front(); }
    /// Writes the template back as JSON in the file format.
    nlohmann::json ToJson() const;

private:
    friend class TemplateInstantiator;
    /// take: doc is not const and may be taken apart (it was just read from text).
    static std::shared_ptr<Template> FromDocument(const nlohmann::json& doc, bool take, const std::string& source,
                                                  std::string& error);
    std::string _source;
    std::string _note;
    std::vector<Node> _nodes;  // node 0 is the root
    std::vector<Handle<GameObject>> _externals;  // targets outside the tree, for live copies
    std::vector<std::shared_ptr<const Template>> _templates;  // pathless templates named by fields
};

}  // namespace df
