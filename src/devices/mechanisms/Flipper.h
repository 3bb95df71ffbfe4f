#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class CollisionEventsListener;
class Rigidbody2D;

/// A paddle that kicks a ball that lands on it: it swings to minAngle for a quarter of a
/// second and back to maxAngle, and only kicks again once it has returned. Angles are world
/// degrees about z, mirrored with the flipper.
class Flipper : public Component {
public:
    float maxAngle = 0.0f;
    float minAngle = 30.0f;
    Handle<CollisionEventsListener> eventsListener;

    /// Seconds of the kick, and of the return before the next kick.
    static constexpr float KickSeconds = 0.25f;
    /// Degrees turned per physics step at most.
    static constexpr float StepDegrees = 10.0f;
    /// A ball that hits the paddle mid-kick leaves no faster than this, m/s.
    static constexpr float MaxBallSpeed = 15.0f;

    float RotationOffset() const { return _rotationOffset; }
    bool Kicking() const { return _activeDuration > 0.0f; }

    void Start() override;
    void FixedUpdate() override;
    static void Describe(FieldList<Flipper>& f);

private:
    void OnContact(const Collision2D& collision);

    float _rotationOffset = 0.0f;
    Handle<Rigidbody2D> _rigidbody;
    float _activeDuration = 0.0f;
    float _deactivationDuration = 0.0f;
};

}  // namespace df
