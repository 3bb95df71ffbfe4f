#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace df {

/// Base of everything that draws geometry: materials (one per sub-mesh), per-renderer property
/// overrides and a sorting order. The render backend asks for the mesh once per camera.
class Renderer : public Component {
public:
    /// One per sub-mesh; a sub-mesh past the end uses the last material.
    std::vector<MaterialPtr> materials;
    /// Breaks ties inside a render queue: higher draws later (on top).
    int sortingOrder = 0;

    MaterialPtr GetMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(MaterialPtr m);
    /// The material drawn for a sub-mesh (nullptr when there is none).
    MaterialPtr MaterialFor(int subMesh) const;

    /// Overrides that win over every material of this renderer ("_LColor" of one ball).
    MaterialPropertyBlock& PropertyBlock() { return _block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

    /// Geometry to draw now (may rebuild dynamic geometry); nullptr draws nothing.
    virtual const Mesh* PrepareMesh() = 0;
    /// Places the mesh in the world; dynamic renderers build in world space and return identity.
    virtual Mat4 RenderMatrix() const;
    /// World-space bounds of what PrepareMesh last returned.
    Bounds WorldBounds();

private:
    MaterialPropertyBlock _block;
};

}  // namespace df
