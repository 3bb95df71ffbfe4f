/*
 * Answers a blast by removing the object, and for a static plank by first putting flying fragments
 * in its place. The plank's override works out where the blast meets its length, spawns one or two
 * fragments scaled to fit, and then calls the base method to destroy the plank.
 */
#include "ground/BombInteractionComponent.h"

#include <cmath>

#include "platform/physics/FreeBody3D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<BombInteractionComponent> kBombInteraction("BombInteractionComponent",
                                                                              &BombInteractionComponent::Describe);
static const ComponentRegistration<BombStaticPlankInteraction> kStaticPlank("BombStaticPlankInteraction",
                                                                            &BombStaticPlankInteraction::Describe);

void BombInteractionComponent::Describe(FieldList<BombInteractionComponent>&) {}

void BombInteractionComponent::OnBombExplosion(Vec2) { GameObject::Destroy(&GetGameObject()); }

void BombStaticPlankInteraction::Describe(FieldList<BombStaticPlankInteraction>& f) {
    f("plankFragment", &BombStaticPlankInteraction::plankFragment)("notToFace", &BombStaticPlankInteraction::notToFace);
}

void BombStaticPlankInteraction::OnBombExplosion(Vec2 bombPosition) {
    // A second blast in the same frame finds the plank already shattered.
    if (GetGameObject().DestroyRequested()) return;
    Transform& t = GetTransform();
    Vec3 p = t.Position();
    Vec3 r = t.Right();
    Vec3 s = t.LocalScale();
    Quat q = t.Rotation();
    // Points from the blast to the plank's centre; both halves are thrown along this same
    // direction.
    Vec2 dist = p.xy() - bombPosition;
    // An upright plank has a right.x near zero, which would make the division below blow up, so it
    // stays in one piece.
    if (std::fabs(r.x) < 0.05f || std::fabs(bombPosition.x - p.x) > s.x / 2.0f) {
        SpawnFragment(dist, bombPosition, p, q, s);
    } else {
        float d = bombPosition.x - p.x;
        // Converts the horizontal offset into a distance along the plank: an offset of 0.4 with
        // right.x 0.8 gives 0.5.
        float t0 = std::copysign(std::fabs(d / r.x), d);
        Vec3 c = p + r * t0;
        // The two lengths add up to the plank's own: for a length of 4 and t0 of 0.5 they are 1.5
        // and 2.5.
        float l1 = s.x / 2.0f - t0;
        float l2 = s.x / 2.0f + t0;
        // A fragment is positioned by its middle, so each is shifted half its length away from the
        // break.
        SpawnFragment(dist, bombPosition, c + r * (l1 / 2.0f), q, {l1, s.y, s.z});
        SpawnFragment(dist, bombPosition, c - r * (l2 / 2.0f), q, {l2, s.y, s.z});
    }
    // Comes last, once the fragments have read the plank's materials; it also raises the destroy
    // request tested at the top.
    BombInteractionComponent::OnBombExplosion(bombPosition);
}

void BombStaticPlankInteraction::SpawnFragment(Vec2 dist, Vec2 bombPosition, Vec3 position, const Quat& rotation,
                                               Vec3 scale) {
    // Without a template no fragment appears, but the plank is still removed by the caller.
    const Template* t = plankFragment.Get();
    if (!t) return;
    GameObject* fragment = GetScene().Instantiate(*t, position, rotation);
    if (!fragment) return;
    fragment->GetTransform().SetLocalScale(scale);
    // The fragment is a piece of this plank: it wears the plank's materials.
    MeshRenderer* own = GetGameObject().GetComponent<MeshRenderer>();
    if (!own) own = GetGameObject().GetComponentInChildren<MeshRenderer>();
    if (own)
        for (MeshRenderer* r : fragment->GetComponentsInChildren<MeshRenderer>()) r->materials = own->materials;
    // A blast right at the plank's centre has no direction; a zero vector then leaves just the z
    // part of the impulse.
    Vec2 n = dist.Length() > 0.00001f ? dist.Normalized() : Vec2{};
    if (FreeBody3D* body = fragment->GetComponent<FreeBody3D>()) {
        float k = GetScene().GetRandom().Range(100.0f, 150.0f);
        body->AddAngularImpulse({n.x * k, n.y * k, 0.0f});
        Vec3 impulse = notToFace ? Vec3{n.x * 100.0f, n.y * 100.0f, -20.0f} : Vec3{n.x * 20.0f, n.y * 20.0f, -55.0f};
        // Pushing at the blast's position rather than the fragment's centre adds spin to an
        // off-centre hit.
        body->AddImpulseAtPosition(impulse, {bombPosition.x, bombPosition.y, 0.0f});
    }
    GameObject::Destroy(fragment, FragmentLifetime);
}

}  // namespace df
