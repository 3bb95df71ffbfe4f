#pragma once

#include <functional>

namespace df {

/// The device's vibration motor. The backend is installed by the application: a window with a
/// rumbling game controller drives it, anything else has no motor and only says so once.
class Haptics {
public:
    /// Runs the motor for this many milliseconds; true when a motor took it.
    using Backend = std::function<bool(int milliseconds)>;

    /// Replaces the backend (an empty one means no motor). The once-only notice is rearmed.
    static void SetBackend(Backend backend);
    /// Vibrates for `milliseconds` (nothing for 0 or less). Without a motor, logs one info line
    /// per backend, so a desktop build tells once that its impacts are silent.
    static void Vibrate(int milliseconds);
    /// Vibrations asked for since the start, motor or not (what a test or the debug panel reads).
    static int Requests();
};

}  // namespace df
