// Ray, circle and point queries of PhysicsWorld.

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace df {

namespace {

// Also makes an infinite distance usable, since the end point of the query must be finite.
constexpr float kMaxQueryDistance = 1.0e4f;

/// Keeps the nearest hit per collider.
void KeepNearest(std::vector<RaycastHit2D>& hits, const RaycastHit2D& hit) {
    for (RaycastHit2D& h : hits)
        if (h.collider == hit.collider) {
            // On equal fractions the hit found first stays.
            if (hit.fraction < h.fraction) h = hit;
            return;
        }
    hits.push_back(hit);
}

// Ties are settled by instance id, so the result does not depend on the order in which the broad
// phase visits fixtures.
void SortHits(std::vector<RaycastHit2D>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
}

// Gathers hits along the whole ray, not just the first. accept must be set before the ray is cast,
// as calling an empty std::function throws.
class RayCollector : public b2RayCastCallback {
public:
    RayCollector(std::vector<RaycastHit2D>& out, float distance) : _out(out), _distance(distance) {}
    std::function<bool(const Collider2D&)> accept;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        // Returning -1 tells Box2D to ignore this fixture and go on.
        if (!c || !accept(*c)) return -1.0f;
        RaycastHit2D hit;
        hit.collider = c;
        hit.rigidbody = c->AttachedRigidbody();
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        hit.distance = fraction * _distance;
        KeepNearest(_out, hit);
        // Returning 1 keeps the ray at full length. Returning the fraction would clip it and lose
        // colliders further away.
        return 1.0f;
    }

private:
    std::vector<RaycastHit2D>& _out;
    float _distance;
};

/// Walks broad-phase proxies (fixture and child) overlapping a box.
template <typename F>
struct ProxyQuery {
    const b2BroadPhase& broadPhase;
    F fn;
    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
        fn(proxy->fixture, proxy->childIndex);
        return true;
    }
};

// Calls fn once per overlapping proxy, so a fixture with several children, such as a chain, can
// turn up repeatedly. Broad-phase boxes are larger than the shapes, so a call only names a
// candidate and fn has to do any exact test.
template <typename F>
void QueryProxies(const b2World& world, const b2AABB& box, F fn) {
    const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
    ProxyQuery<F> q{bp, std::move(fn)};
    bp.Query(&q, box);
}

}  // namespace

// The shared filter of the ray, circle and point queries. A collider on layer 3 needs bit 3 (value
// 8) in layerMask; the layer must be below 32 for the shift to be defined.
bool PhysicsWorld::Accepts(const Collider2D& c, uint32_t layerMask) const {
    if (c._world != this || c._fixtures.empty() || c.DestroyRequested()) return false;
    if (!((layerMask >> c._layer) & 1u)) return false;
    if (c._isTrigger && !_queriesHitTriggers) return false;
    if (c._attached && !c._attached->_simulated) return false;
    return true;
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    FlushDirty();
    std::vector<RaycastHit2D> hits;
    Vec2 dir = direction.Normalized();
    distance = std::min(distance, kMaxQueryDistance);
    // A zero direction or a distance that is zero, negative or NaN yields no hits. Box2D cannot
    // cast a ray of no length.
    if (dir == Vec2{} || !(distance > 0.0f)) return hits;
    RayCollector rc(hits, distance);
    rc.accept = [this, layerMask](const Collider2D& c) { return Accepts(c, layerMask); };
    _impl->world.RayCast(&rc, ToB2(origin), ToB2(origin + dir * distance));
    SortHits(hits);
    return hits;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    // The list is sorted by fraction, so its front is the nearest hit; with no hits a default
    // RaycastHit2D is returned.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                      uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    CircleCastAll(origin, radius, direction, distance, layerMask, out);
    return out;
}

