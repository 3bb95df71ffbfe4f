/*
 * Swallows balls that enter its trigger and lets them all out, rescaled, when it bursts. The
 * content map starts with the balls found among the children on Awake and grows through Take. A
 * hit that counts leads to Burst, which starts two routines: SpecialBall::Swell, and Release,
 * which frees the balls over several fixed steps and then destroys the object. Once _splitting is
 * set, nothing more is taken in and further hits are ignored.
 */
#include "balls/BonusBall.h"

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "balls/SpecialBall.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<BonusBall> kBonusBall("BonusBall", &BonusBall::Describe);

void BonusBall::Describe(FieldList<BonusBall>& f) {
    f("BreakForce", &BonusBall::BreakForce)("TargetCutter", &BonusBall::TargetCutter);
    f("SplashTemplate", &BonusBall::SplashTemplate)("GemCollectedTemplate", &BonusBall::GemCollectedTemplate);
    f("GemCollectedSound", &BonusBall::GemCollectedSound);
}

void BonusBall::Awake() {
    _ball = GetGameObject().GetComponent<Ball>();
    for (Ball* b : GetGameObject().GetComponentsInChildren<Ball>(true))
        _content[b->GetGameObject().InstanceId()] = {Handle<Ball>(b), b->GetTransform().LocalScale().x};
}

void BonusBall::Start() {
    if (Ball* b = _ball.Get()) {
        b->Ugly()->SetFollowedByCamera(true);
        // A ball that is not inactive at the start is activated at once; an inactive one waits for
        // the first ball to enter its trigger.
        if (b->State() != Ball::BallState::Inactive) ActivateThisBall();
    }
    if (BallsManager* registry = GetScene().FindService<BallsManager>())
        for (auto& [id, entry] : _content)
            if (Ball* b = entry.first.Get()) registry->AddBall(*b);
}

void BonusBall::ActivateThisBall() {
    if (Ball* b = _ball.Get()) b->StartActivating({0, -1}, nullptr);
}

void BonusBall::OnTriggerEnter2D(Collider2D& other) {
    if (_splitting) return;
    // The search goes up through the parents, so a collider on a child object of a ball still
    // counts as that ball.
    Ball* ball = other.GetGameObject().GetComponentInParent<Ball>();
    if (!ball || ball == _ball.Get()) return;
    if (Ball* self = _ball.Get(); self && self->State() == Ball::BallState::Inactive) ActivateThisBall();
    // A ball already in the map is passed over, so its recorded scale is not overwritten and the
    // pick-up effect does not play again.
    if (!_content.count(ball->GetGameObject().InstanceId())) Take(*ball);
}

void BonusBall::Take(Ball& ball) {
    Vec3 at = ball.GetTransform().Position();
    if (const Template* t = GemCollectedTemplate.Get()) GetScene().Instantiate(*t, at, Quat::Identity());
    if (AudioSource* s = GemCollectedSound.Get()) s->Play();
    // The local scale is read before the ball gets a new parent, because Release works out the
    // outgoing size from this value.
    _content[ball.GetGameObject().InstanceId()] = {Handle<Ball>(&ball), ball.GetTransform().LocalScale().x};
    GameObject& obj = ball.GetGameObject();
    SpecialBall::Reparent(obj, &GetGameObject());
    obj.GetTransform().SetLocalPosition({0, 0, 0});
    obj.SetActive(false);
}

void BonusBall::OnCollisionEnter2D(const Collision2D& collision) {
    if (_splitting) return;
    if (SpecialBall::HitBursts(collision, *this, BreakForce, TargetCutter.Get(), &SpecialBall::IsActiveBall)) Burst();
}

void BonusBall::Burst() {
    // Each flag guards one routine, and both are set by the first call, so calling Burst again
    // starts nothing.
    if (!_releasing) {
        _releasing = true;
        StartRoutine(Release());
    }
    if (_splitting) return;
    _splitting = true;
    StartRoutine(SpecialBall::Swell(*this));
}

Routine BonusBall::Release() {
    GameObject* parent = GetGameObject().ParentObject();
    int released = 0;
    // A copy: the map must not change under the walk, and waits let the world move on.
    auto content = _content;
    for (auto& [id, entry] : content) {
        Ball* b = entry.first.Get();
        if (!b || b == _ball.Get()) continue;
        // The factor is drawn anew for each ball: one taken in at scale 0.8 is given a value
        // between 0.36 and 0.6.
        SpecialBall::Release(*b, parent, entry.second * GetScene().GetRandom().Range(0.45f, 0.75f), _ball.Get(), *this);
        // Pauses for a fixed step after every ninth ball let out, so 20 balls go as 9, 9 and 2.
        // Skipped entries do not count.
        if (++released % 9 == 0) co_await Wait::FixedStep();
    }
    SpecialBall::PlayPop(*this);
    SpecialBall::Splash(SplashTemplate, _ball.Get(), *this);
    // Destruction comes last, since the loop, the pop and the splash all still use this object.
    GameObject::Destroy(&GetGameObject());
}

}  // namespace df
