#pragma once

#include "core/GameScreens.h"
#include "events/ScreenState.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class AudioSource;
class ForceRestartPanel;
class Button;
class Canvas;
class GameObject;
class Label;
class LocalizedText;
class ScrollLevelSlider;

/// The game scene's screens: the in-level HUD (level number, restart) and the result panel
/// that follows a won level (stars, next level, replay). The panels are templates under
/// assets/Panels/; this class only wires their buttons and fills their texts.
class GameUIManager : public Component, public GameScreens, public ScreenState {
public:
    /// The finish countdown, seconds from the finish to the result screen.
    float winAnimationTimeout = 2.5f;
    TemplateRef hudPanel{"Panels/Hud"};
    TemplateRef resultPanel{"Panels/Result"};
    TemplateRef forceRestartPanel{"Panels/ForceRestart"};
    TemplateRef debugPanel{"Panels/Debug"};
    /// Debug builds carry the testers' panel; a release build gets it with --debug-panel.
    static bool isDebugBuild;

    void Awake() override;
    void OnLevelStarted() override;
    void ShowResult();
    bool ResultShowing() const;
    bool IsScreenOpen() const override { return ResultShowing(); }
    void SetLevelSliderHidden(bool hidden) override;
    float WinAnimationTimeout() const override { return winAnimationTimeout; }
    void PlayCarDriveOff(float delay) override;
    void ShowRateApp() override;
    bool IsMainMenuShowing() const override { return false; }
    bool IsForceRestartPanelShowing() const override;
    void ShowForceRestartPanel() override;
    void ShowForceCompleteLevelButton() override;
    /// The complete button was offered in this level (stuck after a ball was in).
    bool ForceCompleteOffered() const { return _forceCompleteOffered; }
    ForceRestartPanel* GetForceRestartPanel() const { return _forceRestart.Get(); }

    /// The buttons of the result panel, for tests and replays that press them.
    void PressNextLevel();
    void PressReplay();

    static void Describe(FieldList<GameUIManager>& f);

private:
    void Build();
    Handle<Canvas> _canvas;
    Handle<Label> _levelText;
    Handle<Button> _restart;
    Handle<ScrollLevelSlider> _levelSlider;
    Handle<GameObject> _result;
    Handle<Label> _resultTitle;
    Handle<LocalizedText> _resultTitleText;
    Handle<Label> _resultStars;
    Handle<Label> _resultGems;
    Handle<AudioSource> _driveOff;
    Handle<AudioSource> _jingle;
    Handle<ForceRestartPanel> _forceRestart;
    bool _forceCompleteOffered = false;
};

}  // namespace df
