#include "devices/fields/Trampoline.h"

#include "balls/Ball.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<Trampoline> kTrampoline("Trampoline", &Trampoline::Describe);

void Trampoline::Describe(FieldList<Trampoline>& f) {
    f("centerPart", &Trampoline::centerPart)("vibrationTarget", &Trampoline::vibrationTarget);
}

void Trampoline::Start() {
    _rigidbody = GetGameObject().GetComponent<Rigidbody2D>();
    _defaultPos = GetTransform().Position().xy();
    Vec2 up = GetTransform().Up().xy();
    _maxBottomPos = _defaultPos - up * 0.2f;
    _maxTopPos = _defaultPos + up * 0.15f;
}

Vec2 Trampoline::BounceVelocity(Vec2 incoming) const {
    // Always taken as arriving downwards, so a ball that slips in from below still leaves upwards.
    Vec2 d{incoming.x, -std::fabs(incoming.y)};
    Vec2 up = GetTransform().Up().xy().Normalized();
    Vec2 r = d - up * (2.0f * Vec2::Dot(d, up));
    float speed = r.Length();
    if (speed < MinBounceSpeed) r = speed > 1e-5f ? r * (MinBounceSpeed / speed) : up * MinBounceSpeed;
    return r;
}

void Trampoline::TryVibrate() {
    if (_upTime > 0.0f) return;
    _downTime = PhaseSeconds;
    _upTime = PhaseSeconds;
}

void Trampoline::Bounce(const Collision2D& collision) {
    Rigidbody2D* body = collision.rigidbody;
    if (!body || !body->GetGameObject().GetComponent<Ball>()) return;
    // The step that throws a ball still reports its contact (and often one with the next part
    // of the bed): reflecting that again would turn a tilted bounce further each step until it
    // points down. A ball thrown during the last step is left alone.
    Trampoline& bed = centerPart || !vibrationTarget ? *this : *vibrationTarget;
    int64_t step = GetTime().FixedStepCount();
    std::erase_if(bed._thrown, [step](const Thrown& t) { return !t.body || t.step < step - 1; });
    for (const Thrown& t : bed._thrown)
        if (t.body.Get() == body) return;
    bed._thrown.push_back({Handle<Rigidbody2D>(body), step});
    // Our contacts report our velocity minus the ball's; the bounce works on the ball's.
    body->SetVelocity(BounceVelocity(-collision.relativeVelocity));
    Trampoline* vibrating = centerPart ? this : vibrationTarget.Get();
    if (vibrating) vibrating->TryVibrate();
}

void Trampoline::OnCollisionEnter2D(const Collision2D& collision) { Bounce(collision); }
void Trampoline::OnCollisionStay2D(const Collision2D& collision) { Bounce(collision); }

void Trampoline::FixedUpdate() {
    if (!centerPart) return;
    float dt = GetTime().DeltaTime();
    Vec2 target = _defaultPos;
    if (_downTime > 0.0f) {
        target = _maxBottomPos;
        _downTime -= dt;
    } else if (_upTime > 0.0f) {
        target = _maxTopPos;
        _upTime -= dt;
    }
    Vec2 now = _rigidbody ? _rigidbody->Position() : GetTransform().Position().xy();
    Vec2 step = target - now;
    float maxStep = 2.0f * dt;
    if (step.Length() > maxStep) step = step.Normalized() * maxStep;
    if (Rigidbody2D* rb = _rigidbody.Get()) {
        rb->MovePosition(now + step);
    } else {
        Vec3 p = GetTransform().Position();
        GetTransform().SetPosition({p.x + step.x, p.y + step.y, p.z});
    }
}

}  // namespace df
