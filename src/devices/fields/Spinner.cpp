/*
 * Adds a turn to the current local rotation, scaled by frame time: at a Speed of 90, a frame of
 * 0.02 s turns it 1.8 degrees.
 */
#include "devices/fields/Spinner.h"

#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Spinner> kSpinner("Spinner", &Spinner::Describe);

void Spinner::Describe(FieldList<Spinner>& f) { f("Speed", &Spinner::Speed); }

void Spinner::Update() {
    Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Quat::AngleAxis(Speed * GetTime().DeltaTime(), {0, 0, 1}));
}

}  // namespace df
