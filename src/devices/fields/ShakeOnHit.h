#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

/// Makes an object wobble when something lands on it: a dip and a tilt about its x axis that
/// swing back and die out.
class ShakeOnHit : public Component {
public:
    /// The object that wobbles; itself when not set.
    Handle<GameObject> Target;

    static constexpr float MaxAngle = 10.0f;

    float Angle() const { return angle; }
    float AngularSpeed() const { return angSpeed; }
    /// Takes an impact of a body arriving at `incoming` (relative to this object).
    void Hit(Vec2 incoming);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Describe(FieldList<ShakeOnHit>& f);

private:
    Vec3 initPosition;
    Quat initRotation;
    float angSpeed = 0.0f;
    float angle = 0.0f;
};

}  // namespace df
