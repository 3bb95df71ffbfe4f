/*
 * Filters trigger entries down to colliders whose own object carries a Ball and passes those on
 * through onBallEnter, which MachineGun subscribes to in its Start.
 */
#include "devices/mechanisms/MachineGunFeeder.h"

#include "balls/Ball.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<MachineGunFeeder> kFeeder("MachineGunFeeder", &MachineGunFeeder::Describe);

void MachineGunFeeder::Describe(FieldList<MachineGunFeeder>&) {}

void MachineGunFeeder::OnTriggerEnter2D(Collider2D& other) {
    if (Ball* ball = other.GetGameObject().GetComponent<Ball>()) onBallEnter.Invoke(*ball);
}

}  // namespace df
