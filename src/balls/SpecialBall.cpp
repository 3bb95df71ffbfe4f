/*
 * Stateless steps for bursting a ball that holds others. HitBursts decides whether a collision
 * counts, with IsActiveBall as one possible test of the other object. SnowBall then runs Swell to
 * its end, calls Splash, calls Release for each held ball and finishes with PlayPop. Release draws
 * its material and direction from ContentMaterial and RandomDirection, which use the scene's
 * generator.
 */
#include "balls/SpecialBall.h"

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "balls/BallsSoundManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Template.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace df {

bool SpecialBall::HitBursts(const Collision2D& collision, const Component& self, float breakForce, GameObject* cutter,
                            bool (*isBall)(const GameObject& other, const Component& self)) {
    const GameObject& other = collision.GetGameObject();
    // Tested first, so this layer needs neither a cutter nor any speed.
    if (other.Layer() == SplittingLayer) return true;
    if (!cutter || !cutter->Alive()) return false;
    // Measured between the two objects' positions, not from the contact point; a distance of
    // exactly 1.6 is already out of reach.
    if (Vec3::Distance(cutter->GetTransform().Position(), self.GetTransform().Position()) >= CutterReach) return false;
    return collision.RelativeSpeed() > breakForce && isBall(other, self);
}

std::shared_ptr<Material> SpecialBall::ContentMaterial(Ball& bursting) {
    const BallStyle* style = bursting.Style();
    if (style && !style->colorMaterials.empty()) {
        int n = static_cast<int>(style->colorMaterials.size());
        // The draw must stay below n to be a valid index: three materials allow 0, 1 and 2.
        return style->colorMaterials[static_cast<size_t>(bursting.GetScene().GetRandom().Range(0, n))];
    }
    return bursting.ActiveMaterial();
}

Vec2 SpecialBall::RandomDirection(const Component& self) {
    Random& r = self.GetScene().GetRandom();
    // Rejection keeps the draw uniform over the disc and the sequence platform-independent.
    for (;;) {
        Vec2 p{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
        // The point (0.9, 0.9) has squared length 1.62 and is redrawn, while (0.6, 0.6) with 0.72
        // passes. The result is not normalized, so its length varies between 0 and 1.
        if (p.SqrLength() <= 1.0f) return p;
    }
}

void SpecialBall::Reparent(GameObject& obj, GameObject* parent) {
    obj.GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
}

bool SpecialBall::IsActiveBall(const GameObject& other, const Component& self) {
    const BallsManager* registry = self.GetScene().FindService<BallsManager>();
    // Without a manager in the scene no object counts as an active ball.
    return registry && registry->FindActive(other) != nullptr;
}

void SpecialBall::Release(Ball& ball, GameObject* parent, float scale, Ball* bursting, const Component& self) {
    GameObject& obj = ball.GetGameObject();
    obj.SetActive(true);
    Reparent(obj, parent);
    // Set after Reparent, which adjusts the local scale to keep the world size.
    obj.GetTransform().SetLocalScale({scale, scale, scale});
    // A ball released halfway through SnowBall::PullIn is still a trigger and would pass through
    // the level.
    if (Collider2D* c = obj.GetComponent<Collider2D>()) c->SetIsTrigger(false);
    // A ball that was already awake keeps its own material and velocity.
    if (ball.State() != Ball::BallState::Inactive) return;
    ball.StartActivating(RandomDirection(self), bursting ? ContentMaterial(*bursting) : nullptr);
    Rigidbody2D* body = bursting ? bursting->Rigidbody() : nullptr;
    if (Rigidbody2D* rb = ball.Rigidbody(); rb && body) rb->SetVelocity(body->Velocity());
}

Routine SpecialBall::Swell(Component& self) {
    Transform& t = self.GetTransform();
    float s0 = t.LocalScale().x;
    for (float i = 0.0f; i < 1.0f; i += self.GetTime().DeltaTime() / 0.1f) {
        // The quarter is added, not multiplied: a ball of scale 2 peaks just below 2.25. Squaring
        // i makes the growth start slowly.
        float s = s0 + 0.25f * i * i;
        t.SetLocalScale({s, s, s});
        co_await Wait::Frame();
    }
    // Restores the starting scale before the caller goes on with the burst.
    t.SetLocalScale({s0, s0, s0});
}

void SpecialBall::Splash(const TemplateRef& splash, Ball* bursting, const Component& self) {
    const Template* t = splash.Get();
    if (!t) return;
    GameObject* copy = self.GetScene().Instantiate(*t, self.GetTransform().Position(), Quat::Identity());
    if (copy && bursting)
        for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>()) bursting->ColorizeParticleSystem(*ps);
}

void SpecialBall::PlayPop(const Component& self) {
    if (BallsSoundManager* sounds = self.GetScene().FindService<BallsSoundManager>()) sounds->BigBallPop();
}

}  // namespace df
