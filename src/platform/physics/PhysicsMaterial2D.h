#pragma once

namespace df {

template <typename T>
class FieldList;

/// Surface of a collider. Box2D mixes two surfaces as sqrt(frictionA * frictionB) and
/// max(bouncinessA, bouncinessB).
struct PhysicsMaterial2D {
    /// Coulomb friction coefficient, usually 0-1.
    float friction = 0.4f;
    /// Restitution: 0 stops dead, 1 bounces back at full speed.
    float bounciness = 0.0f;

    bool operator==(const PhysicsMaterial2D&) const = default;
    static void Describe(FieldList<PhysicsMaterial2D>& f);
};

}  // namespace df
