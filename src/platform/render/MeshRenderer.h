#pragma once

#include <functional>

#include "platform/render/Renderer.h"

namespace df {

/// Draws a shared mesh at its object's transform.
class MeshRenderer : public Renderer {
public:
    MeshPtr mesh;
    /// Fills the mesh the next time it is drawn or measured. A mesh that changes many times a
    /// second (a ground face being dug) is thus built once per drawn frame, and never when
    /// nothing is drawn (headless play). Setting it again replaces a build not yet done.
    std::function<void(Mesh&)> pendingBuild;

    const Mesh* PrepareMesh() override {
        if (pendingBuild && mesh) {
            auto build = std::move(pendingBuild);
            pendingBuild = nullptr;
            build(*mesh);
        }
        return mesh.get();
    }
};

}  // namespace df
