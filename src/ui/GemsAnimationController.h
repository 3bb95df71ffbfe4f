#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Animator;
class AudioSource;
class GameObject;
class RectTransform;

/// Gems are never just added: a group of gem icons flies along curved paths from a source icon
/// to the gem counter, and the counter (the display copy of the balance) ticks up as each one
/// arrives, while the real balance was credited when the flight began.
class GemsAnimationController : public Component {
public:
    static constexpr int MaxGems = 10;

    /// Where the gems start and where they fly to (callers may point `target` elsewhere).
    Handle<RectTransform> gemsIcon;
    Handle<RectTransform> target;
    /// Optional: the group whose bool "collect" is set while gems fly.
    Handle<Animator> gemsGroup;
    Handle<AudioSource> GemCollectedSound;

    /// One flying gem: a Catmull-Rom flight between p1 (start) and p2 (target) whose outer
    /// points p0 and p3 bend it, with a delay, a spin and the value it carries.
    struct MotionController {
        Handle<RectTransform> Gem;
        Vec2 _originalSize{};
        Vec2 _targetSize{};
        float _duration = 0.0f;  // absolute end time, delay included
        float _timeElapsed = 0.0f;
        float _rotationOffset = 0.0f;
        float _rotationSpeed = 0.0f;  // degrees per second
        float _delay = 0.0f;
        Vec2 _p0{}, _p1{}, _p2{}, _p3{};
        int _value = 0;
        bool _active = false;

        /// Advances dt seconds; true once the gem has arrived (or never started).
        bool Step(float dt, GemsAnimationController& owner);
    };

    void Awake() override;
    void Update() override;

    void Init();
    /// Flies min(10, amount) gems carrying `amount` in all; with `addToRealData` the balance is
    /// credited now. `onComplete` runs once when the last gem has arrived. Zero does nothing.
    void AnimateAndAdd(int amount, std::function<void()> onComplete, bool addToRealData);
    void RestoreObjects();
    /// Ends a flight at once (its screen closed): the counter shows the real balance, the gems
    /// vanish and the completion is dropped.
    void Stop();
    void SetTargetGemScaleRate(float rate) { _targetGemScaleRate = rate; }
    bool Animating() const { return _animating; }
    const std::vector<MotionController>& Motions() const { return _motionControllers; }

    /// The warped progress along the curve for the linear time fraction b (slow start, a rush,
    /// then easing into the counter).
    static float Warp(float b);
    /// The uniform Catmull-Rom point between p1 and p2 at parameter c.
    static Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float c);

    static void Describe(FieldList<GemsAnimationController>& f);

private:
    Vec2 LocalCentre(const RectTransform& rect) const;
    void OnGemArrived(int value);

    std::vector<MotionController> _motionControllers;
    float _targetGemScaleRate = 1.0f;
    std::function<void()> _onComplete;
    bool _animating = false;
};

}  // namespace df