RaycastHit2D PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
    // Reuses the world's scratch list, which OverlapCircleAll shares, to avoid an allocation per
    // call. The hit is returned by value, so the next query may overwrite the list.
    std::vector<RaycastHit2D>& hits = _impl->hitScratch;
    CircleCastAll(origin, radius, direction, distance, layerMask, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

// Tests each candidate fixture twice: first for overlap at the start, then for a hit along the
// way. Outlines that surround the start are added last, and each collider appears once, with its
// nearest hit.
void PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask,
                                 std::vector<RaycastHit2D>& out) {
    out.clear();
    FlushDirty();
    radius = std::max(radius, 0.0f);
    Vec2 dir = direction.Normalized();
    // Where RaycastAll returns nothing, a missing direction or distance here means a plain overlap
    // test at origin, which OverlapCircleAll relies on.
    if (!(distance > 0.0f) || dir == Vec2{}) distance = 0.0f;
    distance = std::min(distance, kMaxQueryDistance);
    Vec2 end = origin + dir * distance;

    b2CircleShape circle;
    circle.m_radius = std::max(radius, 1e-4f);
    b2DistanceProxy proxyB;
    proxyB.Set(&circle, 0);
    b2Transform xfB;
    xfB.Set(ToB2(origin), 0.0f);

    b2AABB box;
    // Polygons carry a thin skin that useRadii counts, so the box is widened by it. A radius of 1
    // moving from (0, 0) to (5, 0) searches slightly more than (-1, -1) to (6, 1).
    float margin = radius + b2_polygonRadius;
    box.lowerBound = {std::min(origin.x, end.x) - margin, std::min(origin.y, end.y) - margin};
    box.upperBound = {std::max(origin.x, end.x) + margin, std::max(origin.y, end.y) + margin};

    QueryProxies(_impl->world, box, [&](b2Fixture* fixture, int32 child) {
        Collider2D* c = ColliderOf(fixture);
        if (!c || !Accepts(*c, layerMask)) return;
        b2DistanceProxy proxyA;
        proxyA.Set(fixture->GetShape(), child);
        const b2Transform& xfA = fixture->GetBody()->GetTransform();

        b2DistanceInput din;
        din.proxyA = proxyA;
        din.proxyB = proxyB;
        din.transformA = xfA;
        din.transformB = xfB;
        din.useRadii = true;
        b2SimplexCache cache;
        // b2Distance reads the cache as a starting guess, so the count must be zero on a fresh
        // one.
        cache.count = 0;
        b2DistanceOutput dout;
        b2Distance(&dout, &cache, &din);
        RaycastHit2D hit;
        hit.collider = c;
        hit.rigidbody = c->AttachedRigidbody();
        // Already overlapping: fraction and distance keep their defaults. The normal points from
        // the contact point to the circle's centre, or against the motion when the two coincide.
        if (dout.distance <= 0.0f) {
            hit.point = FromB2(dout.pointA);
            Vec2 n = (origin - hit.point).Normalized();
            hit.normal = n == Vec2{} ? -dir : n;
            KeepNearest(out, hit);
            return;
        }
        if (distance <= 0.0f) return;
        b2ShapeCastInput cin;
        cin.proxyA = proxyA;
        cin.proxyB = proxyB;
        cin.transformA = xfA;
        cin.transformB = xfB;
        // Only the circle moves, so lambda is the share of the path covered: 0.25 of a distance of
        // 8 gives 2.
        cin.translationB = ToB2(end - origin);
        b2ShapeCastOutput cout;
        if (!b2ShapeCast(&cout, &cin) || cout.lambda > 1.0f) return;
        hit.fraction = cout.lambda;
        hit.distance = cout.lambda * distance;
        hit.point = FromB2(cout.point);
        Vec2 n = FromB2(cout.normal);
        // Makes the normal face the incoming circle: moving along (1, 0), a normal of (1, 0)
        // becomes (-1, 0).
        if (Vec2::Dot(n, dir) > 0.0f) n = -n;
        hit.normal = n;
        KeepNearest(out, hit);
    });
    // A circle that starts inside a solid outline touches no edge but overlaps it.
    for (Collider2D* c : _impl->colliders) {
        // Outlines are built from chains, which are hollow to Box2D, so this needs a containment
        // test of its own. It goes through all colliders, whatever the search box was.
        if (!c->_builtAsOutline || !Accepts(*c, layerMask)) continue;
        b2Body* body = BodyOf(*c);
        // OutlineContains is given the point in the body's frame, hence the conversion.
        if (body && c->OutlineContains(FromB2(body->GetLocalPoint(ToB2(origin))))) {
            RaycastHit2D hit;
            hit.collider = c;
            hit.rigidbody = c->AttachedRigidbody();
            hit.point = origin;
            hit.normal = -dir;
            KeepNearest(out, hit);
        }
    }
    SortHits(out);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    std::vector<RaycastHit2D>& hits = _impl->hitScratch;
    CircleCastAll(center, radius, {1, 0}, 0.0f, layerMask, hits);
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const RaycastHit2D& h : hits) out.push_back(h.collider);
    // Ordered by instance id, so OverlapCircle returns the lowest id and not the closest collider.
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    FlushDirty();
    std::vector<Collider2D*> out;
    b2AABB box;
    // A tiny box around the point, just to find candidates; TestPoint then decides exactly.
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    QueryProxies(_impl->world, box, [&](b2Fixture* fixture, int32) {
        Collider2D* c = ColliderOf(fixture);
        if (!c || !Accepts(*c, layerMask)) return;
        // A chain has no inside and can never contain a point; outlines are handled by the loop
        // below.
        if (fixture->GetType() == b2Shape::e_chain) return;
        // Several fixtures of one collider may contain the point, so it is added only if not yet
        // listed.
        if (fixture->TestPoint(ToB2(point)) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    });
    for (Collider2D* c : _impl->colliders) {
        if (!c->_builtAsOutline || !Accepts(*c, layerMask)) continue;
        b2Body* body = BodyOf(*c);
        if (body && c->OutlineContains(FromB2(body->GetLocalPoint(ToB2(point)))) &&
            std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

// Searches the region under the body for broad-phase boxes of other bodies. Boxes exceed their
// shapes, and triggers and all layers count, so false only means that something may be there. A
// body that is missing, disabled or without fixtures also gives false.
bool PhysicsWorld::NothingToFallOnto(const Rigidbody2D& body) {
    FlushDirty();
    const b2Body* own = body._body;
    if (!own || !own->IsEnabled() || !own->GetFixtureList()) return false;
    b2AABB reach;
    // The x range and the top start inverted, so the first fixture box replaces them. A body
    // spanning x 2 to 3 with its top at 5 searches x 2 to 3 from y 5 down to -1e7.
    reach.lowerBound = {std::numeric_limits<float>::max(), -kMaxQueryDistance * 1e3f};
    reach.upperBound = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const b2Fixture* f = own->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            const b2AABB& box = f->GetAABB(i);
            reach.lowerBound.x = std::min(reach.lowerBound.x, box.lowerBound.x);
            reach.upperBound.x = std::max(reach.upperBound.x, box.upperBound.x);
            reach.upperBound.y = std::max(reach.upperBound.y, box.upperBound.y);
        }
    // Falling free, its sideways speed keeps its sign: it sweeps everything below on that side.
    const float vx = own->GetLinearVelocity().x;
    if (vx < 0.0f) reach.lowerBound.x = -kMaxQueryDistance * 1e3f;
    // With speed to the right, the same body searches x from 2 to 1e7.
    if (vx > 0.0f) reach.upperBound.x = kMaxQueryDistance * 1e3f;
    bool found = false;
    QueryProxies(_impl->world, reach, [&](b2Fixture* fixture, int32) {
        if (fixture->GetBody() != own) found = true;
    });
    return !found;
}

}  // namespace df
