#pragma once

#include "devices/mechanisms/KinematicDrive.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"

namespace df {

class Camera;
class GroundController;
class LineRenderer;

/// The slider: a part the player drags along its track, from MoveFrom to MoveTo. It follows the
/// finger at a limited speed and, with cutGround, digs its way through the sand, gravel too.
class MovingThing : public Component, public IDragHandler {
public:
    Handle<GameObject> MoveFrom;
    Handle<GameObject> MoveTo;
    /// Shows where the finger holds the slider.
    Handle<GameObject> DragHandle;
    /// The track, drawn between the two ends.
    Handle<LineRenderer> Line;
    bool cutGround = false;
    /// Units the slider travels before the next cut.
    float minimumCutDistance = 0.03f;
    float cutRadius = 1.0f;
    Handle<Camera> mainCamera;
    Handle<GroundController> groundController;
    Vec3 lastCutPosition;
    Vec3 targetPosition;

    /// Units per second the slider follows the finger at.
    static constexpr float Speed = 5.0f;
    /// How far the handle and the track sit in front of the slab, towards the camera.
    static constexpr float FrontOffset = 0.34f;

    MovingThing() : _drive(*this) {}
    void Start() override;
    void Update() override;
    bool WantsPointerEvents() const override { return true; }
    void OnDrag(const PointerEventData& event) override;

    static void Describe(FieldList<MovingThing>& f);

private:
    KinematicDrive _drive;
};

}  // namespace df
