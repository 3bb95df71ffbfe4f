/*
 * Takes a drill through waiting, digging and slowing down. The first collision sets DiggingActive
 * and the timer; from then on each physics step cuts the sand between the last two positions, then
 * moves the drill against its own up axis. Once the timer is below zero the drill brakes and its
 * animator is switched on, whose event removes the object. Breakables are looked for in every
 * physics step, even while the drill waits.
 */
#include "ground/SmallDrill.h"

#include <algorithm>
#include <cmath>

#include "ground/BombInteractionComponent.h"
#include "ground/GroundController.h"
#include "ground/HoleInGround.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<SmallDrill> kSmallDrill("SmallDrill", &SmallDrill::Describe);

void SmallDrill::Describe(FieldList<SmallDrill>& f) {
    f("DigCircles", &SmallDrill::DigCircles)("DiggingActive", &SmallDrill::DiggingActive);
    f("RotationSpeed", &SmallDrill::RotationSpeed)("FallingAcceleration", &SmallDrill::FallingAcceleration);
    f("ExplodeIn", &SmallDrill::ExplodeIn)("Mesh", &SmallDrill::Mesh)("DigSound", &SmallDrill::DigSound);
}

void SmallDrill::Awake() {
    // The animation is the end phase's; it waits until then. Its "Gone" event, if it has one,
    // takes the spent drill out of the channel it dug.
    Animator* a = GetGameObject().GetComponent<Animator>();
    if (!a) return;
    a->SetEnabled(false);
    // The callback holds a handle instead of a bare this, so an event that arrives after the drill
    // is gone does nothing.
    a->OnEvent(GoneEvent, [h = Handle<SmallDrill>(this)] {
        SmallDrill* d = h.Get();
        if (!d) return;
        if (GroundController* ground = d->levelGroundController.Get())
            for (auto& c : d->DigCircles)
                if (CircleCollider2D* circle = c.Get())
                    ground->CutHole((d->GetTransform().Position() + circle->GetTransform().LocalPosition()).xy(),
                                    d->CircleRadius(*circle), true);
        GameObject::Destroy(&d->GetGameObject());
    });
}

void SmallDrill::Start() {
    levelGroundController = FindLevelGround(*this);
    lastPosition = GetTransform().Position();
    for (auto& h : DigCircles)
        if (CircleCollider2D* c = h.Get(); c && !c->IsTrigger())
            Log::Warning("Maybe this dig circle collider should be marked as trigger? (" + c->GetGameObject().Name() + ")");
}

float SmallDrill::CircleRadius(const CircleCollider2D& c) const {
    return c.Radius() * std::fabs(c.GetTransform().LossyScale().x);
}

void SmallDrill::OnCollisionEnter2D(const Collision2D&) { Activate(); }

void SmallDrill::Activate() {
    if (DiggingActive) return;
    DiggingActive = true;
    timeToExplode = ExplodeIn;
    if (AudioSource* s = DigSound.Get()) s->Play();
}

void SmallDrill::TouchBreakables() {
    // A dig circle passing over a breakable acts as a blast at the drill. Static planks never
    // raise trigger events with the drill's body, so the circles ask the world each step.
    PhysicsWorld& world = GetScene().GetSystem<PhysicsWorld>();
    std::vector<Handle<Collider2D>> now;
    for (auto& h : DigCircles) {
        CircleCollider2D* circle = h.Get();
        if (!circle) continue;
        for (Collider2D* c : world.OverlapCircleAll(circle->GetTransform().Position().xy(), CircleRadius(*circle))) {
            if (c->GetGameObject().GetComponent<BombInteractionComponent>() == nullptr) continue;
            // Two dig circles can overlap the same collider; listing it once gives it one blast.
            if (std::none_of(now.begin(), now.end(), [&](const Handle<Collider2D>& n) { return n.Get() == c; }))
                now.emplace_back(c);
        }
    }
    Vec2 at = GetTransform().Position().xy();
    for (auto& h : now) {
        // Read through the handle again, because an earlier blast in this loop may have destroyed
        // this collider.
        Collider2D* c = h.Get();
        // Only a breakable that was in no circle last step gets a blast: staying inside doesn't
        // repeat it, leaving and coming back does.
        bool wasInside = std::any_of(_touching.begin(), _touching.end(), [&](const Handle<Collider2D>& t) { return t.Get() == c; });
        if (c && !wasInside)
            if (auto* r = c->GetGameObject().GetComponent<BombInteractionComponent>()) r->OnBombExplosion(at);
    }
    _touching = std::move(now);
}

void SmallDrill::FixedUpdate() {
    TouchBreakables();
    if (!DiggingActive) return;
    float dt = GetTime().DeltaTime();
    timeToExplode -= dt;
    if (timeToExplode < 0.0f) {
        // The timer stays below zero from here on, so the flag keeps the animator and the sound
        // from being switched again in each step.
        if (!_ended) {
            _ended = true;
            if (Animator* a = GetGameObject().GetComponent<Animator>()) a->SetEnabled(true);
            if (AudioSource* s = DigSound.Get()) s->Stop();
        }
        // With the default acceleration of 2 the drill reaches speed 4 after 2 s, holds it until 3
        // s, then loses 4 per second and stands still 1 s later.
        fallingSpeed = std::max(0.0f, fallingSpeed - 2.0f * FallingAcceleration * dt);
    } else {
        fallingSpeed = std::min(MaxFallingSpeed, fallingSpeed + FallingAcceleration * dt);
    }
    Transform& t = GetTransform();
    Vec3 position = t.Position();
    if (GroundController* ground = levelGroundController.Get())
        for (auto& h : DigCircles) {
            CircleCollider2D* circle = h.Get();
            if (!circle) continue;
            Vec3 local = circle->GetTransform().LocalPosition();
            // A line from the last position, not a disc at the present one, leaves no sand
            // standing between two steps of a fast drill.
            ground->CutLine((lastPosition + local).xy(), (position + local).xy(), CircleRadius(*circle), true);
        }
    // Moved on only after the loop, since all circles need the same starting point.
    lastPosition = position;
    Vec3 next = position - t.Up() * (fallingSpeed * dt);
    if (Rigidbody2D* rb = GetGameObject().GetComponent<Rigidbody2D>(); rb && rb->IsKinematic()) rb->MovePosition(next.xy());
    else t.SetPosition(next);
}

void SmallDrill::Update() {
    if (!DiggingActive) return;
    // The spin follows the fall: at speed 4 and RotationSpeed 1 it is 720 degrees a second, and it
    // stops when the drill halts.
    if (GameObject* mesh = Mesh.Get())
        mesh->GetTransform().Rotate({0.0f, 0.0f, fallingSpeed * (GetTime().DeltaTime() * RotationSpeed) * 180.0f});
}

}  // namespace df
