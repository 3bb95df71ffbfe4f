#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace df {

class Collider2D;
class GameObject;
class PhysicsWorld;
class Rigidbody2D;

/// One point of contact between two colliders, in world space.
struct ContactPoint2D {
    Vec2 point;
    /// Points from the other collider towards ours.
    Vec2 normal;
    /// Negative when the shapes overlap, metres.
    float separation = 0.0f;
};

/// What a collision hook receives. The pointers are valid for the duration of the call only.
/// Points and normal are worked out when first asked for (most handlers never ask); a copy
/// works them out first, so it keeps them after the call.
struct Collision2D {
    /// The collider we touched.
    Collider2D* collider = nullptr;
    /// Our own collider.
    Collider2D* otherCollider = nullptr;
    /// Body of the collider we touched (nullptr for a collider without a Rigidbody2D).
    Rigidbody2D* rigidbody = nullptr;
    /// Our velocity minus the other's, at the contact, m/s. For enter events it is taken
    /// before the solver resolved the impact.
    Vec2 relativeVelocity;

    Collision2D() = default;
    Collision2D(const Collision2D& other) { *this = other; }
    Collision2D& operator=(const Collision2D& other);

    /// Average contact normal, from the other collider towards ours (zero on exit).
    Vec2 Normal() const {
        Resolve();
        return _normal;
    }
    /// Contact points (at most 4; none on exit).
    int ContactCount() const {
        Resolve();
        return _contactCount;
    }
    /// Point i of 0 .. ContactCount() - 1.
    const ContactPoint2D& GetContact(int i) const {
        Resolve();
        return _contacts[static_cast<size_t>(i)];
    }

    /// The game object of the collider we touched.
    GameObject& GetGameObject() const;
    float RelativeSpeed() const { return relativeVelocity.Length(); }

private:
    friend class PhysicsWorld;
    void Resolve() const;

    // The world and pair that still owe the points; cleared once they are filled in.
    mutable const PhysicsWorld* _source = nullptr;
    uint64_t _pairA = 0;
    uint64_t _pairB = 0;
    mutable Vec2 _normal;
    mutable std::array<ContactPoint2D, 4> _contacts{};
    mutable int _contactCount = 0;
};

}  // namespace df
