#pragma once

#include "services/TapticManagerWrapper.h"

namespace df {

/// Haptic feedback once per star level reached (0: the minimum is in, 1 to 3: the stars);
/// repeating a level, or a lower one after a higher, is not felt.
class LevelFinishFeedbackController {
public:
    /// True when this level of feedback was given now (it was not felt before).
    bool TryFeedback(int level) {
        if (level <= _feedbackLevel) return false;
        _feedbackLevel = level;
        if (level >= 0 && level <= 3)
            TapticManagerWrapper::Impact(level <= 1 ? ImpactFeedback::Light
                                         : level == 2 ? ImpactFeedback::Medium
                                                      : ImpactFeedback::Heavy);
        return true;
    }
    void Reset() { _feedbackLevel = -1; }
    int FeedbackLevel() const { return _feedbackLevel; }

private:
    int _feedbackLevel = -1;
};

}  // namespace df
