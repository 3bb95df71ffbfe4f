#pragma once

#include "devices/mechanisms/KinematicDrive.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"

namespace df {

class Camera;
class LineRenderer;

/// The dial: a part the player turns by dragging, its up axis following the finger between
/// minAngle and maxAngle (degrees, counter-clockwise from its parent's up axis, straight up for
/// a dial standing in the level). A dotted arc shows how far it goes.
class RotatingThing : public Component, public IDragHandler {
public:
    float minAngle = -30.0f;
    float maxAngle = 30.0f;
    /// The knob the player grabs; its distance from the dial is the arc's radius.
    Handle<GameObject> DragHandle;
    Handle<LineRenderer> Line;
    Handle<Camera> mainCamera;
    /// The angle the dial turns to; a template sets it to where the dial starts.
    float targetAngle = 0.0f;

    /// Degrees per second the dial turns at.
    static constexpr float Speed = 300.0f;
    /// Degrees between the dots of the arc.
    static constexpr float DotStep = 5.0f;
    static constexpr float FrontOffset = 0.34f;

    RotatingThing() : _drive(*this) {}
    void Start() override;
    void Update() override;
    bool WantsPointerEvents() const override { return true; }
    void OnDrag(const PointerEventData& event) override;

    /// The dial's angle now, degrees in (-180, 180].
    float Angle() const { return _drive.Angle(); }

    static void Describe(FieldList<RotatingThing>& f);

private:
    KinematicDrive _drive;
};

}  // namespace df
