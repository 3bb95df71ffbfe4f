#pragma once

#include <array>

#include "platform/core/Math.h"

namespace df {

class Collider2D;
class GameObject;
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
    /// Average contact normal, from the other collider towards ours (zero on exit).
    Vec2 normal;
    std::array<ContactPoint2D, 4> contacts{};
    int contactCount = 0;

    /// The game object of the collider we touched.
    GameObject& GetGameObject() const;
    float RelativeSpeed() const { return relativeVelocity.Length(); }
};

}  // namespace df
