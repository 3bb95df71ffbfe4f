#pragma once

namespace df {

enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };

/// Haptic impacts of the game, each a vibration of its own length, felt only while the
/// player's vibration setting is on.
class TapticManagerWrapper {
public:
    /// Vibrates for the impact's length; nothing when vibration is off or no game data runs.
    static void Impact(ImpactFeedback feedback);
    /// Whether the player's vibration setting is on (false without game data).
    static bool IsEnabled();
    /// Milliseconds of vibration: Light 50, Medium 80, Heavy 120, anything else 0.
    static int GetPower(ImpactFeedback feedback);
};

}  // namespace df
