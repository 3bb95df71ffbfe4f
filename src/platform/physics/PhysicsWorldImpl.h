#pragma once

// State of PhysicsWorld that involves Box2D; shared by the physics .cpp files only.

#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactPairs.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace df {

enum class ContactPhase { Enter, Stay, Exit };

struct PendingContactEvent {
    Handle<Collider2D> a;
    Handle<Collider2D> b;
    PairKey key;
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    Vec2 relativeVelocity;  // a minus b, enter only
};

class WorldCallbacks : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit WorldCallbacks(PhysicsWorld::Impl& impl) : _impl(impl) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

private:
    PhysicsWorld::Impl& _impl;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& o);

    PhysicsWorld& owner;
    b2World world;
    WorldCallbacks callbacks;
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> dirty;
    std::vector<Joint2D*> joints;
    ContactPairs pairs;
    std::vector<PendingContactEvent> events;
    ShapeList shapes;
    std::vector<b2Vec2> loopScratch;
    std::vector<RaycastHit2D> hitScratch;
    std::vector<std::pair<uint64_t, size_t>> chainOrder;
    /// Broad-phase proxies made since the last step (Box2D's list of moved proxies).
    int proxiesSinceStep = 0;
    /// Component lists for event delivery, one per nesting depth (a handler can trigger an
    /// immediate exit delivery while another delivery runs).
    std::vector<std::vector<Handle<Component>>> targetPool;
    int deliveryDepth = 0;

    /// Removes item from one of the lists above in constant time; the last entry takes its slot.
    template <typename T>
    static void SwapRemove(std::vector<T*>& v, T& item) {
        size_t i = item._worldIndex;
        if (i < v.size() && v[i] == &item) {
            v[i] = v.back();
            v[i]->_worldIndex = i;
            v.pop_back();
        }
    }
};

inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace df
