#pragma once

#include <cstdint>
#include <optional>

namespace df {

/// UTC wall clock in Unix seconds. Tests set a fake time and move it.
class Clock {
public:
    static int64_t NowUnixSeconds();
    static double NowUnixSecondsPrecise();
    /// Replaces the real clock until ClearFake.
    static void SetFake(int64_t unixSeconds);
    static void Advance(double seconds);
    static void ClearFake();
    static bool IsFake();
};

/// Sets a fake clock for the lifetime of a test scope.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(int64_t unixSeconds) { Clock::SetFake(unixSeconds); }
    ~ScopedFakeClock() { Clock::ClearFake(); }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
};

}  // namespace df
