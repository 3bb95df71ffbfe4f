#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace df {

/// Shapes of the step from one key to the next.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Back, Bounce, Constant, Custom };

/// One key of a custom easing shape: value at time, with Hermite tangents (slope per unit time).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// Maps progress through a segment (0..1) to a blend factor: 0 at the start key, 1 at the end
/// key, beyond them for overshooting shapes (Back). Constant holds the start value until the end.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(Ease ease) : _ease(ease) {}
    /// A custom shape through the keys (times in 0..1, sorted).
    static AnimationCurve FromKeys(std::vector<CurveKey> keys);

    Ease GetEase() const { return _ease; }
    const std::vector<CurveKey>& Keys() const { return _keys; }
    float Evaluate(float x) const;

    /// "linear", "easeIn", "easeOut", "easeInOut", "back", "bounce", "constant".
    static bool ParseEase(std::string_view name, Ease& out);

private:
    Ease _ease = Ease::Linear;
    std::vector<CurveKey> _keys;
};

}  // namespace df
