#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Button;
class GameObject;
class GameUIManager;
class Image;
class Label;
class RectTransform;
class ScrollLevelSlider;
class UiWorldAttachment;

/// The drawn hint of how to dig: a path and a finger tracing it, shown at each level start
/// until the player's first drag (on the first two levels, the first drag that reaches sand).
class TutorialHud : public Component {
public:
    /// Seconds the finger takes along the path.
    float traceTime = 1.8f;

    void Init();
    void Show();
    void Hide();
    bool IsActive() const;
    void Update() override;
    void OnDestroy() override;
    bool LineShown() const;

    static void Describe(FieldList<TutorialHud>& f);

private:
    void OnLevelStarted();
    void OnGameInput(bool hitGround);
    Handle<GameObject> _tutorialLine;
    Handle<RectTransform> _finger;
    float _time = 0.0f;
    bool _subscribed = false;
};

/// The HUD during play: level number, restart (a home icon until the first drag), the skip
/// button sliding in after a while, the complete and next-level buttons over the truck, the
/// keys and the VIP scroll slider.
class InGameHud : public Component {
public:
    static constexpr const char* BoolActive = "active";
    static constexpr const char* SkipPlacement = "ad_rewarded_skip_level";
    static constexpr const char* CompletePlacement = "ad_rewarded_force_complete_level";

    void Init(GameUIManager& ui);
    void Show();
    void Hide();
    bool IsShown() const;
    void HideLevelInfo();
    void ShowForceCompleteLevelButton();
    void SkipLevel();
    void OnCompleteClick();
    void Update() override;
    void OnDestroy() override;

    /// Anchored y of the skip button for the time since the first drag: off screen (300) until
    /// `timeout` seconds, then easing in over a second to -95.
    static float SkipButtonY(bool showSkipAndRestart, bool rewardedAvailable, bool completeShown, float timeSinceStart,
                             float timeout);
    /// The restart icon's opacity one frame on, moving at most 2 per second towards its target.
    static float StepRestartIcon(float current, float target, float dt);

    float TimeSinceLevelStart() const { return _timeSinceLevelStart; }
    bool CompleteButtonShown() const;
    bool CompleteButtonActive() const { return _completeActive; }
    bool NextLevelInteractable() const;
    bool RestartShown() const;
    float RestartIconOpacity() const { return _restartIconAlpha; }
    float SkipY() const;
    /// Stands in for the SDK's answer on rewarded adverts (tests of the skip button's timing).
    static bool (*rewardedAvailable)(const char* placement);

    static void Describe(FieldList<InGameHud>&) {}

private:
    void OnLevelStarted();
    void OnGameInput(bool hitGround);
    void OnMinimumBallsCollected();
    void OnAwaitingResultScreen();
    void OnLevelCompleted();
    void RefreshKeys();
    void OnKeysChanged(int keys);
    void SetRestartIcon(float alpha);

    GameUIManager* _ui = nullptr;
    Handle<Button> _restartButton;
    Handle<Button> _skipButton;
    Handle<Label> _levelText;
    Handle<Button> _forceNextLevelButton;
    Handle<ScrollLevelSlider> _scrollLevelSlider;
    Handle<GameObject> _keysGroup;
    Handle<Button> _completeButton;
    Handle<UiWorldAttachment> _completeButtonAttachment;
    Handle<UiWorldAttachment> _nextLevelAttachment;
    Handle<Image> _buttonRestartIcon;
    Handle<Image> _buttonHomeIcon;
    bool _showSkipAndRestartButtons = false;
    float _timeSinceLevelStart = 0.0f;
    bool _levelStarted = false;
    bool _forceCompleteButtonShown = false;
    bool _forceCompletionStarted = false;
    bool _completeActive = false;
    float _restartIconAlpha = 1.0f;
    bool _subscribed = false;
};

}  // namespace df
