/*
 * Counts elapsed seconds up to a duration and calls the listener from the Update() that reaches
 * it. Elapsed time at or past the duration means idle.
 */
#include "progress/SimpleTimer.h"

#include <cmath>

namespace df {

SimpleTimer::SimpleTimer(float totalDuration, std::function<void()> listener, bool start)
    : _listener(std::move(listener)), _totalDuration(totalDuration) {
    ValidateTotalDuration();
    // Starting past the end keeps the timer idle without calling the listener.
    _timeElapsed = start ? 0.0f : _totalDuration + 1.0f;
}

void SimpleTimer::Update(float deltaTime) {
    if (_timeElapsed >= _totalDuration) return;
    // A frame time below zero (or not a number) never winds the countdown back.
    if (deltaTime > 0.0f) _timeElapsed += deltaTime;
    if (_timeElapsed >= _totalDuration && _listener) _listener();
}

void SimpleTimer::Start() {
    _timeElapsed = 0.0f;
    ValidateTotalDuration();
}

void SimpleTimer::Start(float totalDuration) {
    _totalDuration = totalDuration;
    Start();
}

void SimpleTimer::ValidateTotalDuration() {
    // The negated comparison also catches NaN.
    if (!(_totalDuration > 0.0f) || !std::isfinite(_totalDuration)) _totalDuration = MinDuration;
}

}  // namespace df
