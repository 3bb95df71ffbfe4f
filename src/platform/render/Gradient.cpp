/*
 * Samples colour keys and evenly spaced curve values by linear blending, holding the end values
 * outside their range.
 */
#include "platform/render/Gradient.h"

namespace df {

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f);
        }
    return keys.back().color;
}

float Curve::Evaluate(float t) const {
    if (samples.empty()) return 1.0f;
    if (samples.size() == 1) return samples[0];
    float x = Mathf::Clamp01(t) * static_cast<float>(samples.size() - 1);
    // Keeps samples[i + 1] in range at t = 1: with three samples x is 2, i is held at 1, and the
    // blend factor of 1 gives the last sample.
    size_t i = std::min(static_cast<size_t>(x), samples.size() - 2);
    return Mathf::LerpUnclamped(samples[i], samples[i + 1], x - static_cast<float>(i));
}

}  // namespace df
