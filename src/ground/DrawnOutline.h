#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace df {

/// The outline a ground piece is drawn with, made from the outline it collides with (world
/// units). Cutting works on whole hundredths, so a straight channel wall comes back as a row of
/// points jittering by a hundredth, whose tiny wall quads face every way and show as a dotted
/// crack; holes come back as polygons of 20-odd sides; neighbouring strips meet at T-junctions
/// that leave hairline seams. The drawn outline drops the jitter, rounds the arcs and stands a
/// hair outside the collider, so neighbours overlap. Only the meshes use it: physics keeps the
/// exact outline.
class DrawnOutline {
public:
    /// A point closer than this to the line through its neighbours is jitter, world units.
    static constexpr float kJitter = 0.012f;
    /// Edges at least this long between two turns of an arc get points on the curve.
    static constexpr float kArcEdge = 0.15f;
    /// Turns between these (degrees) mark a vertex as part of an arc; sharper ones are corners.
    static constexpr float kArcTurnMin = 2.0f;
    static constexpr float kArcTurnMax = 40.0f;
    /// Points added to one edge at most.
    static constexpr int kMaxInserted = 3;
    /// How far the drawn outline stands outside the collider's, world units.
    static constexpr float kGrow = 0.008f;

    /// The face's outline: cleaned, rounded and grown.
    static std::vector<Vec2> From(const std::vector<Vec2>& outline);
    /// The wall's outline: cleaned and rounded, not grown, so its front edge stays under the
    /// faces instead of meeting a neighbour's face in the same plane (a speck where they tie).
    static std::vector<Vec2> ForWall(const std::vector<Vec2>& outline);

    // The steps, for tests.
    static std::vector<Vec2> DropJitter(const std::vector<Vec2>& outline);
    static std::vector<Vec2> RoundArcs(const std::vector<Vec2>& outline);
    static std::vector<Vec2> Grow(const std::vector<Vec2>& outline, float distance);
    /// True when no two edges of the outline cross.
    static bool IsSimple(const std::vector<Vec2>& outline);
    /// Twice the signed area: positive for counter-clockwise outlines.
    static float SignedArea2(const std::vector<Vec2>& outline);
};

}  // namespace df
