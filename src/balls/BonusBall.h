#pragma once

#include <map>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class AudioSource;
class Ball;
class GameObject;

/// A bonus level's gem ball: swallows every ball that enters its trigger area with a gem
/// pick-up, and bursts like a big ball, letting out everything it holds a little smaller.
class BonusBall : public Component {
public:
    float BreakForce = 8.0f;
    Handle<GameObject> TargetCutter;
    TemplateRef SplashTemplate;
    TemplateRef GemCollectedTemplate;
    Handle<AudioSource> GemCollectedSound;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Burst();

    /// Each ball held, with its local scale when it was taken in (the ball itself among them).
    const std::map<uint64_t, std::pair<Handle<Ball>, float>>& Content() const { return _content; }
    bool Splitting() const { return _splitting; }
    static void Describe(FieldList<BonusBall>& f);

private:
    void ActivateThisBall();
    Routine Release();
    void Take(Ball& ball);

    Handle<Ball> _ball;
    // Keyed by the ball object's instance id, so the release order is the order of creation.
    std::map<uint64_t, std::pair<Handle<Ball>, float>> _content;
    bool _splitting = false;
    bool _releasing = false;
};

}  // namespace df
