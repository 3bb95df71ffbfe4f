#pragma once

#include <algorithm>

namespace df {

/// A value eased from one end to the other over a fixed time: the opacity of a black panel,
/// a backdrop or a popup. Step() returns true on the frame it arrives.
struct UiFade {
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.25f;
    float elapsed = 0.0f;
    bool running = false;

    void Start(float fromValue, float toValue, float seconds) {
        from = fromValue;
        to = toValue;
        duration = seconds;
        elapsed = 0.0f;
        running = true;
    }
    float Value() const {
        if (!running || duration <= 0.0f) return to;
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        float e = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        return from + (to - from) * e;
    }
    bool Step(float dt) {
        if (!running) return false;
        elapsed += dt;
        if (elapsed < duration) return false;
        running = false;
        return true;
    }
};

}  // namespace df
