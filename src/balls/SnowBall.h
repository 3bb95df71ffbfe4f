#pragma once

#include <map>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class Ball;
class GameObject;
class ParticleSystem;

/// A snowball: pulls in the balls that enter its trigger area, lights up and grows with every
/// ball inside, and bursts like a big ball, letting them all out at their own size.
class SnowBall : public Component {
public:
    float BreakForce = 8.0f;
    Handle<GameObject> TargetCutter;
    TemplateRef SplashTemplate;
    bool DisableScaling = false;
    static constexpr const char* LightColor = "_LightColor";

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Burst();

    const std::map<uint64_t, std::pair<Handle<Ball>, float>>& Content() const { return _content; }
    float TargetScale() const { return _targetScale; }
    bool Splitting() const { return _splitting; }
    static void Describe(FieldList<SnowBall>& f);

private:
    void ActivateThisBall();
    Routine PullIn(Handle<Ball> ball);
    Routine BurstRoutine();
    void Grown();

    Handle<Ball> _ball;
    std::map<uint64_t, std::pair<Handle<Ball>, float>> _content;
    Handle<ParticleSystem> _idleEffect;
    bool _splitting = false;
    float _targetScale = 1.0f;
    Color lightUpColor = Color::White();
};

}  // namespace df
