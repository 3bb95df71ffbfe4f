#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace df {

/// Geometry built at run time: positions, optional normals / texture coordinates / colours, and
/// one triangle list per sub-mesh (each sub-mesh is drawn with its own material).
/// Call MarkChanged after editing so the renderer uploads it again.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // empty, or one per vertex
    std::vector<Vec2> uvs;      // empty, or one per vertex
    std::vector<Color> colors;  // empty (white), or one per vertex

    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    /// Indices of one sub-mesh, three per triangle; sets the sub-mesh count to at least index + 1.
    void SetTriangles(std::vector<uint32_t> triangles, int subMesh = 0);
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    /// Removes every vertex and sub-mesh.
    void Clear();

    /// Bounds of the vertices in local space (kept by RecalculateBounds; MarkChanged calls it).
    const Bounds& GetBounds() const { return _bounds; }
    void RecalculateBounds();
    /// Smooth normals, area-weighted over the triangles that share a vertex.
    void RecalculateNormals();
    /// Call after any edit: recomputes bounds and asks for a re-upload.
    void MarkChanged();
    uint32_t Version() const { return _version; }
    /// False when an index points past the vertices or an attribute has the wrong length.
    bool IsValid() const;

    // Shapes used by the game and the showcase.
    /// A quad in the XY plane facing -z (towards the camera), centred, width x height.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    /// A UV sphere around the origin; v runs from the bottom pole (0) to the top (1).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    /// An axis-aligned box. Sub-mesh 0 is the front face (-z), sub-mesh 1 the other five faces.
    static std::shared_ptr<Mesh> Box(Vec3 size);

    /// Renderer-side buffers; owned by the render backend.
    uint32_t gpuHandle = 0;
    uint32_t gpuVersion = 0;

private:
    std::vector<std::vector<uint32_t>> _subMeshes;
    Bounds _bounds;
    uint32_t _version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace df
