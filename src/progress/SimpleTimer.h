#pragma once

#include <functional>

namespace df {

/// A countdown stepped by its owner once per frame; the listener runs once when it ends.
class SimpleTimer {
public:
    /// Shortest run, seconds: a duration of 0 or less (or not a finite number) becomes this.
    static constexpr float MinDuration = 0.1f;

    /// With start false the timer is idle until Start().
    SimpleTimer(float totalDuration, std::function<void()> listener, bool start);

    /// Adds the frame's seconds while running; the frame that reaches the end calls the listener.
    void Update(float deltaTime);
    void Start();
    void Start(float totalDuration);
    void ValidateTotalDuration();
    bool IsRunning() const { return _timeElapsed < _totalDuration; }
    /// 1 at the start, 0 at the end (below 0 once idle).
    float GetTimeLeftRate() const { return (_totalDuration - _timeElapsed) / _totalDuration; }

private:
    std::function<void()> _listener;
    float _totalDuration;
    float _timeElapsed = 0.0f;
};

}  // namespace df
