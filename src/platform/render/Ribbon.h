#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace df {

/// Builds a flat strip through world points, in the XY plane facing the camera (-z): two
/// vertices per point, u along the strip (0..1), v across (0..1). Used by trails and lines.
void BuildRibbon(Mesh& mesh, const std::vector<Vec3>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, bool loop = false);

}  // namespace df
