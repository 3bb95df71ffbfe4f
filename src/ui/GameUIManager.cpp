/*
 * Builds the game scene's user interface in code and then passes requests from the rest of the
 * game on to its panels. Awake() registers the services and calls Build(), which creates the
 * panels from templates, links them, registers screens and transitions with the screen manager,
 * runs the panels' Init() and hides what should not show yet. OnLevelStarted() then picks between
 * menu and play, and the methods for leaving a victory screen hand the level change to the screen
 * manager as a callback. A panel that could not be placed leaves an empty handle, so handles are
 * tested before use.
 */
#include "ui/GameUIManager.h"

#include "camera/CameraBallFollower.h"
#include "camera/ScrollLevelSlider.h"
#include "core/GameManager.h"
#include "persistence/MavloGameConfig.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiBuilder.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "sdk/Mavlo.h"
#include "ui/BlackPanel.h"
#include "ui/BonusWinPanel.h"
#include "ui/CarModelContent.h"
#include "ui/CarStandPanel.h"
#include "ui/GemsIncomePanel.h"
#include "ui/ForceRestartPanel.h"
#include "ui/InGameHud.h"
#include "ui/LoadingUI.h"
#include "ui/LocalizedText.h"
#include "ui/MainMenuPanel.h"
#include "ui/NewCarPanel.h"
#include "ui/PanelParts.h"
#include "ui/Popups.h"
#include "ui/PopupBackPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/WinPanel.h"
#include "progress/CarsData.h"
#include "shop/ScrollingContainer.h"
#include "shop/Shop.h"

namespace df {

static const ComponentRegistration<GameUIManager> kUi("GameUIManager", &GameUIManager::Describe);

#ifdef NDEBUG
// Read in Build(), so a change to it has to come before this component's Awake().
bool GameUIManager::isDebugBuild = false;
#else
bool GameUIManager::isDebugBuild = true;
#endif

void GameUIManager::Describe(FieldList<GameUIManager>& f) {
    f("winAnimationTimeout", &GameUIManager::winAnimationTimeout)("hudPanel", &GameUIManager::hudPanel);
    f("winPanel", &GameUIManager::winPanel)("bonusWinPanel", &GameUIManager::bonusWinPanel);
    f("newCarPanel", &GameUIManager::newCarPanel)("gemsIncomePanel", &GameUIManager::gemsIncomePanel);
    f("tutorialPanel", &GameUIManager::tutorialPanel);
    f("mainMenuPanel", &GameUIManager::mainMenuPanel)("settingsPanel", &GameUIManager::settingsPanel);
    f("rateAppPanel", &GameUIManager::rateAppPanel)("interactionBlockerPanel", &GameUIManager::interactionBlockerPanel);
    f("cityTeaserPanel", &GameUIManager::cityTeaserPanel)("popupBackPanel", &GameUIManager::popupBackPanel);
    f("blackPanel", &GameUIManager::blackPanel)("forceRestartPanel", &GameUIManager::forceRestartPanel);
    f("debugPanel", &GameUIManager::debugPanel)("shopPanel", &GameUIManager::shopPanel);
}

void GameUIManager::Awake() {
    // Registered under three types before Build(), so that code run while the panels are created
    // can already look them up.
    GetScene().RegisterService(*this);
    GetScene().RegisterService<GameScreens>(*this);
    GetScene().RegisterService<ScreenState>(*this, *this);
    Build();
}

// Leaves _screenManager null, which WinScreenShowing() and OnLevelStarted() test for.
void GameUIManager::OnDestroy() {
    // The screens go with the scene; nothing may call into them through the manager after.
    _screenManager.reset();
}

namespace {
// Creates a panel and returns the component wanted from it, or null. A missing template and a
// missing component are both logged with `what`; in the second case the panel object stays in the
// scene, though its handle is empty.
template <typename T>
T* Place(Scene& scene, const TemplateRef& ref, Transform& parent, const char* what) {
    const Template* t = ref.Get();
    if (!t) {
        Log::Error(std::string("The UI has no ") + what + " panel template");
        return nullptr;
    }
    GameObject* panel = scene.Instantiate(*t, &parent);
    T* part = panel ? panel->GetComponent<T>() : nullptr;
    if (panel && !part) Log::Error("Panel " + panel->Name() + " has no " + what + " component");
    return part;
}
}  // namespace

// The order matters: panels exist before they are linked, screens are registered before their
// Init(), and hiding comes after it. The new-car panel is placed after the victory screen it lies
// over, and the black panel comes last of the panels.
void GameUIManager::Build() {
    Scene& scene = GetScene();
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "Game UI", {1080, 1920}, 0.5f, 10);
    _canvas = canvas;
    Transform& root = canvas->GetTransform();
    // The HUD and the menu hug the screen's edges, so they keep clear of notches; full-screen
    // backdrops and centred cards lie on the whole canvas.
    RectTransform* safe = UiBuilder::Panel(canvas, UiRect::Fill(), "Safe Area");
    safe->GetGameObject().AddComponent<SafeArea>();

