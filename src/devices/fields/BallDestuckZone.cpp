/*
 * Sets a body's collision mode straight from the enter and exit events and keeps no record, so
 * leaving selects the discrete mode whatever the body used before it came in.
 */
#include "devices/fields/BallDestuckZone.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<BallDestuckZone> kBallDestuckZone("BallDestuckZone");

void BallDestuckZone::OnTriggerEnter2D(Collider2D& other) {
    if (Rigidbody2D* rb = other.AttachedRigidbody()) rb->SetContinuousCollision(true);
}

void BallDestuckZone::OnTriggerExit2D(Collider2D& other) {
    if (Rigidbody2D* rb = other.AttachedRigidbody()) rb->SetContinuousCollision(false);
}

}  // namespace df
