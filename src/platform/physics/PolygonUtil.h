#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace df::PolygonUtil {

/// Signed area in square units, positive for counter-clockwise outlines.
float SignedArea(const std::vector<Vec2>& path);

/// Removes repeated points, points closer than minDistance to the previous kept point and
/// points on a straight line (within 0.1 mm) from a closed outline, and turns it
/// counter-clockwise. Returns false (and leaves out with fewer than 3 points) when nothing
/// with area remains.
bool Clean(const std::vector<Vec2>& path, float minDistance, std::vector<Vec2>& out);

/// Splits a simple counter-clockwise outline into convex pieces of at most maxVertices
/// points each (ear clipping, then merging neighbouring triangles while the union stays
/// convex). Pieces are counter-clockwise. Works on concave outlines; a self-crossing outline
/// gives a best effort without failing.
void ConvexPieces(const std::vector<Vec2>& ccwPath, int maxVertices, std::vector<std::vector<Vec2>>& pieces);

/// Even-odd point in polygon test.
bool Contains(const std::vector<Vec2>& path, Vec2 p);

/// Closest distance from p to the outline's edges.
float DistanceToOutline(const std::vector<Vec2>& path, Vec2 p);

}  // namespace df::PolygonUtil
