#include "platform/physics/PhysicsInternal.h"

#include <cmath>

#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

void PhysicsMaterial2D::Describe(FieldList<PhysicsMaterial2D>& f) {
    f("friction", &PhysicsMaterial2D::friction)("bounciness", &PhysicsMaterial2D::bounciness);
}

Affine2 InverseOf(const b2Transform& pose) {
    // Rotation transposed, translation rotated back.
    float c = pose.q.c, s = pose.q.s;
    Affine2 r{c, -s, s, c, 0, 0};
    r.tx = -(c * pose.p.x + s * pose.p.y);
    r.ty = -(-s * pose.p.x + c * pose.p.y);
    return r;
}

Pose2 PoseOf(const Transform& t) {
    Vec3 p = t.Position();
    Vec3 x = t.Rotation() * Vec3{1, 0, 0};
    float angle = (std::fabs(x.x) < 1e-9f && std::fabs(x.y) < 1e-9f) ? 0.0f : std::atan2(x.y, x.x);
    return {{p.x, p.y}, angle};
}

bool ShapeList::AddPolygon(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    double area = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % n];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        for (size_t j = i + 1; j < n; ++j)
            if ((pts[i] - pts[j]).SqrLength() <= b2_linearSlop * b2_linearSlop) return false;
    }
    if (std::fabs(area) * 0.5 <= 4.0 * b2_linearSlop * b2_linearSlop) return false;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < n; ++i) v[i] = ToB2(pts[i]);
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(n));
    polygons.push_back(shape);
    return true;
}

void ShapeList::AddCircle(Vec2 center, float radius) {
    if (!(radius > 1e-4f)) return;
    b2CircleShape s;
    s.m_p = ToB2(center);
    s.m_radius = radius;
    circles.push_back(s);
}

}  // namespace df
