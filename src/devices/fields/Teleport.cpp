/*
 * An entering ball starts a routine that moves it to the other end and grows it there while a
 * clone shrinks at the entrance. The list of objects in transfer is shared by the routines of this
 * teleport and stops a ball or its clone from starting another one here. Objects may vanish during
 * a wait, so the routine holds handles and tests them again when it resumes.
 */
#include "devices/fields/Teleport.h"

#include <algorithm>

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Teleport> kTeleport("Teleport", &Teleport::Describe);

void Teleport::Describe(FieldList<Teleport>& f) { f("OtherEnd", &Teleport::OtherEnd)("SuckInSound", &Teleport::SuckInSound); }

bool Teleport::IsTeleporting(const GameObject& ballObject) const {
    return std::any_of(_teleportingBalls.begin(), _teleportingBalls.end(),
                       [&](const Handle<GameObject>& h) { return h.Get() == &ballObject; });
}

void Teleport::OnTriggerEnter2D(Collider2D& other) {
    GameObject& g = other.GetGameObject();
    Ball* ball = g.GetComponent<Ball>();
    if (!ball || IsTeleporting(g) || !OtherEnd) return;
    StartRoutine(Transfer(Handle<Ball>(ball)));
}

namespace {
// A circle of radius zero is a degenerate shape; the growing ball starts from a speck instead.
constexpr float kMinScale = 0.02f;

void SetUniformScale(Transform& t, float s) { t.SetLocalScale({s, s, s}); }
}  // namespace

Routine Teleport::Transfer(Handle<Ball> ball) {
    Handle<GameObject> ballObject(&ball->GetGameObject());
    // Listed before the first wait, so another enter event in that frame cannot start a second
    // transfer.
    _teleportingBalls.push_back(ballObject);
    if (AudioSource* sound = SuckInSound.Get()) {
        sound->SetPitch(GetScene().GetRandom().Range(0.9f, 1.1f));
        if (!sound->IsPlaying()) sound->Play();
    }
    Handle<TrailRenderer> trail(ball->GetGameObject().GetComponentInChildren<TrailRenderer>());
    if (trail) {
        trail->emitting = false;
        co_await Wait::Frame();
        // The ball or the exit may have gone during the wait; the listing and the trail are then
        // put back before leaving.
        if (!ball || !OtherEnd) {
            std::erase(_teleportingBalls, ballObject);
            if (trail) trail->emitting = true;
            co_return;
        }
    }

    Transform& bt = ball->GetTransform();
    // Both scales are worked out from this x value, and it is restored on all axes at the end, so
    // the ball is taken to be uniformly scaled.
    float s0 = bt.LocalScale().x;
    Rigidbody2D* rb = ball->Rigidbody();
    if (rb) {
        rb->SetLinearDrag(8.0f);
        rb->SetGravityScale(0.0f);
    }
    GameObject* cloneObject = GetScene().Instantiate(ball->GetGameObject(), bt.Parent());
    Handle<GameObject> clone(cloneObject);
    if (cloneObject) {
        // The copy is scenery on its way out: no ball behaviour, not a ball of the level.
        if (Ball* cloneBall = cloneObject->GetComponent<Ball>()) cloneBall->SetEnabled(false);
        if (auto* balls = GetScene().FindService<BallsManager>()) balls->RemoveBall(*cloneObject);
        // The clone stands in the entrance trigger, so without this entry it could be taken for a
        // new arrival. It also makes two entries per transfer, which TransfersRunning relies on.
        _teleportingBalls.push_back(clone);
    }
    Vec3 exit = OtherEnd->GetTransform().Position();
    bt.SetPosition({exit.x, exit.y, bt.Position().z});
    // Cleared after the jump and before emitting resumes, so no streak is drawn between the two
    // ends.
    if (trail) trail->Clear();

    Rigidbody2D* cloneBody = cloneObject ? cloneObject->GetComponent<Rigidbody2D>() : nullptr;
    Handle<Rigidbody2D> cloneRb(cloneBody);
    float i = 0.0f;
    while (ball && clone && i < 1.0f) {
        // Halfway, at i = 0.5, shrink is 0.25: the clone is at a quarter of the size and the ball
        // at three quarters, with drag 5.5 and gravity 0.25.
        float shrink = (1.0f - i) * (1.0f - i);
        SetUniformScale(clone->GetTransform(), std::max(s0 * shrink, s0 * kMinScale));
        if (Rigidbody2D* cr = cloneRb.Get())
            cr->AddImpulse((GetTransform().Position().xy() - clone->GetTransform().Position().xy()) * 0.4f);
        SetUniformScale(ball->GetTransform(), std::max(s0 * (1.0f - shrink), s0 * kMinScale));
        if (Rigidbody2D* r = ball->Rigidbody()) {
            r->SetLinearDrag(9.0f * (1.0f - i) + 1.0f);
            r->SetGravityScale(i * i);
        }
        co_await Wait::Frame();
        // Two per second takes i from 0 to 1 in half a second, which must stay in step with
        // TransferSeconds.
        i += 2.0f * GetTime().DeltaTime();
    }

    // Reached when the time is up and also when the ball or clone vanished early, so the cleanup
    // tests each one separately.
    std::erase(_teleportingBalls, ballObject);
    std::erase(_teleportingBalls, clone);
    if (trail) trail->emitting = true;
    if (clone) GameObject::Destroy(clone.Get());
    if (ball) {
        // The last pass of the loop stops short of i = 1, so the final values are set outright.
        // Drag and gravity become 1, whatever they were on entry.
        SetUniformScale(ball->GetTransform(), s0);
        if (Rigidbody2D* r = ball->Rigidbody()) {
            r->SetLinearDrag(1.0f);
            r->SetGravityScale(1.0f);
        }
    }
}

}  // namespace df
