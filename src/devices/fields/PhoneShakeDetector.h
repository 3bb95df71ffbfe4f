#pragma once

#include <limits>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class CameraBallFollower;

/// Shaking the phone jolts every active ball and shakes the camera, where the remote
/// configuration allows it. On the desktop the S key and a recording's shake events feed the
/// accelerometer the same sideways jolt (see InputSystem).
class PhoneShakeDetector : public Component {
public:
    float LowPassFilterFactor = 0.02f;
    float Cooldown = 1.0f;
    float CameraShakeDuration = 0.4f;

    /// Filters one accelerometer reading (g) taken at game time `now`; true when it is a shake
    /// that the cooldown lets through (the caller then jolts the balls).
    bool Sample(Vec3 acceleration, double now);
    /// Starts both filters at this reading.
    void ResetFilters(Vec3 acceleration);
    Vec3 LowPassShakeValue() const { return lowPassShakeValue; }
    Vec3 LowPassTiltValue() const { return lowPassTiltValue; }

    void Start() override;
    void Update() override;
    static void Describe(FieldList<PhoneShakeDetector>& f);

private:
    void JoltBalls();

    Handle<CameraBallFollower> componentCameraBallFollower;
    Vec3 lowPassTiltValue;
    Vec3 lowPassShakeValue;
    // The first shake of a level is never held back by the cooldown.
    double lastTimeShaken = -std::numeric_limits<double>::infinity();
};

}  // namespace df
