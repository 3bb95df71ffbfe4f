/*
 * Puts effects on balls, takes them off again, and runs the child components an effect can hang
 * under a ball. ApplyToBall and RemoveFromBall pass the same DoesAffectBall filter before the
 * effect's own Apply or Remove runs. The trail, liquid and paint components look up their ball
 * among their parents in Start, so they must already sit below it by then. The liquid and paint
 * ones also change the ball itself and undo that in OnDestroy.
 */
#include "balls/BallEffects.h"

#include <cmath>

#include "balls/Ball.h"
#include "balls/BallsMaterialManager.h"
#include "balls/ColorSchemeManager.h"
#include "balls/LiquidBall.h"
#include "events/EventsManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<BallTrail> kBallTrail("BallTrail", &BallTrail::Describe);
static const ComponentRegistration<LiquidBallEffect> kLiquidEffect("LiquidBallEffect", &LiquidBallEffect::Describe);
static const ComponentRegistration<PaintSplashSpawner> kPaintSpawner("PaintSplashSpawner", &PaintSplashSpawner::Describe);
// Registered without a field list because its one field, Spawner, is filled in by
// PaintSplashSpawner::Start.
static const ComponentRegistration<PaintSplashCollisionListener> kPaintListener("PaintSplashCollisionListener");

bool BallEffect::DoesAffectBall(const Ball& ball) const {
    switch (ball.Type()) {
        case Ball::BallType::Small: return AffectSmallBalls;
        case Ball::BallType::Medium: return true;
        case Ball::BallType::Big:
        case Ball::BallType::Snowball: return AffectBigBalls;
        case Ball::BallType::Bonus: return AffectGems;
        // A bonus snowball is a gem ball that happens to be made of snow.
        case Ball::BallType::BonusSnowball: return AffectGems;
    }
    // Reached only by a value outside the enum, as each named type returns above. Leaving out a
    // default case lets the compiler warn when a new type is not handled.
    return false;
}

void BallEffect::ApplyToBall(Ball& ball) {
    if (DoesAffectBall(ball)) Apply(ball);
}

// The filter is asked again here, so the ball's type and the Affect flags must give the same
// answer as when the effect was applied; otherwise the effect stays on the ball.
void BallEffect::RemoveFromBall(Ball& ball) {
    if (DoesAffectBall(ball)) Remove(ball);
}

void BallEffectNeone::Apply(Ball& ball) {
    ColorSchemeManager* schemes = ball.GetScene().FindService<ColorSchemeManager>();
    // The flag belongs to the scene's scheme manager, not to the ball, so the first ball sets it
    // and later ones find it set and skip the call.
    if (schemes && !schemes->ForceNeoneScheme()) schemes->SetForceNeoneScheme(true);
}

void BallEffectNeone::Remove(Ball& ball) {
    ColorSchemeManager* schemes = ball.GetScene().FindService<ColorSchemeManager>();
    if (schemes && schemes->ForceNeoneScheme()) schemes->SetForceNeoneScheme(false);
}

void BallEffectSetMaterial::Apply(Ball& ball) {
    // The override has to be in place before ResetStyle, which is what makes the ball choose its
    // material again. Remove keeps the same order with an empty override.
    ball.StyleMaterialOverride = MaterialToSet;
    ball.ResetStyle();
}

void BallEffectSetMaterial::Remove(Ball& ball) {
    ball.StyleMaterialOverride.reset();
    ball.ResetStyle();
}

void BallEffectSpawnChild::Apply(Ball& ball) {
    const Template* t = spawnTemplate.Get();
    if (!t) return;
    GameObject* child = ball.GetScene().Instantiate(*t, &ball.GetTransform());
    if (!child) return;
    child->GetTransform().SetLocalPosition({0, 0, 0});
    // Remove finds the spawned object purely by its place as child 0, so it must go to the front
    // here and nothing may be put before it while the effect is on.
    child->GetTransform().SetAsFirstSibling();
}

void BallEffectSpawnChild::Remove(Ball& ball) {
    if (ball.GetTransform().ChildCount() == 0) return;
    if (Transform* first = ball.GetTransform().GetChild(0)) GameObject::Destroy(&first->GetGameObject());
}

// ---------------------------------------------------------------------------------------------

void BallTrail::Describe(FieldList<BallTrail>& f) {
    f("InheritScale", &BallTrail::InheritScale)("InheritColor", &BallTrail::InheritColor);
}

void BallTrail::Start() { Refresh(); }

void BallTrail::Refresh() {
    Ball* ball = GetGameObject().GetComponentInParent<Ball>();
    TrailRenderer* trail = GetGameObject().GetComponent<TrailRenderer>();
    if (!ball || !trail) return;
    // A trail's width is in world units; it narrows to 0.85 of the ball it follows.
    if (InheritScale) {
        // A ball with a local x scale of 0.4 gets a trail that starts 0.34 wide and tapers to
        // nothing.
        float width = 0.85f * ball->GetTransform().LocalScale().x;
        trail->startWidth = width;
        trail->endWidth = 0.0f;
    }
    if (InheritColor) {
        ball->ColorizeTrailRenderer(*trail);
        // The tail fades out, whatever colours the ball gave.
        Gradient g = trail->colorGradient;
        // Only the colours at both ends are kept. Keys between them are dropped, and the last
        // colour's alpha is forced to 0.
        trail->colorGradient = Gradient::TwoColors(g.Evaluate(0.0f), g.Evaluate(1.0f).WithAlpha(0.0f));
    }
}

