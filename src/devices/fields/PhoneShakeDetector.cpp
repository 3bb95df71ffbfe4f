/*
 * Each frame one accelerometer reading runs through a quick and a slow low-pass filter, and a
 * reading that passes the tilt, jolt and cooldown tests pushes the active balls and sets the
 * camera's shaking time. The filters carry over from frame to frame, so Start seeds them before
 * the first sample. Where the configuration turns shaking off, the component destroys itself
 * instead.
 */
#include "devices/fields/PhoneShakeDetector.h"

#include <algorithm>
#include <cmath>

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "camera/CameraBallFollower.h"
#include "persistence/MavloGameConfig.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<PhoneShakeDetector> kPhoneShakeDetector("PhoneShakeDetector",
                                                                          &PhoneShakeDetector::Describe);

void PhoneShakeDetector::Describe(FieldList<PhoneShakeDetector>& f) {
    f("LowPassFilterFactor", &PhoneShakeDetector::LowPassFilterFactor)("Cooldown", &PhoneShakeDetector::Cooldown)(
        "CameraShakeDuration", &PhoneShakeDetector::CameraShakeDuration);
}

namespace {
Vec3 Acceleration(Scene& scene) {
    InputSystem* input = scene.FindSystem<InputSystem>();
    // Without an input system the reading has no sideways part, so the tilt test cannot pass.
    return input ? input->Acceleration() : Vec3{0, -1, 0};
}
}  // namespace

void PhoneShakeDetector::Start() {
    if (Mavlo::gameConfig()->phoneShakeEnabled == 0) {
        GameObject::Destroy(this);
        return;
    }
    // A phone already held at x = 0.8 starts with both filters there, so its steady tilt does not
    // count as a shake.
    ResetFilters(Acceleration(GetScene()));
    CameraBallFollower* follower = GetGameObject().GetComponent<CameraBallFollower>();
    componentCameraBallFollower = follower ? follower : GetScene().FindService<CameraBallFollower>();
}

void PhoneShakeDetector::ResetFilters(Vec3 acceleration) {
    lowPassShakeValue = acceleration;
    lowPassTiltValue = acceleration;
}

bool PhoneShakeDetector::Sample(Vec3 a, double now) {
    float fast = std::clamp(LowPassFilterFactor, 0.0f, 1.0f);
    // At the default factor of 0.02, a call moves the quick filter 2% of the way to the reading
    // and the slow one 0.5%.
    float slow = std::clamp(0.25f * LowPassFilterFactor, 0.0f, 1.0f);
    lowPassShakeValue = Vec3::Lerp(lowPassShakeValue, a, fast);
    lowPassTiltValue = Vec3::Lerp(lowPassTiltValue, a, slow);
    // The quick filter has swung sideways while the slow one has not: a jolt, not a lasting tilt.
    bool tilted = std::fabs(lowPassShakeValue.x) > 0.5f && std::fabs(lowPassTiltValue.x) < 0.5f;
    // Compared with the quick filter after it has moved, so at a factor of 0.02 this sees 98% of
    // the gap there was before the call.
    bool jolted = (a - lowPassShakeValue).Length() >= Mavlo::gameConfig()->phoneShakeThreshold;
    if (!tilted || !jolted || now - lastTimeShaken <= static_cast<double>(Cooldown)) return false;
    // Only an accepted shake restarts the cooldown; rejected readings still update the filters but
    // do not prolong the wait.
    lastTimeShaken = now;
    return true;
}

void PhoneShakeDetector::JoltBalls() {
    float power = Mavlo::gameConfig()->phoneShakePower;
    // The fixed sideways part follows the tilt and is not scaled by power: with power 10, a random
    // (0.5, -0.5) and a tilt to +x, the force is (7, -5).
    float side = lowPassShakeValue.x >= 0.0f ? 2.0f : -2.0f;
    Random& random = GetScene().GetRandom();
    if (BallsManager* balls = GetScene().FindService<BallsManager>())
        for (const auto& [id, h] : balls->ActiveBalls) {
            Ball* b = h.Get();
            Rigidbody2D* rb = b ? b->Rigidbody() : nullptr;
            if (!rb) continue;
            Vec2 r = random.InsideUnitCircle();
            rb->AddForce({r.x * power + side, r.y * power});
        }
    if (CameraBallFollower* camera = componentCameraBallFollower.Get()) camera->shakingTime = CameraShakeDuration;
}

void PhoneShakeDetector::Update() {
    if (Sample(Acceleration(GetScene()), GetTime().GameTime())) JoltBalls();
}

}  // namespace df
