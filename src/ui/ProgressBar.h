#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Image;
class Label;

/// A label reading "progress/target" over a filled bar.
class ProgressBar : public Component {
public:
    Handle<Label> progressLabel;
    Handle<Image> progressBar;

    void SetProgress(int progress, int targetProgress, float progressRate);

    static void Describe(FieldList<ProgressBar>& f);
};

/// Eases a progress bar from the value it last showed to a new one (quadratic in and out),
/// the shown count rounding to the nearest whole number. Its owner calls Update every frame.
class ProgressBarSimpleAnimator {
public:
    ProgressBarSimpleAnimator(ProgressBar* bar, int targetProgress, float duration)
        : _progressBar(bar), _targetProgress(targetProgress), _animationDuration(duration) {}

    void SetAnimationDuration(float d) { _animationDuration = d; }
    void SetProgress(int progress, bool instant);
    void SetProgress(int progress, float rate, bool instant);
    void SetInstant(int progress, int targetProgress);
    float GetCurrentProgress() const;
    int GetTargetProgress() const { return _targetProgress; }
    bool IsAnimating() const { return _animating; }
    int LastShownProgress() const { return _lastProgress; }
    void Update(float dt);

private:
    void Show(int progress, float rate);

    ProgressBar* _progressBar = nullptr;
    int _targetProgress = 1;
    int _lastProgress = 0;
    bool _animating = false;
    float _animationDuration = 0.5f;
    float _animationTimeElapsed = 0.0f;
    int _animationTargetProgress = 0;
    float _animationStartProgressRate = 0.0f;
    float _animationTargetProgressRate = 0.0f;
};

}  // namespace df
