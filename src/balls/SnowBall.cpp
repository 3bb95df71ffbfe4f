/*
 * Collects balls into a map of handles and original scales, then releases them in one burst. A
 * ball entering the trigger is recorded and hidden by PullIn, while Grown updates the idle effect
 * and the target scale that Update approaches. A strong enough hit calls Burst, which sets
 * _splitting and runs BurstRoutine. That flag stops further collecting, scaling and bursting while
 * the routine swells, releases the content and destroys this object.
 */
#include "balls/SnowBall.h"

#include <algorithm>

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "balls/SpecialBall.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<SnowBall> kSnowBall("SnowBall", &SnowBall::Describe);

void SnowBall::Describe(FieldList<SnowBall>& f) {
    f("BreakForce", &SnowBall::BreakForce)("TargetCutter", &SnowBall::TargetCutter);
    f("SplashTemplate", &SnowBall::SplashTemplate)("DisableScaling", &SnowBall::DisableScaling);
}

void SnowBall::Awake() {
    _ball = GetGameObject().GetComponent<Ball>();
    // Scales are noted now because Release later restores each ball to the value stored here.
    for (Ball* b : GetGameObject().GetComponentsInChildren<Ball>(true))
        _content[b->GetGameObject().InstanceId()] = {Handle<Ball>(b), b->GetTransform().LocalScale().x};
    if (ParticleSystem* idle = GetGameObject().GetComponentInChildren<ParticleSystem>(true)) {
        _idleEffect = idle;
        idle->emissionRate = 0.0f;
    }
    // A ball that is already awake will not pass the inactive check in OnTriggerEnter2D, so its
    // colours are prepared here.
    if (Ball* b = _ball.Get(); b && b->State() != Ball::BallState::Inactive) ActivateThisBall();
    if (BallsManager* registry = GetScene().FindService<BallsManager>())
        for (auto& [id, entry] : _content)
            if (Ball* b = entry.first.Get()) registry->AddBall(*b);
}

void SnowBall::ActivateThisBall() {
    Ball* b = _ball.Get();
    if (!b) return;
    b->StartActivating({0, -1}, nullptr);
    if (ParticleSystem* idle = _idleEffect.Get()) b->ColorizeParticleSystem(*idle);
    // The light-up: the ball's own light colour, paler and brighter.
    const auto& m = b->ActiveMaterial();
    Color light = m && m->Properties().FindColor(Ball::LightColor) ? *m->Properties().FindColor(Ball::LightColor) : Color::White();
    Vec3 hsv = RgbToHsv(light);
    // Saturation drops to 65 percent and the gap to full brightness shrinks to 15 percent:
    // saturation 0.8 and value 0.6 become 0.52 and 0.94.
    lightUpColor = HsvToRgb({hsv.x, 0.65f * hsv.y, 1.0f - 0.15f * (1.0f - hsv.z)}, 1.0f);
}

void SnowBall::OnTriggerEnter2D(Collider2D& other) {
    if (_splitting) return;
    Ball* ball = other.GetGameObject().GetComponentInParent<Ball>();
    if (!ball || ball == _ball.Get()) return;
    if (Ball* self = _ball.Get(); self && self->State() == Ball::BallState::Inactive) ActivateThisBall();
    // Balls already held can touch the trigger again; they must not be pulled in twice.
    if (_content.count(ball->GetGameObject().InstanceId())) return;
    StartRoutine(PullIn(Handle<Ball>(ball)));
    Grown();
}

void SnowBall::Grown() {
    int entries = static_cast<int>(_content.size());
    if (ParticleSystem* idle = _idleEffect.Get()) {
        idle->emissionRate = static_cast<float>(entries);
        // The effect has to hang directly under this object to move with it.
        if (idle->GetTransform().Parent() != &GetTransform()) SpecialBall::Reparent(idle->GetGameObject(), &GetGameObject());
    }
    if (!DisableScaling) _targetScale = 5.0f - 173.0f / (static_cast<float>(entries) + 23.0f);
}

