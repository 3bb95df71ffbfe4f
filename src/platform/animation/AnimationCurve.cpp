/*
 * Turns progress through a segment into a blend factor, by closed formulas for the named shapes
 * and by cubic Hermite interpolation for custom keys. FromKeys puts the keys in time order, which
 * the search in Evaluate depends on.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace df {

namespace {
// Four parabola pieces that meet at 1. Since n is d squared, the first reaches 1 at x = 1/d, about
// 0.364; the second dips to 0.75 at 1.5/d and is back at 1 at 2/d.
float BounceOut(float x) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (x < 1.0f / d) return n * x * x;
    if (x < 2.0f / d) {
        x -= 1.5f / d;
        return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
}
}  // namespace

AnimationCurve AnimationCurve::FromKeys(std::vector<CurveKey> keys) {
    AnimationCurve c(Ease::Custom);
    // Stable, so two inner keys at one time keep their given order and form a jump: at that time
    // the first one's value holds, just after it the curve starts from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    c._keys = std::move(keys);
    return c;
}

float AnimationCurve::Evaluate(float x) const {
    x = std::clamp(x, 0.0f, 1.0f);
    switch (_ease) {
        case Ease::Linear:
            return x;
        case Ease::EaseIn:
            return x * x * x;
        case Ease::EaseOut: {
            float u = 1.0f - x;
            return 1.0f - u * u * u;
        }
        case Ease::EaseInOut:
            return x < 0.5f ? 4.0f * x * x * x : 1.0f - std::pow(-2.0f * x + 2.0f, 3.0f) / 2.0f;
        case Ease::Back: {
            // Overshoots by about 10% before settling, for popping things in.
            constexpr float s = 1.70158f;
            float u = x - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::Bounce:
            return BounceOut(x);
        case Ease::Constant:
            return x >= 1.0f ? 1.0f : 0.0f;
        case Ease::Custom:
            break;
    }
    if (_keys.empty()) return x;
    if (x <= _keys.front().time) return _keys.front().value;
    if (x >= _keys.back().time) return _keys.back().value;
    // The checks above leave x strictly between the first and last times, so the search ends on a
    // valid i with a.time < x <= b.time.
    size_t i = 1;
    while (i < _keys.size() && _keys[i].time < x) ++i;
    const CurveKey& a = _keys[i - 1];
    const CurveKey& b = _keys[i];
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float t = (x - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time while t runs 0..1 across the segment, hence the factor
    // dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Custom has no name here; an unknown name returns false and leaves out untouched.
bool AnimationCurve::ParseEase(std::string_view name, Ease& out) {
    struct Entry {
        std::string_view name;
        Ease ease;
    };
    static constexpr Entry kNames[] = {
        {"linear", Ease::Linear}, {"easeIn", Ease::EaseIn}, {"easeOut", Ease::EaseOut},  {"easeInOut", Ease::EaseInOut},
        {"back", Ease::Back},     {"bounce", Ease::Bounce}, {"constant", Ease::Constant}};
    for (const auto& e : kNames)
        if (e.name == name) {
            out = e.ease;
            return true;
        }
    return false;
}

}  // namespace df