    _tutorialHud = Place<TutorialHud>(scene, tutorialPanel, safe->GetTransform(), "tutorial");
    _inGameHud = Place<InGameHud>(scene, hudPanel, safe->GetTransform(), "HUD");
    _mainMenuPanel = Place<MainMenuPanel>(scene, mainMenuPanel, safe->GetTransform(), "main menu");
    _popupBackPanel = Place<PopupBackPanel>(scene, popupBackPanel, root, "popup backdrop");

    // The victory screens over the level; the new-car panel opens over the victory screen.
    _winPanel = Place<WinPanel>(scene, winPanel, root, "victory");
    _bonusWinPanel = Place<BonusWinPanel>(scene, bonusWinPanel, root, "bonus victory");
    _newCarPanel = Place<NewCarPanel>(scene, newCarPanel, root, "new-car");
    // The car model sits on the victory panel's object while the new-car panel comes from another
    // template, so the links are made here, once both exist. The stand and the new-car panel are
    // given the same model.
    if (WinPanel* w = _winPanel.Get()) {
        auto* model = w->GetGameObject().GetComponent<CarModelContent>();
        if (NewCarPanel* n = _newCarPanel.Get()) n->carModelContent = model;
        if (CarStandPanel* stand = w->carStandPanel.Get()) {
            stand->carModelContent = model;
            stand->newCarPanel = _newCarPanel.Get();
        }
    }

    // Not registered as a screen below, so its own Init() hides it and the screen manager takes no
    // part in it.
    if (const Template* t = forceRestartPanel.Get())
        if (GameObject* panel = scene.Instantiate(*t, &root)) {
            _forceRestart = panel->GetComponent<ForceRestartPanel>();
            if (ForceRestartPanel* p = _forceRestart.Get()) p->Init();
            else Log::Error("Panel " + panel->Name() + " has no ForceRestartPanel component");
        }

    _settingsPanel = Place<SettingsPanel>(scene, settingsPanel, root, "settings");
    _shop = Place<Shop>(scene, shopPanel, root, "shop");
    _sandCityTeaserPanel = Place<SandCityTeaserPanel>(scene, cityTeaserPanel, root, "city teaser");
    _rateAppPanel = Place<RateAppPanel>(scene, rateAppPanel, root, "rate-the-app");
    _interactionBlockerPopup = Place<InteractionBlockerPopup>(scene, interactionBlockerPanel, root, "interaction blocker");
    _gemsIncomePanel = Place<GemsIncomePanel>(scene, gemsIncomePanel, root, "gems income");
    // No handle is kept, and Place() is not used, so a missing template goes by without an error.
    if (const Template* t = isDebugBuild ? debugPanel.Get() : nullptr) scene.Instantiate(*t, &root);
    _blackPanel = Place<BlackPanel>(scene, blackPanel, root, "black");

