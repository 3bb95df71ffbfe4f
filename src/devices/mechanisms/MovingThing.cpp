/*
 * Lets a finger pull a part along the segment between two marker objects, cutting the ground on
 * the way if cutGround is set. OnDrag only sets targetPosition; Update puts the handle there at
 * once and drives the part after it, no faster than Speed. Start must run first, since it takes
 * the drive's position, the target and the first cut point from where the part stands.
 */
#include "devices/mechanisms/MovingThing.h"

#include "devices/mechanisms/LevelPlane.h"
#include "ground/GroundController.h"
#include "levels/Level.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<MovingThing> kMovingThing("MovingThing", &MovingThing::Describe);

void MovingThing::Describe(FieldList<MovingThing>& f) {
    f("MoveFrom", &MovingThing::MoveFrom)("MoveTo", &MovingThing::MoveTo)("DragHandle", &MovingThing::DragHandle);
    f("Line", &MovingThing::Line)("cutGround", &MovingThing::cutGround)("minimumCutDistance", &MovingThing::minimumCutDistance);
    f("cutRadius", &MovingThing::cutRadius);
}

void MovingThing::Start() {
    mainCamera = Camera::Main(GetScene());
    if (Level* level = GetGameObject().GetComponentInParent<Level>()) groundController = level->GroundController;
    _drive.Reset();
    targetPosition = _drive.Position();
    if (cutGround) {
        lastCutPosition = targetPosition;
        // Opens the ground around the starting place, as Update cuts only after the part has
        // moved.
        if (GroundController* ground = groundController.Get()) ground->CutHole(lastCutPosition.xy(), cutRadius, true);
    }
    if (LineRenderer* line = Line.Get()) {
        std::vector<Vec3> points;
        for (const Handle<GameObject>& end : {MoveFrom, MoveTo})
            if (GameObject* g = end.Get()) points.push_back(g->GetTransform().Position() - Vec3{0, 0, FrontOffset});
        // The end points are world positions, so the line must not apply its own transform to
        // them.
        line->useWorldSpace = true;
        line->SetPositions(std::move(points));
    }
}

void MovingThing::OnDrag(const PointerEventData& event) {
    GameObject* from = MoveFrom.Get();
    GameObject* to = MoveTo.Get();
    if (!from || !to) return;
    std::optional<Vec2> finger = LevelPlane::PointerPoint(event, mainCamera.Get());
    if (!finger) return;
    Vec3 a = from->GetTransform().Position(), b = to->GetTransform().Position();
    Vec2 ab = (b - a).xy();
    float length2 = ab.SqrLength();
    // t is the finger's projection on the segment, clamped to its ends: with a at (0, 0), b at
    // (10, 0) and the finger at (4, 3), it is 40 / 100 = 0.4. Coinciding ends give 0 rather than a
    // division by zero.
    float t = length2 > 1e-12f ? Mathf::Clamp01(Vec2::Dot(*finger - a.xy(), ab) / length2) : 0.0f;
    targetPosition = Vec3::Lerp(a, b, t);
}

void MovingThing::Update() {
    if (GameObject* handle = DragHandle.Get()) handle->GetTransform().SetPosition(targetPosition - Vec3{0, 0, FrontOffset});
    Vec3 p = _drive.Position();
    Vec3 d = targetPosition - p;
    float step = Speed * GetTime().DeltaTime();
    float distance = d.Length();
    // A step that would reach or pass the target lands on it, so the part does not overshoot; the
    // second test keeps the division away from zero.
    Vec3 next = distance <= step || distance < 1e-6f ? targetPosition : p + d * (step / distance);
    if (next != p) _drive.MoveTo(next);
    // Short moves add up until they exceed minimumCutDistance; the cut then starts from the last
    // cut point, so successive cuts join up.
    if (cutGround && Vec3::Distance(next, lastCutPosition) > minimumCutDistance) {
        if (GroundController* ground = groundController.Get()) ground->CutLine(next.xy(), lastCutPosition.xy(), cutRadius, true);
        lastCutPosition = next;
    }
}

}  // namespace df
