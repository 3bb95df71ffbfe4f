#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Mesh;
class MeshRenderer;

/// The flat, textured face of a ground piece, seen by the camera.
class GroundFace : public Component {
public:
    void Awake() override;
    /// Takes a new outline; the mesh is built from it when next drawn (or asked for).
    void SetPath(const std::vector<Vec2>& path);
    const std::shared_ptr<Mesh>& GetMesh() const;

private:
    Handle<MeshRenderer> _renderer;
    std::shared_ptr<Mesh> _mesh;
};

/// The shallow side wall of a ground piece that gives the sand its depth.
class GroundFrame : public Component {
public:
    float depth = 0.5f;
    /// The point the wall's normals face.
    Vec3 textureOffset{0, 0, 0};

    void Awake() override;
    /// Takes a new outline; the mesh is built from it when next drawn (or asked for).
    void SetPath(const std::vector<Vec2>& path);
    const std::shared_ptr<Mesh>& GetMesh() const;
    static void Describe(FieldList<GroundFrame>& f);

private:
    Handle<MeshRenderer> _renderer;
    std::shared_ptr<Mesh> _mesh;
};

/// A horizontal band (its object's height +- half its vertical scale) that cuts respecting
/// gravel cannot dig.
class GravelZone : public Component {
public:
    void Start() override;
};

}  // namespace df
