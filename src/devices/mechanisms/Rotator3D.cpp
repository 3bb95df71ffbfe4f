/*
 * Rotates the transform directly in each fixed step; 90 degrees per second with a 0.02 s step
 * gives 1.8 degrees.
 */
#include "devices/mechanisms/Rotator3D.h"

#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Rotator3D> kRotator3D("Rotator3D", &Rotator3D::Describe);

void Rotator3D::Describe(FieldList<Rotator3D>& f) { f("Speed", &Rotator3D::Speed); }

void Rotator3D::FixedUpdate() { GetTransform().Rotate(Speed * GetTime().FixedDeltaTime()); }

}  // namespace df
