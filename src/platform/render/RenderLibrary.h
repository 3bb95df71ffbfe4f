#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace df {

class Material;
class Mesh;

/// Named materials and meshes, so that templates can name them ("Sand", "Sphere"). The game
/// registers its materials at start-up; the basic shapes are always there.
class RenderLibrary {
public:
    static void RegisterMaterial(std::string name, std::shared_ptr<Material> material);
    static void RegisterMesh(std::string name, std::shared_ptr<Mesh> mesh);
    /// A mesh made by `make` when it is first looked up: one a run may never show (most of the
    /// cars) costs nothing.
    static void RegisterMesh(std::string name, std::function<std::shared_ptr<Mesh>()> make);
    /// nullptr when no material of that name is registered.
    static std::shared_ptr<Material> FindMaterial(std::string_view name);
    /// nullptr when unknown. "Sphere", "Quad", "Box" and "Cylinder" always exist.
    static std::shared_ptr<Mesh> FindMesh(std::string_view name);
    static std::string NameOf(const Material* material);
    static std::string NameOf(const Mesh* mesh);
    static std::vector<std::string> MaterialNames();
};

}  // namespace df
