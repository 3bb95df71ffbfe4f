#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/SceneSystem.h"

class b2World;
class b2Body;

namespace df {

class Collider2D;
class Rigidbody2D;
class Joint2D;
struct Collision2D;
struct PairKey;
struct PairState;
enum class ContactPhase;

/// Every layer.
constexpr uint32_t kAllLayers = 0xffffffffu;

/// One hit of a ray or circle cast.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// World point of contact (on the hit collider's surface).
    Vec2 point;
    /// Surface normal at the point, pointing back along the cast.
    Vec2 normal;
    /// Metres travelled along the cast direction before the hit.
    float distance = 0.0f;
    /// distance / cast distance (0 for a zero-length cast).
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

/// The 2D physics world of a scene (Box2D 2.4). Pushes transforms that code moved into
/// bodies before each step, steps, writes body poses back, then delivers contact and trigger
/// events in a reproducible order (pairs sorted by the colliders' creation order).
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// m/s^2.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    /// Whether colliders on layers a and b (0-31) touch each other. Symmetric.
    void SetLayerCollision(int a, int b, bool collide);
    void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
    bool GetLayerCollision(int a, int b) const;
    /// Layers that layer collides with, one bit each.
    uint32_t LayerCollisionMask(int layer) const;

    /// Solver iterations per step; Box2D's are world-wide (8 / 3 by default).
    void SetSolverIterations(int velocityIterations, int positionIterations);
    int VelocityIterations() const { return _velocityIterations; }
    int PositionIterations() const { return _positionIterations; }

    /// Whether queries report triggers (on by default).
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool on) { _queriesHitTriggers = on; }

    // Queries. Layer masks have one bit per layer. Results come nearest first, ties in the
    // colliders' creation order. Shapes changed since the last step are rebuilt first;
    // transforms moved since then are not (call SyncTransforms for that).

    /// First collider along the ray.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);
    /// Every collider along the ray, one hit each.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);
    /// Every collider a circle touches while swept from origin along direction; a zero
    /// distance tests overlap at origin. One hit per collider, at its first contact.
    std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                            uint32_t layerMask = kAllLayers);
    /// As CircleCastAll, filling out (cleared first) to avoid an allocation per call.
    void CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask,
                       std::vector<RaycastHit2D>& out);
    RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);
    /// Colliders overlapping the circle, in creation order.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
    Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
    /// Colliders containing the point, in creation order.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    /// Whether the body, falling free from where it is, can never meet another collider: every
    /// collider not attached to it lies above its top or beside it on the side its sideways
    /// motion leaves (by bounding boxes, triggers and every layer included). False for a body
    /// that is not simulated or has no collider.
    bool NothingToFallOnto(const Rigidbody2D& body);

    /// Pushes every moved transform and changed shape into Box2D now.
    void SyncTransforms();
    /// Rebuilds the colliders whose shape changed, as every query does first; moved transforms
    /// wait for the step (or SyncTransforms).
    void RebuildChangedShapes() { FlushDirty(); }

    /// Bodies Box2D holds (own static bodies of colliders included).
    int BodyCount() const;
    /// Touching collider pairs in the contact set.
    int ContactPairCount() const;
    /// Box2D fixtures made since the world began: a change to part of an outline makes only
    /// the chains around it again.
    int64_t FixturesMade() const { return _fixturesMade; }
    /// Wall-clock seconds spent inside Box2D's own step so far: what the same world costs
    /// stepped raw, beside what a whole frame costs.
    double Box2DStepSeconds() const { return _box2dSeconds; }

    void BeforeFixedUpdate() override;
    void FixedStep(float dt) override;

    /// Box2D state, defined inside the physics layer.
    struct Impl;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class WorldCallbacks;
    friend struct Collision2D;

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    /// pointsOnly: just an outline's points changed, so its unchanged chains may stay.
    void MarkDirty(Collider2D& c, bool pointsOnly = false);
    bool RebuildChangedChains(Collider2D& c);
    void Rebuild(Collider2D& c);
    void Attach(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);
    void FlushDirty();
    void PushTransforms();
    void WriteBack();
    void DeliverEvents();
    void DeliverExitsOf(Collider2D& c);
    bool Accepts(const Collider2D& c, uint32_t layerMask) const;
    static Rigidbody2D* NearestBody(const Collider2D& c);
    static b2Body* BodyOf(const Collider2D& c);
    void DeliverSide(Collider2D& self, Collider2D& other, const PairKey& key, bool selfIsA, int phase, bool trigger,
                     Vec2 relativeVelocity);
    /// The physics hooks listened to on a collider's object and on its body's object.
    static uint8_t SideHooks(const Collider2D& c);
    static bool Listened(const PairState& p, ContactPhase phase);
    void FillContacts(const Collision2D& collision) const;
    b2World& B2() const;
    b2Body* Ground() const;

    std::unique_ptr<Impl> _impl;
    std::array<uint32_t, 32> _matrix{};
    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _queriesHitTriggers = true;
    double _box2dSeconds = 0.0;
    int64_t _fixturesMade = 0;
};

}  // namespace df