// ---------------------------------------------------------------------------------------------

void LiquidBallEffect::Describe(FieldList<LiquidBallEffect>& f) { f("Effect", &LiquidBallEffect::Effect); }

void LiquidBallEffect::Start() {
    Ball* ball = GetGameObject().GetComponentInParent<Ball>();
    _ball = ball;
    // A ball that is already liquid gets neither a second LiquidBall nor another draw for the
    // extra effect.
    if (!ball || ball->GetGameObject().GetComponent<LiquidBall>()) return;
    ball->GetGameObject().AddComponent<LiquidBall>();
    // With draws spread evenly from 0 to 1, about 3 liquid balls in 100 get the extra.
    if (GetScene().GetRandom().Value() < 0.03f)
        if (const Template* t = Effect.Get())
            if (GameObject* fx = GetScene().Instantiate(*t, &ball->GetTransform())) fx->GetTransform().SetLocalPosition({0, 0, -1.5f});
}

void LiquidBallEffect::OnDestroy() {
    Ball* ball = _ball.Get();
    if (!ball) return;
    LiquidBall* liquid = ball->GetGameObject().GetComponent<LiquidBall>();
    if (!liquid) return;
    GameObject::Destroy(liquid);
    for (ParticleSystem* ps : ball->GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        GameObject::Destroy(&ps->GetGameObject());
        break;
    }
    // The ball stays after the effect goes, so its collider is given the normal material. Without
    // a materials manager it keeps the one it has.
    if (Collider2D* c = ball->GetGameObject().GetComponent<Collider2D>())
        if (const BallsMaterialManager* m = GetScene().FindService<BallsMaterialManager>()) c->SetMaterial(m->NormalMaterial);
}

// ---------------------------------------------------------------------------------------------

void PaintSplashCollisionListener::OnCollisionEnter2D(const Collision2D& collision) {
    // Paint sticks to what stands still: the sand, walls, fixed devices; not to other balls.
    if (collision.rigidbody && collision.rigidbody->BodyType() != RigidbodyType2D::Static) return;
    // The full relative speed counts, not just the part straight into the surface: a velocity of
    // (6, 8) is a speed of 10, which gives one splash. Colliders with no rigidbody count as
    // standing still.
    if (PaintSplashSpawner* spawner = Spawner.Get()) spawner->OnImpact(collision.relativeVelocity.Length());
}

void PaintSplashSpawner::Describe(FieldList<PaintSplashSpawner>& f) { f("levelBottomY", &PaintSplashSpawner::levelBottomY); }

// The limits are strict and tested from the highest down: 31 gives 3, exactly 30 gives 2 and
// exactly 5 gives none.
int PaintSplashSpawner::SplashesForSpeed(float speed) {
    if (speed > 30.0f) return 3;
    if (speed > 10.0f) return 2;
    if (speed > 5.0f) return 1;
    return 0;
}

void PaintSplashSpawner::Start() {
    Ball* ball = GetGameObject().GetComponentInParent<Ball>();
    // Relies on the enum order, where only Small and Medium are not above Medium. Leaving before
    // the listener and the subscription exist means OnDestroy has nothing to undo for these balls.
    if (!ball || ball->Type() > Ball::BallType::Medium) {
        GameObject::Destroy(&GetGameObject());
        return;
    }
    ParticleSystem* ps = GetGameObject().GetComponent<ParticleSystem>();
    system = ps;
    // A truck at height -6 puts the limit at -4.5, replacing the value from the level data. With
    // no truck the field keeps its value, by default so low that it stops no splash.
    if (GameObject* truck = GetScene().FindWithTag("Car")) levelBottomY = truck->GetTransform().Position().y + 1.5f;
    Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, -0.1f});
    if (ps) {
        // Paint covers what is under it, it does not light it up.
        auto paint = std::make_shared<Material>("Particles", "Paint Splash");
        paint->SetBlend(BlendMode::Alpha);
        paint->doubleSided = true;
        ps->materials = {paint};
        ball->ColorizeParticleSystem(*ps);
    }
    // The spawner sits on a child object, while the listener has to be on the ball to hear its
    // collisions, so it is added there and reports back through Spawner.
    auto* listener = ball->GetGameObject().AddComponent<PaintSplashCollisionListener>();
    listener->Spawner = this;
    _listener = listener;
    if (EventsManager* events = GetScene().FindService<EventsManager>()) {
        events->LevelCompleted.Add(this, &PaintSplashSpawner::OnLevelCompleted);
        _subscribed = true;
    }
}

void PaintSplashSpawner::OnImpact(float speed) {
    ParticleSystem* ps = system.Get();
    if (!ps || GetTransform().Position().y < levelBottomY) return;
    if (int n = SplashesForSpeed(speed); n > 0) ps->Emit(n);
}

void PaintSplashSpawner::OnLevelCompleted() { GameObject::Destroy(&GetGameObject()); }

// Undoes the two ties Start made outside this object. Without it the ball would keep a listener
// with no spawner to report to, and LevelCompleted would still hold a pointer to a destroyed
// component.
void PaintSplashSpawner::OnDestroy() {
    if (PaintSplashCollisionListener* l = _listener.Get()) GameObject::Destroy(l);
    if (_subscribed)
        if (EventsManager* events = GetScene().FindService<EventsManager>()) events->LevelCompleted.Remove(this, &PaintSplashSpawner::OnLevelCompleted);
}

}  // namespace df
