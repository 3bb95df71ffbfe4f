/*
 * Runs the start menu: finds its parts by path, fades them as one CanvasGroup and passes clicks on
 * to the GameUIManager. Init has to come first, as it stores the manager, fills the handles and
 * hooks the clicks and the LevelStarted event. From then on each level start rewrites the level
 * text and decides which buttons show. SetMainScreenActive only records a fade's direction, speed
 * and HUD flag; Update then moves the alpha frame by frame and does the closing work.
 */
#include "ui/MainMenuPanel.h"

#include "city/SandCityLogic.h"
#include "core/GameManager.h"
#include "persistence/MavloGameConfig.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "ui/GameUIManager.h"
#include "ui/InGameHud.h"
#include "ui/PanelParts.h"

namespace df {

static const ComponentRegistration<MainMenuPanel> kMenu("MainMenuPanel", &MainMenuPanel::Describe);

void MainMenuPanel::Init(GameUIManager& ui) {
    _ui = &ui;
    GameObject* self = &GetGameObject();
    _settingsButton = PanelPart<Button>(self, "Settings", "settings button");
    _cityButton = PanelPart<Button>(self, "City", "city button");
    _cityButtonLocked = PanelPart<Button>(self, "City Locked", "locked city button");
    _cityButtonLockedInfo = PanelPart<Label>(self, "City Locked/Info", "locked city text");
    _cityButtonNotification = PanelObject(self, "City/Badge");
    _ballsButton = PanelPart<Button>(self, "Balls", "balls button");
    _buttonVip = PanelPart<Button>(self, "VIP", "VIP button");
    _levelText = PanelPart<Label>(self, "Level Text", "level label");
    _gemsAmount = PanelPart<Label>(self, "Gems/Amount", "gems label");
    CanvasGroup* group = self->GetComponent<CanvasGroup>();
    _group = group ? group : self->AddComponent<CanvasGroup>();
    if (Button* b = _settingsButton.Get()) b->onClick.Add([this] { OnSettingsClick(); });
    if (Button* b = _cityButton.Get()) b->onClick.Add([this] { OnCityClick(); });
    if (Button* b = _ballsButton.Get()) b->onClick.Add([this] { OnBallsClick(); });
    if (Button* b = _buttonVip.Get()) b->onClick.Add([this] { OnVipClick(); });
    // _subscribed keeps a second Init from adding the level handler twice. It is set only when a
    // GameManager was found, so a later Init can still subscribe if the first one ran without it.
    if (GameManager* gm = GetScene().FindService<GameManager>(); gm && !_subscribed) {
        gm->GetEvents().LevelStarted.Add(this, &MainMenuPanel::OnLevelStarted);
        _subscribed = true;
    }
}

bool MainMenuPanel::IsActive() const { return GetGameObject().ActiveSelf(); }
bool MainMenuPanel::CityLocked() const {
    Button* b = _cityButtonLocked.Get();
    return b && b->GetGameObject().ActiveSelf();
}
bool MainMenuPanel::CityBadgeShown() const {
    GameObject* g = _cityButtonNotification.Get();
    // The badge sits under the City button, so it counts as shown only while that button is active
    // too; ActiveSelf alone could still be true under a hidden button.
    return g && g->ActiveInHierarchy();
}
bool MainMenuPanel::VipButtonShown() const {
    Button* b = _buttonVip.Get();
    return b && b->GetGameObject().ActiveSelf();
}
const std::string& MainMenuPanel::CityLockedText() const {
    static const std::string none;
    Label* l = _cityButtonLockedInfo.Get();
    return l ? l->text : none;
}
const std::string& MainMenuPanel::GemsText() const {
    static const std::string none;
    Label* l = _gemsAmount.Get();
    return l ? l->text : none;
}

void MainMenuPanel::OnLevelStarted() {
    GameManager* gm = GetScene().FindService<GameManager>();
    int level = gm ? gm->sessionData.Level : 0;
    if (Label* t = _levelText.Get()) t->text = GameLogicUtil::FillLevelText(level, gm && gm->sessionData.IsBonusLevel);
    int u = GameLogicUtil::GetSandCityUnlockLevelSmart();
    // One of the two city buttons shows, not both. With u = 4, a level value of 3 keeps the locked
    // one and 4 opens the city; the locked text names u + 1, here 5.
    bool open = level >= u;
    if (Button* b = _cityButton.Get()) b->GetGameObject().SetActive(open);
    if (Button* b = _cityButtonLocked.Get()) b->GetGameObject().SetActive(!open);
    SetShown(_cityButtonNotification.Get(), open && SandCityLogic::HaveReasonToVisitSandCity());
    if (!open)
        if (Label* l = _cityButtonLockedInfo.Get())
            l->text = Mavlo::getLocalizedString("menu_screen_button_city_locked1", std::to_string(u + 1));
    // The shop is a screen of its own; until the game has one the button is not offered.
    if (Button* b = _ballsButton.Get()) b->GetGameObject().SetActive(_ui && _ui->GetScreenManager().HasScreen(GameUIManager::ScreenKeyShop));
    TryShowVipButton();
}

void MainMenuPanel::TryShowVipButton() {
    Button* vip = _buttonVip.Get();
    if (Mavlo::gameConfig()->vipEnabled != 1) {
        Log::Info("VIP is disabled");
        if (vip) vip->GetGameObject().SetActive(false);
        return;
    }
    GameManager* gm = GetScene().FindService<GameManager>();
    int level = gm ? gm->sessionData.Level : 0;
    // With a start level of 3, a level value of 2 hides the button and 3 shows it, unless a
    // subscription is already active.
    bool show = level >= Mavlo::gameConfig()->mainMenuVipButtonStartsFromLevel && !GameLogicUtil::IsSubscriptionActive();
    // The VIP offer lives on the subscription panel; without one the button would lead nowhere.
    show = show && _ui && _ui->HasSubscriptionPanel();
    if (vip) vip->GetGameObject().SetActive(show);
}

void MainMenuPanel::UpdateGems(int gems) {
    if (Label* l = _gemsAmount.Get()) l->text = GameLogicUtil::FormatAmount(gems);
}

void MainMenuPanel::SetOpacity(float alpha) {
    if (CanvasGroup* g = _group.Get()) g->alpha = alpha;
}

void MainMenuPanel::Show() {
    GetGameObject().SetActive(true);
    SetMainScreenActive(true, false, 4.0f);
}

void MainMenuPanel::SetMainScreenActive(bool active, bool showInGameHud, float timeRatio) {
    if (active) {
        GetGameObject().SetActive(true);
        if (_ui && _ui->GetInGameHud()) _ui->GetInGameHud()->Hide();
        // Checked again on each fade-in, because a subscription may have begun since the level
        // started.
        TryShowVipButton();
    }
    // Each call restarts the fade from alpha 0 or 1 and replaces the settings of one still
    // running. A timeRatio of 4 takes about 0.25 s, 12 about 0.08 s.
    _fading = true;
    _fadeActive = active;
    _fadeShowHud = showInGameHud;
    _fadeRatio = timeRatio;
    _fadeI = 0.0f;
    SetOpacity(active ? 0.0f : 1.0f);
    // While it leaves, fingers go through to the level.
    if (CanvasGroup* g = _group.Get()) g->blocksRaycasts = active;
}

void MainMenuPanel::HideImmediately() {
    // Drops a running fade together with its closing step, so that fade no longer brings up the
    // HUD. The alpha goes back to 1 for the next time the object is activated.
    _fading = false;
    SetOpacity(1.0f);
    GetGameObject().SetActive(false);
}

void MainMenuPanel::Update() {
    if (!_fading) return;
    // The alpha is set before the progress moves on, so the first step applies the starting value.
    // With ratio 4 and frames of 0.1 s, progress goes 0, 0.4, 0.8, 1.2 and the third Update ends
    // the fade.
    SetOpacity(_fadeActive ? _fadeI : 1.0f - _fadeI);
    _fadeI += GetTime().UnscaledDeltaTime() * _fadeRatio;
    if (_fadeI < 1.0f) return;
    _fading = false;
    if (!_fadeActive) {
        GetGameObject().SetActive(false);
        if (_fadeShowHud && _ui && _ui->GetInGameHud()) _ui->GetInGameHud()->Show();
    }
    SetOpacity(1.0f);
    if (CanvasGroup* g = _group.Get()) g->blocksRaycasts = true;
}

void MainMenuPanel::OnSettingsClick() {
    if (!_ui) return;
    GameUIManager* ui = _ui;
    // The two callbacks are a pair: the first fades the menu out in a twelfth of a second and
    // hides the tutorial, the second brings both back.
    ui->GetScreenManager().ShowScreen(
        GameUIManager::ScreenKeySettings, GameUIManager::TransitionKeyInstant,
        [this, ui] {
            SetMainScreenActive(false, false, 12.0f);
            if (TutorialHud* t = ui->GetTutorialHud()) t->Hide();
        },
        [this, ui] {
            if (TutorialHud* t = ui->GetTutorialHud()) t->Show();
            Show();
        },
        false);
}

void MainMenuPanel::OnBallsClick() {
    // Asked again here, because the button's visibility was settled when the level started.
    if (!_ui || !_ui->GetScreenManager().HasScreen(GameUIManager::ScreenKeyShop)) return;
    _ui->GetScreenManager().ShowScreen(GameUIManager::ScreenKeyShop, GameUIManager::TransitionKeyInstant,
                                       [this] { SetMainScreenActive(false, false, 4.0f); }, {}, false);
}

void MainMenuPanel::OnCityClick() {
    if (_ui) _ui->ShowCityScreen();
}

void MainMenuPanel::OnVipClick() {
    if (_ui) _ui->ShowSubscriptionPanel("main_menu_button");
}

}  // namespace df
