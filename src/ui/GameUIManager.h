#pragma once

#include <memory>
#include <string>

#include "core/GameScreens.h"
#include "events/ScreenState.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"
#include "ui/ScreenManager.h"

namespace df {

class AudioSource;
class BlackPanel;
class Button;
class Canvas;
class ForceRestartPanel;
class GameObject;
class InGameHud;
class InteractionBlockerPopup;
class Label;
class LocalizedText;
class MainMenuPanel;
class PopupBackPanel;
class RateAppPanel;
class SandCityTeaserPanel;
class SettingsPanel;
class Shop;
class TutorialHud;

/// The game scene's UI: one canvas holding every panel (templates under assets/Panels/), the
/// screen manager that swaps the full-screen ones, the gem counters, and the choice at each
/// level start between the main menu and play.
class GameUIManager : public Component, public GameScreens, public ScreenState {
public:
    static constexpr const char* ScreenKeySettings = "settings";
    static constexpr const char* ScreenKeyWinCommon = "winCommon";
    static constexpr const char* ScreenKeyWinBonus = "winBonus";
    static constexpr const char* ScreenKeyShop = "shop";
    static constexpr const char* ScreenKeyChestRoom = "chestRoom";
    static constexpr const char* ScreenKeyLuckyBox = "luckyBox";
    static constexpr const char* ScreenKeyCityTeaser = "cityTeaser";
    static constexpr const char* TransitionKeyBlack = "black";
    static constexpr const char* TransitionKeyInstant = "instant";

    /// The finish countdown, seconds from the finish to the result screen.
    float winAnimationTimeout = 2.5f;
    TemplateRef hudPanel{"Panels/Hud"};
    TemplateRef resultPanel{"Panels/Result"};
    TemplateRef tutorialPanel{"Panels/Tutorial"};
    TemplateRef mainMenuPanel{"Panels/MainMenu"};
    TemplateRef settingsPanel{"Panels/Settings"};
    TemplateRef rateAppPanel{"Panels/RateApp"};
    TemplateRef interactionBlockerPanel{"Panels/InteractionBlocker"};
    TemplateRef cityTeaserPanel{"Panels/CityTeaser"};
    TemplateRef popupBackPanel{"Panels/PopupBack"};
    TemplateRef blackPanel{"Panels/Black"};
    TemplateRef forceRestartPanel{"Panels/ForceRestart"};
    TemplateRef debugPanel{"Panels/Debug"};
    TemplateRef shopPanel{"Panels/Shop"};
    /// Debug builds carry the testers' panel; a release build gets it with --debug-panel.
    static bool isDebugBuild;

    void Awake() override;
    void OnDestroy() override;

    // What the game manager asks of the screens.
    void OnLevelStarted() override;
    void SetLevelSliderHidden(bool hidden) override;
    float WinAnimationTimeout() const override { return winAnimationTimeout; }
    void PlayCarDriveOff(float delay) override;
    void ShowRateApp() override;
    bool IsScreenOpen() const override { return _screenManager && _screenManager->GetCurrentScreen() != nullptr; }
    /// The back key belongs to the menu, or to the screen over it, rather than to the level.
    bool IsMainMenuShowing() const override;
    bool IsForceRestartPanelShowing() const override;
    void ShowForceRestartPanel() override;
    void ShowForceCompleteLevelButton() override;
    /// The complete button was offered in this level (stuck after a ball was in).
    bool ForceCompleteOffered() const { return _forceCompleteOffered; }
    ForceRestartPanel* GetForceRestartPanel() const { return _forceRestart.Get(); }

    ScreenManager& GetScreenManager() { return *_screenManager; }
    /// The canvas rectangle in canvas units.
    Vec2 GetCanvasSize() const;
    Canvas* GetCanvas() const { return _canvas.Get(); }

    void MainScreenPlayClick();
    void HideScreenBlackAndStartNextLevel();
    void HideScreenBlackAndStartNextLevelWithMenu();
    void HideScreenBlackAndRestartLevel();
    void ShowCityScreen();
    void ShowSubscriptionPanel(const std::string& whereFrom);
    void ShowVipTrial(int trialState);
    void ShowSubscriptionActivatedPanel();
    bool HasSubscriptionPanel() const { return false; }
    void UpdateGemsText(int gems);
    void UpdateMainText(int gems);
    /// Tells the player that no advert can be shown now (a rewarded button was pressed).
    void ShowNoAdvertMessage();
    void PlayClickSound();

    /// The result panel after a won level, shown as the screen "winCommon".
    void ShowResult();
    bool ResultShowing() const;
    void PressNextLevel();
    void PressReplay();

    /// Opens a screen or popup by key for a look at it ("mainMenu", "hud", "settings", ...);
    /// false for an unknown key.
    bool ShowForPreview(const std::string& key);
    static const char* PreviewKeys();

    InGameHud* GetInGameHud() const { return _inGameHud.Get(); }
    TutorialHud* GetTutorialHud() const { return _tutorialHud.Get(); }
    MainMenuPanel* GetMainMenu() const { return _mainMenuPanel.Get(); }
    SettingsPanel* GetSettingsPanel() const { return _settingsPanel.Get(); }
    Shop* GetShop() const { return _shop.Get(); }
    RateAppPanel* GetRateAppPanel() const { return _rateAppPanel.Get(); }
    InteractionBlockerPopup* GetInteractionBlocker() const { return _interactionBlockerPopup.Get(); }
    PopupBackPanel* GetPopupBackPanel() const { return _popupBackPanel.Get(); }
    BlackPanel* GetBlackPanel() const { return _blackPanel.Get(); }
    SandCityTeaserPanel* GetCityTeaser() const { return _sandCityTeaserPanel.Get(); }

    static void Describe(FieldList<GameUIManager>& f);

private:
    class ResultScreen : public UiScreen {
    public:
        explicit ResultScreen(GameUIManager& ui) : _ui(ui) {}
        void Show() override;
        void Hide() override;

    private:
        GameUIManager& _ui;
    };

    void Build();
    void OnGemsChanged(int gems) { UpdateMainText(gems); }
    void OnVisualGemsChanged(int gems) { UpdateGemsText(gems); }

    std::unique_ptr<ScreenManager> _screenManager;
    std::unique_ptr<ResultScreen> _resultScreen;
    Handle<Canvas> _canvas;
    Handle<InGameHud> _inGameHud;
    Handle<TutorialHud> _tutorialHud;
    Handle<MainMenuPanel> _mainMenuPanel;
    Handle<SettingsPanel> _settingsPanel;
    Handle<Shop> _shop;
    Handle<RateAppPanel> _rateAppPanel;
    Handle<InteractionBlockerPopup> _interactionBlockerPopup;
    Handle<SandCityTeaserPanel> _sandCityTeaserPanel;
    Handle<PopupBackPanel> _popupBackPanel;
    Handle<BlackPanel> _blackPanel;
    Handle<GameObject> _result;
    Handle<LocalizedText> _resultTitleText;
    Handle<Label> _resultStars;
    Handle<Label> _resultGems;
    Handle<AudioSource> _driveOff;
    Handle<AudioSource> _jingle;
    Handle<AudioSource> _click;
    Handle<ForceRestartPanel> _forceRestart;
    bool _forceCompleteOffered = false;
};

}  // namespace df