    // Panels that could not be placed are left out, so their keys are not registered with the
    // screen manager.
    _screenManager = std::make_unique<ScreenManager>();
    if (SettingsPanel* p = _settingsPanel.Get()) _screenManager->RegisterScreen(ScreenKeySettings, *p);
    if (Shop* p = _shop.Get()) _screenManager->RegisterScreen(ScreenKeyShop, *p);
    if (WinPanel* p = _winPanel.Get()) _screenManager->RegisterScreen(ScreenKeyWinCommon, *p);
    if (BonusWinPanel* p = _bonusWinPanel.Get()) _screenManager->RegisterScreen(ScreenKeyWinBonus, *p);
    if (SandCityTeaserPanel* p = _sandCityTeaserPanel.Get()) _screenManager->RegisterScreen(ScreenKeyCityTeaser, *p);
    // Without a black panel the same key gets an instant transition, so the HideScreenBlack
    // methods need no case of their own.
    if (BlackPanel* b = _blackPanel.Get())
        _screenManager->RegisterTransition(TransitionKeyBlack, std::make_shared<BlackPanelScreenTransition>(*b));
    else
        _screenManager->RegisterTransition(TransitionKeyBlack, std::make_shared<InstantScreenTransition>());
    _screenManager->RegisterTransition(TransitionKeyInstant, std::make_shared<InstantScreenTransition>());

    if (TutorialHud* t = _tutorialHud.Get()) t->Init();
    if (InGameHud* h = _inGameHud.Get()) h->Init(*this);
    if (MainMenuPanel* m = _mainMenuPanel.Get()) m->Init(*this);
    if (SettingsPanel* s = _settingsPanel.Get()) s->Init(*this);
    if (WinPanel* w = _winPanel.Get()) w->Init(*this);
    if (BonusWinPanel* b = _bonusWinPanel.Get()) b->Init(*this);
    if (Shop* s = _shop.Get()) s->Init(*this);
    if (SandCityTeaserPanel* c = _sandCityTeaserPanel.Get()) c->Init(*this);

    // Everything but the HUD starts hidden; the level start decides what shows.
    if (MainMenuPanel* m = _mainMenuPanel.Get()) m->HideImmediately();
    if (SettingsPanel* s = _settingsPanel.Get()) s->GetGameObject().SetActive(false);
    if (Shop* s = _shop.Get()) s->GetGameObject().SetActive(false);
    if (SandCityTeaserPanel* c = _sandCityTeaserPanel.Get()) c->GetGameObject().SetActive(false);
    if (RateAppPanel* r = _rateAppPanel.Get()) r->GetGameObject().SetActive(false);
    if (InteractionBlockerPopup* b = _interactionBlockerPopup.Get()) b->GetGameObject().SetActive(false);
    if (PopupBackPanel* p = _popupBackPanel.Get()) p->GetGameObject().SetActive(false);
    if (TutorialHud* t = _tutorialHud.Get()) t->Hide();

    if (GameManager* gm = scene.FindService<GameManager>()) {
        // Sets the first value by hand, as the subscriptions below report later changes.
        UpdateGemsText(gm->GetData().GetGemCount());
        gm->GetData().OnGemCountChanged().Add(this, &GameUIManager::OnGemsChanged);
        gm->GetVisualData().OnGemCountChanged.Add(this, &GameUIManager::OnVisualGemsChanged);
    }

    // Each sound gets a source of its own, so the jingle and the drive-off can play over each
    // other.
    auto* sounds = scene.CreateObject("UI Sounds", &GetTransform());
    _driveOff = sounds->AddComponent<AudioSource>();
    _driveOff->SetClip(SoundLibrary::Get("drive_off"));
    _jingle = sounds->AddComponent<AudioSource>();
    _jingle->SetClip(SoundLibrary::Get("level_complete"));
    _click = sounds->AddComponent<AudioSource>();
    _click->SetClip(SoundLibrary::Get("toggle_click"));
}

