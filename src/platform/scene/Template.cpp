/*
 * Parses template JSON into a flat list of nodes, builds scene objects from that list, and
 * captures existing objects into the same form. ParseNode expands includes and appends each parent
 * before its children, and TemplateInstantiator depends on that order when it links transforms. It
 * creates objects, attaches components and reads fields in separate passes, because a field may
 * refer to an object further down the list. Loading ends with a trial build in a scratch scene, so
 * bad fields and references are reported then. Scene::Instantiate repeats the build in the real
 * scene, places or configures the root, and calls GoLive last.
 */
#include "platform/scene/Template.h"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

// ---------------------------------------------------------------------------------------------
// Building objects from a template

class TemplateInstantiator final : public ReadContext {
public:
    // Maps each node's path below the root to its index: "Level/Car/Wheel" is found as "Car/Wheel"
    // and the root as "". emplace keeps the first entry, so among siblings of the same name a
    // reference means the earliest.
    TemplateInstantiator(Scene& scene, const Template& t) : _scene(scene), _t(t) {
        for (size_t i = 0; i < t._nodes.size(); ++i) {
            const auto& path = t._nodes[i].path;
            size_t slash = path.find('/');
            std::string rel = slash == std::string::npos ? "" : path.substr(slash + 1);
            _byPath.emplace(rel, static_cast<int>(i));
        }
    }

