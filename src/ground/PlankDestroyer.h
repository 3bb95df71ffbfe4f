#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;

/// A wooden plank that breaks when it is hit hard after it has moved far enough from where it
/// started, or when asked (the truck, a chain). It shrinks away alone, with its jointed
/// neighbours, or split into two halves.
class PlankDestroyer : public Component {
public:
    bool EasierBreak = false;
    Handle<AudioSource> BreakSound;

    struct Limits {
        float speed;   ///< relative speed of the hit, m/s, that must be passed
        float travel;  ///< distance from the start, world units, that must be passed
    };
    static constexpr Limits Easy{3.5f, 1.0f};
    static constexpr Limits Normal{8.5f, 5.0f};
    /// Seconds the shrink takes.
    static constexpr float ShrinkTime = 1.0f;

    Limits BreakLimits() const { return EasierBreak ? Easy : Normal; }
    bool AnimationPlaying() const { return animationPlaying; }

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    /// Breaks the plank; a plank already breaking ignores it.
    void DestroyNicely();
    /// The split into two shrinking halves, as an entry point for animations.
    void StartDestroyAnimation();
    /// Shrinks this plank's object away over ShrinkTime, then destroys it.
    void StartShrink();

    static void Describe(FieldList<PlankDestroyer>& f);

private:
    Routine Shrink();
    bool InsideBoxWithBalls() const;

    Vec2 initialPosition;
    bool animationPlaying = false;
    bool _shrinking = false;
};

}  // namespace df
