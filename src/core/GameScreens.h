#pragma once

namespace df {

/// What the game manager asks of the screens over the level (the HUD and the result panels).
/// The screens live above the game core, so the manager reaches them through this face, found
/// as a service of the scene.
class GameScreens {
public:
    virtual ~GameScreens() = default;
    virtual void OnLevelStarted() = 0;
    virtual void SetLevelSliderHidden(bool hidden) = 0;
    /// Seconds from the finish to the result screen.
    virtual float WinAnimationTimeout() const = 0;
    virtual void PlayCarDriveOff(float delay) = 0;
    virtual void ShowRateApp() = 0;
    // The ways out of a stuck level: the restart panel before a ball is in, the HUD's complete
    // button after.
    virtual bool IsMainMenuShowing() const = 0;
    virtual bool IsForceRestartPanelShowing() const = 0;
    virtual void ShowForceRestartPanel() = 0;
    virtual void ShowForceCompleteLevelButton() = 0;
};

/// The victory flow that runs once a won level's finish animation is over.
class VictoryFlow {
public:
    virtual ~VictoryFlow() = default;
    virtual void OnLevelCompleted() = 0;
};

}  // namespace df
