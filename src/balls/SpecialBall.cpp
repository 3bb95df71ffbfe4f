#include "balls/SpecialBall.h"

#include "balls/Ball.h"
#include "balls/BallsSoundManager.h"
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
    if (other.Layer() == SplittingLayer) return true;
    if (!cutter || !cutter->Alive()) return false;
    if (Vec3::Distance(cutter->GetTransform().Position(), self.GetTransform().Position()) >= CutterReach) return false;
    return collision.RelativeSpeed() > breakForce && isBall(other, self);
}

std::shared_ptr<Material> SpecialBall::ContentMaterial(Ball& bursting) {
    const BallStyle* style = bursting.Style();
    if (style && !style->colorMaterials.empty()) {
        int n = static_cast<int>(style->colorMaterials.size());
        return style->colorMaterials[static_cast<size_t>(bursting.GetScene().GetRandom().Range(0, n))];
    }
    return bursting.ActiveMaterial();
}

Vec2 SpecialBall::RandomDirection(const Component& self) {
    Random& r = self.GetScene().GetRandom();
    // Rejection keeps the draw uniform over the disc and the sequence platform-independent.
    for (;;) {
        Vec2 p{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

void SpecialBall::Reparent(GameObject& obj, GameObject* parent) {
    obj.GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
}

void SpecialBall::PlayPop(const Component& self) {
    if (BallsSoundManager* sounds = self.GetScene().FindService<BallsSoundManager>()) sounds->BigBallPop();
}

}  // namespace df
