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
class BonusWinPanel;
class Button;
class Canvas;
class ForceRestartPanel;
class GameObject;
class GemsIncomePanel;
class InGameHud;
class InteractionBlockerPopup;
class Label;
class LocalizedText;
class MainMenuPanel;
class NewCarPanel;
class PopupBackPanel;
class RateAppPanel;
class SandCityTeaserPanel;
class SettingsPanel;
class Shop;
class TutorialHud;
class WinPanel;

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
    TemplateRef winPanel{"Panels/Win"};
    TemplateRef bonusWinPanel{"Panels/BonusWin"};
    TemplateRef newCarPanel{"Panels/New Car"};
    TemplateRef gemsIncomePanel{"Panels/Gems Income"};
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
    /// Leaves the victory screen under it (the shop was opened from it) and plays on.
    void StartNextLevel();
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

    /// A victory screen ("winCommon" or "winBonus") is up.
    bool WinScreenShowing() const;
    /// The victory screen's next level at once, its gems paid without the flight and no fade:
    /// for the tools that play level after level (a screen still on its way is left behind).
    void PressNextLevel();
    void PlayLevelCompleteJingle();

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
    WinPanel* GetWinPanel() const { return _winPanel.Get(); }
    BonusWinPanel* GetBonusWinPanel() const { return _bonusWinPanel.Get(); }
    NewCarPanel* GetNewCarPanel() const { return _newCarPanel.Get(); }
    GemsIncomePanel* GetGemsIncomePanel() const { return _gemsIncomePanel.Get(); }

    static void Describe(FieldList<GameUIManager>& f);

private:
    /// Fills the session as a won level would, for a look at a victory screen on its own.
    void PreviewVictory(bool bonus);

    void Build();
    void OnGemsChanged(int gems) { UpdateMainText(gems); }
    void OnVisualGemsChanged(int gems) { UpdateGemsText(gems); }

    std::unique_ptr<ScreenManager> _screenManager;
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
    Handle<WinPanel> _winPanel;
    Handle<BonusWinPanel> _bonusWinPanel;
    Handle<NewCarPanel> _newCarPanel;
    Handle<GemsIncomePanel> _gemsIncomePanel;
    Handle<AudioSource> _driveOff;
    Handle<AudioSource> _jingle;
    Handle<AudioSource> _click;
    Handle<ForceRestartPanel> _forceRestart;
    bool _forceCompleteOffered = false;
};

}  // namespace df
