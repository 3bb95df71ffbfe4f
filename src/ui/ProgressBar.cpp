/*
 * Writes a progress count and fill to a label and an image, and eases between values over time.
 * The animator funnels its changes through one private display step, which records the count
 * before handing it to the bar. That recorded count is the starting point of the next animation,
 * and a change that is not instant becomes visible as the owner's updates run.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Serialization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace df {

static const ComponentRegistration<ProgressBar> kProgressBar("ProgressBar", &ProgressBar::Describe);

void ProgressBar::Describe(FieldList<ProgressBar>& f) {
    f("progressLabel", &ProgressBar::progressLabel)("progressBar", &ProgressBar::progressBar);
}

void ProgressBar::SetProgress(int progress, int targetProgress, float progressRate) {
    if (Label* l = progressLabel.Get()) l->text = std::to_string(progress) + "/" + std::to_string(targetProgress);
    if (Image* i = progressBar.Get()) i->fillAmount = progressRate;
}

void ProgressBarSimpleAnimator::Show(int progress, float rate) {
    _lastProgress = progress;
    if (_progressBar) _progressBar->SetProgress(progress, _targetProgress, rate);
}

float ProgressBarSimpleAnimator::GetCurrentProgress() const {
    return _targetProgress != 0 ? static_cast<float>(_lastProgress) / static_cast<float>(_targetProgress) : 0.0f;
}

void ProgressBarSimpleAnimator::SetProgress(int progress, bool instant) {
    float rate = _targetProgress != 0 ? static_cast<float>(progress) / static_cast<float>(_targetProgress) : 0.0f;
    SetProgress(progress, rate, instant);
}

void ProgressBarSimpleAnimator::SetProgress(int progress, float rate, bool instant) {
    if (instant) {
        _animating = false;
        Show(progress, rate);
        return;
    }
    _animating = true;
    _animationTimeElapsed = 0.0f;
    _animationTargetProgress = progress;
    _animationStartProgressRate = GetCurrentProgress();
    _animationTargetProgressRate = rate;
}

// Ends a running animation because its rates were worked out against the old target.
void ProgressBarSimpleAnimator::SetInstant(int progress, int targetProgress) {
    _targetProgress = targetProgress;
    _animating = false;
    Show(progress, _targetProgress != 0 ? static_cast<float>(progress) / static_cast<float>(_targetProgress) : 0.0f);
}

void ProgressBarSimpleAnimator::Update(float dt) {
    if (!_animating) return;
    _animationTimeElapsed += dt;
    // A zero duration ends here on the first update, so the division below never sees it.
    if (_animationTimeElapsed >= _animationDuration) {
        _animating = false;
        Show(_animationTargetProgress, _animationTargetProgressRate);
        return;
    }
    float t = _animationTimeElapsed / _animationDuration;
    // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    float e = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    float rate = _animationStartProgressRate + (_animationTargetProgressRate - _animationStartProgressRate) * std::clamp(e, 0.0f, 1.0f);
    // std::nearbyint rounds halves to even under the default rounding mode.
    Show(static_cast<int>(std::nearbyint(rate * static_cast<float>(_targetProgress))), rate);
}

}  // namespace df