    /// Builds the tree without running any hook; returns the root, or nullptr with error set.
    GameObject* Build(Transform* parent, std::string& error) {
        const auto& nodes = _t._nodes;
        _objects.resize(nodes.size(), nullptr);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const auto& n = nodes[i];
            // Parents come before their children in the list, so this slot is already filled; the
            // root has parent -1 and gets no transform here.
            Transform* p = n.parent >= 0 ? &_objects[static_cast<size_t>(n.parent)]->GetTransform() : nullptr;
            GameObject* g = _scene.NewObject(n.name, nullptr, false);
            g->SetTag(n.tag);
            g->SetLayer(n.layer);
            // This and the transform values are set on the members directly, while the object
            // isn't live yet; Scene::Instantiate calls GoLive after Build.
            g->_activeSelf = n.active;
            Transform& tr = g->GetTransform();
            tr._localPosition = n.position;
            tr._localRotation = n.rotation;
            tr._localScale = n.scale;
            if (p) {
                // The link has to be made on both sides. Pushing in list order also gives the
                // children the order they have in the template.
                tr._parent = p;
                p->_children.push_back(&tr);
            }
            // Comes after the direct writes above, so that the transform is marked with its new
            // local values and parent in place.
            tr.MarkDirty();
            _objects[i] = g;
        }
        // Attaches the components of the whole tree before any field is read, since a Handle field
        // may look for a component on a later object.
        for (size_t i = 0; i < nodes.size(); ++i)
            for (const auto& cd : nodes[i].components) _objects[i]->AttachComponent(cd.type->create());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const auto& comps = _objects[i]->Components();
            // comps[k] belongs to components[k] only while a new object starts without components
            // and AttachComponent appends them in order.
            for (size_t k = 0; k < nodes[i].components.size(); ++k) {
                const auto& cd = nodes[i].components[k];
                Component* c = comps[k].get();
                for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
                    const FieldInfo* f = cd.type->FindField(it.key());
                    if (!f) {
                        error = nodes[i].path + ": " + cd.type->name + "." + it.key() + ": unknown field";
                        return nullptr;
                    }
                    std::string e = f->read(c, it.value(), *this);
                    if (!e.empty()) {
                        // The message names the place in full, such as "Level/Car: Ball.size: "
                        // and then the codec's text.
                        error = nodes[i].path + ": " + cd.type->name + "." + it.key() + ": " + e;
                        return nullptr;
                    }
                }
            }
        }
        // Runs once the fields of all objects are filled, so a component can rely on what was read
        // into the others. The root isn't attached to the given parent yet.
        for (GameObject* g : _objects)
            for (const auto& c : g->Components()) c->OnAfterDeserialize();
        // Needs at least one node; ParseNode and CollectTree both put the root first.
        GameObject* root = _objects.front();
        // The given parent is linked last, so a build that fails on a field leaves the parent's
        // child list untouched.
        if (parent) {
            Transform& tr = root->GetTransform();
            tr._parent = parent;
            parent->_children.push_back(&tr);
            tr.MarkDirty();
        }
        return root;
    }

    // Understands three forms: "$node" indexes this tree and "$ext" the template's external
    // objects, both written by CaptureContext, while "ref" is a path below the root as used in
    // template files.
    GameObject* ResolveObject(const Json& ref, std::string& error) override {
        if (ref.is_object()) {
            if (ref.contains("$node") && ref["$node"].is_number_integer()) {
                int i = ref["$node"].get<int>();
                // An index out of range drops to the general error at the end, as it does for
                // "$ext".
                if (i >= 0 && i < static_cast<int>(_objects.size())) return _objects[static_cast<size_t>(i)];
            } else if (ref.contains("$ext") && ref["$ext"].is_number_integer()) {
                int i = ref["$ext"].get<int>();
                if (i >= 0 && i < static_cast<int>(_t._externals.size())) {
                    // Externals are held by handle, so an object destroyed since the capture shows
                    // up as null and makes the read fail with this message.
                    GameObject* g = _t._externals[static_cast<size_t>(i)].Get();
                    if (!g) error = "reference to an object that no longer exists";
                    return g;
                }
            } else if (ref.contains("ref") && ref["ref"].is_string()) {
                std::string path = ref["ref"].get<std::string>();
                // "." is another spelling of the root, whose key in _byPath is the empty string.
                if (path == ".") path.clear();
                auto it = _byPath.find(path);
                if (it != _byPath.end()) return _objects[static_cast<size_t>(it->second)];
                error = "reference to nothing: no object at '" + path + "'";
                return nullptr;
            }
        }
        error = "expected a reference {\"ref\": \"Child/Path\"}, found " + JsonForMessage(ref);
        return nullptr;
    }

    // A path may be a plain string or stand under "template". "$tpl" refers to a template that was
    // captured without a path and is held in _templates.
    TemplateRef ResolveTemplate(const Json& ref, std::string& error) override {
        std::string path;
        if (ref.is_string()) {
            path = ref.get<std::string>();
        } else if (ref.is_object() && ref.contains("template") && ref["template"].is_string()) {
            path = ref["template"].get<std::string>();
        } else if (ref.is_object() && ref.contains("$tpl") && ref["$tpl"].is_number_integer()) {
            int i = ref["$tpl"].get<int>();
            // An index out of range leaves path empty, so the error below covers it as well.
            if (i >= 0 && i < static_cast<int>(_t._templates.size())) return TemplateRef(_t._templates[static_cast<size_t>(i)]);
        }
        if (path.empty()) {
            error = "expected a template path, found " + JsonForMessage(ref);
            return {};
        }
        // FromDocument builds each template once as a check, so a misspelt path is already
        // reported at load.
        if (!Resources::Exists(path)) {
            error = "template '" + path + "' not found";
            return {};
        }
        return TemplateRef(path);
    }

private:
    Scene& _scene;
    const Template& _t;
    // Runs parallel to _t._nodes, so a node index is also an index here; ResolveObject depends on
    // it.
    std::vector<GameObject*> _objects;
    std::unordered_map<std::string, int> _byPath;
};

GameObject* Scene::Instantiate(const Template& source, Transform* parent) {
    return Instantiate(source, parent, nullptr);
}

// Returns nullptr after logging when the build fails, so callers have to check the result.
GameObject* Scene::Instantiate(const Template& source, Transform* parent,
                               const std::function<void(GameObject&)>& configure) {
    TemplateInstantiator inst(*this, source);
    std::string error;
    GameObject* root = inst.Build(parent, error);
    if (!root) {
        Log::Error("Cannot instantiate " + source.Source() + ": " + error);
        return nullptr;
    }
    // Runs between Build and GoLive, so configure sees a complete tree and can change it before it
    // goes live.
    if (configure) configure(*root);
    GoLive(*root);
    return root;
}

