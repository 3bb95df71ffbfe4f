/*
 * Turns a line of points into a triangle strip by pushing two vertices out sideways from each
 * point and joining each pair to the one before. The mesh is cleared first, so fewer than two
 * points leave it empty but still marked as changed.
 */
#include "platform/render/Ribbon.h"

namespace df {

void BuildRibbon(Mesh& mesh, const std::vector<Vec3>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, bool loop) {
    mesh.Clear();
    size_t n = points.size();
    if (n < 2) {
        mesh.MarkChanged();
        return;
    }
    // A loop visits point 0 twice, because the closing pair needs u = 1 where the first has u = 0.
    // Four looped points give five pairs, with u stepping by 0.25.
    size_t count = loop ? n + 1 : n;
    std::vector<uint32_t> tris;
    for (size_t k = 0; k < count; ++k) {
        size_t i = k % n;
        // Direction: average of the neighbouring segments, so joints do not pinch.
        Vec2 prev = points[k == 0 ? (loop ? n - 1 : 0) : (k - 1) % n].xy();
        Vec2 next = points[k + 1 < count ? (k + 1) % n : (loop ? 1 % n : n - 1)].xy();
        if (!loop && k == 0) prev = points[0].xy();
        Vec2 dir = (next - prev).Normalized();
        // Coinciding neighbours give no direction; without a fallback the strip would collapse to
        // zero width here.
        if (dir.SqrLength() == 0.0f) dir = {1, 0};
        Vec2 side{-dir.y, dir.x};
        float w = widths.empty() ? 0.1f : widths[std::min(i, widths.size() - 1)];
        Color c = colors.empty() ? Color::White() : colors[std::min(i, colors.size() - 1)];
        float u = static_cast<float>(k) / static_cast<float>(count - 1);
        Vec3 offset{side * (w * 0.5f), 0.0f};
        mesh.vertices.push_back(points[i] - offset);
        mesh.vertices.push_back(points[i] + offset);
        mesh.uvs.push_back({u, 0});
        mesh.uvs.push_back({u, 1});
        mesh.colors.push_back(c);
        mesh.colors.push_back(c);
        mesh.normals.push_back({0, 0, -1});
        mesh.normals.push_back({0, 0, -1});
        if (k > 0) {
            auto b = static_cast<uint32_t>(2 * k);
            // For k = 1 this is 0, 2, 3 and 0, 3, 1: the quad between the first two pairs.
            tris.insert(tris.end(), {b - 2, b, b + 1, b - 2, b + 1, b - 1});
        }
    }
    mesh.SetTriangles(std::move(tris));
    mesh.MarkChanged();
}

}  // namespace df
