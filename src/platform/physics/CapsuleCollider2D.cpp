/*
 * Turns a capsule's size and direction into shapes in the body's frame: two circles joined by a
 * box, or one circle when the straight part vanishes. The setters only store a changed value and
 * mark the shape dirty; BuildShapes later reads the fields with the map it is handed.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<CapsuleCollider2D> kCapsuleCollider2D("CapsuleCollider2D",
                                                                         &CapsuleCollider2D::Describe);

void CapsuleCollider2D::Describe(FieldList<CapsuleCollider2D>& f) {
    DescribeBase(f);
    f("size", &CapsuleCollider2D::_size)("direction", &CapsuleCollider2D::_direction);
}

void CapsuleCollider2D::SetSize(Vec2 size) {
    if (size == _size) return;
    _size = size;
    MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(Direction direction) {
    if (direction == _direction) return;
    _direction = direction;
    MarkShapeDirty();
}

void CapsuleCollider2D::BuildShapes(const Affine2& localToBody, bool, ShapeList& out) {
    bool vertical = _direction == Direction::Vertical;
    float across = std::fabs(vertical ? _size.x : _size.y);
    float along = std::fabs(vertical ? _size.y : _size.x);
    // Scale is measured along each local axis so that a capsule stretched along its length
    // keeps its round ends.
    float sx = std::sqrt(localToBody.a * localToBody.a + localToBody.b * localToBody.b);
    float sy = std::sqrt(localToBody.c * localToBody.c + localToBody.d * localToBody.d);
    // Each extent takes the scale of the local axis it lies on, so the two swap with the
    // direction.
    float acrossScale = vertical ? sx : sy;
    float alongScale = vertical ? sy : sx;
    float r = across * 0.5f * acrossScale;
    // The round ends count towards the length. Size 0.5 x 1 vertical at scale 1 gives r = 0.25 and
    // half = 0.25, so the circles sit 0.25 either side of the centre.
    float half = std::max(0.0f, along * 0.5f * alongScale - r);
    Vec2 axis = localToBody.ApplyVector(vertical ? Vec2{0, 1} : Vec2{1, 0}).Normalized();
    Vec2 side = localToBody.ApplyVector(vertical ? Vec2{1, 0} : Vec2{0, 1}).Normalized();
    Vec2 center = localToBody.Apply({0, 0});
    // A shorter middle would make a box too thin for a Box2D polygon.
    if (half <= b2_linearSlop) {
        out.AddCircle(center, std::max(r, along * 0.5f * alongScale));
        return;
    }
    out.AddCircle(center + axis * half, r);
    out.AddCircle(center - axis * half, r);
    std::vector<Vec2> box{center - axis * half - side * r, center + axis * half - side * r,
                          center + axis * half + side * r, center - axis * half + side * r};
    out.AddPolygon(box);
}

}  // namespace df
