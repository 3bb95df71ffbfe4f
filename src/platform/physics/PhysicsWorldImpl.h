#pragma once

// State of PhysicsWorld that involves Box2D; shared by the physics .cpp files only.

#include <compare>
#include <map>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace df {

/// Two colliders by creation order (lower instance id first).
struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
};

/// A pair of the contact set: how many of their fixture contacts touch now, and whether an
/// enter was already delivered.
struct PairState {
    Handle<Collider2D> a;
    Handle<Collider2D> b;
    int touching = 0;
    bool delivered = false;
    bool trigger = false;
    /// Velocity of a minus velocity of b at the first contact point when the pair began.
    Vec2 enterRelativeVelocity;
};

enum class ContactPhase { Enter, Stay, Exit };

struct PendingContactEvent {
    Handle<Collider2D> a;
    Handle<Collider2D> b;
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
    std::map<PairKey, PairState> pairs;
    std::vector<PendingContactEvent> events;
    ShapeList shapes;
    std::vector<b2Vec2> loopScratch;
    std::vector<RaycastHit2D> hitScratch;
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
