/*
 * Keeps the process-wide tables that map names to materials and meshes, and lets component fields
 * be stored as those names. A mesh lookup tries finished meshes, then registered makers, then a
 * JSON model, and keeps a successful result so later lookups share one object. The codecs at the
 * end use the same lookups to read a name and the reverse search to write one.
 */
#include "platform/render/RenderLibrary.h"

#include <map>

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/scene/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Serialization.h"

namespace df {
namespace {
// A static inside a function is created on first use, so registering during program start doesn't
// depend on initialisation order. The transparent comparison lets a string_view be looked up
// without building a string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Materials() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> m;
    return m;
}
std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Meshes() {
    // The lambda runs once, on first access, so the built-in shapes are present before any
    // registration or lookup.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> m = [] {
        std::map<std::string, std::shared_ptr<Mesh>, std::less<>> built;
        built["Sphere"] = Mesh::Sphere(0.5f, 24, 16);
        built["Quad"] = Mesh::Quad(1.0f, 1.0f);
        built["Box"] = Mesh::Box({1, 1, 1});
        return built;
    }();
    return m;
}
std::map<std::string, std::function<std::shared_ptr<Mesh>()>, std::less<>>& MeshMakers() {
    static std::map<std::string, std::function<std::shared_ptr<Mesh>()>, std::less<>> m;
    return m;
}
}  // namespace

void RenderLibrary::RegisterMaterial(std::string name, std::shared_ptr<Material> material) {
    Materials()[std::move(name)] = std::move(material);
}
void RenderLibrary::RegisterMesh(std::string name, std::shared_ptr<Mesh> mesh) {
    // Removes a maker left under the same name, so the name has one source. This must precede the
    // move of name below.
    MeshMakers().erase(name);
    Meshes()[std::move(name)] = std::move(mesh);
}

void RenderLibrary::RegisterMesh(std::string name, std::function<std::shared_ptr<Mesh>()> make) {
    // FindMesh looks at finished meshes first, so an old one left here would hide the new maker.
    // Objects already holding the old mesh keep it.
    Meshes().erase(name);
    MeshMakers()[std::move(name)] = std::move(make);
}

std::shared_ptr<Material> RenderLibrary::FindMaterial(std::string_view name) {
    auto it = Materials().find(name);
    return it == Materials().end() ? nullptr : it->second;
}

std::shared_ptr<Mesh> RenderLibrary::FindMesh(std::string_view name) {
    auto it = Meshes().find(name);
    if (it != Meshes().end()) return it->second;
    if (auto maker = MeshMakers().find(name); maker != MeshMakers().end()) {
        // The maker runs on the first request only; its entry is then removed and the result
        // stored under the name.
        std::shared_ptr<Mesh> mesh = maker->second();
        MeshMakers().erase(maker);
        return Meshes()[std::string(name)] = std::move(mesh);
    }
    // A model described as content: built once from assets/Meshes/<name>.json.
    std::string path = "Meshes/" + std::string(name);
    // A name without a file gives null silently, while a file with a faulty description also logs
    // an error.
    if (name.empty() || !Resources::Exists(path)) return nullptr;
    std::shared_ptr<Mesh> mesh;
    if (auto json = Resources::LoadJson(path)) {
        std::string error;
        mesh = MeshBuilder::FromJson(*json, error);
        if (!mesh) Log::Error(Resources::FilePath(path) + ": " + error);
    }
    // Failures are not stored, so the next request for the name reads the file again.
    if (mesh) Meshes()[std::string(name)] = mesh;
    return mesh;
}

// Searches by pointer, not content. If one object has several names, the first in sorted order is
// returned; an unregistered one gives an empty string.
std::string RenderLibrary::NameOf(const Material* material) {
    for (const auto& [name, m] : Materials())
        if (m.get() == material) return name;
    return {};
}

// Covers finished meshes only; a maker that hasn't run has no mesh to compare.
std::string RenderLibrary::NameOf(const Mesh* mesh) {
    for (const auto& [name, m] : Meshes())
        if (m.get() == mesh) return name;
    return {};
}

std::vector<std::string> RenderLibrary::MaterialNames() {
    std::vector<std::string> out;
    for (const auto& [name, m] : Materials()) out.push_back(name);
    return out;
}

// Materials and meshes in templates are names from the library; kind names the thing in errors.
template <typename T, std::shared_ptr<T> (*Find)(std::string_view), const char* Kind>
struct LibraryNameCodec {
    // Returns an empty string on success. Null is valid and clears the field; an unknown name also
    // leaves it null but reports an error.
    static std::string Read(const Json& v, std::shared_ptr<T>& out, ReadContext&) {
        if (v.is_null()) {
            out.reset();
            return {};
        }
        if (!v.is_string()) return detail::TypeError((std::string("a ") + Kind + " name").c_str(), v);
        out = Find(v.get<std::string>());
        return out ? std::string{} : std::string("unknown ") + Kind + " '" + v.get<std::string>() + "'";
    }
    static Json Write(const std::shared_ptr<T>& value, WriteContext&) {
        if (!value) return nullptr;
        std::string name = RenderLibrary::NameOf(value.get());
        // An object that isn't in the library has no name to store, so it is written as null and
        // doesn't come back on reading.
        return name.empty() ? Json(nullptr) : Json(name);
    }
};

// Named arrays because a string literal can't be a template argument.
inline constexpr char kMaterialKind[] = "material";
inline constexpr char kMeshKind[] = "mesh";

// These specialisations must stand before the descriptions below, whose material and mesh fields
// need them.
template <>
struct FieldCodec<std::shared_ptr<Material>>
    : LibraryNameCodec<Material, &RenderLibrary::FindMaterial, kMaterialKind> {};
template <>
struct FieldCodec<std::shared_ptr<Mesh>> : LibraryNameCodec<Mesh, &RenderLibrary::FindMesh, kMeshKind> {};

namespace {
void DescribeMeshRenderer(FieldList<MeshRenderer>& f) {
    f("mesh", &MeshRenderer::mesh)("materials", &MeshRenderer::materials)("sortingOrder", &MeshRenderer::sortingOrder);
}
const ComponentRegistration<MeshRenderer> kMeshRenderer("MeshRenderer", &DescribeMeshRenderer);
void DescribeLight(FieldList<Light>& f) {
    f("type", &Light::type)("color", &Light::color)("intensity", &Light::intensity)("range", &Light::range);
}
const ComponentRegistration<Light> kLight("Light", &DescribeLight);
}  // namespace

}  // namespace df
