#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace df {

/// One closed outline, any simple polygon (concave, many points, either winding). On static
/// and kinematic non-trigger colliders it is a chain loop (smooth rolling over short edges,
/// always continuous against dynamic bodies); otherwise it is split into convex pieces.
class PolygonCollider2D : public Collider2D {
public:
    /// Points in the object's local space, before offset and scale.
    const std::vector<Vec2>& Points() const { return _points; }
    /// Replaces the outline; only this collider's fixtures are rebuilt, once per step.
    void SetPoints(std::vector<Vec2> points);
    /// Outline after cleaning, as last built, in body space (empty before the first build).
    const std::vector<Vec2>& BuiltOutline() const { return _outline; }

    static void Describe(FieldList<PolygonCollider2D>& f);

protected:
    void BuildShapes(const Affine2& localToBody, bool needsArea, ShapeList& out) override;
    bool OutlineContains(Vec2 bodyPoint) const override;

private:
    std::vector<Vec2> _points;
    std::vector<Vec2> _outline;
    Vec2 _outlineMin, _outlineMax;  // box of _outline
    std::vector<Vec2> _scratch;
    std::vector<std::vector<Vec2>> _pieces;
};

}  // namespace df
