/*
 * Gives balls liquid motion and spreads that state from ball to ball. BallLiquidizer adds a
 * LiquidBall to a ball entering its zone; from Start on, that component listens for the balls its
 * own ball activates and adds a LiquidBall to them in turn. Each Update derives drag, force,
 * rotation and scale from the body's current velocity. BigBallPosition is independent of this and
 * sets z to zero once.
 */
#include "balls/LiquidBall.h"

#include <algorithm>
#include <cmath>

#include "balls/Ball.h"
#include "balls/BallsMaterialManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<LiquidBall> kLiquidBall("LiquidBall");
static const ComponentRegistration<BallLiquidizer> kLiquidizer("BallLiquidizer", &BallLiquidizer::Describe);
static const ComponentRegistration<BigBallPosition> kBigBallPosition("BigBallPosition");

void LiquidBall::Start() {
    Ball* ball = GetGameObject().GetComponent<Ball>();
    _ball = ball;
    componentRigidbody = GetGameObject().GetComponent<Rigidbody2D>();
    affectScale = !(ball && ball->IsTexturedBall());
    if (Collider2D* c = GetGameObject().GetComponent<Collider2D>())
        if (const BallsMaterialManager* m = GetScene().FindService<BallsMaterialManager>()) c->SetMaterial(m->LiquidMaterial);
    if (ball) ball->OnActivateOtherBall.Add(this, &LiquidBall::OnActivateOtherBall);
    // Read once, before Update writes the scale. Later scales derive from this value, so
    // stretching and shrinking do not build up over frames.
    radius = GetTransform().LocalScale().x;
}

void LiquidBall::OnDestroy() {
    if (Ball* ball = _ball.Get()) ball->OnActivateOtherBall.Remove(this, &LiquidBall::OnActivateOtherBall);
}

void LiquidBall::OnActivateOtherBall(Ball& other) {
    // The check keeps a ball from carrying two of these components, which would double the forces.
    if (!other.GetGameObject().GetComponent<LiquidBall>()) other.GetGameObject().AddComponent<LiquidBall>();
}

void LiquidBall::Update() {
    Rigidbody2D* rb = componentRigidbody.Get();
    if (!rb) return;
    Vec2 v = rb->Velocity();
    rb->SetLinearDrag(v.y < 0.0f ? 1.5f : 0.0f);
    float speed = v.Length();
    if (speed > 1.0f) {
        // A drop runs faster downhill and is pushed harder still when thrown upwards.
        rb->AddForce(v * (v.y > 0.0f ? 2.4f : 1.2f));
        if (affectScale) {
            // Motion towards +x gives -90 degrees, which turns local y onto +x.
            float degrees = std::atan2(-v.x, v.y) * 57.29578f;  // local y along the motion, z stays +z
            GetTransform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, degrees));
            // The stretch grows between speeds 1 and 6: at 3.5 it is 1.15, and from 6 upwards it
            // stays at 1.3.
            float stretch = 1.0f + 0.3f * std::clamp((speed - 1.0f) / 5.0f, 0.0f, 1.0f);
            GetTransform().SetLocalScale({radius, radius * stretch, radius});
        }
    } else if (affectScale) {
        // A slow drop is round at nine tenths of its size and keeps its last rotation.
        float s = 0.9f * radius;
        GetTransform().SetLocalScale({s, s, s});
    }
}

void BallLiquidizer::Describe(FieldList<BallLiquidizer>& f) {
    f("SplashTemplate", &BallLiquidizer::SplashTemplate)("LiquidBallEffect", &BallLiquidizer::LiquidBallEffect);
}

void BallLiquidizer::OnTriggerEnter2D(Collider2D& other) {
    GameObject& obj = other.GetGameObject();
    Ball* ball = obj.GetComponent<Ball>();
    // A ball that is already liquid gets no second component and no second splash.
    if (!ball || obj.GetComponent<LiquidBall>()) return;
    obj.AddComponent<LiquidBall>();
    Vec3 at = ball->GetTransform().Position();
    if (const Template* t = SplashTemplate.Get()) {
        Vec3 toZone = GetTransform().Position() - at;
        // With the ball practically at the zone's centre there is no direction to normalize, so
        // the splash stays unrotated.
        Quat facing = toZone.SqrLength() > 1e-8f ? Quat::LookRotation(toZone.Normalized(), {0, 0, -1}) : Quat::Identity();
        if (GameObject* splash = GetScene().Instantiate(*t, at, facing))
            for (ParticleSystem* ps : splash->GetComponentsInChildren<ParticleSystem>()) ball->ColorizeParticleSystem(*ps);
    }
    // Roughly 3 in 100 converted balls also get this effect, parented to the ball so that it
    // travels along.
    if (GetScene().GetRandom().Value() < 0.03f)
        if (const Template* t = LiquidBallEffect.Get()) {
            if (GameObject* fx = GetScene().Instantiate(*t, &ball->GetTransform())) fx->GetTransform().SetLocalPosition({0, 0, -1.5f});
        }
}

void BigBallPosition::Start() {
    Vec3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, p.y, 0.0f});
}

}  // namespace df
