/*
 * Keeps a crate's balls switched off until a hard hit, then turns the crate into loose boards and
 * releases the balls. The collision handler checks the hit and starts the Break routine, which
 * spreads the work over several frames.
 */
#include "devices/containers/BoxWithBalls.h"

#include <vector>

#include "balls/Ball.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<BoxWithBalls> kBox("BoxWithBalls", &BoxWithBalls::Describe);

void BoxWithBalls::Describe(FieldList<BoxWithBalls>& f) { f("broken", &BoxWithBalls::broken); }

void BoxWithBalls::Start() {
    for (Ball* b : GetGameObject().GetComponentsInChildren<Ball>()) b->GetGameObject().SetActive(false);
}

void BoxWithBalls::OnCollisionEnter2D(const Collision2D& collision) {
    // The speeds are compared as squares, which saves a root: the limit of 50 is about 7.07 m/s,
    // and a hit of exactly that does not burst the box.
    if (broken || collision.relativeVelocity.SqrLength() <= BreakSpeedSquared) return;
    // Set before the routine starts, so further hits during its waits cannot start a second one.
    broken = true;
    StartRoutine(Break());
}

Routine BoxWithBalls::Break() {
    if (auto* body = GetGameObject().GetComponentInChildren<Rigidbody2D>()) GameObject::Destroy(body);
    // The box's body goes at the end of this frame; the boards get their own once it is gone.
    co_await Wait::Frame();
    co_await Wait::Frame();
    Random& random = GetScene().GetRandom();
    std::vector<Rigidbody2D*> boards;
    for (PolygonCollider2D* collider : GetGameObject().GetComponentsInChildren<PolygonCollider2D>()) {
        GameObject& board = collider->GetGameObject();
        auto* body = board.AddComponent<Rigidbody2D>();
        body->AddImpulse({0.0f, random.Range(LiftMin, LiftMax)});
        body->AddImpulse(board.GetTransform().LocalPosition().xy().Normalized() * Spread);
        boards.push_back(body);
    }
    // The argument true includes inactive objects; without it the balls hidden in Start would not
    // be found.
    for (Ball* b : GetGameObject().GetComponentsInChildren<Ball>(true)) b->GetGameObject().SetActive(true);
    for (Rigidbody2D* body : boards) {
        Vec2 v = body->Velocity();
        if (v.Length() > MaxBoardSpeed) body->SetVelocity(v.Normalized() * MaxBoardSpeed);
    }
}

}  // namespace df
