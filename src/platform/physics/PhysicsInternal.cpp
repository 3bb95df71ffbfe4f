/*
 * Turns collider geometry into Box2D shapes and converts poses between Box2D and the scene. The
 * ShapeList methods skip input that is too small or degenerate for Box2D instead of passing it on.
 * Outlines are cut at points picked by a hash of their own coordinates, and each resulting chain
 * carries a hash over its points and ghosts, so comparing chains shows which ones an edit left
 * unchanged.
 */
#include "platform/physics/PhysicsInternal.h"

#include <cmath>
#include <cstring>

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
    // For a pose at (2, 0) turned by 90 degrees, c is 0 and s is 1, giving a translation of (0,
    // 2); the world point (2, 0) then maps to (0, 0), as it must.
    r.tx = -(c * pose.p.x + s * pose.p.y);
    r.ty = -(-s * pose.p.x + c * pose.p.y);
    return r;
}

Pose2 PoseOf(const Transform& t) {
    Vec3 p = t.Position();
    Vec3 x = t.Rotation() * Vec3{1, 0, 0};
    // The angle is that of the rotated x axis seen in the plane. If that axis points along z,
    // nothing but rounding noise is left, so the angle is set to 0.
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
        // Sums twice the signed area, in double to limit cancellation. A unit square gives 2,
        // halved below; only the size is tested, so winding does not matter.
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

namespace {

// A run ends at an outline point whose hash is 0 modulo kRunMark (so runs are about that many
// edges long), and never spans more than kMaxRun edges.
constexpr uint64_t kRunMark = 16;
constexpr size_t kMaxRun = 40;

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 31);
}

uint64_t Bits(const b2Vec2& p) {
    uint32_t x = 0, y = 0;
    static_assert(sizeof(float) == sizeof(uint32_t));
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

}  // namespace

bool ShapeList::Chain::operator==(const Chain& o) const {
    auto same = [](const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; };
    // Differing hashes reject quickly; equal ones may be a collision, so the points are still
    // compared.
    if (hash != o.hash || points.size() != o.points.size() || !same(prev, o.prev) || !same(next, o.next)) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (!same(points[i], o.points[i])) return false;
    return true;
}

void ShapeList::AddOutline(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    if (n < 3) return;
    std::vector<size_t> marks;
    for (size_t i = 0; i < n; ++i)
        if (Mix(0, Bits(ToB2(outline[i]))) % kRunMark == 0) marks.push_back(i);
    // Without a mark the loop is one run from point 0. With 100 points it has 100 edges, so 3
    // parts: 0-33, 33-66 and 66-100.
    if (marks.empty()) marks.push_back(0);
    for (size_t k = 0; k < marks.size(); ++k) {
        const size_t from = marks[k];
        const size_t to = k + 1 < marks.size() ? marks[k + 1] : marks[0] + n;  // past the end wraps
        const size_t edges = to - from;
        // An overlong run is cut into equal parts, decided by its own ends only.
        const size_t parts = (edges + kMaxRun - 1) / kMaxRun;
        for (size_t part = 0; part < parts; ++part) {
            const size_t a = from + edges * part / parts;
            const size_t b = from + edges * (part + 1) / parts;
            Chain chain;
            chain.points.reserve(b - a + 1);
            // Includes both ends, so neighbouring chains share a point and leave no gap.
            for (size_t i = a; i <= b; ++i) chain.points.push_back(ToB2(outline[i % n]));
            // Adding n first keeps the unsigned index from wrapping below zero when a is 0.
            chain.prev = ToB2(outline[(a + n - 1) % n]);
            chain.next = ToB2(outline[(b + 1) % n]);
            uint64_t h = Mix(Bits(chain.prev), Bits(chain.next));
            for (const b2Vec2& p : chain.points) h = Mix(h, Bits(p));
            chain.hash = h;
            chains.push_back(std::move(chain));
        }
    }
}

void ShapeList::AddCircle(Vec2 center, float radius) {
    // Written as a negation so that NaN is rejected too.
    if (!(radius > 1e-4f)) return;
    b2CircleShape s;
    s.m_p = ToB2(center);
    s.m_radius = radius;
    circles.push_back(s);
}

}  // namespace df
