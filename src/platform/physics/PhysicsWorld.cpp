/*
 * Keeps a scene's Box2D world in step with its transforms, colliders, bodies and joints. Raw
 * pointers to registered components sit in Impl's lists, and changed colliders wait in a dirty
 * list that FlushDirty rebuilds. A step pushes moved transforms in, turns requested moves into
 * velocities, runs Box2D, writes poses back and then delivers events. Version numbers and last
 * written poses, stored on the components, tell a change made by code from the world's own
 * write-back. Contact callbacks only update pair records while Box2D runs.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace df {

namespace {

// Proxies made between two steps beyond which a flush pairs them at once (see FlushDirty).
constexpr int kPairEarlyProxies = 1024;

// Puts the smaller instance id first, so both orders of a pair give one key: ids 9 and 4 make {4,
// 9} either way.
PairKey KeyOf(const Collider2D* x, const Collider2D* y) {
    uint64_t ix = x->InstanceId(), iy = y->InstanceId();
    return ix < iy ? PairKey{ix, iy} : PairKey{iy, ix};
}

// Velocity of fa's body minus that of fb's at the world point, so spin counts as well as linear
// motion.
Vec2 RelativeVelocityAt(const b2Fixture* fa, const b2Fixture* fb, const b2Vec2& point) {
    return FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(point) -
                  fb->GetBody()->GetLinearVelocityFromWorldPoint(point));
}

}  // namespace

GameObject& Collision2D::GetGameObject() const { return collider->GetGameObject(); }

// ---------------------------------------------------------------------------------------------
// Box2D callbacks

void WorldCallbacks::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    // Fixtures without a collider, and two fixtures of one collider, make no pair.
    if (!ca || !cb || ca == cb) return;
    bool added = false;
    uint32_t slot = _impl.pairs.FindOrAdd(KeyOf(ca, cb), added);
    PairState& p = _impl.pairs[slot];
    if (added) {
        // Side a is the collider with the lower instance id, matching KeyOf, whichever fixture
        // Box2D names first.
        bool aFirst = ca->InstanceId() < cb->InstanceId();
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
        // Raised once per new pair, not per contact: two colliders touching through three fixtures
        // still add one.
        ++ca->_touchingPairs;
        ++cb->_touchingPairs;
    }
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.AddContact(contact);
    // Only the first touching contact of an undelivered pair records the enter velocity; contacts
    // that join later just raise the count.
    if (p.touching++ == 0 && !p.delivered) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // A sensor contact has no manifold points, so the position of fa's body stands in.
        b2Vec2 point = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
        Vec2 rel = RelativeVelocityAt(fa, fb, point);
        // rel is fa minus fb, while the record holds a minus b, so the sign flips when fa's
        // collider is side b.
        p.enterRelativeVelocity = (p.a.Get() == ca) ? rel : -rel;
    }
}

// Box2D also calls this when a touching contact is destroyed along with its fixture, so
// DestroyFixtures lowers the counts too. The pair record stays in the set even when touching
// reaches 0.
void WorldCallbacks::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    uint32_t slot = _impl.pairs.Find(KeyOf(ca, cb));
    if (slot == ContactPairs::kNone) return;
    PairState& p = _impl.pairs[slot];
    p.RemoveContact(contact);
    if (p.touching > 0) --p.touching;
}

bool WorldCallbacks::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    // Fixtures that carry no collider have no layer and collide with everything.
    if (!ca || !cb) return true;
    // Row of one layer, bit of the other: for layers 3 and 5 this reads bit 5 of _matrix[3].
    // SetLayerCollision writes both rows, so the order of a and b does not matter.
    return (_impl.owner._matrix[static_cast<size_t>(ca->_layer)] >> cb->_layer) & 1u;
}

// Box2D calls this for joints that die with one of their bodies, not for an explicit DestroyJoint.
// Clearing the pointer prevents a second destroy, and _pending makes PushTransforms try to build
// the joint again.
void WorldCallbacks::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
    if (j && j->_joint == joint) {
        j->_joint = nullptr;
        j->_pending = true;
    }
}

// ---------------------------------------------------------------------------------------------
// World

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)), callbacks(*this) {
    world.SetContactListener(&callbacks);
    world.SetContactFilter(&callbacks);
    world.SetDestructionListener(&callbacks);
    b2BodyDef def;
    // A default body definition is static, which gives a fixed body at the origin. BodyCount
    // leaves it out.
    ground = world.CreateBody(&def);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), _impl(std::make_unique<Impl>(*this)) {
    _matrix.fill(kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally unregister before the scene drops its systems; whatever is left
    // loses its Box2D pointers here so nothing dangles.
    for (Rigidbody2D* rb : _impl->bodies) {
        rb->_body = nullptr;
        rb->_world = nullptr;
    }
    for (Collider2D* c : _impl->colliders) {
        c->_fixtures.clear();
        c->_ownBody = nullptr;
        c->_world = nullptr;
    }
    for (Joint2D* j : _impl->joints) {
        j->_joint = nullptr;
        j->_world = nullptr;
    }
    // Impl destroys its members in reverse order, callbacks before world, so the listeners are
    // detached first.
    _impl->world.SetContactListener(nullptr);
    _impl->world.SetDestructionListener(nullptr);
}

b2World& PhysicsWorld::B2() const { return _impl->world; }
b2Body* PhysicsWorld::Ground() const { return _impl->ground; }

Vec2 PhysicsWorld::Gravity() const { return FromB2(_impl->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { _impl->world.SetGravity(ToB2(gravity)); }

// Sets the bit in both rows to keep the matrix symmetric: layers 3 and 5 change bit 5 of row 3 and
// bit 3 of row 5.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("SetLayerCollision: layer out of range (" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    auto set = [&](int x, int y) {
        uint32_t bit = 1u << y;
        _matrix[static_cast<size_t>(x)] = collide ? (_matrix[static_cast<size_t>(x)] | bit) : (_matrix[static_cast<size_t>(x)] & ~bit);
    };
    set(a, b);
    set(b, a);
    // Box2D remembers that a pair passed the filter. Refilter makes it ask ShouldCollide again for
    // existing contacts; otherwise they would keep the old answer.
    for (Collider2D* c : _impl->colliders)
        if (c->_layer == a || c->_layer == b)
            for (b2Fixture* f : c->_fixtures) f->Refilter();
}

// A layer outside 0-31 collides with nothing here, which also keeps the shift and the index in
// range.
bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_matrix[static_cast<size_t>(a)] >> b) & 1u;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return (layer < 0 || layer > 31) ? 0u : _matrix[static_cast<size_t>(layer)];
}

void PhysicsWorld::SetSolverIterations(int velocityIterations, int positionIterations) {
    // Values below 1 are raised to 1, so each solver runs at least once.
    _velocityIterations = std::max(1, velocityIterations);
    _positionIterations = std::max(1, positionIterations);
}

// Minus one for the ground body that Impl creates.
int PhysicsWorld::BodyCount() const { return _impl->world.GetBodyCount() - 1; }

int PhysicsWorld::ContactPairCount() const {
    int n = 0;
    const ContactPairs& pairs = _impl->pairs;
    for (size_t i = 0; i < pairs.SlotCount(); ++i) {
        const PairState& p = pairs[static_cast<uint32_t>(i)];
        // Slots can be dead, and a live record can have no touching contact left; neither is
        // counted.
        if (!p.dead && p.a && p.touching > 0) ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    Transform& t = rb.GetTransform();
    Pose2 pose = PoseOf(t);
    b2BodyDef def;
    def.type = rb._bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb._bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = ToB2(rb._velocity);
    // Components hold angular velocity in degrees per second, Box2D in radians.
    def.angularVelocity = rb._angularVelocity * kDeg2Rad;
    def.linearDamping = rb._linearDrag;
    def.angularDamping = rb._angularDrag;
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._freezeRotation;
    def.bullet = rb._continuous;
    def.enabled = rb._simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = _impl->world.CreateBody(&def);
    rb._world = this;
    // Recording the pose just used stops the next PushTransforms from taking it for a move made by
    // code.
    rb._seenVersion = t.WorldVersion();
    rb._writtenPosition = pose.position;
    rb._writtenAngle = pose.angle;
    // SwapRemove finds the entry through this index, so it must always match the position in the
    // list.
    rb._worldIndex = _impl->bodies.size();
    _impl->bodies.push_back(&rb);
    rb.UpdateMass();

    // Colliders below that now have this body as their nearest one move over to it.
    for (Collider2D* c : rb.GetGameObject().GetComponentsInChildren<Collider2D>(true))
        if (c->_world == this && c->_attached != &rb) MarkDirty(*c);
    // Rebuilds at once. NearestBody accepts only bodies with a Box2D body, so _body has to be set
    // before this runs.
    FlushDirty();
}

// Saves the velocities, which AddBody would start from again, then frees the colliders before the
// body goes. They stay without fixtures until the next flush finds them a new body or gives them a
// static one.
void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb._body) return;
    rb._velocity = FromB2(rb._body->GetLinearVelocity());
    rb._angularVelocity = rb._body->GetAngularVelocity() * kRad2Deg;
    // Taking the list first leaves the body with no colliders while each one is detached.
    std::vector<Collider2D*> attached = std::move(rb._colliders);
    rb._colliders.clear();
    for (Collider2D* c : attached) {
        DestroyFixtures(*c);
        c->_attached = nullptr;
        MarkDirty(*c);
    }
    // Joints on this body are destroyed with it and reach SayGoodbye, which marks them pending.
    _impl->world.DestroyBody(rb._body);
    rb._body = nullptr;
    Impl::SwapRemove(_impl->bodies, rb);
    rb._world = nullptr;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    c._world = this;
    c._layer = c.GetGameObject().Layer();
    c._worldIndex = _impl->colliders.size();
    _impl->colliders.push_back(&c);
    Rebuild(c);
}

// Fixtures go first, while the collider is still linked, so that EndContact brings its pairs'
// touching counts down before DeliverExitsOf runs at the end.
void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c._world != this) return;
    DestroyFixtures(c);
    if (Rigidbody2D* rb = c._attached) {
        std::erase(rb->_colliders, &c);
        rb->UpdateMass();
        c._attached = nullptr;
    }
    if (c._ownBody) {
        _impl->world.DestroyBody(c._ownBody);
        c._ownBody = nullptr;
    }
    // The dirty list holds raw pointers, so a collider must leave it before it can be deleted.
    if (c._dirty) {
        std::erase(_impl->dirty, &c);
        c._dirty = false;
    }
    Impl::SwapRemove(_impl->colliders, c);
    c._world = nullptr;
    DeliverExitsOf(c);
}

// Queues a collider once. When several changes meet, the cheap path survives only if all of them
// were points-only: an outline edit followed by a full change means a full rebuild.
void PhysicsWorld::MarkDirty(Collider2D& c, bool pointsOnly) {
    if (c._world != this) return;
    if (c._dirty) {
        c._pointsOnly = c._pointsOnly && pointsOnly;
        return;
    }
    c._dirty = true;
    c._pointsOnly = pointsOnly;
    _impl->dirty.push_back(&c);
}

void PhysicsWorld::FlushDirty() {
    auto& d = _impl->dirty;
    if (d.empty()) return;
    // Indexed, with the size read on each pass, so the loop survives entries being appended during
    // a rebuild and handles them too.
    for (size_t i = 0; i < d.size(); ++i) {
        Collider2D* c = d[i];
        if (c->_dirty && c->_world == this) Rebuild(*c);
    }
    d.clear();
    // Box2D lists every proxy made since its last step and looks each destroyed proxy up in
    // that list, so many rebuilds between two steps (a frame of holes) would cost the square of
    // their number. Once the list is long, pairing the new proxies now empties it, as the step
    // would.
    if (_impl->proxiesSinceStep > kPairEarlyProxies && !_impl->world.IsLocked()) {
        // This only creates contacts; BeginContact still waits for the step. The cast is needed
        // because Box2D exposes its contact manager as const.
        const_cast<b2ContactManager&>(_impl->world.GetContactManager()).FindNewContacts();
        _impl->proxiesSinceStep = 0;
    }
}

// Works on whichever body holds each fixture. The _attached link and _ownBody stay as they are,
// for Attach to settle.
void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c._fixtures) f->GetBody()->DestroyFixture(f);
    c._fixtures.clear();
    c._chainHashes.clear();
    c._builtAsOutline = false;
}

// Searches the collider's own object first, then its ancestors. Bodies not yet in Box2D or about
// to be destroyed are passed over.
Rigidbody2D* PhysicsWorld::NearestBody(const Collider2D& c) {
    for (const GameObject* g = &c.GetGameObject(); g; g = g->ParentObject())
        for (const auto& comp : g->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->_body && !rb->DestroyRequested()) return rb;
    return nullptr;
}

// A collider hangs either on a Rigidbody2D or on a static body of its own, never both. Its
// fixtures must be gone beforehand, since destroying _ownBody would free them and leave stale
// pointers in _fixtures.
void PhysicsWorld::Attach(Collider2D& c) {
    Rigidbody2D* want = NearestBody(c);
    if (want != c._attached) {
        if (c._attached) {
            std::erase(c._attached->_colliders, &c);
            // The old body loses this collider's mass here; the new one is updated at the end of
            // Rebuild, once the fixtures exist.
            c._attached->UpdateMass();
        }
        c._attached = want;
        if (want) want->_colliders.push_back(&c);
    }
    Transform& t = c.GetTransform();
    if (want) {
        if (c._ownBody) {
            _impl->world.DestroyBody(c._ownBody);
            c._ownBody = nullptr;
        }
    } else {
        Pose2 pose = PoseOf(t);
        if (!c._ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(pose.position);
            def.angle = pose.angle;
            c._ownBody = _impl->world.CreateBody(&def);
        } else {
            c._ownBody->SetTransform(ToB2(pose.position), pose.angle);
        }
    }
}

namespace {

b2FixtureDef FixtureDefOf(const Collider2D& c, const b2FixtureDef& base, const b2Shape& shape) {
    b2FixtureDef def = base;
    def.shape = &shape;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return def;
}

// Exact comparison, because equal hashes do not prove equal chains.
bool SameChain(const b2Fixture* f, const ShapeList::Chain& chain) {
    const auto* s = static_cast<const b2ChainShape*>(f->GetShape());
    // The type test comes first, so m_count is read only from a real chain.
    if (f->GetType() != b2Shape::e_chain || s->m_count != static_cast<int32>(chain.points.size())) return false;
    auto same = [](const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; };
    // The neighbour vertices beyond each end shape collisions there, so a chain whose neighbour
    // moved does not count as the same.
    if (!same(s->m_prevVertex, chain.prev) || !same(s->m_nextVertex, chain.next)) return false;
    for (size_t i = 0; i < chain.points.size(); ++i)
        if (!same(s->m_vertices[i], chain.points[i])) return false;
    return true;
}

}  // namespace

// Replaces only the chains that differ. Every false return comes before a fixture is touched, so
// Rebuild can go on to the full path. With old chains A, B, C and new ones A, D, C, the fixtures
// of A and C stay, B's is destroyed and D's is made.
bool PhysicsWorld::RebuildChangedChains(Collider2D& c) {
    // Only an outline on the same body, neither moved nor re-layered, keeps its chains.
    if (!c._builtAsOutline || c._fixtures.empty() || c._attached || !c._ownBody) return false;
    if (c.GetTransform().WorldVersion() != c._seenVersion || c.GetGameObject().Layer() != c._layer) return false;
    if (NearestBody(c)) return false;
    ShapeList& shapes = _impl->shapes;
    shapes.Clear();
    c.BuildShapes(c._localToBody, c._isTrigger, shapes);
    if (!shapes.circles.empty() || !shapes.polygons.empty()) return false;

    // Old chains by hash; a new chain equal to an old one takes its fixture.
    auto& order = _impl->chainOrder;
    order.clear();
    for (size_t i = 0; i < c._fixtures.size(); ++i) order.push_back({c._chainHashes[i], i});
    std::sort(order.begin(), order.end());
    std::vector<b2Fixture*> fixtures;
    std::vector<uint64_t> hashes;
    fixtures.reserve(shapes.chains.size());
    hashes.reserve(shapes.chains.size());
    std::vector<size_t> fresh;
    for (size_t k = 0; k < shapes.chains.size(); ++k) {
        const ShapeList::Chain& chain = shapes.chains[k];
        b2Fixture* reuse = nullptr;
        // Index 0 sorts before any other, so this lands on the first old chain with the hash; the
        // loop then tries each one sharing it.
        auto it = std::lower_bound(order.begin(), order.end(), std::pair<uint64_t, size_t>{chain.hash, 0});
        for (; it != order.end() && it->first == chain.hash; ++it) {
            b2Fixture* f = c._fixtures[it->second];
            if (f && SameChain(f, chain)) {
                reuse = f;
                // A taken fixture is nulled, so a duplicate chain cannot claim it twice and
                // whatever remains non-null is left over for destruction.
                c._fixtures[it->second] = nullptr;
                break;
            }
        }
        if (!reuse) fresh.push_back(k);
        // A null entry holds the place of a fresh chain and is filled at the same index k below,
        // keeping fixtures and hashes parallel.
        fixtures.push_back(reuse);
        hashes.push_back(chain.hash);
    }
    // The kept chains keep their contacts, but those contacts start afresh as after a rebuild of
    // the whole outline: no impulses carried over, the bodies on them woken. Balls on a piece
    // being dug thus move as they always did; only the broad-phase work is saved.
    if (!fresh.empty() || std::any_of(c._fixtures.begin(), c._fixtures.end(), [](b2Fixture* f) { return f; }))
        for (b2ContactEdge* ce = c._ownBody->GetContactList(); ce; ce = ce->next) {
            b2Manifold* m = ce->contact->GetManifold();
            for (int32 i = 0; i < m->pointCount; ++i) m->points[i].normalImpulse = m->points[i].tangentImpulse = 0.0f;
            if (ce->contact->IsTouching()) ce->other->SetAwake(true);
        }
    for (b2Fixture* f : c._fixtures)
        if (f) f->GetBody()->DestroyFixture(f);
    b2FixtureDef base;
    // Same values as Rebuild gives an unattached collider, the only kind that gets this far.
    base.friction = std::max(0.0f, c._material.friction);
    base.restitution = std::max(0.0f, c._material.bounciness);
    base.density = 1.0f;
    base.isSensor = c._isTrigger;
    for (size_t k : fresh) {
        const ShapeList::Chain& chain = shapes.chains[k];
        b2ChainShape shape;
        shape.CreateChain(chain.points.data(), static_cast<int32>(chain.points.size()), chain.prev, chain.next);
        b2FixtureDef def = FixtureDefOf(c, base, shape);
        fixtures[k] = c._ownBody->CreateFixture(&def);
        _impl->proxiesSinceStep += fixtures[k]->GetShape()->GetChildCount();
        ++_fixturesMade;
    }
    c._fixtures = std::move(fixtures);
    c._chainHashes = std::move(hashes);
    // An outline left with no chains takes the full path next time.
    c._builtAsOutline = !c._fixtures.empty();
    c._dirty = false;
    return true;
}

// Full rebuild: drop the fixtures, settle the body, then make shapes in that body's space. The
// order matters, as Attach may destroy the body the old fixtures were on.
void PhysicsWorld::Rebuild(Collider2D& c) {
    bool pointsOnly = c._pointsOnly;
    c._pointsOnly = false;
    if (pointsOnly && RebuildChangedChains(c)) return;
    DestroyFixtures(c);
    Attach(c);
    c._dirty = false;
    Transform& t = c.GetTransform();
    c._seenVersion = t.WorldVersion();
    c._layer = c.GetGameObject().Layer();
    b2Body* body = c._attached ? c._attached->_body : c._ownBody;
    if (!body) return;
    // Applied right to left: offset, collider to world, world to body. Unrotated and unscaled,
    // with offset (1, 0), collider at (5, 0) and body at (2, 0), the shape's origin goes to (1,
    // 0), (6, 0) and then (4, 0).
    c._localToBody = InverseOf(body->GetTransform()) * Affine2::FromWorld(t) * Affine2::Translation(c._offset);

    bool dynamic = c._attached && c._attached->_bodyType == RigidbodyType2D::Dynamic;
    ShapeList& shapes = _impl->shapes;
    shapes.Clear();
    c.BuildShapes(c._localToBody, c._isTrigger || dynamic, shapes);

    b2FixtureDef def;
    def.friction = std::max(0.0f, c._material.friction);
    def.restitution = std::max(0.0f, c._material.bounciness);
    def.density = (c._attached && c._attached->_useAutoMass) ? std::max(0.0f, c._density) : 1.0f;
    def.isSensor = c._isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const b2CircleShape& s : shapes.circles) {
        def.shape = &s;
        c._fixtures.push_back(body->CreateFixture(&def));
    }
    for (const b2PolygonShape& s : shapes.polygons) {
        def.shape = &s;
        c._fixtures.push_back(body->CreateFixture(&def));
    }
    for (const ShapeList::Chain& chain : shapes.chains) {
        b2ChainShape shape;
        // CreateFixture clones the shape, so this local one may go out of scope.
        shape.CreateChain(chain.points.data(), static_cast<int32>(chain.points.size()), chain.prev, chain.next);
        def.shape = &shape;
        c._fixtures.push_back(body->CreateFixture(&def));
        c._chainHashes.push_back(chain.hash);
    }
    c._builtAsOutline = !shapes.chains.empty();
    // Box2D makes one proxy per child, and a chain has one child per segment: 101 vertices count
    // as 100.
    for (const b2Fixture* f : c._fixtures) _impl->proxiesSinceStep += f->GetShape()->GetChildCount();
    _fixturesMade += static_cast<int64_t>(c._fixtures.size());
    if (c._attached) c._attached->UpdateMass();
}

// _pending is set before the first attempt; while it stays set, PushTransforms tries again.
void PhysicsWorld::AddJoint(Joint2D& j) {
    j._world = this;
    j._pending = true;
    _impl->joints.push_back(&j);
    j.TryBuild();
}

void PhysicsWorld::RemoveJoint(Joint2D& j) {
    if (j._joint) _impl->world.DestroyJoint(j._joint);
    j._joint = nullptr;
    j._pending = false;
    std::erase(_impl->joints, &j);
    j._world = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::SyncTransforms() { PushTransforms(); }

// FixedStep pushes once more, which picks up transforms changed between the two calls.
void PhysicsWorld::BeforeFixedUpdate() { PushTransforms(); }

// Bodies go before colliders, because a collider's local placement is measured against its body's
// new pose. If a body moves from x = 10 to 20 and its child from 13 to 23, the offset is still 3
// and nothing is rebuilt.
void PhysicsWorld::PushTransforms() {
    for (Rigidbody2D* rb : _impl->bodies) {
        Transform& t = rb->GetTransform();
        if (t.WorldVersion() == rb->_seenVersion) continue;
        rb->_seenVersion = t.WorldVersion();
        Pose2 pose = PoseOf(t);
        // The version also changes for things the 2D pose does not show, such as z, and those must
        // not disturb the body.
        if (pose.position == rb->_writtenPosition && pose.angle == rb->_writtenAngle) continue;
        rb->_body->SetTransform(ToB2(pose.position), pose.angle);
        rb->_writtenPosition = pose.position;
        rb->_writtenAngle = pose.angle;
        // SetTransform alone does not wake a sleeping body.
        if (rb->_bodyType != RigidbodyType2D::Static) rb->_body->SetAwake(true);
    }
    for (Collider2D* c : _impl->colliders) {
        GameObject& g = c->GetGameObject();
        if (g.Layer() != c->_layer) {
            // Updated before Refilter, since ShouldCollide reads the stored layer.
            c->_layer = g.Layer();
            for (b2Fixture* f : c->_fixtures) f->Refilter();
        }
        Transform& t = c->GetTransform();
        // Dirty colliders are left to the flush, where Rebuild records the version itself.
        if (c->_dirty || t.WorldVersion() == c->_seenVersion) continue;
        c->_seenVersion = t.WorldVersion();
        // A body on the collider's own object is already the nearest, so only other colliders need
        // the search.
        if (!c->_attached || &c->_attached->GetGameObject() != &g) {
            // Moved or re-parented: the nearest body may be another one now.
            if (NearestBody(*c) != c->_attached) {
                MarkDirty(*c);
                continue;
            }
        }
        if (c->_ownBody) {
            Pose2 pose = PoseOf(t);
            c->_ownBody->SetTransform(ToB2(pose.position), pose.angle);
        }
        b2Body* body = c->_attached ? c->_attached->_body : c->_ownBody;
        if (!body) continue;
        Affine2 m = InverseOf(body->GetTransform()) * Affine2::FromWorld(t) * Affine2::Translation(c->_offset);
        // What is left is a real change of shape placement, such as scale. The tolerance keeps
        // matrix rounding from causing rebuilds.
        if (!m.NearlyEquals(c->_localToBody, 1e-4f)) MarkDirty(*c);
    }
    // Joints are tried after this, when bodies and fixtures are up to date.
    FlushDirty();
    for (Joint2D* j : _impl->joints)
        if (j->_pending) j->TryBuild();
}

// With dt at or below zero, transforms are still pushed but nothing moves and no events are
// delivered.
void PhysicsWorld::FixedStep(float dt) {
    PushTransforms();
    if (dt <= 0.0f) return;
    for (Rigidbody2D* rb : _impl->bodies) {
        if (!rb->_hasMovePosition && !rb->_hasMoveRotation) continue;
        b2Body* b = rb->_body;
        // Box2D caps a step's travel (b2_maxTranslation, b2_maxRotation); a longer move jumps.
        if (rb->_hasMovePosition) {
            Vec2 delta = rb->_movePosition - FromB2(b->GetPosition());
            // The velocity that covers the distance in one step: 0.5 m at dt = 0.02 gives 25 m/s.
            // The body thus travels there and can hit things on the way, where a jump skips what
            // lies between.
            if (delta.Length() < 0.9f * b2_maxTranslation) b->SetLinearVelocity(ToB2(delta * (1.0f / dt)));
            else b->SetTransform(ToB2(rb->_movePosition), b->GetAngle());
        }
        if (rb->_hasMoveRotation) {
            float target = rb->_moveRotation * kDeg2Rad;
            // The shorter way round: from 350 to 10 degrees gives +20, not -340.
            float delta = std::remainder(target - b->GetAngle(), 2.0f * kPi);
            if (std::fabs(delta) < 0.9f * b2_maxRotation) b->SetAngularVelocity(delta / dt);
            else b->SetTransform(b->GetPosition(), target);
        }
        b->SetAwake(true);
        rb->_hasMovePosition = rb->_hasMoveRotation = false;
        // Marks the body so that its velocity is cleared after the step.
        rb->_moved = true;
    }
    auto stepStart = std::chrono::steady_clock::now();
    _impl->world.Step(dt, _velocityIterations, _positionIterations);
    // The step has paired the new proxies, so the count starts again.
    _impl->proxiesSinceStep = 0;
    _box2dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
    for (Rigidbody2D* rb : _impl->bodies)
        if (rb->_moved) {
            rb->_moved = false;
            // The move was for one step only; without this the body would coast on at the velocity
            // set above.
            rb->_body->SetLinearVelocity(b2Vec2_zero);
            rb->_body->SetAngularVelocity(0.0f);
        }
    // Poses are written before events, so handlers see transforms as they are after the step.
    WriteBack();
    DeliverEvents();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : _impl->bodies) {
        if (rb->_bodyType == RigidbodyType2D::Static) continue;
        b2Body* b = rb->_body;
        // A body asleep since before this step has not moved.
        const bool awake = b->IsAwake();
        // A body that fell asleep during this step still has _wasAwake set, so its final pose is
        // written once.
        const bool skip = !awake && !rb->_wasAwake;
        rb->_wasAwake = awake;
        if (skip) continue;
        Vec2 p = FromB2(b->GetPosition());
        float angle = b->GetAngle();
        if (p == rb->_writtenPosition && angle == rb->_writtenAngle) continue;
        Transform& t = rb->GetTransform();
        // Physics has no depth, so the transform keeps its own z.
        t.SetPosition({p.x, p.y, t.Position().z});
        if (angle != rb->_writtenAngle) {
            Quat q = t.Rotation();
            // With no tilt out of the plane the angle is set outright, so errors do not build up.
            // Otherwise only the change since the last write is turned about world z, which keeps
            // the tilt.
            if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f)
                t.SetRotation(Quat::AngleAxis(angle * kRad2Deg, {0, 0, 1}));
            else
                t.SetRotation((Quat::AngleAxis((angle - rb->_writtenAngle) * kRad2Deg, {0, 0, 1}) * q).Normalized());
        }
        rb->_writtenPosition = p;
        rb->_writtenAngle = angle;
        // Read after both setters, so PushTransforms does not mistake this write for a move by
        // code.
        rb->_seenVersion = t.WorldVersion();
    }
}

}  // namespace df
