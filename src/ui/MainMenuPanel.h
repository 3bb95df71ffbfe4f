#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Button;
class CanvasGroup;
class GameObject;
class GameUIManager;
class Label;

/// The menu over the level before play: title, level number, gems, and the way to the settings,
/// the ball shop, the sand city (locked until its level) and VIP. A drag on the sand starts play.
class MainMenuPanel : public Component {
public:
    void Init(GameUIManager& ui);
    void Show();
    /// Fades the menu in or out; timeRatio is the reciprocal of the fade's seconds.
    void SetMainScreenActive(bool active, bool showInGameHud, float timeRatio);
    void HideImmediately();
    bool IsActive() const;
    bool IsFading() const { return _fading; }
    void UpdateGems(int gems);
    void TryShowVipButton();

    void OnSettingsClick();
    void OnBallsClick();
    void OnCityClick();
    void OnVipClick();

    bool CityLocked() const;
    bool CityBadgeShown() const;
    bool VipButtonShown() const;
    const std::string& CityLockedText() const;
    const std::string& GemsText() const;

    void Update() override;

    static void Describe(FieldList<MainMenuPanel>&) {}

private:
    void OnLevelStarted();
    void SetOpacity(float alpha);
    GameUIManager* _ui = nullptr;
    Handle<Button> _settingsButton;
    Handle<Button> _cityButton;
    Handle<Button> _cityButtonLocked;
    Handle<Label> _cityButtonLockedInfo;
    Handle<GameObject> _cityButtonNotification;
    Handle<Button> _ballsButton;
    Handle<Button> _buttonVip;
    Handle<Label> _levelText;
    Handle<Label> _gemsAmount;
    Handle<CanvasGroup> _group;
    bool _subscribed = false;
    bool _fading = false;
    bool _fadeActive = false;
    bool _fadeShowHud = false;
    float _fadeRatio = 4.0f;
    float _fadeI = 0.0f;
};

}  // namespace df
