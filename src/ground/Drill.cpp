/*
 * Poses a screw from the game clock alone: one phase gives both the helix's angle and the
 * colliders' offset, so they stay in step without any state kept between frames.
 */
#include "ground/Drill.h"

#include <cmath>

#include "events/ScreenState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<Drill> kDrill("Drill", &Drill::Describe);

void Drill::Describe(FieldList<Drill>& f) { f("Helix", &Drill::Helix)("Colliders", &Drill::Colliders)("Speed", &Drill::Speed); }

float Drill::PhaseAt(double gameTime) const {
    // The minus makes the phase fall: at Speed 1, time 0.25 gives 0.75.
    double x = -gameTime * static_cast<double>(Speed);
    float p = static_cast<float>(x - std::floor(x));
    // A tiny negative x leaves a double just under 1, which rounds to 1.0f.
    return p >= 1.0f ? 0.0f : p;
}

void Drill::Update() {
    const ScreenState* screens = GetScene().FindService<ScreenState>();
    if (screens && screens->IsScreenOpen()) return;
    float p = PhaseAt(GetTime().GameTime());
    if (GameObject* helix = Helix.Get()) helix->GetTransform().SetLocalEulerAngles({-90.0f, 180.0f * p, 0.0f});
    if (GameObject* colliders = Colliders.Get()) colliders->GetTransform().SetLocalPosition({0.0f, Pitch * p, 0.0f});
}

}  // namespace df
