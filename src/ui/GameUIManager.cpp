#include "ui/GameUIManager.h"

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
#include "progress/GameData.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<GameUIManager> kUi("GameUIManager", &GameUIManager::Describe);

void GameUIManager::Describe(FieldList<GameUIManager>& f) { f("winAnimationTimeout", &GameUIManager::winAnimationTimeout); }

void GameUIManager::Awake() {
    GetScene().RegisterService(*this);
    GetScene().RegisterService<GameScreens>(*this);
    Build();
}

namespace {
/// Restyles the label UiBuilder puts in a button.
void StyleButtonText(Button* button, int fontSize, Color color) {
    if (!button) return;
    if (Transform* t = button->GetTransform().Find("Text"))
        if (auto* label = t->GetGameObject().GetComponent<Label>()) {
            label->fontSize = fontSize;
            label->color = color;
        }
}
}  // namespace

void GameUIManager::Build() {
    Scene& scene = GetScene();
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "Game UI", {1080, 1920}, 0.5f, 10);
    _canvas = canvas;
    _levelText = UiBuilder::Text(canvas, UiRect::At({0.5f, 1.0f}, {700, 140}, {0, -60}), "", 72, Color::White());
    _restart = UiBuilder::Button(canvas, UiRect::At({0.0f, 1.0f}, {150, 150}, {40, -55}), "\u21BB", Color::Hex(0x3a86ff),
                                 [this] {
                                     if (GameManager* gm = GetScene().FindService<GameManager>()) gm->RestartLevel();
                                 },
                                 "Restart");
    StyleButtonText(_restart.Get(), 96, Color::White());

    Slider* scroll = UiBuilder::Slider(canvas, UiRect::At({1.0f, 0.5f}, {90, 760}, {-70, 0}), 0.0f, 1.0f, 0.75f, "Level Slider");
    scroll->direction = Slider::Direction::BottomToTop;
    auto* scroller = scroll->GetGameObject().AddComponent<ScrollLevelSlider>();
    if (GameManager* gm = GetScene().FindService<GameManager>()) scroller->Camera = gm->CameraFollower;
    _levelSlider = scroller;

    auto* result = UiBuilder::Panel(canvas, UiRect::Fill(), "Result");
    UiBuilder::Image(result, UiRect::Fill(), Color::Hex(0x10131c, 0.72f), "Dim");
    UiBuilder::Image(result, UiRect::Centered({860, 980}), Color::Hex(0xfff4de), "Card");
    _resultTitle = UiBuilder::Text(result, UiRect::Centered({800, 140}, {0, 330}), "Level complete!", 80, Color::Hex(0x3d2c1e));
    _resultStars = UiBuilder::Text(result, UiRect::Centered({800, 200}, {0, 140}), "", 150, Color::Hex(0xffb703));
    StyleButtonText(UiBuilder::Button(result, UiRect::Centered({620, 170}, {0, -90}), "Next level", Color::Hex(0x2a9d8f),
                                      [this] { PressNextLevel(); }, "Next"),
                    64, Color::White());
    StyleButtonText(UiBuilder::Button(result, UiRect::Centered({620, 150}, {0, -290}), "Replay", Color::Hex(0xe76f51),
                                      [this] { PressReplay(); }, "Replay"),
                    56, Color::White());
    result->GetGameObject().SetActive(false);
    _result = &result->GetGameObject();

    auto* sounds = scene.CreateObject("UI Sounds", &GetTransform());
    _driveOff = sounds->AddComponent<AudioSource>();
    _driveOff->SetClip(SoundLibrary::Get("drive_off"));
    _jingle = sounds->AddComponent<AudioSource>();
    _jingle->SetClip(SoundLibrary::Get("level_complete"));
}

void GameUIManager::OnLevelStarted() {
    if (GameObject* r = _result.Get()) r->SetActive(false);
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!gm) return;
    if (Label* t = _levelText.Get())
        t->text = gm->sessionData.IsBonusLevel ? std::string("Bonus level") : "Level " + std::to_string(gm->sessionData.Level + 1);
    if (Button* b = _restart.Get()) b->GetGameObject().SetActive(true);
    if (ScrollLevelSlider* s = _levelSlider.Get()) {
        s->SetHidden(false);
        if (!s->Camera) s->Camera = gm->CameraFollower;
    }
}

void GameUIManager::SetLevelSliderHidden(bool hidden) {
    if (ScrollLevelSlider* s = _levelSlider.Get()) s->SetHidden(hidden);
}

void GameUIManager::ShowResult() {
    GameManager* gm = GetScene().FindService<GameManager>();
    int stars = gm ? gm->sessionData.StarsForLevel : 0;
    bool bonus = gm && gm->sessionData.IsBonusLevel;
    if (Label* t = _resultTitle.Get()) t->text = bonus ? "Bonus complete!" : "Level complete!";
    if (Label* s = _resultStars.Get()) {
        std::string text;
        for (int i = 0; i < 3; ++i) text += i < stars ? "\u2605" : "<color=#d8cbb5>\u2605</color>";
        s->text = bonus ? "" : text;
    }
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

void GameUIManager::ShowRateApp() { Mavlo::showCustomRateAppPopup(5); }

}  // namespace df
