/*
 * Plays the victory screen's car sequence as a queue of small timed steps. Show() and
 * ShowWithNewCarAnimation() both reset the stand through Begin(), then push waits, one-shot
 * actions and a bar animation onto _steps; Update() runs the front step and drops it once it
 * returns true. The steps read the target car, level and callback from members, so one sequence
 * exists at a time and a new one replaces the old. _generation tells Update() that a step has
 * replaced or cleared the queue beneath it.
 */
#include "ui/CarStandPanel.h"

#include <algorithm>
#include <cmath>

#include "persistence/ConfigList.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progress/CarData.h"
#include "progress/CarsData.h"
#include "progress/EconomyMath.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "ui/CarModelContent.h"
#include "ui/LocalizedText.h"
#include "ui/NewCarPanel.h"

namespace df {

static const ComponentRegistration<CarStandPanel> kCarStand("CarStandPanel", &CarStandPanel::Describe);

void CarStandPanel::Describe(FieldList<CarStandPanel>& f) {
    f("carModelContent", &CarStandPanel::carModelContent)("newCarPanel", &CarStandPanel::newCarPanel);
    f("silhouetteGroup", &CarStandPanel::silhouetteGroup)("carImage", &CarStandPanel::carImage);
    f("silhouetteEmpty", &CarStandPanel::silhouetteEmpty)("silhouetteFilled", &CarStandPanel::silhouetteFilled);
    f("silhouetteProgressText", &CarStandPanel::silhouetteProgressText)("carUnlockInfoText", &CarStandPanel::carUnlockInfoText);
    f("CarLevelPanel", &CarStandPanel::CarLevelPanel)("CarLevelText", &CarStandPanel::CarLevelText);
    f("CarGemsPercentText", &CarStandPanel::CarGemsPercentText)("WinPanelAddedGems", &CarStandPanel::WinPanelAddedGems);
    f("CarFillerAppear", &CarStandPanel::CarFillerAppear)("CarFillerFill", &CarStandPanel::CarFillerFill);
    f("CarFillerGone", &CarStandPanel::CarFillerGone)("UpgradeBarFilledSound", &CarStandPanel::UpgradeBarFilledSound);
}

void CarStandPanel::Awake() { GetScene().RegisterService(*this); }

void CarStandPanel::SetSilhouetteProgress(float p) {
    _shownProgress = p;
    if (Image* filled = silhouetteFilled.Get()) filled->fillAmount = std::clamp(p, 0.0f, 1.0f);
    if (Label* text = silhouetteProgressText.Get()) text->text = std::to_string(EconomyMath::RoundHalfEven(p * 100.0f)) + "%";
}

void CarStandPanel::InitSilhouetteGroup(float initialProgress) {
    if (GameObject* group = silhouetteGroup.Get()) group->SetActive(true);
    int id = _targetCar ? _targetCar->Id : 0;
    std::vector<std::string> titles = ConfigList::SplitTextList(Mavlo::gameConfig()->carTitles);
    std::string key;
    // Titles are looked up by car id. With three titles, id 2 takes the last, while id 3 or a
    // negative id logs an error and falls back to the first; an empty list leaves no key.
    if (id >= 0 && id < static_cast<int>(titles.size())) key = titles[static_cast<size_t>(id)];
    else {
        Log::Error("Invalid car titles config.  No title for id " + std::to_string(id));
        if (!titles.empty()) key = titles.front();
    }
    if (LocalizedText* name = carUnlockInfoText.Get()) {
        name->key = key;
        name->Refresh();
        name->GetGameObject().SetActive(true);
    }
    // Both the car and its silhouette come from the stage's cameras.
    if (CarModelContent* model = carModelContent.Get()) {
        model->ShowCarModel(id);
        Sprite car{model->CarTexture()}, flat{model->SilhouetteTexture()};
        if (Image* i = carImage.Get()) i->SetSprite(car);
        if (Image* i = silhouetteEmpty.Get()) i->SetSprite(flat);
        if (Image* i = silhouetteFilled.Get()) i->SetSprite(flat);
    }
    // The stage's film is shown throughout: the pipe and its sand pour over the silhouette
    // before the car itself steps into the picture.
    if (Image* i = carImage.Get()) i->GetGameObject().SetActive(true);
    SetSilhouetteProgress(initialProgress);
}

// Also brings back the level panel that Begin() switched off, at full alpha, since an earlier
// new-car sequence may have left the alpha at 0.
void CarStandPanel::RefreshStats(int level, float percent) {
    GameLogicUtil::CarStatsTexts stats = GameLogicUtil::RefreshCarStats(level, percent);
    if (Label* l = CarLevelText.Get()) l->text = stats.levelText;
    if (Label* l = CarGemsPercentText.Get()) l->text = stats.gemsPercentsText;
    if (CanvasGroup* g = CarLevelPanel.Get()) {
        g->GetGameObject().SetActive(true);
        g->alpha = 1.0f;
    }
}

// The countdown sits behind a shared_ptr because the lambda is const and std::function may copy
// it; the copies then count down the same remaining time.
void CarStandPanel::Wait(float seconds) {
    auto left = std::make_shared<float>(seconds);
    _steps.push_back([left](float dt) { return (*left -= dt) <= 0.0f; });
}

void CarStandPanel::Then(std::function<void()> action) {
    _steps.push_back([action = std::move(action)](float) {
        action();
        return true;
    });
}

// The bar moves along an ease-in-out curve over `duration` seconds, which must be above zero as it
// is a divisor. At t = 0.25 the eased value is 0.125 and at 0.75 it is 0.875, so a run from 0.2 to
// 0.6 stands at 0.25 and 0.55 there.
void CarStandPanel::AnimateBar(float target, float duration) {
    auto t = std::make_shared<float>(0.0f);
    auto start = std::make_shared<std::optional<float>>();
    _steps.push_back([this, t, start, target, duration](float dt) {
        // Taken on the step's first run, not when it is queued, so the bar starts from whatever is
        // shown by then.
        if (!*start) *start = _shownProgress;
        *t += dt / duration;
        if (*t > 0.5f)
            if (CarModelContent* model = carModelContent.Get()) model->SetPipeParticles(false);
        if (*t < 1.0f) {
            float e = *t < 0.5f ? 2.0f * *t * *t : 1.0f - 2.0f * (1.0f - *t) * (1.0f - *t);
            SetSilhouetteProgress(**start + (target - **start) * e);
            return false;
        }
        SetSilhouetteProgress(target);
        return true;
    });
}

void CarStandPanel::Begin(CarData& targetCar, bool unlocking, int level, float percent, float previousProgress,
                          std::function<void()> onDone) {
    // Clearing drops an unfinished sequence, and its onDone is overwritten below without being
    // called.
    _steps.clear();
    ++_generation;
    // Kept as a bare pointer and used by later steps, so the car must outlive the sequence.
    _targetCar = &targetCar;
    _unlocking = unlocking;
    carLevel = level;
    gemIncreaseRate = percent;
    _onDone = std::move(onDone);
    GetGameObject().SetActive(true);
    if (CanvasGroup* g = CarLevelPanel.Get()) g->GetGameObject().SetActive(false);
    InitSilhouetteGroup(previousProgress);
    if (CarModelContent* model = carModelContent.Get()) {
        model->SetCarVisibility(targetCar.Id, false);
        model->TurnToSide(true);
    }
}

void CarStandPanel::Play(const Handle<AudioSource>& sound) {
    if (AudioSource* s = sound.Get()) s->Play();
}

// The waits add up to 1.15 s, so the bar step queued next starts no sooner than that.
void CarStandPanel::PipeEntrance() {
    Then([this] {
        if (CarModelContent* model = carModelContent.Get()) model->SetPipeVisibility(true);
    });
    Wait(0.4f);
    Then([this] { Play(CarFillerAppear); });
    Wait(0.2f);
    Then([this] {
        if (CarModelContent* model = carModelContent.Get()) model->SetPipeParticles(true);
    });
    Wait(0.45f);
    Then([this] { Play(CarFillerFill); });
    Wait(0.1f);
}

void CarStandPanel::ShowAddedGems() {
    if (GameObject* badge = WinPanelAddedGems.Get()) badge->SetActive(true);
}

void CarStandPanel::Show(CarData& targetCar, bool unlocking, int level, float percent, float previousProgress,
                         float progress, std::function<void()> onDone) {
    Begin(targetCar, unlocking, level, percent, previousProgress, std::move(onDone));
    PipeEntrance();
    AnimateBar(std::min(progress, MaxPlainProgress), 1.5f);
    Then([this] {
        if (CarModelContent* model = carModelContent.Get()) model->SetPipeVisibility(false);
        Play(CarFillerGone);
        if (!_unlocking) RefreshStats(carLevel, gemIncreaseRate);
        ShowAddedGems();
    });
    Wait(0.3f);
    Then([this] {
        // The member is emptied before the call, so the callback runs once and may itself start a
        // new sequence that stores its own onDone.
        if (auto done = std::exchange(_onDone, {})) done();
    });
}

void CarStandPanel::ShowWithNewCarAnimation(CarData& targetCar, float previousProgress, bool unlocking, int level,
                                            float percent, std::function<void()> onDone) {
    // A leftover answer would let the waiting step below pass before the panel has replied.
    newCarPanelShowResult.reset();
    Begin(targetCar, unlocking, level, percent, previousProgress, std::move(onDone));
    PipeEntrance();
    AnimateBar(1.0f, 1.5f);
    Then([this] {
        if (CarModelContent* model = carModelContent.Get()) model->SetPipeVisibility(false);
        Play(CarFillerGone);
    });
    Wait(0.45f);
    // The silhouette gives way to the car itself, which turns to face the player.
    Then([this] {
        if (GameObject* g = silhouetteGroup.Get()) g->SetActive(false);
        if (LocalizedText* name = carUnlockInfoText.Get()) name->GetGameObject().SetActive(false);
        if (CarModelContent* model = carModelContent.Get()) {
            model->SetCarVisibility(_targetCar->Id, true);
            model->TurnToSide(false);
        }
        Play(UpgradeBarFilledSound);
    });
    Wait(0.45f);
    Then([this] { RunNewCarStep(); });
    // Holds the queue, frame after frame, until RunNewCarStep() or the panel's callback stores an
    // answer. Until then Busy() stays true.
    _steps.push_back([this](float) { return newCarPanelShowResult.has_value(); });
    Then([this] {
        CarsData* cars = nullptr;
        if (GameData* data = GameLogicUtil::ResolveActiveGameData()) cars = data->GetCarsData();
        // True uses up the pending steps and makes the stats transparent. False turns the model
        // back to its side and shows the stats one step on: a carLevel of 2 is shown with the
        // figures for level 3.
        if (*newCarPanelShowResult) {
            if (cars) cars->ConsumeGemsIncreasePendingSteps();
            if (CanvasGroup* g = CarLevelPanel.Get()) g->alpha = 0.0f;
        } else {
            if (CarModelContent* model = carModelContent.Get()) model->TurnToSide(true);
            RefreshStats(carLevel + 1, gemIncreaseRate + Mavlo::gameConfig()->carGemsRatioStep);
        }
        ShowAddedGems();
        if (auto done = std::exchange(_onDone, {})) done();
    });
}

void CarStandPanel::RunNewCarStep() {
    NewCarPanel* panel = newCarPanel.Get();
    if (!panel || !_targetCar) {
        Log::Error("The car stand has no new-car panel; the new car stays unreceived");
        // An answer is stored even here, or the waiting step would hold the sequence and onDone
        // would not run.
        newCarPanelShowResult = false;
        return;
    }
    panel->Show(*_targetCar, _unlocking, carLevel, gemIncreaseRate, [this](bool taken) { newCarPanelShowResult = taken; });
}

// Drops the remaining steps, so a pending onDone is not called; the changed generation tells
// Update() if a step made this call.
void CarStandPanel::Hide() {
    _steps.clear();
    ++_generation;
    if (CarModelContent* model = carModelContent.Get()) model->Hide();
    GetGameObject().SetActive(false);
}

void CarStandPanel::Update() {
    float dt = GetTime().UnscaledDeltaTime();
    // Steps that finish at once let the next one run in the same frame, as a sequence would.
    while (!_steps.empty()) {
        int generation = _generation;
        bool done = _steps.front()(dt);
        // The front of the queue is now another step or none, so erasing it would lose a step that
        // has not run; the loop checks the queue afresh.
        if (generation != _generation) continue;  // the step started a new sequence
        if (!done) break;
        _steps.erase(_steps.begin());
        // The frame's time is spent once. A 0.4 s wait that ends 0.03 s late passes nothing on, so
        // the next wait counts its full length from the following frame.
        dt = 0.0f;
    }
}

}  // namespace df
