/*
 * Wakes a group of resting balls in a wave that spreads from the spot where an active ball
 * entered. Awake gathers the balls and can scatter them inside the circle, the trigger records the
 * starting ball and its position, and Update then activates those within a growing radius.
 * PathWithBalls only switches itself and its line off at the start.
 */
#include "devices/containers/HoleWithBalls.h"

#include "balls/Ball.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<HoleWithBalls> kHole("HoleWithBalls", &HoleWithBalls::Describe);
static const ComponentRegistration<PathWithBalls> kPath("PathWithBalls", &PathWithBalls::Describe);

void HoleWithBalls::Describe(FieldList<HoleWithBalls>& f) {
    f("WaveSpeed", &HoleWithBalls::WaveSpeed)("forceFloating", &HoleWithBalls::forceFloating);
}

void HoleWithBalls::Awake() {
    auto* circle = GetGameObject().GetComponent<CircleCollider2D>();
    if (circle) circle->SetEnabled(false);
    for (Ball* b : GetGameObject().GetComponentsInChildren<Ball>()) _ballsInHole.emplace_back(b);
    if (!forceFloating || !circle) return;
    float r = circle->Radius();
    Random& random = GetScene().GetRandom();
    for (auto& h : _ballsInHole) {
        Transform& t = h->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3{0, 100, 0});
    }
    for (auto& h : _ballsInHole) {
        Transform& t = h->GetTransform();
        // The radius leaves room for the ball itself: with a circle of 2 and a ball scale of 0.5,
        // centres fall within 1.8 - 0.25 = 1.55.
        Vec2 p = random.InsideUnitCircle() * (0.9f * r - 0.5f * t.LocalScale().x);
        t.SetLocalPosition({p.x, p.y, 0});
    }
    circle->SetEnabled(true);
}

void HoleWithBalls::OnTriggerEnter2D(Collider2D& other) {
    if (_waveStarted) return;
    Ball* b = other.GetGameObject().GetComponent<Ball>();
    // Only an active ball may start the wave, and only once; the inactive balls of the hole cannot
    // set it off.
    if (!b || b->State() != Ball::BallState::Active) return;
    _waveStarted = true;
    _activatedBall = b;
    _ballActivationPosition = b->GetTransform().Position().xy();
}

void HoleWithBalls::Update() {
    Ball* starter = _activatedBall.Get();
    if (!starter) return;
    std::erase_if(_ballsInHole, [](const Handle<Ball>& h) { return !h || h->State() != Ball::BallState::Inactive; });
    float reach = _timeSinceBallActivation * WaveSpeed;
    // Walks a copy, so the list may change while balls are being activated.
    for (auto& h : std::vector<Handle<Ball>>(_ballsInHole)) {
        Ball* b = h.Get();
        if (!b || b->State() != Ball::BallState::Inactive) continue;
        Vec2 d = b->GetTransform().Position().xy() - _ballActivationPosition;
        if (d.Length() < reach) {
            b->GetGameObject().SetLayer(starter->GetGameObject().Layer());
            b->StartActivating(d, nullptr);
        }
    }
    _timeSinceBallActivation += 1.0f;
}

void PathWithBalls::Describe(FieldList<PathWithBalls>& f) { f("Distance", &PathWithBalls::Distance); }

void PathWithBalls::Start() {
    SetEnabled(false);
    if (auto* line = GetGameObject().GetComponent<LineRenderer>()) line->SetEnabled(false);
}

}  // namespace df
