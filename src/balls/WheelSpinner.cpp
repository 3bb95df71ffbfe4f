#include "balls/WheelSpinner.h"

#include <cmath>

#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<WheelSpinner> kWheelSpinner("WheelSpinner", &WheelSpinner::Describe);

void WheelSpinner::Describe(FieldList<WheelSpinner>& f) { f("radius", &WheelSpinner::radius); }

void WheelSpinner::Start() { _lastX = GetTransform().Position().x; }

void WheelSpinner::Update() {
    float x = GetTransform().Position().x;
    float moved = x - _lastX;
    _lastX = x;
    if (radius <= 1e-4f || moved == 0.0f) return;
    // Rolling to +x turns the wheel clockwise as the camera sees it (negative about z).
    _angle -= moved / radius * kRad2Deg;
    _angle = std::fmod(_angle, 360.0f);
    GetTransform().SetLocalEulerAngles({0, 0, _angle});
}

}  // namespace df
