/*
 * Builds one circle in the body's frame from the radius and the local-to-body map; a changed
 * radius marks the shape dirty.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<CircleCollider2D> kCircleCollider2D("CircleCollider2D", &CircleCollider2D::Describe);

void CircleCollider2D::Describe(FieldList<CircleCollider2D>& f) {
    DescribeBase(f);
    f("radius", &CircleCollider2D::_radius);
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(const Affine2& localToBody, bool, ShapeList& out) {
    // Local zero maps to the circle's centre. Under scale (2, 1) a 0.5 radius becomes 1, since a
    // circle cannot stretch into an ellipse.
    out.AddCircle(localToBody.Apply({0, 0}), _radius * localToBody.MaxScale());
}

}  // namespace df
