/*
 * Advances a KinematicDrive by Speed times the frame time in every update, once Start has read the
 * starting position.
 */
#include "devices/mechanisms/Mover.h"

#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Mover> kMover("Mover", &Mover::Describe);

void Mover::Describe(FieldList<Mover>& f) { f("MoveInSpace", &Mover::MoveInSpace)("Speed", &Mover::Speed); }

void Mover::Start() { _drive.Reset(); }

void Mover::Update() {
    Vec3 step = Speed * GetTime().DeltaTime();
    // Converted afresh each frame, so the path bends if the object rotates.
    if (MoveInSpace == Space::Self) step = GetTransform().TransformDirection(step);
    // Steps from the drive's target, since a body's transform may lag until physics has stepped.
    _drive.MoveTo(_drive.Position() + step);
}

}  // namespace df
