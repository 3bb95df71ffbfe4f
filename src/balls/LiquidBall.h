#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class Ball;
class Rigidbody2D;

/// A ball that behaves like a drop of liquid: a slippery surface, a faster slide, a stretch
/// along its motion, and every ball it activates turns liquid too.
class LiquidBall : public Component {
public:
    Handle<Rigidbody2D> componentRigidbody;
    /// Textured medium balls keep their shape (their skin would smear).
    bool affectScale = true;
    /// The ball's local scale when it became liquid.
    float radius = 1.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnActivateOtherBall(Ball& other);
    Handle<Ball> _ball;
};

/// A zone that turns the balls passing through it into liquid balls, with a splash.
class BallLiquidizer : public Component {
public:
    TemplateRef SplashTemplate;
    TemplateRef LiquidBallEffect;

    void OnTriggerEnter2D(Collider2D& other) override;
    static void Describe(FieldList<BallLiquidizer>& f);
};

/// Puts its object on the level plane (z = 0) when it first becomes active.
class BigBallPosition : public Component {
public:
    void Start() override;
};

}  // namespace df
