#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace df {

/// Colour over 0..1 (a trail's length, a particle's life): keys linearly blended.
/// Colours may exceed 1 to glow under bloom.
struct Gradient {
    struct Key {
        float time = 0.0f;
        Color color;
    };
    std::vector<Key> keys;  // sorted by time; empty is white

    static Gradient TwoColors(Color start, Color end) { return {{{0.0f, start}, {1.0f, end}}}; }
    Color Evaluate(float t) const;
};

/// A value over 0..1 from evenly spaced samples, linearly blended (a width curve).
struct Curve {
    std::vector<float> samples;  // empty is 1
    static Curve Linear(float start, float end) { return {{start, end}}; }
    float Evaluate(float t) const;
};

}  // namespace df
