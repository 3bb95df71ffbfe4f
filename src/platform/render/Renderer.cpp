/*
 * Gives renderers their shared defaults: a material for each sub-mesh, and world bounds found by
 * calling PrepareMesh and carrying the box of the mesh through RenderMatrix.
 */
#include "platform/render/Renderer.h"

#include "platform/scene/Transform.h"

namespace df {

void Renderer::SetMaterial(MaterialPtr m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

MaterialPtr Renderer::MaterialFor(int subMesh) const {
    if (materials.empty()) return nullptr;
    // Clamps at both ends: with two materials, sub-mesh 5 gets index 1 and sub-mesh -1 gets index
    // 0.
    size_t i = std::min(static_cast<size_t>(std::max(0, subMesh)), materials.size() - 1);
    return materials[i];
}

Mat4 Renderer::RenderMatrix() const { return GetTransform().LocalToWorldMatrix(); }

Bounds Renderer::WorldBounds() {
    const Mesh* mesh = PrepareMesh();
    if (!mesh || mesh->vertices.empty()) return {GetTransform().Position(), GetTransform().Position()};
    const Bounds& b = mesh->GetBounds();
    Mat4 m = RenderMatrix();
    Vec3 first = m.MultiplyPoint(b.min);
    Bounds out{first, first};
    // The bits of i choose a corner: 5 (binary 101) takes max x, min y, max z. Rotation can make
    // any of the eight the outermost.
    for (int i = 0; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}));
    return out;
}

}  // namespace df