Routine SnowBall::PullIn(Handle<Ball> handle) {
    Ball* ball = handle.Get();
    if (!ball) co_return;
    // Stored before Reparent, which keeps the world placement and can therefore change the local
    // scale. Being in the map also makes later trigger events skip this ball.
    _content[ball->GetGameObject().InstanceId()] = {handle, ball->GetTransform().LocalScale().x};
    GameObject& obj = ball->GetGameObject();
    SpecialBall::Reparent(obj, &GetGameObject());
    Collider2D* collider = obj.GetComponent<Collider2D>();
    // As a trigger the ball can slide inside the snowball without being pushed back out.
    if (collider) collider->SetIsTrigger(true);
    Vec3 p0 = obj.GetTransform().LocalPosition();
    // Runs for about 0.2 s: a 0.05 s frame adds 0.25 to i.
    for (float i = 0.0f; i < 1.0f; i += GetTime().DeltaTime() / 0.2f) {
        // The ball may be destroyed between frames, so the handle is tested after each wait before
        // obj is touched.
        if (!handle) co_return;
        float k = std::clamp(0.25f * i, 0.0f, 1.0f);
        obj.GetTransform().SetLocalPosition({p0.x * (1.0f - k), p0.y * (1.0f - k), 0.0f});
        co_await Wait::Frame();
    }
    if (!handle) co_return;
    obj.SetActive(false);
    // Made solid again once hidden, ready for its release.
    if (collider) collider->SetIsTrigger(false);
    // Overrides the light colour for this renderer only; Update fades it back.
    if (Ball* self = _ball.Get())
        if (MeshRenderer* r = self->Renderer()) r->PropertyBlock().SetColor(Ball::LightColor, lightUpColor);
}

void SnowBall::Update() {
    float dt = GetTime().DeltaTime();
    // Scaling pauses during a burst because Swell writes the same scale.
    if (!DisableScaling && !_splitting) {
        float s = GetTransform().LocalScale().x;
        // Changes by at most one unit per second: from 2 towards 3, a 0.02 s frame gives 2.02.
        s += std::clamp(_targetScale - s, -dt, dt);
        GetTransform().SetLocalScale({s, s, s});
    }
    // The light-up fades back to the material's own light colour.
    Ball* self = _ball.Get();
    MeshRenderer* r = self ? self->Renderer() : nullptr;
    if (!r || !r->PropertyBlock().HasColor(Ball::LightColor)) return;
    const auto& m = self->ActiveMaterial();
    auto base = m ? m->Properties().FindColor(Ball::LightColor) : std::nullopt;
    if (!base) return;
    Color now = *r->PropertyBlock().FindColor(Ball::LightColor);
    // Each frame covers a share dt of the remaining difference, 2 percent at 0.02 s, so the fade
    // slows as it nears the base colour. The cap of 1 prevents overshoot on long frames.
    r->PropertyBlock().SetColor(Ball::LightColor, Color::Lerp(now, *base, std::min(dt, 1.0f)));
}

void SnowBall::OnCollisionEnter2D(const Collision2D& collision) {
    if (_splitting) return;
    if (SpecialBall::HitBursts(collision, *this, BreakForce, TargetCutter.Get(), &SpecialBall::IsActiveBall)) Burst();
}

void SnowBall::Burst() {
    if (_splitting) return;
    // Set before the routine starts, so another hit during the swell cannot start a second burst.
    _splitting = true;
    StartRoutine(BurstRoutine());
}

Routine SnowBall::BurstRoutine() {
    co_await SpecialBall::Swell(*this);
    Ball* self = _ball.Get();
    SpecialBall::Splash(SplashTemplate, self, *this);
    GameObject* parent = GetGameObject().ParentObject();
    // The held balls are children of this object, so they must be moved to its parent before
    // Destroy, or they would go with it. The snowball's own entry is skipped.
    for (auto& [id, entry] : _content)
        if (Ball* b = entry.first.Get(); b && b != self) SpecialBall::Release(*b, parent, entry.second, self, *this);
    SpecialBall::PlayPop(*this);
    GameObject::Destroy(&GetGameObject());
}

}  // namespace df
