#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PolygonUtil.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<PolygonCollider2D> kPolygonCollider2D("PolygonCollider2D",
                                                                         &PolygonCollider2D::Describe);

void PolygonCollider2D::Describe(FieldList<PolygonCollider2D>& f) {
    DescribeBase(f);
    f("points", &PolygonCollider2D::_points);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    _points = std::move(points);
    MarkPointsDirty();
}

void PolygonCollider2D::BuildShapes(const Affine2& localToBody, bool needsArea, ShapeList& out) {
    // Clean in body space: scale changes which points are too close for Box2D.
    _scratch.clear();
    for (const Vec2& p : _points) _scratch.push_back(localToBody.Apply(p));
    if (!PolygonUtil::Clean(_scratch, b2_linearSlop * 2.0f, _outline)) {
        _outline.clear();
        return;
    }
    _outlineMin = _outlineMax = _outline.front();
    for (const Vec2& p : _outline) {
        _outlineMin = {std::min(_outlineMin.x, p.x), std::min(_outlineMin.y, p.y)};
        _outlineMax = {std::max(_outlineMax.x, p.x), std::max(_outlineMax.y, p.y)};
    }
    if (!needsArea) {
        out.AddOutline(_outline);
        return;
    }
    PolygonUtil::ConvexPieces(_outline, b2_maxPolygonVertices, _pieces);
    for (const auto& piece : _pieces) {
        if (out.AddPolygon(piece)) continue;
        // A piece Box2D rejects (a sliver) is tried as its triangles, which may still pass.
        for (size_t i = 1; i + 1 < piece.size(); ++i) out.AddPolygon({piece[0], piece[i], piece[i + 1]});
    }
}

bool PolygonCollider2D::OutlineContains(Vec2 bodyPoint) const {
    // The box first: a query over a tall level meets hundreds of outlines far from its point.
    if (_outline.size() < 3 || bodyPoint.x < _outlineMin.x || bodyPoint.x > _outlineMax.x ||
        bodyPoint.y < _outlineMin.y || bodyPoint.y > _outlineMax.y)
        return false;
    return PolygonUtil::Contains(_outline, bodyPoint);
}

}  // namespace df
