/*
 * On waking, turns the small and medium balls under its object, inactive ones included, into bonus
 * balls. Each loses its visible mesh and circle collider, takes the Bonus type and, when a gem
 * template is set, gets a copy of it as a child at its own centre. Balls of other types are left
 * alone.
 */
#include "levels/BonusLevel.h"

#include "balls/Ball.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<BonusLevel> kBonusLevel("BonusLevel", &BonusLevel::Describe);

void BonusLevel::Describe(FieldList<BonusLevel>& f) { f("gemTemplate", &BonusLevel::gemTemplate); }

void BonusLevel::Awake() {
    const Template* gem = gemTemplate.Get();
    for (Ball* ball : GetGameObject().GetComponentsInChildren<Ball>(true)) {
        if (ball->Type() != Ball::BallType::Small && ball->Type() != Ball::BallType::Medium) continue;
        GameObject& g = ball->GetGameObject();
        if (auto* r = g.GetComponent<MeshRenderer>()) r->SetEnabled(false);
        if (auto* c = g.GetComponent<CircleCollider2D>()) GameObject::Destroy(c);
        ball->SetType(Ball::BallType::Bonus);
        if (gem) {
            GameObject* copy = GetScene().Instantiate(*gem, &g.GetTransform());
            if (copy) copy->GetTransform().SetLocalPosition({0, 0, 0});
        }
    }
}

}  // namespace df