Vec2 GameUIManager::GetCanvasSize() const {
    Canvas* c = _canvas.Get();
    return c ? c->Size() : Vec2{};
}

// Chooses what a level opens with, the first match winning: VIP income to collect brings the menu;
// instant play, or level 0 when not restarted, goes straight to play; a restart, a forced menu or
// workflow 0 brings the menu. A restarted level 0 without instant play thus opens with the menu.
// The loop that clears victory screens relies on the instant transition having removed the screen
// by the time the call returns, or its condition would stay true.
void GameUIManager::OnLevelStarted() {
    // A level started while a victory screen still shows (a tool jumping levels) leaves it behind.
    while (_screenManager && WinScreenShowing()) _screenManager->HideCurrentScreen(TransitionKeyInstant);
    if (BlackPanel* b = _blackPanel.Get()) b->FadeIn();
    // Allows the force-complete button to be offered once more in the new level.
    _forceCompleteOffered = false;
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!gm) return;
    const SessionData& session = gm->sessionData;
    // Called before the branches, so the setting is consumed even when VIP income decides the
    // outcome.
    bool instantPlay = GameLogicUtil::ConsumeInstantPlaySetting();
    int vipIncome = GameLogicUtil::CalculateSubscriptionDailyIncome();
    if (vipIncome > 0) {
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->Show();
        Log::Info("VIP income to collect: " + std::to_string(vipIncome));
    } else if (instantPlay || (session.Level == 0 && !session.LevelRestarted)) {
        MainScreenPlayClick();
    } else if (session.LevelRestarted || session.ForceShowMenu || Mavlo::gameConfig()->levelCompletionWorkflow == 0) {
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->Show();
    }
    AudioMixer::Main().TransitionToSnapshot("Normal", 0.5f);
}

// Also called without a click, by OnLevelStarted() and ShowForPreview(); hence the check that the
// menu is active before closing it.
void GameUIManager::MainScreenPlayClick() {
    if (MainMenuPanel* m = _mainMenuPanel.Get(); m && m->IsActive()) m->SetMainScreenActive(false, true, 4.0f);
    if (InGameHud* h = _inGameHud.Get()) h->Show();
    if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GetVisualData().Sync();
}

// The level change is a callback, so the screen manager decides when it runs within the black
// transition. Offset 0 goes to the stored level as it stands, and HideScreenBlackAndRestartLevel()
// passes -1 for the one before it: with 5 stored, these are 5 and 4.
void GameUIManager::HideScreenBlackAndStartNextLevel() {
    _screenManager->HideCurrentScreen(TransitionKeyBlack, [this] {
        if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(0, false);
    });
}

void GameUIManager::HideScreenBlackAndStartNextLevelWithMenu() {
    _screenManager->HideCurrentScreen(TransitionKeyBlack, [this] {
        if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(0, true);
    });
}

void GameUIManager::HideScreenBlackAndRestartLevel() {
    _screenManager->HideCurrentScreen(TransitionKeyBlack, [this] {
        if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(-1, false);
    });
}

// Closes a victory screen but leaves any other open screen alone; PressNextLevel() closes
// whichever screen is current.
void GameUIManager::StartNextLevel() {
    auto next = [this] {
        if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(0, false);
    };
    if (WinScreenShowing()) _screenManager->HideCurrentScreen(TransitionKeyInstant, next);
    else next();
}

void GameUIManager::ShowCityScreen() { LoadingUI::LoadSceneWithLoader(TargetScene::SandCity); }

void GameUIManager::ShowSubscriptionPanel(const std::string& whereFrom) {
    Log::Info("No subscription panel in this build (asked from " + whereFrom + ")");
}

void GameUIManager::ShowVipTrial(int trialState) {
    if (Mavlo::gameConfig()->vipEnabled != 1) {
        Log::Info("VIP is disabled");
        return;
    }
    Log::Info("No VIP trial panel in this build (trial state " + std::to_string(trialState) + ")");
}

void GameUIManager::ShowSubscriptionActivatedPanel() { Log::Info("No subscription-activated panel in this build"); }

