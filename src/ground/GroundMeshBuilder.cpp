/*
 * Builds the vertex, triangle, normal and uv arrays for a ground outline: a flat face at z 0 and a
 * wall strip starting at the same z. Both functions work only from their arguments and keep the
 * outline's point order. The wall joins the last point to the first itself.
 */
#include "ground/GroundMeshBuilder.h"

#include <cmath>

#include "ground/Triangulator.h"

namespace df {

FaceMeshData GroundMeshBuilder::BuildFaceMesh(const std::vector<Vec2>& points) {
    FaceMeshData mesh;
    mesh.vertices.reserve(points.size());
    mesh.uvs.reserve(points.size());
    for (const Vec2& p : points) {
        mesh.vertices.emplace_back(p.x, p.y, 0.0f);
        mesh.uvs.push_back(p);
    }
    mesh.normals.assign(points.size(), Vec3{0.0f, 0.0f, -1.0f});
    mesh.triangles = Triangulator::Triangulate(points);
    return mesh;
}

WallMeshData GroundMeshBuilder::BuildWallMesh(const std::vector<Vec2>& points, float frameZ, float depth,
                                              Vec3 textureOffset) {
    WallMeshData mesh;
    const size_t n = points.size();
    if (n == 0) return mesh;

    mesh.vertices.resize(2 * n);
    const float backZ = frameZ + depth;
    for (size_t i = 0; i < n; ++i) {
        // The front ring fills 0 to n - 1 and the back ring n to 2n - 1, so the point behind i is
        // n + i.
        mesh.vertices[i] = {points[i].x, points[i].y, 0.0f};
        mesh.vertices[n + i] = {points[i].x, points[i].y, backZ};
    }

    mesh.triangles.reserve(6 * n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = static_cast<uint32_t>(i);
        // The modulo closes the ring: with n = 4 and i = 3 the triangles are 3, 0, 7 and 0, 4, 7.
        const uint32_t b = static_cast<uint32_t>((i + 1) % n);
        const uint32_t backA = static_cast<uint32_t>(n + i);
        const uint32_t backB = static_cast<uint32_t>(n + (i + 1) % n);
        mesh.triangles.insert(mesh.triangles.end(), {a, b, backA, b, backB, backA});
    }

    mesh.normals.reserve(2 * n);
    mesh.uvs.reserve(2 * n);
    for (const Vec3& v : mesh.vertices) {
        const Vec3 toOffset = textureOffset - v;
        const float length = toOffset.Length();
        // A vertex almost at textureOffset has no usable direction: it gets a zero normal rather
        // than a division by nearly zero, and its u then comes out 0.
        const Vec3 normal = length < kNormalEpsilon ? Vec3{} : toOffset / length;
        mesh.normals.push_back(normal);

        // The wall's horizontal direction, from the normal's xy part: u follows the wall so the
        // texture is not stretched whatever way the outline runs.
        const float flatLength = std::sqrt(normal.x * normal.x + normal.y * normal.y);
        const float a = flatLength < kNormalEpsilon ? 0.0f : normal.x / flatLength;
        const float b = flatLength < kNormalEpsilon ? 0.0f : normal.y / flatLength;
        // A normal of (0.6, 0.8, 0) at x 5, y 10 gives u = 0.8 * 5 + 0.6 * 10 = 10.
        const double u = static_cast<double>(std::fabs(b)) * static_cast<double>(v.x) +
                         static_cast<double>(std::fabs(a)) * static_cast<double>(v.y);
        mesh.uvs.emplace_back(static_cast<float>(u), v.z);
    }
    return mesh;
}

}  // namespace df
