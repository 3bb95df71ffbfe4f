#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace df {

/// Ear-clipping triangulation of a simple polygon outline for the ground faces.
class Triangulator {
public:
    /// Vertex indices, three per triangle, covering the outline (either orientation) exactly.
    /// Every triangle is clockwise in the xy plane (y up), so it faces a camera looking along +z.
    /// Fewer than three points give nothing; collinear and repeated points are skipped; if the
    /// outline is so degenerate that no ear remains, the triangles found so far are returned.
    static std::vector<uint32_t> Triangulate(const std::vector<Vec2>& points);
};

}  // namespace df