// Reaches both victory panels and the menu, while UpdateMainText() changes the menu alone.
void GameUIManager::UpdateGemsText(int gems) {
    if (BonusWinPanel* b = _bonusWinPanel.Get()) b->UpdateGems(gems);
    if (WinPanel* w = _winPanel.Get()) w->UpdateGems(gems);
    if (MainMenuPanel* m = _mainMenuPanel.Get()) m->UpdateGems(gems);
}

void GameUIManager::UpdateMainText(int gems) {
    if (MainMenuPanel* m = _mainMenuPanel.Get()) m->UpdateGems(gems);
}

void GameUIManager::ShowNoAdvertMessage() {
    if (InteractionBlockerPopup* b = _interactionBlockerPopup.Get()) b->ShowStatic(2.0f, "messages_popup_label_no_advert");
}

void GameUIManager::PlayClickSound() {
    if (AudioSource* s = _click.Get()) s->Play();
}

// Finds the slider by its child name in the HUD, so renaming it in the template would turn this
// into a silent no-op, as a missing HUD does.
void GameUIManager::SetLevelSliderHidden(bool hidden) {
    if (GameObject* hud = _inGameHud ? &_inGameHud->GetGameObject() : nullptr)
        if (Transform* t = hud->GetTransform().Find("Level Slider"))
            if (auto* s = t->GetGameObject().GetComponent<ScrollLevelSlider>()) s->SetHidden(hidden);
}

bool GameUIManager::WinScreenShowing() const {
    if (!_screenManager) return false;
    UiScreen* current = _screenManager->GetCurrentScreen();
    // The casts matter when a panel has several base classes: its UiScreen part can lie at another
    // address than the panel itself. Testing `current` first keeps an empty handle from matching
    // when no screen is open, as null would equal null.
    return current && (current == static_cast<UiScreen*>(_winPanel.Get()) || current == static_cast<UiScreen*>(_bonusWinPanel.Get()));
}

void GameUIManager::PressNextLevel() {
    if (WinPanel* w = _winPanel.Get(); w && w->IsShowing()) w->ContinueAtOnce();
    if (BonusWinPanel* b = _bonusWinPanel.Get(); b && b->IsShowing()) b->ContinueAtOnce();
    auto next = [this] {
        if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(0, false);
    };
    // The current screen is looked up after ContinueAtOnce(), so the choice here rests on what
    // that call left open.
    if (_screenManager->GetCurrentScreen()) _screenManager->HideCurrentScreen(TransitionKeyInstant, next);
    else next();
}

void GameUIManager::PlayLevelCompleteJingle() {
    if (AudioSource* j = _jingle.Get()) j->Play();
}

void GameUIManager::PlayCarDriveOff(float delay) {
    if (AudioSource* s = _driveOff.Get()) s->PlayDelayed(delay);
}

// Broader than its name: also true whenever IsScreenOpen() is, even with the menu itself closed.
bool GameUIManager::IsMainMenuShowing() const {
    MainMenuPanel* m = _mainMenuPanel.Get();
    return (m && m->IsActive()) || IsScreenOpen();
}

bool GameUIManager::IsForceRestartPanelShowing() const {
    ForceRestartPanel* p = _forceRestart.Get();
    return p && p->IsShowing();
}

void GameUIManager::ShowForceRestartPanel() {
    if (ForceRestartPanel* p = _forceRestart.Get()) p->Show();
}

void GameUIManager::ShowForceCompleteLevelButton() {
    // During a victory screen the call returns before the flag is set, so the offer can still be
    // made later in the level; once made, it is not repeated until OnLevelStarted() resets the
    // flag.
    if (_forceCompleteOffered || WinScreenShowing()) return;
    _forceCompleteOffered = true;
    Log::Info("Offering to complete the stuck level");
    if (InGameHud* h = _inGameHud.Get()) h->ShowForceCompleteLevelButton();
}

