#pragma once

#include <cstdint>

namespace df {

/// The clock of one scene. Seconds throughout.
class Time {
public:
    /// Scaled duration of the current frame (or of the physics step, inside a physics step).
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float s) { _fixedDeltaTime = s > 0.0f ? s : _fixedDeltaTime; }
    /// Scaled game time since the scene started.
    double GameTime() const { return _inFixedStep ? _fixedTime : _time; }
    double FixedTime() const { return _fixedTime; }
    double UnscaledTime() const { return _unscaledTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s < 0.0f ? 0.0f : s; }
    /// The longest frame the fixed-step accumulator takes; longer frames are cut to this.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float s) { _maximumDeltaTime = s; }
    int64_t FrameCount() const { return _frameCount; }
    int64_t FixedStepCount() const { return _fixedStepCount; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class Scene;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = 1.0f / 50.0f;
    float _timeScale = 1.0f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    double _time = 0.0;
    double _fixedTime = 0.0;
    double _unscaledTime = 0.0;
    double _accumulator = 0.0;
    int64_t _frameCount = 0;
    int64_t _fixedStepCount = 0;
    bool _inFixedStep = false;
};

}  // namespace df
