#pragma once

#include <vector>

#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

namespace df {

/// A strip through given points (aim lines, outlines). Default material: "Unlit", alpha blended.
class LineRenderer : public Renderer {
public:
    LineRenderer();

    std::vector<Vec3> positions;
    /// true: positions are world points; false: local to the object.
    bool useWorldSpace = true;
    bool loop = false;
    /// Each point is drawn as a round dot as wide as the line there, nothing between them (a
    /// dotted guide such as a dial's arc).
    bool dotted = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    const Mesh* PrepareMesh() override;
    Mat4 RenderMatrix() const override;

private:
    Mesh _mesh;
    // Per-point strip inputs, kept so that rebuilding each frame does not allocate.
    std::vector<float> _widths;
    std::vector<Color> _colors;
};

}  // namespace df
