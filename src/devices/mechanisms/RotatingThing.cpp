#include "devices/mechanisms/RotatingThing.h"

#include <cmath>

#include "devices/mechanisms/LevelPlane.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<RotatingThing> kRotatingThing("RotatingThing", &RotatingThing::Describe);

void RotatingThing::Describe(FieldList<RotatingThing>& f) {
    f("minAngle", &RotatingThing::minAngle)("maxAngle", &RotatingThing::maxAngle)("DragHandle", &RotatingThing::DragHandle);
    f("Line", &RotatingThing::Line)("targetAngle", &RotatingThing::targetAngle);
}

namespace {
// The dial's angles count from its parent's up axis, so a template may hang a dial upside down.
float ParentAngle(const Transform& t) { return t.Parent() ? t.Parent()->EulerAngles().z : 0.0f; }
Vec2 Turned(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

void RotatingThing::Start() {
    mainCamera = Camera::Main(GetScene());
    _drive.Reset();
    LineRenderer* line = Line.Get();
    if (!line) return;
    float r = 0.0f;
    if (GameObject* handle = DragHandle.Get()) r = handle->GetTransform().LocalPosition().xy().Length();
    // The dots run from minAngle and stop one step short of maxAngle.
    const int m = static_cast<int>((maxAngle - minAngle) / DotStep);
    const Vec3 centre = GetTransform().Position();
    std::vector<Vec3> points;
    for (int j = 0; j < m; ++j) {
        float a = minAngle + (maxAngle - minAngle) * static_cast<float>(j) / static_cast<float>(m);
        Vec2 up = Turned({0, 1}, ParentAngle(GetTransform()) + a);
        points.push_back(centre + Vec3{up * r, -FrontOffset});
    }
    line->useWorldSpace = true;
    line->SetPositions(std::move(points));
}

void RotatingThing::OnDrag(const PointerEventData& event) {
    std::optional<Vec2> finger = LevelPlane::PointerPoint(event, mainCamera.Get());
    if (!finger) return;
    Vec2 v = Turned(*finger - GetTransform().Position().xy(), -ParentAngle(GetTransform()));
    if (v.SqrLength() < 1e-10f) return;
    // Counter-clockwise from up to the finger: the dial's up axis turns to point at it.
    float angle = std::atan2(-v.x, v.y) * kRad2Deg;
    targetAngle = Mathf::Clamp(angle, minAngle, maxAngle);
}

void RotatingThing::Update() {
    float next = Mathf::MoveTowards(_drive.Angle(), targetAngle, Speed * GetTime().DeltaTime());
    if (next != _drive.Angle()) _drive.RotateTo(next);
}

}  // namespace df
