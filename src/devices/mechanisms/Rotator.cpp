/*
 * Turns the object through its KinematicDrive by a fixed share of Speed in each physics step,
 * after Start has reset the drive.
 */
#include "devices/mechanisms/Rotator.h"

#include "events/ScreenState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Rotator> kRotator("Rotator", &Rotator::Describe);

void Rotator::Describe(FieldList<Rotator>& f) { f("Speed", &Rotator::Speed)("StopWhenUiOpened", &Rotator::StopWhenUiOpened); }

void Rotator::Start() { _drive.Reset(); }

void Rotator::FixedUpdate() {
    // A scene with no ScreenState service counts as having no screen open, so the object keeps
    // turning.
    if (StopWhenUiOpened)
        if (const ScreenState* screens = GetScene().FindService<ScreenState>(); screens && screens->IsScreenOpen()) return;
    // Positive angles run counter-clockwise, hence the minus sign.
    _drive.RotateBy(-Speed * GetTime().FixedDeltaTime());
}

}  // namespace df
