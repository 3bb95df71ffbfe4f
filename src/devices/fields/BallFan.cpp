/*
 * Trigger events keep a list of the balls inside, and each physics step pushes those balls with a
 * force worked out from their position and the game time. Start has to read the capsule first:
 * while height or width is zero the force is zero. The blades turn in the frame update and have no
 * effect on the force.
 */
#include "devices/fields/BallFan.h"

#include <algorithm>
#include <cmath>

#include "balls/Ball.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<BallFan> kBallFan("BallFan", &BallFan::Describe);

void BallFan::Describe(FieldList<BallFan>& f) {
    f("Power", &BallFan::Power)("FluctuationAmount", &BallFan::FluctuationAmount)("Mesh", &BallFan::Mesh);
}

void BallFan::Start() {
    // The zone's reach is the capsule minus most of its round far end; its width is the capsule's.
    if (auto* capsule = GetGameObject().GetComponent<CapsuleCollider2D>()) {
        Vec2 size = capsule->Size();
        // A capsule 2 wide and 5 high gives a height of 5 - 0.8 * 2 = 3.4.
        height = size.y - 0.8f * size.x;
        width = size.x;
    }
}

void BallFan::Update() {
    if (GameObject* blades = Mesh.Get()) {
        Transform& t = blades->GetTransform();
        t.SetLocalRotation(t.LocalRotation() * Quat::AngleAxis(360.0f * GetTime().DeltaTime(), {0, 0, 1}));
    }
}

Vec2 BallFan::ForceAt(Vec2 worldPosition, double time) const {
    if (height <= 0.0f || width <= 0.0f) return {};
    const Transform& t = GetTransform();
    Vec3 local = t.InverseTransformPoint({worldPosition.x, worldPosition.y, 0});
    // Mostly along the fan's axis, leaning outwards from it.
    Vec3 away = t.InverseTransformDirection(Vec3{worldPosition.x, worldPosition.y, 0} - t.Position());
    // Only a fifth of the sideways offset is kept: an offset of (1, 2) pushes along (0.2, 2)
    // before normalizing. The y part keeps its sign, so a ball behind the fan is pushed backwards.
    Vec3 lean = t.TransformDirection({away.x / 5.0f, away.y, 0});
    Vec2 n{lean.x, lean.y};
    n = n.Length() < 0.00001f ? Vec2{} : n.Normalized();
    float along = std::clamp((height - local.y) / height, 0.0f, 1.0f);
    // With height 4, width 2 and a ball at local (0.5, 1), along is 0.75 and across is (1 - 0.45)
    // * 0.75 = 0.4125. The clamp stops the force from reversing far off the axis.
    float across = std::clamp((1.0f - 1.8f * std::fabs(local.x) / width) * along, 0.0f, 1.0f);
    float strength = across * (1.0f + FluctuationAmount * static_cast<float>(std::sin(4.0 * time))) * Power;
    return n * strength;
}

void BallFan::FixedUpdate() {
    std::erase_if(ballsInZone, [](const Handle<Ball>& b) { return !b; });
    double time = GetTime().GameTime();
    for (const Handle<Ball>& h : ballsInZone) {
        Ball* b = h.Get();
        Rigidbody2D* rb = b ? b->Rigidbody() : nullptr;
        if (!rb) continue;
        rb->AddForce(ForceAt(b->GetTransform().Position().xy(), time));
    }
}

void BallFan::OnTriggerEnter2D(Collider2D& other) {
    Ball* b = other.GetGameObject().GetComponent<Ball>();
    if (!b) return;
    // A ball listed twice would get the force twice in each step.
    for (const Handle<Ball>& h : ballsInZone)
        if (h.Get() == b) return;
    ballsInZone.emplace_back(b);
}

void BallFan::OnTriggerExit2D(Collider2D& other) {
    Ball* b = other.GetGameObject().GetComponent<Ball>();
    if (!b) return;
    std::erase_if(ballsInZone, [b](const Handle<Ball>& h) { return h.Get() == b; });
}

}  // namespace df
