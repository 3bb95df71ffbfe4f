#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class Ball;
class Material;
class ParticleSystem;
class TrailRenderer;

/// A look put on balls over their skin (the VIP effects). Each one says which kinds of ball it
/// touches; the others are left as they are.
class BallEffect {
public:
    virtual ~BallEffect() = default;

    std::string Name;
    /// The effect's picture in the shop.
    TexturePtr Icon;
    bool AffectSmallBalls = true;
    bool AffectBigBalls = true;
    bool AffectGems = false;

    /// Medium balls always; small, big (and snow) and gem balls by the flags above.
    bool DoesAffectBall(const Ball& ball) const;
    void ApplyToBall(Ball& ball);
    void RemoveFromBall(Ball& ball);

protected:
    virtual void Apply(Ball& ball) = 0;
    virtual void Remove(Ball& ball) = 0;
};

/// Turns the whole level neon while a ball carries it.
class BallEffectNeone : public BallEffect {
protected:
    void Apply(Ball& ball) override;
    void Remove(Ball& ball) override;
};

/// Dresses the ball in another material (its skin's paint stays on top).
class BallEffectSetMaterial : public BallEffect {
public:
    std::shared_ptr<Material> MaterialToSet;

protected:
    void Apply(Ball& ball) override;
    void Remove(Ball& ball) override;
};

/// Hangs a copy of a template under the ball as its first child: a trail, paint, a drop of water.
class BallEffectSpawnChild : public BallEffect {
public:
    TemplateRef spawnTemplate;

protected:
    void Apply(Ball& ball) override;
    void Remove(Ball& ball) override;
};

/// A trail below a ball that takes the ball's size and colours.
class BallTrail : public Component {
public:
    bool InheritScale = true;
    bool InheritColor = true;

    void Start() override;
    /// Re-reads the ball's size and colours (also after a skin change).
    void Refresh();
    static void Describe(FieldList<BallTrail>& f);
};

/// A child effect that makes its ball liquid for as long as it is there.
class LiquidBallEffect : public Component {
public:
    /// A rare extra flourish on the ball (bubbles).
    TemplateRef Effect;

    void Start() override;
    void OnDestroy() override;
    static void Describe(FieldList<LiquidBallEffect>& f);

private:
    Handle<Ball> _ball;
};

class PaintSplashSpawner;

/// Sits on the ball and tells the spawner how hard it hit something that stands still.
class PaintSplashCollisionListener : public Component {
public:
    Handle<PaintSplashSpawner> Spawner;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

/// A child effect that leaves splashes of the ball's paint where it hits the sand and walls.
class PaintSplashSpawner : public Component {
public:
    Handle<ParticleSystem> system;
    /// No splashes once the ball is this low (it is falling into the truck).
    float levelBottomY = -1e9f;

    void Start() override;
    void OnDestroy() override;
    /// Splashes for an impact at this speed: 3 above 30, 2 above 10, 1 above 5.
    void OnImpact(float speed);
    static int SplashesForSpeed(float speed);
    static void Describe(FieldList<PaintSplashSpawner>& f);

private:
    void OnLevelCompleted();
    Handle<PaintSplashCollisionListener> _listener;
    bool _subscribed = false;
};

}  // namespace df
