#pragma once

#include <vector>

#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

namespace df {

/// A fading ribbon behind a moving object. Points older than `time` seconds (game time) drop off.
/// Default material: the "Trail" shader, additive.
class TrailRenderer : public Renderer {
public:
    TrailRenderer();

    /// Seconds a point stays.
    float time = 0.5f;
    /// Width in world units from the head (0) to the tail (1): startWidth..endWidth times widthCurve.
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Curve widthCurve;
    /// Colour from the head (0) to the tail (1).
    Gradient colorGradient = Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0.0f));
    /// A new point is added once the object moved this far (world units).
    float minVertexDistance = 0.05f;
    /// Off: no new points; the existing ones still age out.
    bool emitting = true;

    /// Removes every point (after a teleport, so no streak is drawn across the jump).
    void Clear();
    int PositionCount() const { return static_cast<int>(_points.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    const Mesh* PrepareMesh() override;
    Mat4 RenderMatrix() const override { return Mat4::Identity(); }

private:
    struct Point {
        Vec3 position;
        double time;
    };
    std::vector<Point> _points;  // oldest first
    Mesh _mesh;
    // Per-point strip inputs, kept so that rebuilding each frame does not allocate.
    std::vector<Vec3> _stripPoints;
    std::vector<float> _widths;
    std::vector<Color> _colors;
};

}  // namespace df