GameObject* Scene::Instantiate(const Template& source, Vec3 position, const Quat& rotation, Transform* parent) {
    TemplateInstantiator inst(*this, source);
    std::string error;
    GameObject* root = inst.Build(parent, error);
    if (!root) {
        Log::Error("Cannot instantiate " + source.Source() + ": " + error);
        return nullptr;
    }
    // Replaces the position and rotation from the template's root but not its scale. The parent is
    // already linked by Build at this point, and GoLive follows so that the objects go live in
    // their final place.
    root->GetTransform().SetPositionAndRotation(position, rotation);
    GoLive(*root);
    return root;
}

// The copy goes under the given parent, not the source's own, and takes the source's current
// position and rotation. Its scale is the source's local scale.
GameObject* Scene::Instantiate(const GameObject& source, Transform* parent) {
    auto t = Template::FromObject(source);
    return Instantiate(*t, source.GetTransform().Position(), source.GetTransform().Rotation(), parent);
}

GameObject* Scene::Instantiate(const GameObject& source, Vec3 position, const Quat& rotation, Transform* parent) {
    auto t = Template::FromObject(source);
    return Instantiate(*t, position, rotation, parent);
}

// ---------------------------------------------------------------------------------------------
// Reading template files

namespace {

// Largest magnitude of any number in a template file. Shipped content stays within a few
// thousand (world units, pixels); far beyond it the physics loses all precision and asserts, and
// meshes grow without bound.
constexpr double kMaxTemplateNumber = 1e6;
// A scale far above it makes a ground or a mesh of millions of cells: minutes a frame, gigabytes.
constexpr float kMaxTemplateScale = 1000;

// Accepts exactly three numbers and leaves out unchanged on failure. The limit is inclusive:
// 1000000 passes and 1000001 doesn't.
bool ReadVec3(const Json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& e : v)
        if (!e.is_number() || std::fabs(e.get<double>()) > kMaxTemplateNumber) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// The first number in v beyond the limit, as text; empty when there is none.
std::string OutOfBoundsNumber(const Json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        return std::fabs(d) <= kMaxTemplateNumber ? std::string() : JsonForMessage(v);
    }
    // Goes down into arrays and objects, so a number deep inside a struct field is held to the
    // same limit.
    if (v.is_structured())
        for (const auto& e : v)
            if (std::string bad = OutOfBoundsNumber(e); !bad.empty()) return bad;
    return {};
}

// The cast to int prints 1000000; std::to_string of the double would add six decimals.
std::string BoundsRule() { return "numbers in a template stay within +-" + std::to_string(int(kMaxTemplateNumber)); }

// A node may stand for a copy of another template file: {"name": "Fan 2", "template":
// "Devices/Fan", "position": [...], ...}. The included root takes the node's name and placement;
// the node's components override fields of the included components of the same type (or are
// added), and its children merge into the included children of the same name (or are added).
// References inside the included file are relative to its root, so they are rewritten to start
// at the node.
constexpr int kMaxIncludeDepth = 8;

// With the prefix "Fan 2", "Blade" becomes "Fan 2/Blade" and the root reference "" becomes "Fan
// 2"; an empty prefix keeps the path. Any object with a string "ref" is taken for a reference, so
// a struct field of that name would be rewritten as well.
void RebaseRefs(Json& v, const std::string& prefix) {
    if (v.is_object()) {
        auto ref = v.find("ref");
        if (ref != v.end() && ref->is_string()) {
            std::string path = ref->get<std::string>();
            if (path == ".") path.clear();
            *ref = prefix.empty() ? path : (path.empty() ? prefix : prefix + "/" + path);
            // Nothing else in a reference depends on the root, so its other keys, such as "index",
            // stay as they are.
            return;
        }
        for (auto& [key, child] : v.items()) RebaseRefs(child, prefix);
    } else if (v.is_array()) {
        for (auto& child : v) RebaseRefs(child, prefix);
    }
}

