/*
 * Tracks balls passing through a trigger in two records. One holds the balls inside now and
 * shrinks when they leave; the other holds the id of each ball that ever entered and only grows,
 * so a ball that bounces out and back counts once. Both handlers reach the ball through the
 * collider's attached rigidbody.
 */
#include "balls/BallsCounter.h"

#include <cmath>

#include "balls/Ball.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<BallsCounter> kBallsCounter("BallsCounter", &BallsCounter::Describe);

void BallsCounter::Describe(FieldList<BallsCounter>& f) {
    f("SquashColliders", &BallsCounter::SquashColliders)("DestroyPlanks", &BallsCounter::DestroyPlanks);
}

bool BallsCounter::WasContacted(const GameObject& ball) const { return _totalContactedBalls.count(ball.InstanceId()) > 0; }

void BallsCounter::OnTriggerEnter2D(Collider2D& other) {
    if (_disabled) return;
    if (DestroyPlanks) {
        // Planks come with the breakable-plank devices; until then only ball trails are handled.
        if (TrailRenderer* trail = other.GetGameObject().GetComponentInChildren<TrailRenderer>()) trail->emitting = false;
    }
    Rigidbody2D* rb = other.AttachedRigidbody();
    if (!rb) return;
    GameObject& ballObject = rb->GetGameObject();
    if (!ballObject.GetComponent<Ball>()) return;
    _ballsInZone[ballObject.InstanceId()] = Handle<GameObject>(&ballObject);
    _totalContactedBalls.insert(ballObject.InstanceId());
    // Factors within about 0.1 of 1 leave the colliders alone. With 0.5, a radius of 0.3 becomes
    // 0.15 on entry.
    if (std::fabs(SquashColliders - 1.0f) > 0.1f) {
        if (auto* circle = ballObject.GetComponent<CircleCollider2D>()) {
            circle->SetRadius(circle->Radius() * SquashColliders);
        } else {
            auto* added = ballObject.AddComponent<CircleCollider2D>();
            added->SetRadius(0.1f);
            GameObject& hit = other.GetGameObject();
            // The old shape is looked for on the object whose collider entered, which need not be
            // the ball's own object.
            if (auto* poly = hit.GetComponentInChildren<PolygonCollider2D>(true)) GameObject::Destroy(poly);
            if (auto* capsule = hit.GetComponentInChildren<CapsuleCollider2D>(true)) GameObject::Destroy(capsule);
        }
    }
}

void BallsCounter::OnTriggerExit2D(Collider2D& other) {
    // Exits are ignored too once counting stops, so the zone map keeps the balls it held at that
    // moment.
    if (_disabled) return;
    Rigidbody2D* rb = other.AttachedRigidbody();
    if (!rb) return;
    GameObject& ballObject = rb->GetGameObject();
    if (!ballObject.GetComponent<Ball>()) return;
    _ballsInZone.erase(ballObject.InstanceId());
    // This test must match the one on entry, or a radius would be changed one way and not back.
    if (std::fabs(SquashColliders - 1.0f) > 0.1f)
        if (auto* circle = ballObject.GetComponent<CircleCollider2D>()) circle->SetRadius(circle->Radius() / SquashColliders);
}

}  // namespace df
