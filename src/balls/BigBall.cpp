/*
 * Carries a pack of balls and lets it out once. Awake collects and registers the pack,
 * OnCollisionEnter2D leaves it to SpecialBall to judge whether a hit counts, and Burst hands the
 * balls to this object's parent, activates them and destroys this object.
 */
#include "balls/BigBall.h"

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "balls/SpecialBall.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<BigBall> kBigBall("BigBall", &BigBall::Describe);

void BigBall::Describe(FieldList<BigBall>& f) { f("BreakForce", &BigBall::BreakForce)("TargetCutter", &BigBall::TargetCutter); }

void BigBall::Awake() {
    _ball = GetGameObject().GetComponent<Ball>();
    BallsManager* registry = GetScene().FindService<BallsManager>();
    // The argument true includes inactive children, which is where the pack waits. The big ball's
    // own Ball can be among the results, so Burst skips it.
    for (Ball* b : GetGameObject().GetComponentsInChildren<Ball>(true)) {
        _content.emplace_back(b);
        if (registry) registry->AddBall(*b);
    }
}

void BigBall::OnCollisionEnter2D(const Collision2D& collision) {
    auto carriesBall = [](const GameObject& other, const Component&) { return other.GetComponent<Ball>() != nullptr; };
    if (!_burst && SpecialBall::HitBursts(collision, *this, BreakForce, TargetCutter.Get(), carriesBall)) Burst();
}

void BigBall::Burst() {
    if (_burst) return;
    // Set before the pack is touched, so another hit before the object is gone cannot release it
    // twice.
    _burst = true;
    Ball* self = _ball.Get();
    Rigidbody2D* body = self ? self->Rigidbody() : GetGameObject().GetComponent<Rigidbody2D>();
    Vec2 velocity = body ? body->Velocity() : Vec2{};
    GameObject* parent = GetGameObject().ParentObject();
    for (const Handle<Ball>& h : _content) {
        Ball* b = h.Get();
        if (!b || b == self) continue;  // a ball destroyed meanwhile stays gone
        GameObject& obj = b->GetGameObject();
        obj.SetActive(true);
        // The balls must leave this object before it is destroyed, or they would go with it.
        SpecialBall::Reparent(obj, parent);
        b->StartActivating(SpecialBall::RandomDirection(*this), self ? SpecialBall::ContentMaterial(*self) : nullptr);
        // Set after StartActivating, so each ball is left with the big ball's velocity.
        if (Rigidbody2D* rb = b->Rigidbody()) rb->SetVelocity(velocity);
    }
    SpecialBall::PlayPop(*this);
    GameObject::Destroy(&GetGameObject());
}

}  // namespace df