// Applies over on top of base, with over winning. Components are matched by type and children by
// name; other keys replace the included value as a whole.
void MergeNode(Json& base, const Json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "components" && it->is_array() && base.contains("components") && base["components"].is_array()) {
            Json& comps = base["components"];
            // Each included component is overridden at most once, so with two components of one
            // type on both sides, the first pairs with the first and the second with the second.
            std::vector<bool> taken(comps.size(), false);
            for (const auto& c : *it) {
                bool merged = false;
                for (size_t i = 0; i < comps.size() && !merged && c.is_object() && c.contains("type"); ++i) {
                    if (taken[i] || !comps[i].is_object() || comps[i].value("type", "") != c["type"]) continue;
                    // Replaces field by field: a field that over doesn't mention keeps its
                    // included value, while an array or struct value is swapped whole, not merged.
                    for (auto f = c.begin(); f != c.end(); ++f) comps[i][f.key()] = f.value();
                    taken[i] = merged = true;
                }
                if (!merged) comps.push_back(c);
            }
        } else if (key == "children" && it->is_array() && base.contains("children") && base["children"].is_array()) {
            Json& kids = base["children"];
            for (const auto& c : *it) {
                bool merged = false;
                for (auto& k : kids)
                    if (!merged && c.is_object() && k.is_object() && c.contains("name") && k.value("name", "") == c["name"]) {
                        // Works down the tree, so an override can reach a grandchild by repeating
                        // the names on the way. Children have no taken list: two overriding
                        // children of the same name merge into the same included child.
                        MergeNode(k, c);
                        merged = true;
                    }
                if (!merged) kids.push_back(c);
            }
        } else if (key != "template") {
            // "template" isn't copied because base already holds that file's content; with the key
            // present, ParseNode would expand the node again.
            base[key] = *it;
        }
    }
}

/// The node with its "template" (if any) expanded, references of the included file made relative
/// to `prefix` (the node's path below the root); false with error set when the file is missing.
bool ExpandInclude(const Json& j, const std::string& nodePath, const std::string& prefix, Json& out, std::string& error,
                   int depth) {
    auto t = j.find("template");
    // A node without an include is copied as it is; this also ends the recursion.
    if (t == j.end()) return out = j, true;
    if (!t->is_string()) return error = nodePath + ": template: expected a resource path", false;
    std::string path = t->get<std::string>();
    // depth starts from the includes already expanded above this node, so a file that includes
    // itself ends here: depths 0 to 7 pass and 8 is refused.
    if (depth >= kMaxIncludeDepth)
        return error = nodePath + ": template '" + path + "' includes itself (or templates nest deeper than " +
                       std::to_string(kMaxIncludeDepth) + ")",
               false;
    if (!Resources::Exists(path)) return error = nodePath + ": template '" + path + "' not found", false;
    std::shared_ptr<const Json> doc = Resources::LoadJsonShared(path);
    if (!doc || !doc->is_object() || !doc->contains("root") || !doc->at("root").is_object())
        return error = nodePath + ": template '" + path + "' has no \"root\" object", false;
    Json base;
    // The included root may be an include itself. It gets an empty prefix because its references
    // have to end up relative to this file's root, and the next step moves them all to the node.
    if (!ExpandInclude(doc->at("root"), nodePath, "", base, error, depth + 1)) return false;
    // Has to come before the merge: references in j are already relative to the outer root and
    // must not get the prefix.
    RebaseRefs(base, prefix);
    MergeNode(base, j);
    out = std::move(base);
    return true;
}

// Most objects one template may expand to: shipped levels hold a few hundred, and includes that
// fan out (ten children each including the same file) must fail here rather than exhaust memory.
constexpr size_t kMaxTemplateObjects = 20000;

