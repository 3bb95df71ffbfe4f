#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<BoxCollider2D> kBoxCollider2D("BoxCollider2D", &BoxCollider2D::Describe);

void BoxCollider2D::Describe(FieldList<BoxCollider2D>& f) {
    DescribeBase(f);
    f("size", &BoxCollider2D::_size);
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == _size) return;
    _size = size;
    MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(const Affine2& localToBody, bool, ShapeList& out) {
    Vec2 h{std::fabs(_size.x) * 0.5f, std::fabs(_size.y) * 0.5f};
    // Box2D sorts the corners into a convex hull, so a mirrored map needs no special care.
    std::vector<Vec2> corners{localToBody.Apply({-h.x, -h.y}), localToBody.Apply({h.x, -h.y}),
                              localToBody.Apply({h.x, h.y}), localToBody.Apply({-h.x, h.y})};
    out.AddPolygon(corners);
}

}  // namespace df