// Falls back to the SDK's own popup when the panel could not be placed.
void GameUIManager::ShowRateApp() {
    if (RateAppPanel* r = _rateAppPanel.Get()) r->Show();
    else Mavlo::showCustomRateAppPopup(0);
}

const char* GameUIManager::PreviewKeys() {
    return "mainMenu, hud, tutorial, settings, shop, shop1, shop2, shop3, winCommon, winBonus, cityTeaser, rateApp, blocker, loading, sandCity";
}

// Fills the live session data as a finished level would, then shows the screen at once, so a
// preview overwrites what the running session held. A common win gets the next target car, with
// equal old and new progress; a bonus win goes without one.
void GameUIManager::PreviewVictory(bool bonus) {
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!gm) return;
    SessionData& session = gm->sessionData;
    // Two stars: the look shows every button a win can bring, the replay for a third star too.
    session.StarsForLevel = bonus ? 0 : 2;
    session.LevelGemsReward = GameLogicUtil::EvalBaseRewardForLevel(bonus, 40);
    session.ShowNewCarAnimation = false;
    session.TargetCar = nullptr;
    if (CarsData* cars = gm->GetData().GetCarsData(); cars && !bonus) {
        CarData& car = cars->GetNextTargetCar();
        session.TargetCar = &car;
        session.CarUnlocking = car.GetState() == CarDataState::LOCKED;
        session.CarLevel = car.GetLevel();
        session.CarPrevLevelProgress = session.CarLevelProgress = car.GetCurrentProgressRatio();
    }
    _screenManager->ShowScreen(bonus ? ScreenKeyWinBonus : ScreenKeyWinCommon, TransitionKeyInstant, false);
}

// Returns true for a key it handles, even if the panel behind it is missing; unknown keys give
// false, as does a shop key when there is no shop.
bool GameUIManager::ShowForPreview(const std::string& key) {
    if (key == "tutorial") return true;  // the first level opens with it
    if (key == "hud") {
        if (TutorialHud* t = _tutorialHud.Get()) t->Hide();
        MainScreenPlayClick();
        return true;
    }
    if (key == "mainMenu") {
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->Show();
        if (TutorialHud* t = _tutorialHud.Get()) t->Hide();
        return true;
    }
    if (key == ScreenKeySettings) {
        // The settings are opened through the menu's own click handler, so the menu is shown
        // first.
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->Show();
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->OnSettingsClick();
        return true;
    }
    if (key.rfind(ScreenKeyShop, 0) == 0 && key.size() <= 5 && _shop) {
        // "shop" opens it as the menu's button does; "shop1".."shop3" turn to that page.
        int page = key.size() == 5 ? key[4] - '0' : -1;
        // "shop" gives -1 and opens without turning a page, "shop2" gives 2, and "shop7" gives 7,
        // which is refused. Index 4 is the digit as long as ScreenKeyShop has four characters.
        if (page > 3) return false;
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->Show();
        if (TutorialHud* t = _tutorialHud.Get()) t->Hide();
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->OnBallsClick();
        if (page >= 0)
            if (ScrollingContainer* pager = _shop->Pager()) pager->OpenPageInstantly(page);
        return true;
    }
    if (key == ScreenKeyWinCommon || key == ScreenKeyWinBonus) {
        if (MainMenuPanel* m = _mainMenuPanel.Get()) m->HideImmediately();
        if (TutorialHud* t = _tutorialHud.Get()) t->Hide();
        PreviewVictory(key == ScreenKeyWinBonus);
        return true;
    }
    if (key == ScreenKeyCityTeaser) {
        _screenManager->ShowScreen(ScreenKeyCityTeaser, TransitionKeyInstant, false);
        return true;
    }
    if (key == "rateApp") {
        ShowRateApp();
        return true;
    }
    if (key == "blocker") {
        if (InteractionBlockerPopup* b = _interactionBlockerPopup.Get()) b->ShowLoading(0, "messages_popup_label_connecting");
        return true;
    }
    return false;
}

}  // namespace df
