/*
 * Works out where a shot leaves and in which direction from the world positions of two referenced
 * objects, read afresh at each call so that the results follow them as they move.
 */
#include "devices/mechanisms/MachineGunCannon.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<MachineGunCannon> kCannon("MachineGunCannon", &MachineGunCannon::Describe);

void MachineGunCannon::Describe(FieldList<MachineGunCannon>& f) {
    f("baseTransform", &MachineGunCannon::baseTransform)("barrelTransform", &MachineGunCannon::barrelTransform);
}

Vec3 MachineGunCannon::BarrelPosition() const {
    GameObject* barrel = barrelTransform.Get();
    return barrel ? barrel->GetTransform().Position() : GetTransform().Position();
}

Vec3 MachineGunCannon::BarrelVector() const {
    GameObject* base = baseTransform.Get();
    GameObject* barrel = barrelTransform.Get();
    if (!base || !barrel) return {};
    Vec3 d = barrel->GetTransform().Position() - base->GetTransform().Position();
    float length = d.Length();
    // Dividing by a length near zero would give a meaningless direction; with the zero vector,
    // MachineGun's impulse comes out as zero.
    return length < 0.00001f ? Vec3{} : d / length;
}

}  // namespace df
