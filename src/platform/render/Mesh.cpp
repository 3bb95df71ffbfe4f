/*
 * Stores triangle meshes, derives their bounds and normals, and builds quads, spheres and boxes.
 * Edits go straight into the arrays, and MarkChanged then refreshes the bounds and raises the
 * version that marks the mesh as changed. The shape builders end with that call, so their meshes
 * are ready to use.
 */
#include "platform/render/Mesh.h"

#include <limits>

#include "platform/render/GpuReleaseQueue.h"

namespace df {

// Only queues the handle, so a mesh may die without a GL context. A handle of 0 is ignored by
// Push.
Mesh::~Mesh() { GpuReleaseQueue::Push(GpuReleaseQueue::Kind::Mesh, gpuHandle); }

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    if (subMesh < 0) return;
    // Only grows the list: setting sub-mesh 2 on an empty mesh also creates empty sub-meshes 0 and
    // 1.
    if (static_cast<int>(_subMeshes.size()) <= subMesh) _subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    _subMeshes[static_cast<size_t>(subMesh)] = std::move(triangles);
}

// Out-of-range indices give a shared empty list. A returned reference must not be kept across
// Clear or a SetTriangles call that adds sub-meshes.
const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<uint32_t> kEmpty;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return kEmpty;
    return _subMeshes[static_cast<size_t>(subMesh)];
}

// Leaves the version alone, so MarkChanged is still needed after clearing.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    _subMeshes.clear();
    _bounds = {};
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starts at the first vertex, not at a zero box, which would pull the origin into the bounds.
    _bounds = {vertices[0], vertices[0]};
    for (const Vec3& v : vertices) _bounds.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (const auto& tris : _subMeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Front faces wind counter-clockwise on screen; with x right, y up and the view along
            // +z (left-handed) the outward normal is (c - a) x (b - a).
            Vec3 n = Vec3::Cross(vertices[c] - vertices[a], vertices[b] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (Vec3& n : normals) n = n.Normalized();
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++_version;
}

bool Mesh::IsValid() const {
    size_t n = vertices.size();
    if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
        (!colors.empty() && colors.size() != n))
        return false;
    for (const auto& tris : _subMeshes) {
        if (tris.size() % 3 != 0) return false;
        for (uint32_t i : tris)
            if (i >= n) return false;
    }
    return true;
}

MeshPtr Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    float hw = width * 0.5f, hh = height * 0.5f;
    m->vertices = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    m->normals.assign(4, Vec3{0, 0, -1});
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Corners run counter-clockwise from the bottom left as seen from -z, and both triangles keep
    // that order.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float phi = v * kPi;  // 0 at the bottom pole
        float y = -std::cos(phi), ring = std::sin(phi);
        // Goes one step past the last segment to repeat the first column, so that u can reach 1 at
        // the seam instead of jumping back to 0. With 32 segments and 16 rings this makes 33 x 17
        // = 561 vertices.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float theta = u * 2.0f * kPi;
            // Has unit length, so it serves as the normal and, times the radius, as the position.
            // The seam at u = 0 faces -z.
            Vec3 n{-std::sin(theta) * ring, y, -std::cos(theta) * ring};
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({u, v});
        }
    }
    std::vector<uint32_t> tris;
    auto idx = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b lie on the lower ring, d and c above them. Seen from outside, u grows to the
            // left, so a, d, c runs counter-clockwise. At each pole one of the two triangles
            // shrinks to zero area.
            uint32_t a = idx(r, s), b = idx(r, s + 1), c = idx(r + 1, s + 1), d = idx(r + 1, s);
            tris.insert(tris.end(), {a, d, c, a, c, b});
        }
    m->SetTriangles(std::move(tris));
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    std::vector<uint32_t> front, sides;
    // Each face: outward normal and two in-plane axes with up x right = normal.
    struct Face {
        Vec3 n, right, up;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        // Every face gets four vertices of its own, 24 in all, because shared corners could not
        // hold a separate normal for each face.
        auto base = static_cast<uint32_t>(m->vertices.size());
        Vec3 c = Vec3::Scale(face.n, h);
        Vec3 r = Vec3::Scale(face.right, h), u = Vec3::Scale(face.up, h);
        Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            m->vertices.push_back(corners[i]);
            m->normals.push_back(face.n);
            // Texture coordinates in world units so that tiling follows the size.
            float w = std::fabs(Vec3::Dot(face.right, size)), hgt = std::fabs(Vec3::Dot(face.up, size));
            // For a size of (4, 2, 1) the front face runs to (4, 2) and the +x face to (1, 2).
            m->uvs.push_back({uv[i].x * w, uv[i].y * hgt});
        }
        // Relies on the -z face being first in the table.
        auto& list = f == 0 ? front : sides;
        list.insert(list.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->SetTriangles(std::move(front), 0);
    m->SetTriangles(std::move(sides), 1);
    m->MarkChanged();
    return m;
}

}  // namespace df
