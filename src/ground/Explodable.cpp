/*
 * Blows a bomb up once: everything in reach is gathered first, then the sand is cut, balls are
 * pushed, other objects are told, the effect is spawned and the bomb is destroyed. Targets are
 * kept as handles between these steps, because a callback may remove an object that is still
 * waiting its turn. One radius serves both the search and the hole.
 */
#include "ground/Explodable.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "balls/Ball.h"
#include "ground/BombInteractionComponent.h"
#include "ground/GroundController.h"
#include "ground/HoleInGround.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<Explodable> kExplodable("Explodable", &Explodable::Describe);

void Explodable::Describe(FieldList<Explodable>& f) {
    f("ExplosionPower", &Explodable::ExplosionPower)("holeRadiusRatio", &Explodable::holeRadiusRatio);
    f("explosionTemplate", &Explodable::explosionTemplate);
}

void Explodable::Awake() { cRigidbody = GetGameObject().GetComponent<Rigidbody2D>(); }

float Explodable::BlastRadius() const {
    const CircleCollider2D* circle = GetGameObject().GetComponent<CircleCollider2D>();
    // Without a circle collider the radius falls back to 0.5, so the default ratio of 4 gives a
    // blast of 2 world units.
    float r = circle ? circle->Radius() * std::fabs(GetTransform().LossyScale().x) : 0.5f;
    return r * holeRadiusRatio;
}

void Explodable::Explode() {
    if (_exploded) return;
    // Set before any other work, so a call that comes back in through a reaction returns at once.
    _exploded = true;
    float radius = BlastRadius();
    Rigidbody2D* rb = cRigidbody.Get();
    Vec2 centre = rb ? rb->Position() : GetTransform().Position().xy();

    std::vector<Handle<Ball>> balls;
    std::vector<Handle<BombInteractionComponent>> reactions;
    for (Collider2D* c : GetScene().GetSystem<PhysicsWorld>().OverlapCircleAll(centre, radius)) {
        GameObject& g = c->GetGameObject();
        if (&g == &GetGameObject()) continue;
        if (Ball* b = g.GetComponent<Ball>()) {
            // An object with several colliders can turn up once for each; without this check it
            // would be pushed repeatedly.
            if (std::none_of(balls.begin(), balls.end(), [&](const Handle<Ball>& h) { return h.Get() == b; }))
                balls.emplace_back(b);
        } else if (BombInteractionComponent* r = g.GetComponent<BombInteractionComponent>()) {
            if (std::none_of(reactions.begin(), reactions.end(), [&](const auto& h) { return h.Get() == r; }))
                reactions.emplace_back(r);
        }
    }

    if (GroundController* ground = FindLevelGround(*this)) ground->CutHole(centre, radius, true);

    for (auto& h : balls) {
        Ball* b = h.Get();
        Rigidbody2D* body = b ? b->Rigidbody() : nullptr;
        if (!body) continue;
        Vec2 d = b->GetTransform().Position().xy() - centre;
        float len = d.Length();
        if (len <= 0.00001f) continue;  // dead centre: no direction to push in
        // Full power within one unit, then falling as 1/distance: with 15, a ball 3 units away
        // gets 5.
        body->AddImpulse(d / len * (ExplosionPower / std::max(len, 1.0f)));
    }
    for (auto& h : reactions)
        if (BombInteractionComponent* r = h.Get()) r->OnBombExplosion(centre);

    if (const Template* t = explosionTemplate.Get()) GetScene().Instantiate(*t, {centre.x, centre.y, EffectZ}, Quat::Identity());
    GameObject::Destroy(&GetGameObject());
}

}  // namespace df
