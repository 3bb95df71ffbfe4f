#include "ui/GameUIManager.h"

#include "camera/CameraBallFollower.h"
#include "camera/ScrollLevelSlider.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiBuilder.h"
#include "platform/scene/Template.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "ui/ForceRestartPanel.h"
#include "ui/LocalizedText.h"

namespace df {

static const ComponentRegistration<GameUIManager> kUi("GameUIManager", &GameUIManager::Describe);

#ifdef NDEBUG
bool GameUIManager::isDebugBuild = false;
#else
bool GameUIManager::isDebugBuild = true;
#endif

void GameUIManager::Describe(FieldList<GameUIManager>& f) {
    f("winAnimationTimeout", &GameUIManager::winAnimationTimeout)("hudPanel", &GameUIManager::hudPanel);
    f("resultPanel", &GameUIManager::resultPanel)("forceRestartPanel", &GameUIManager::forceRestartPanel);
    f("debugPanel", &GameUIManager::debugPanel);
}

void GameUIManager::Awake() {
    GetScene().RegisterService(*this);
    GetScene().RegisterService<GameScreens>(*this);
    GetScene().RegisterService<ScreenState>(*this, *this);
    Build();
}

namespace {
/// The component T on the panel's object at `path` ("Result/Next"); logged when it is missing,
/// so a designer who renamed a part of a panel hears which one.
template <typename T>
T* PanelPart(GameObject* panel, const std::string& path, const char* what) {
    Transform* t = panel ? panel->GetTransform().Find(path) : nullptr;
    T* part = t ? t->GetGameObject().GetComponent<T>() : nullptr;
    if (panel && !part) Log::Error("Panel " + panel->Name() + " has no " + what + " at \"" + path + "\"");
    return part;
}
}  // namespace

void GameUIManager::Build() {
    Scene& scene = GetScene();
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "Game UI", {1080, 1920}, 0.5f, 10);
    _canvas = canvas;
    GameObject* hud = nullptr;
    if (const Template* t = hudPanel.Get()) hud = scene.Instantiate(*t, &canvas->GetTransform());
    _levelText = PanelPart<Label>(hud, "Level Text", "label");
    _restart = PanelPart<Button>(hud, "Restart", "button");
    if (Button* b = _restart.Get())
        b->onClick.Add([this] {
            if (GameManager* gm = GetScene().FindService<GameManager>()) gm->RestartLevel();
        });
    _levelSlider = PanelPart<ScrollLevelSlider>(hud, "Level Slider", "scroll slider");
    if (ScrollLevelSlider* s = _levelSlider.Get()) s->Camera = scene.FindService<CameraBallFollower>();

    GameObject* result = nullptr;
    if (const Template* t = resultPanel.Get()) result = scene.Instantiate(*t, &canvas->GetTransform());
    _resultTitle = PanelPart<Label>(result, "Title", "label");
    _resultTitleText = PanelPart<LocalizedText>(result, "Title", "localised text");
    _resultStars = PanelPart<Label>(result, "Stars", "label");
    _resultGems = PanelPart<Label>(result, "Gems", "label");
    if (Button* b = PanelPart<Button>(result, "Next", "button")) b->onClick.Add([this] { PressNextLevel(); });
    if (Button* b = PanelPart<Button>(result, "Replay", "button")) b->onClick.Add([this] { PressReplay(); });
    if (result) result->SetActive(false);
    _result = result;

    if (const Template* t = forceRestartPanel.Get())
        if (GameObject* panel = scene.Instantiate(*t, &canvas->GetTransform())) {
            _forceRestart = panel->GetComponent<ForceRestartPanel>();
            if (ForceRestartPanel* p = _forceRestart.Get()) p->Init();
            else Log::Error("Panel " + panel->Name() + " has no ForceRestartPanel component");
        }

    if (const Template* t = isDebugBuild ? debugPanel.Get() : nullptr) scene.Instantiate(*t, &canvas->GetTransform());

    auto* sounds = scene.CreateObject("UI Sounds", &GetTransform());
    _driveOff = sounds->AddComponent<AudioSource>();
    _driveOff->SetClip(SoundLibrary::Get("drive_off"));
    _jingle = sounds->AddComponent<AudioSource>();
    _jingle->SetClip(SoundLibrary::Get("level_complete"));
}

void GameUIManager::OnLevelStarted() {
    if (GameObject* r = _result.Get()) r->SetActive(false);
    _forceCompleteOffered = false;
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!gm) return;
    if (Label* t = _levelText.Get())
        t->text = GameLogicUtil::FillLevelText(gm->sessionData.Level, gm->sessionData.IsBonusLevel);
    if (Button* b = _restart.Get()) b->GetGameObject().SetActive(true);
    if (ScrollLevelSlider* s = _levelSlider.Get()) {
        s->SetHidden(false);
        if (!s->Camera) s->Camera = GetScene().FindService<CameraBallFollower>();
    }
}

void GameUIManager::SetLevelSliderHidden(bool hidden) {
    if (ScrollLevelSlider* s = _levelSlider.Get()) s->SetHidden(hidden);
}

void GameUIManager::ShowResult() {
    GameManager* gm = GetScene().FindService<GameManager>();
    int stars = gm ? gm->sessionData.StarsForLevel : 0;
    bool bonus = gm && gm->sessionData.IsBonusLevel;
    if (LocalizedText* title = _resultTitleText.Get()) {
        title->key = bonus ? "victory_screen_title_bonus_complete" : "victory_screen_title_level_complete";
        title->Refresh();
    }
    if (Label* s = _resultStars.Get()) {
        std::string text;
        for (int i = 0; i < 3; ++i) text += i < stars ? "\u2605" : "<color=#d8cbb5>\u2605</color>";
        s->text = bonus ? "" : text;
    }
    if (Label* g = _resultGems.Get())
        g->text = Mavlo::getLocalizedString("victory_screen_label_gems_x", GameLogicUtil::FormatAmount(gm ? gm->sessionData.LevelGemsReward : 0));
    if (Button* b = _restart.Get()) b->GetGameObject().SetActive(false);
    if (GameObject* r = _result.Get()) r->SetActive(true);
    if (AudioSource* j = _jingle.Get()) j->Play();
}

bool GameUIManager::ResultShowing() const {
    GameObject* r = _result.Get();
    return r && r->ActiveSelf();
}

void GameUIManager::PressNextLevel() {
    if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GoToLevelOffset(0, false);
}

void GameUIManager::PressReplay() {
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!gm) return;
    gm->sessionData.LevelRestartedFromWinScreen = true;
    gm->GoToLevelOffset(-1, false);
}

void GameUIManager::PlayCarDriveOff(float delay) {
    if (AudioSource* s = _driveOff.Get()) s->PlayDelayed(delay);
}

bool GameUIManager::IsForceRestartPanelShowing() const {
    ForceRestartPanel* p = _forceRestart.Get();
    return p && p->IsShowing();
}

void GameUIManager::ShowForceRestartPanel() {
    if (ForceRestartPanel* p = _forceRestart.Get()) p->Show();
}

void GameUIManager::ShowForceCompleteLevelButton() {
    // Once per level; the HUD's complete button (paid by a rewarded advert) comes with the HUD.
    if (_forceCompleteOffered || ResultShowing()) return;
    _forceCompleteOffered = true;
    Log::Info("Offering to complete the stuck level");
}

void GameUIManager::ShowRateApp() { Mavlo::showCustomRateAppPopup(5); }

}  // namespace df
