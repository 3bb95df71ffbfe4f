#pragma once

#include "platform/render/Renderer.h"

namespace df {

/// Draws a shared mesh at its object's transform.
class MeshRenderer : public Renderer {
public:
    MeshPtr mesh;
    const Mesh* PrepareMesh() override { return mesh.get(); }
};

}  // namespace df
