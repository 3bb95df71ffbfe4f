/*
 * Turns a list of points into a mesh, either a continuous ribbon or separate round dots. Each
 * PrepareMesh call rebuilds it from the current fields, so edits to the points, widths or colours
 * need no change notice. RenderMatrix decides whether the points count as world or local
 * positions.
 */
#include "platform/render/LineRenderer.h"

#include <cmath>

#include "platform/render/Ribbon.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {
void DescribeLine(FieldList<LineRenderer>& f) {
    f("positions", &LineRenderer::positions)("useWorldSpace", &LineRenderer::useWorldSpace)("loop", &LineRenderer::loop)("dotted", &LineRenderer::dotted)(
        "startWidth", &LineRenderer::startWidth)("endWidth", &LineRenderer::endWidth)(
        "startColor", &LineRenderer::startColor)("endColor", &LineRenderer::endColor)(
        "sortingOrder", &LineRenderer::sortingOrder);
}
const ComponentRegistration<LineRenderer> kLine("LineRenderer", &DescribeLine);

/// A disc of the point's width around every point, in the XY plane facing the camera (-z).
void BuildDots(Mesh& mesh, const std::vector<Vec3>& points, const std::vector<float>& widths, const std::vector<Color>& colors) {
    // Widths and colours are read by point index, so both must be at least as long as the points.
    mesh.Clear();
    constexpr int kSides = 12;
    std::vector<uint32_t> tris;
    for (size_t i = 0; i < points.size(); ++i) {
        const float r = 0.5f * widths[i];
        auto centre = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(points[i]);
        mesh.uvs.push_back({0.5f, 0.5f});
        mesh.colors.push_back(colors[i]);
        mesh.normals.push_back({0, 0, -1});
        for (int k = 0; k < kSides; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / kSides;
            Vec2 d{std::cos(a), std::sin(a)};
            mesh.vertices.push_back(points[i] + Vec3{d * r, 0.0f});
            mesh.uvs.push_back({0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y});
            mesh.colors.push_back(colors[i]);
            mesh.normals.push_back({0, 0, -1});
            uint32_t here = centre + 1 + static_cast<uint32_t>(k);
            // The remainder closes the circle: for the first dot the centre is vertex 0 and the
            // rim 1 to 12, so the last side joins 12 back to 1.
            uint32_t next = centre + 1 + static_cast<uint32_t>((k + 1) % kSides);
            tris.insert(tris.end(), {centre, next, here});
        }
    }
    mesh.SetTriangles(std::move(tris));
    mesh.MarkChanged();
}
}  // namespace

LineRenderer::LineRenderer() {
    auto m = std::make_shared<Material>("Unlit", "Default-Line");
    m->SetBlend(BlendMode::Alpha);
    // Draws both faces, so the line shows whichever way its triangles wind.
    m->doubleSided = true;
    materials.push_back(std::move(m));
}

const Mesh* LineRenderer::PrepareMesh() {
    _widths.clear();
    _colors.clear();
    size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
        // Blends by point index, not by distance along the line: of five points the third gets 0.5
        // however they are spaced. A single point would divide by zero, so it takes the start
        // values.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        _widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, t));
        _colors.push_back(Color::Lerp(startColor, endColor, t));
    }
    if (dotted)
        BuildDots(_mesh, positions, _widths, _colors);
    else
        BuildRibbon(_mesh, positions, _widths, _colors, loop);
    return &_mesh;
}

Mat4 LineRenderer::RenderMatrix() const {
    // The mesh holds the positions unchanged, so world points need the identity or the object's
    // transform would move them again.
    return useWorldSpace ? Mat4::Identity() : GetTransform().LocalToWorldMatrix();
}

}  // namespace df
