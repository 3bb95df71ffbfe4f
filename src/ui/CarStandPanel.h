#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class CanvasGroup;
class CarData;
class CarModelContent;
class GameObject;
class Image;
class Label;
class LocalizedText;
class NewCarPanel;

/// The car on the victory screen: the target car's silhouette fills from the progress before
/// the level to the progress after it; when the level finished the car's unlock or upgrade it
/// fills completely, the car itself appears and the new-car panel offers it.
class CarStandPanel : public Component {
public:
    /// Progress shown without an unlock or upgrade stops short of full, so a full bar always
    /// means a new car.
    static constexpr float MaxPlainProgress = 0.95f;

    Handle<CarModelContent> carModelContent;
    Handle<NewCarPanel> newCarPanel;
    Handle<GameObject> silhouetteGroup;
    Handle<Image> carImage;
    Handle<Image> silhouetteEmpty;
    Handle<Image> silhouetteFilled;
    Handle<Label> silhouetteProgressText;
    Handle<LocalizedText> carUnlockInfoText;
    Handle<CanvasGroup> CarLevelPanel;
    Handle<Label> CarLevelText;
    Handle<Label> CarGemsPercentText;
    /// The victory screen's badge of the level's gems: it shows once the bar has settled.
    Handle<GameObject> WinPanelAddedGems;
    /// The filler rising, pouring and sinking away; the full bar of a new car.
    Handle<AudioSource> CarFillerAppear;
    Handle<AudioSource> CarFillerFill;
    Handle<AudioSource> CarFillerGone;
    Handle<AudioSource> UpgradeBarFilledSound;

    void Awake() override;
    void Update() override;

    /// Fills the silhouette from previousProgress to progress (at most 95 %); `onDone` runs
    /// when the bar has settled (the victory screen's buttons appear then).
    void Show(CarData& targetCar, bool unlocking, int level, float percent, float previousProgress, float progress,
              std::function<void()> onDone);
    /// Fills the silhouette to full, shows the car and runs the new-car panel; `onDone` runs
    /// once the panel has closed.
    void ShowWithNewCarAnimation(CarData& targetCar, float previousProgress, bool unlocking, int level, float percent,
                                 std::function<void()> onDone);
    void Hide();

    /// The progress shown: fill amount and its text ("45%").
    void SetSilhouetteProgress(float p);
    float ShownProgress() const { return _shownProgress; }
    bool Busy() const { return !_steps.empty(); }
    /// The new-car panel's answer, once it has closed (taken or declined).
    std::optional<bool> newCarPanelShowResult;

    static void Describe(FieldList<CarStandPanel>& f);

private:
    /// What both ways of showing the stand start with: the car hidden behind its silhouette at the old progress.
    void Begin(CarData& targetCar, bool unlocking, int level, float percent, float previousProgress,
               std::function<void()> onDone);
    /// One step of a timed sequence: returns true when done; dt in real seconds.
    using Step = std::function<bool(float)>;
    void InitSilhouetteGroup(float initialProgress);
    void Wait(float seconds);
    void Then(std::function<void()> action);
    void AnimateBar(float target, float duration);
    void RunNewCarStep();
    void RefreshStats(int level, float percent);
    /// The filler's entrance: the pipe rises under the silhouette and starts to pour.
    void PipeEntrance();
    void ShowAddedGems();
    static void Play(const Handle<AudioSource>& sound);

    std::vector<Step> _steps;
    int _generation = 0;
    CarData* _targetCar = nullptr;
    bool _unlocking = false;
    int carLevel = 0;
    float gemIncreaseRate = 0.0f;
    float _shownProgress = 0.0f;
    std::function<void()> _onDone;
};

}  // namespace df