// take: the document is ours to take apart (read from text, or expanded here; never const), so
// field values are moved into the template instead of copied. `includes` counts the template
// files expanded on the way to this node, so an include nested in an included file's children is
// bounded like one in its root.
bool ParseNode(const Json& j, bool take, int parent, const std::string& parentPath, std::vector<Template::Node>& nodes,
               std::string& error, int includes = 0) {
    // Checked before each node is added, so exactly 20000 objects fit and the next one fails.
    if (nodes.size() >= kMaxTemplateObjects) {
        error = parentPath + ": more than " + std::to_string(kMaxTemplateObjects) + " objects";
        return false;
    }
    if (!j.is_object()) {
        error = parentPath + ": an object must be a JSON object";
        return false;
    }
    Template::Node n;
    n.parent = parent;
    if (!j.contains("name") || !j["name"].is_string()) {
        error = (parentPath.empty() ? std::string("root") : parentPath) + ": object without a \"name\"";
        return false;
    }
    n.name = j["name"].get<std::string>();
    n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    if (j.contains("template")) {
        Json expanded;
        size_t slash = n.path.find('/');
        // For the node "Level/Fan 2" the prefix is "Fan 2", and for the root it is empty, because
        // references leave out the root's name.
        std::string prefix = slash == std::string::npos ? "" : n.path.substr(slash + 1);
        if (!ExpandInclude(j, n.path, prefix, expanded, error, includes)) return false;
        // The expanded node takes the place of j under the same parent. It is a local, non-const
        // document, so take can be true whatever the caller passed.
        return ParseNode(expanded, true, parent, parentPath, nodes, error, includes + 1);
    }
    static const char* kKnown[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                                   "children", "note"};
    // An unlisted key is an error, so a misspelt "postion" is reported instead of ignored. "note"
    // is allowed but not stored, and "template" was handled above.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known = known || it.key() == k;
        if (!known) {
            error = n.path + ": unknown key '" + it.key() + "'";
            return false;
        }
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) return error = n.path + ": tag: expected a string", false;
        n.tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        // Compared as a 64-bit number first, so a huge value can't wrap into the valid range when
        // it becomes an int.
        if (!j["layer"].is_number_integer() || j["layer"].get<int64_t>() < 0 || j["layer"].get<int64_t>() > 31)
            return error = n.path + ": layer: expected an integer 0-31", false;
        n.layer = j["layer"].get<int>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) return error = n.path + ": active: expected a boolean", false;
        n.active = j["active"].get<bool>();
    }
    if (j.contains("position") && !ReadVec3(j["position"], n.position))
        return error = n.path + ": position: expected [x, y, z] (" + BoundsRule() + ")", false;
    if (j.contains("rotation")) {
        Vec3 e;
        if (!ReadVec3(j["rotation"], e)) return error = n.path + ": rotation: expected [x, y, z] degrees", false;
        n.rotation = Quat::Euler(e);
    }
    // The limit is on the magnitude, so negative scales are allowed. ReadVec3 has to come first
    // because the other tests look at the n.scale it fills.
    if (j.contains("scale") && (!ReadVec3(j["scale"], n.scale) || std::fabs(n.scale.x) > kMaxTemplateScale ||
                                std::fabs(n.scale.y) > kMaxTemplateScale || std::fabs(n.scale.z) > kMaxTemplateScale))
        return error = n.path + ": scale: expected [x, y, z] within +-" + std::to_string(int(kMaxTemplateScale)), false;
    if (j.contains("components")) {
        if (!j["components"].is_array()) return error = n.path + ": components: expected an array", false;
        for (const auto& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return error = n.path + ": a component without a \"type\"", false;
            std::string typeName = c["type"].get<std::string>();
            // The node keeps this pointer, so a registered type has to stay at its address as long
            // as templates use it.
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) return error = n.path + ": unknown component '" + typeName + "'", false;
            Template::ComponentData cd;
            cd.type = type;
            cd.fields = Json::object();
            for (auto it = c.begin(); it != c.end(); ++it) {
                // "type" names the component and is skipped here, so a component can't have a
                // field of that name set from a template.
                if (it.key() == "type") continue;
                if (!type->FindField(it.key()))
                    return error = n.path + ": " + typeName + "." + it.key() + ": unknown field", false;
                if (std::string bad = OutOfBoundsNumber(it.value()); !bad.empty())
                    return error = n.path + ": " + typeName + "." + it.key() + ": " + bad + " is too large (" +
                                   BoundsRule() + ")",
                           false;
                // The value is gone from j after the move, so the checks that look at it have to
                // stay above this line.
                if (take) cd.fields[it.key()] = std::move(const_cast<Json&>(it.value()));
                else cd.fields[it.key()] = it.value();
            }
            n.components.push_back(std::move(cd));
        }
    }
    int index = static_cast<int>(nodes.size());
    // Copied because n is moved into the list on the next line, while the children still need the
    // path.
    std::string path = n.path;
    nodes.push_back(std::move(n));
    // Goes through the index because push_back may have moved the nodes; a reference to the parent
    // node kept across calls could dangle.
    if (parent >= 0) nodes[static_cast<size_t>(parent)].children.push_back(index);
    if (j.contains("children")) {
        if (!j["children"].is_array()) return error = path + ": children: expected an array", false;
        // Children are parsed after their parent was added, which gives the parent-first order
        // that Build needs.
        for (const auto& c : j["children"])
            if (!ParseNode(c, take, index, path, nodes, error, includes)) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<Template> Template::FromJson(const Json& doc, const std::string& source, std::string& error) {
    // The document belongs to the caller here, so its values are copied, not moved.
    return FromDocument(doc, false, source, error);
}

std::shared_ptr<Template> Template::FromDocument(const Json& doc, bool take, const std::string& source,
                                                 std::string& error) {
    auto t = std::make_shared<Template>();
    t->_source = source;
    if (!doc.is_object() || !doc.contains("root")) {
        error = source + ": expected an object with a \"root\"";
        return nullptr;
    }
    if (doc.contains("note") && doc["note"].is_string()) t->_note = doc["note"].get<std::string>();
    std::string e;
    // -1 and the empty path mark the root. The message gets the source name in front, so errors
    // start with the file they come from.
    if (!ParseNode(doc["root"], take, -1, "", t->_nodes, e)) {
        error = source + ": " + e;
        return nullptr;
    }
    // Reading every field into a scratch copy checks types and references exactly as a real
    // copy will read them.
    Scene scratch("template check");
    TemplateInstantiator inst(scratch, *t);
    // The trial build never goes live, but it does create components and call OnAfterDeserialize,
    // so these have to work on objects that are thrown away with the scratch scene.
    if (!inst.Build(nullptr, e)) {
        error = source + ": " + e;
        return nullptr;
    }
    return t;
}

std::shared_ptr<Template> Template::FromText(const std::string& text, const std::string& source, std::string& error) {
    std::string why;
    std::optional<Json> doc = ParseJson(text, why);
    if (!doc) {
        error = source + ": not valid JSON: " + why;
        return nullptr;
    }
    // doc is a local that nobody reads afterwards, so its values can be moved out.
    return FromDocument(*doc, true, source, error);
}

// ---------------------------------------------------------------------------------------------
// Capturing live objects

namespace {
// Writes references for a template captured from live objects. It holds references to the index
// and to the template's own lists, which therefore have to outlive it.
class CaptureContext final : public WriteContext {
public:
    CaptureContext(std::unordered_map<const GameObject*, int>& index, std::vector<Handle<GameObject>>& externals,
                   std::vector<std::shared_ptr<const Template>>& templates)
        : _index(index), _externals(externals), _templates(templates) {}
    Json ObjectRef(const GameObject* target) override {
        auto it = _index.find(target);
        // A target inside the copied tree is stored by node index, so the copy points at its own
        // counterpart. Any other target becomes an external, and the copy shares the original
        // object.
        if (it != _index.end()) return Json{{"$node", it->second}};
        _externals.emplace_back(const_cast<GameObject*>(target));
        return Json{{"$ext", static_cast<int>(_externals.size()) - 1}};
    }
    Json TemplateRefJson(const TemplateRef& ref) override {
        if (ref.Empty()) return nullptr;
        // A template with a path is stored by that path; one without can't be found again by name,
        // so the shared pointer is kept and its position written as "$tpl".
        if (!ref.Path().empty()) return ref.Path();
        _templates.push_back(ref.Shared());
        return Json{{"$tpl", static_cast<int>(_templates.size()) - 1}};
    }

private:
    std::unordered_map<const GameObject*, int>& _index;
    std::vector<Handle<GameObject>>& _externals;
    std::vector<std::shared_ptr<const Template>>& _templates;
};

// Appends to order and nodes together, so order[i] is the object that nodes[i] describes, with
// parents first as in ParseNode.
void CollectTree(const GameObject& g, int parent, const std::string& parentPath, std::vector<const GameObject*>& order,
                 std::vector<Template::Node>& nodes) {
    Template::Node n;
    n.name = g.Name();
    n.tag = g.Tag();
    n.layer = g.Layer();
    n.active = g.ActiveSelf();
    n.position = g.GetTransform().LocalPosition();
    n.rotation = g.GetTransform().LocalRotation();
    n.scale = g.GetTransform().LocalScale();
    n.parent = parent;
    n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    int index = static_cast<int>(nodes.size());
    std::string path = n.path;
    nodes.push_back(std::move(n));
    order.push_back(&g);
    if (parent >= 0) nodes[static_cast<size_t>(parent)].children.push_back(index);
    // Children waiting to be destroyed are left out with everything below them.
    for (Transform* c : g.GetTransform().Children())
        if (!c->GetGameObject().DestroyRequested()) CollectTree(c->GetGameObject(), index, path, order, nodes);
}
}  // namespace

std::shared_ptr<Template> Template::FromObject(const GameObject& root) {
    auto t = std::make_shared<Template>();
    t->_source = root.Name() + " (copy)";
    std::vector<const GameObject*> order;
    // The whole tree is collected before any field is written; otherwise a reference to an object
    // not yet in the index would be taken for an external one.
    CollectTree(root, -1, "", order, t->_nodes);
    std::unordered_map<const GameObject*, int> index;
    for (size_t i = 0; i < order.size(); ++i) index[order[i]] = static_cast<int>(i);
    CaptureContext ctx(index, t->_externals, t->_templates);
    for (size_t i = 0; i < order.size(); ++i)
        for (const auto& c : order[i]->Components()) {
            if (c->DestroyRequested()) continue;
            const Component& component = *c;
            // typeid on a reference to a polymorphic object gives its actual class, which is the
            // key for the registry lookup.
            const ComponentType* type = ComponentRegistry::FindByType(typeid(component));
            if (!type) {
                // The copy goes on without this component, so the caller gets a template and a
                // warning, not an error.
                Log::Warning("Copy of " + t->_nodes[i].path + " leaves out a component type that was never registered");
                continue;
            }
            ComponentData cd;
            cd.type = type;
            cd.fields = Json::object();
            for (const auto& f : type->fields) f.write(c.get(), cd.fields, ctx);
            t->_nodes[i].components.push_back(std::move(cd));
        }
    return t;
}

Json Template::ToJson() const {
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<Json(int)> node = [&](int i) {
        const Node& n = _nodes[static_cast<size_t>(i)];
        Json j = Json::object();
        j["name"] = n.name;
        // Tag, layer and active are written only when they differ from "Untagged", 0 and true,
        // which keeps the output short.
        if (n.tag != "Untagged") j["tag"] = n.tag;
        if (n.layer != 0) j["layer"] = n.layer;
        if (!n.active) j["active"] = false;
        j["position"] = {n.position.x, n.position.y, n.position.z};
        Vec3 e = n.rotation.EulerAngles();
        j["rotation"] = {e.x, e.y, e.z};
        j["scale"] = {n.scale.x, n.scale.y, n.scale.z};
        Json comps = Json::array();
        for (const auto& c : n.components) {
            Json cj = c.fields;
            // Set after the fields were copied, so the type name wins over a field called "type".
            cj["type"] = c.type->name;
            comps.push_back(cj);
        }
        j["components"] = comps;
        Json children = Json::array();
        for (int c : n.children) children.push_back(node(c));
        j["children"] = children;
        return j;
    };
    Json doc = Json::object();
    if (!_note.empty()) doc["note"] = _note;
    // Node 0 is the root, so the template must have at least one node.
    doc["root"] = node(0);
    return doc;
}

}  // namespace df
