#pragma once

#include <functional>
#include <utility>

namespace df {

/// A countdown stepped by its owner with the frame time; it calls its listener once when it
/// runs out. A timer made without starting counts as finished; a duration of 0 or less runs for
/// 0.1 seconds. (The city's offer schedules; the same rules as the game's frame timers.)
class CityTimer {
public:
    CityTimer() = default;
    CityTimer(float totalDuration, std::function<void()> listener, bool start)
        : _listener(std::move(listener)), _totalDuration(totalDuration) {
        ValidateTotalDuration();
        _timeElapsed = start ? 0.0f : _totalDuration + 1.0f;
    }

    void Update(float dt) {
        if (_timeElapsed >= _totalDuration) return;
        _timeElapsed += dt;
        if (_timeElapsed >= _totalDuration && _listener) _listener();
    }
    void Start() {
        ValidateTotalDuration();
        _timeElapsed = 0.0f;
    }
    void Start(float totalDuration) {
        _totalDuration = totalDuration;
        Start();
    }
    bool IsRunning() const { return _timeElapsed < _totalDuration; }
    float GetTimeLeftRate() const { return (_totalDuration - _timeElapsed) / _totalDuration; }
    float TotalDuration() const { return _totalDuration; }

private:
    void ValidateTotalDuration() {
        if (!(_totalDuration > 0.0f)) _totalDuration = 0.1f;
    }

    std::function<void()> _listener;
    float _totalDuration = 0.1f;
    float _timeElapsed = 1.1f;
};

}  // namespace df
