#pragma once

namespace df {

/// Haptic feedback once per star level reached; repeating a level's feedback does nothing.
class LevelFinishFeedbackController {
public:
    /// True when this level of feedback was given now (it was not felt before).
    bool TryFeedback(int level) {
        if (level <= _feedbackLevel) return false;
        _feedbackLevel = level;
        return true;
    }
    void Reset() { _feedbackLevel = -1; }
    int FeedbackLevel() const { return _feedbackLevel; }

private:
    int _feedbackLevel = -1;
};

}  // namespace df
