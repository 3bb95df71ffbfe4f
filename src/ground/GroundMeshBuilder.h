#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace df {

/// Mesh arrays for a ground face or side wall, ready to be copied into a render mesh.
struct GroundMeshData {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;
};
using FaceMeshData = GroundMeshData;
using WallMeshData = GroundMeshData;

/// Builds the face and side-wall meshes of a ground piece from its outline (world units).
class GroundMeshBuilder {
public:
    /// Distance below which a normal (or its xy part) counts as zero.
    static constexpr float kNormalEpsilon = 0.00001f;

    /// The flat face in the plane z = 0: one vertex per point, normals (0, 0, -1) towards the
    /// camera, clockwise triangles, uvs equal to x and y so the texture is laid in world units.
    static FaceMeshData BuildFaceMesh(const std::vector<Vec2>& points);

    /// The side wall: vertex i at (x, y, 0) and vertex n + i at (x, y, frameZ + depth), two
    /// triangles per outline edge, normals towards `textureOffset`, u running along the wall
    /// and v across its depth (v = z).
    static WallMeshData BuildWallMesh(const std::vector<Vec2>& points, float frameZ, float depth, Vec3 textureOffset);
};

}  // namespace df
