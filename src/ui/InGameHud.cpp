/*
 * Drives two overlays of a level from the events of GameManager: the digging hint and the HUD with
 * its buttons, level label and keys. Init finds the child objects by path and subscribes, so it
 * has to run before either reacts to anything. A level start resets both; the first input then
 * starts the clock that brings in the skip button, and collecting the minimum of balls swaps skip
 * and restart for the next-level button. Update only animates, from the flags those handlers leave
 * behind. The HUD also reads whether the hint is active, to choose between its restart and home
 * icons.
 */
#include "ui/InGameHud.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraBallFollower.h"
#include "camera/ScrollLevelSlider.h"
#include "core/GameManager.h"
#include "levels/Level.h"
#include "persistence/MavloGameConfig.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "ui/GameUIManager.h"
#include "ui/PanelParts.h"
#include "ui/Popups.h"
#include "ui/SmallUi.h"

namespace df {

static const ComponentRegistration<TutorialHud> kTutorial("TutorialHud", &TutorialHud::Describe);
static const ComponentRegistration<InGameHud> kHud("InGameHud", &InGameHud::Describe);

namespace {
// Gives null when the scene has no GameManager, so callers test the result before subscribing.
EventsManager* Events(Scene& scene) {
    GameManager* gm = scene.FindService<GameManager>();
    return gm ? &gm->GetEvents() : nullptr;
}
// Without a GameManager this gives 0, which callers treat as the first level.
int LevelIndex(Scene& scene) {
    GameManager* gm = scene.FindService<GameManager>();
    return gm ? gm->sessionData.Level : 0;
}
}  // namespace

// ---- Tutorial hint ------------------------------------------------------------------------

void TutorialHud::Describe(FieldList<TutorialHud>& f) { f("traceTime", &TutorialHud::traceTime); }

void TutorialHud::Init() {
    _tutorialLine = PanelObject(&GetGameObject(), "Line");
    _finger = PanelPart<RectTransform>(&GetGameObject(), "Line/Finger", "finger");
    // The flag keeps a repeated Init from subscribing twice. It stays false while there is no
    // GameManager, so a later Init can still subscribe.
    if (EventsManager* events = Events(GetScene()); events && !_subscribed) {
        events->LevelStarted.Add(this, &TutorialHud::OnLevelStarted);
        events->GameInput.Add(this, &TutorialHud::OnGameInput);
        _subscribed = true;
    }
}

void TutorialHud::OnDestroy() {}

void TutorialHud::Show() { GetGameObject().SetActive(true); }
void TutorialHud::Hide() { GetGameObject().SetActive(false); }
bool TutorialHud::IsActive() const { return GetGameObject().ActiveSelf(); }
bool TutorialHud::LineShown() const {
    GameObject* line = _tutorialLine.Get();
    return IsActive() && line && line->ActiveSelf();
}

void TutorialHud::OnLevelStarted() {
    Show();
    int level = LevelIndex(GetScene());
    // Only levels 0 and 1 draw the line. On later levels the component is active all the same,
    // because InGameHud::Update shows the home icon for as long as IsActive() holds.
    SetShown(_tutorialLine.Get(), level == 0 || level == 1);
    _time = 0.0f;
}

void TutorialHud::OnGameInput(bool hitGround) {
    if (!IsActive()) return;
    // When the rule in GameLogicUtil applies, a drag that misses the ground leaves the hint up.
    if (GameLogicUtil::HideInputOnlyOnGroundHit() && !hitGround) return;
    Hide();
}

void TutorialHud::Update() {
    // The finger runs along the dots of the path, rests, and starts over.
    GameObject* line = _tutorialLine.Get();
    RectTransform* finger = _finger.Get();
    if (!line || !finger || !line->ActiveSelf()) return;
    _time += GetTime().UnscaledDeltaTime();
    std::vector<Vec2> points;
    if (Transform* dots = line->GetTransform().Find("Dots"))
        for (int i = 0; i < dots->ChildCount(); ++i)
            if (auto* rt = dots->GetChild(i)->GetGameObject().GetComponent<RectTransform>()) points.push_back(rt->anchoredPosition);
    // One segment needs two points. With fewer, the unsigned size() - 2 below would wrap round and
    // index far outside the vector.
    if (points.size() < 2) return;
    // The extra 0.6 s is the rest at the end of the path. With traceTime 1.8 a cycle lasts 2.4 s:
    // at 2.0 s the ratio is 1.11, clamped to 1, so the finger stays on the last point until the
    // cycle restarts.
    float cycle = traceTime + 0.6f;
    float t = std::clamp(std::fmod(_time, cycle) / traceTime, 0.0f, 1.0f);
    // Eases in and out: t = 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875, so the two
    // halves meet without a jump.
    float eased = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    float at = eased * static_cast<float>(points.size() - 1);
    // The index stops at the last segment. With 5 points the end gives at = 4, i = 3 and f = 1,
    // which lands on the last point without reading points[5].
    size_t i = std::min(static_cast<size_t>(at), points.size() - 2);
    float f = at - static_cast<float>(i);
    finger->anchoredPosition = points[i] + (points[i + 1] - points[i]) * f + Vec2{30.0f, -40.0f};
}

// ---- HUD ----------------------------------------------------------------------------------

bool (*InGameHud::rewardedAvailable)(const char*) = [](const char* placement) { return Mavlo::isRewardedAvailable(placement); };

// The slide has no stored state; it follows from the arguments alone. With a timeout of 10 and
// 10.5 s played, a is 0.5, b is 0.75 and y is 300 - 296.25 = 3.75. When one of the three
// conditions fails, a is 0 and the button is back at 300 at once, without sliding out.
float InGameHud::SkipButtonY(bool showSkipAndRestart, bool rewardedAvailableNow, bool completeShown, float timeSinceStart,
                             float timeout) {
    float a = 0.0f;
    if (showSkipAndRestart && rewardedAvailableNow && !completeShown) a = std::clamp(timeSinceStart - timeout, 0.0f, 1.0f);
    float b = 1.0f - (1.0f - a) * (1.0f - a);
    return 300.0f - 395.0f * b;
}

// Clamping to the target prevents overshoot: from 0.9 towards 1 with dt 0.1 the step is 0.2, yet
// the result is 1. A full fade takes half a second, and a value already at its target stays there.
float InGameHud::StepRestartIcon(float current, float target, float dt) {
    float step = 2.0f * dt;
    if (current < target) return std::min(target, current + step);
    return std::max(target, current - step);
}

void InGameHud::Init(GameUIManager& ui) {
    _ui = &ui;
    GameObject* self = &GetGameObject();
    _restartButton = PanelPart<Button>(self, "Restart", "restart button");
    _skipButton = PanelPart<Button>(self, "Skip", "skip button");
    _levelText = PanelPart<Label>(self, "Level Text", "level label");
    _forceNextLevelButton = PanelPart<Button>(self, "Truck/Next Level", "next-level button");
    _scrollLevelSlider = PanelPart<ScrollLevelSlider>(self, "Level Slider", "scroll slider");
    _keysGroup = PanelObject(self, "Keys");
    _completeButton = PanelPart<Button>(self, "Truck/Complete", "complete button");
    _completeButtonAttachment = PanelPart<UiWorldAttachment>(self, "Truck", "truck attachment");
    if (ScrollLevelSlider* s = _scrollLevelSlider.Get()) s->Camera = GetScene().FindService<CameraBallFollower>();
    if (Button* r = _restartButton.Get()) {
        // The icons are found by child order: the first child of the button is the restart icon,
        // the second the home icon. Reordering them in the scene would swap the fade.
        if (Transform* icon = r->GetTransform().GetChild(0)) _buttonRestartIcon = icon->GetGameObject().GetComponent<Image>();
        if (Transform* home = r->GetTransform().GetChild(1)) _buttonHomeIcon = home->GetGameObject().GetComponent<Image>();
        r->onClick.Add([this] {
            if (GameManager* gm = GetScene().FindService<GameManager>()) gm->RestartLevel();
        });
    }
    if (Button* b = _skipButton.Get()) b->onClick.Add([this] { SkipLevel(); });
    if (Button* b = _completeButton.Get()) b->onClick.Add([this] { OnCompleteClick(); });
    if (Button* b = _forceNextLevelButton.Get())
        b->onClick.Add([this] {
            if (GameManager* gm = GetScene().FindService<GameManager>()) gm->ForceFinishAnimation();
        });
    if (EventsManager* events = Events(GetScene()); events && !_subscribed) {
        events->GameInput.Add(this, &InGameHud::OnGameInput);
        events->MinimumBallsCollected.Add(this, &InGameHud::OnMinimumBallsCollected);
        events->AwaitingResultScreen.Add(this, &InGameHud::OnAwaitingResultScreen);
        events->LevelCompleted.Add(this, &InGameHud::OnLevelCompleted);
        events->LevelStarted.Add(this, &InGameHud::OnLevelStarted);
        _subscribed = true;
    }
    if (GameManager* gm = GetScene().FindService<GameManager>())
        gm->GetData().OnKeysAmountChanged().Add(this, &InGameHud::OnKeysChanged);
}

void InGameHud::OnDestroy() {}

void InGameHud::Show() { GetGameObject().SetActive(true); }
void InGameHud::Hide() { GetGameObject().SetActive(false); }
bool InGameHud::IsShown() const { return GetGameObject().ActiveSelf(); }
bool InGameHud::CompleteButtonShown() const {
    Button* b = _completeButton.Get();
    return b && b->GetGameObject().ActiveSelf();
}
bool InGameHud::NextLevelInteractable() const {
    Button* b = _forceNextLevelButton.Get();
    return b && b->GetGameObject().ActiveSelf() && b->interactable;
}
bool InGameHud::RestartShown() const {
    Button* b = _restartButton.Get();
    return b && b->GetGameObject().ActiveSelf();
}
// A missing button reports 300, the same y that SkipButtonY gives for a hidden one.
float InGameHud::SkipY() const {
    Button* b = _skipButton.Get();
    auto* rt = b ? b->GetGameObject().GetComponent<RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition.y : 300.0f;
}

// Cross-fades the two icons: their opacities add up to 1, so 0.3 for restart leaves 0.7 for home.
void InGameHud::SetRestartIcon(float alpha) {
    _restartIconAlpha = alpha;
    if (Image* i = _buttonRestartIcon.Get()) i->color.a = alpha;
    if (Image* i = _buttonHomeIcon.Get()) i->color.a = 1.0f - alpha;
}

void InGameHud::OnKeysChanged(int) { RefreshKeys(); }

void InGameHud::RefreshKeys() {
    GameObject* keys = _keysGroup.Get();
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!keys || !gm) return;
    // A player with 2 keys has slots 0 and 1 filled; owning more keys than there are slots fills
    // them all.
    int owned = gm->GetData().GetKeysAmount();
    // Each key slot shows its filled key (second child) once the player holds that many.
    for (int i = 0; i < keys->GetTransform().ChildCount(); ++i)
        if (Transform* filled = keys->GetTransform().GetChild(i)->GetChild(0)) filled->GetGameObject().SetActive(i < owned);
}

void InGameHud::OnLevelStarted() {
    _timeSinceLevelStart = 0.0f;
    // Despite its name, _levelStarted is false here and turns true on the first input, which is
    // what lets the skip button's clock run.
    _levelStarted = _forceCompleteButtonShown = _forceCompletionStarted = false;
    GameManager* gm = GetScene().FindService<GameManager>();
    Level* level = gm ? gm->GetCurrentLevel() : nullptr;
    if (UiWorldAttachment* a = _completeButtonAttachment.Get()) {
        Transform* point = level ? level->GetCompleteButtonAttachPoint() : nullptr;
        // Without a level or an attach point this is set to null, so the truck buttons do not keep
        // following the previous level's point.
        a->WorldAttachPoint = point ? &point->GetGameObject() : nullptr;
    }
    if (Label* t = _levelText.Get()) {
        t->text = gm ? GameLogicUtil::FillLevelText(gm->sessionData.Level, gm->sessionData.IsBonusLevel) : "";
        t->GetGameObject().SetActive(true);
    }
    SetShown(_restartButton.Get() ? &_restartButton->GetGameObject() : nullptr, true);
    if (ScrollLevelSlider* s = _scrollLevelSlider.Get()) {
        s->SetHidden(false);
        // Looks for the camera follower again in case the scene had none when Init ran.
        if (!s->Camera) s->Camera = GetScene().FindService<CameraBallFollower>();
    }
    if (Button* b = _forceNextLevelButton.Get()) {
        b->interactable = false;
        b->GetGameObject().SetActive(false);
    }
    if (Button* b = _completeButton.Get()) b->GetGameObject().SetActive(false);
    _completeActive = false;
    if (GameObject* keys = _keysGroup.Get()) keys->SetActive(gm && !gm->sessionData.IsBonusLevel && gm->GetData().GetKeysAmount() > 0);
    RefreshKeys();
    bool bonus = gm && gm->sessionData.IsBonusLevel;
    // Shows the button again after SkipLevel hid it in the previous level; bonus levels cannot be
    // skipped.
    if (Button* b = _skipButton.Get()) b->GetGameObject().SetActive(!bonus);
    _showSkipAndRestartButtons = true;
}

void InGameHud::Update() {
    bool tutorialShowing = _ui && _ui->GetTutorialHud() && _ui->GetTutorialHud()->IsActive();
    if (Button* b = _skipButton.Get())
        if (auto* rt = b->GetGameObject().GetComponent<RectTransform>())
            rt->anchoredPosition.y = SkipButtonY(_showSkipAndRestartButtons, rewardedAvailable(SkipPlacement), CompleteButtonShown(),
                                                 _timeSinceLevelStart, Mavlo::gameConfig()->skipButtonTimeout);
    float target = 1.0f;
    // While the hint is active, level 0 keeps the restart icon and later levels fade to the home
    // icon. Once the hint is hidden the target is 1 again.
    if (tutorialShowing) target = LevelIndex(GetScene()) == 0 ? 1.0f : 0.0f;
    SetRestartIcon(StepRestartIcon(_restartIconAlpha, target, GetTime().DeltaTime()));
    if (_levelStarted) _timeSinceLevelStart += GetTime().DeltaTime();
}

void InGameHud::OnGameInput(bool) {
    // An input that arrives while the HUD is hidden counts as pressing play on the main screen.
    // The icon then jumps straight to restart instead of fading.
    if (!IsShown() && _ui) {
        _ui->MainScreenPlayClick();
        SetRestartIcon(1.0f);
    }
    _levelStarted = true;
}

void InGameHud::OnMinimumBallsCollected() {
    // Once a forced completion is running, the next-level button must not be offered for the same
    // level.
    if (_forceCompletionStarted) return;
    if (Button* b = _forceNextLevelButton.Get()) {
        bool enabled = Mavlo::gameConfig()->forceSkipLevelButtonEnabled == 1;
        b->interactable = enabled;
        b->GetGameObject().SetActive(enabled);
    }
    SetShown(_restartButton.Get() ? &_restartButton->GetGameObject() : nullptr, false);
    // SkipButtonY reads this flag on the next Update and puts the skip button back at 300. Its
    // object stays active, unlike the restart button's.
    _showSkipAndRestartButtons = false;
}

void InGameHud::OnAwaitingResultScreen() {
    if (Button* b = _forceNextLevelButton.Get()) {
        b->interactable = false;
        b->GetGameObject().SetActive(false);
    }
    // Only the flag behind CompleteButtonActive() drops; the button's object stays active until
    // the next level starts.
    if (CompleteButtonShown()) _completeActive = false;
}

void InGameHud::OnLevelCompleted() { HideLevelInfo(); }

void InGameHud::HideLevelInfo() {
    if (Label* t = _levelText.Get()) t->GetGameObject().SetActive(false);
    SetShown(_restartButton.Get() ? &_restartButton->GetGameObject() : nullptr, false);
    if (ScrollLevelSlider* s = _scrollLevelSlider.Get()) s->SetHidden(true);
    SetShown(_keysGroup.Get(), false);
}

void InGameHud::ShowForceCompleteLevelButton() {
    // Offered at most once per level, and not while the next-level button can already be pressed.
    if (NextLevelInteractable() || _forceCompleteButtonShown) return;
    if (Mavlo::gameConfig()->forceCompleteLevelButtonEnabled != 1) return;
    if (Button* b = _completeButton.Get()) {
        b->GetGameObject().SetActive(true);
        b->interactable = true;
    }
    _forceCompleteButtonShown = true;
    _completeActive = true;
}

void InGameHud::OnCompleteClick() {
    // The advert answers later, when the HUD may be gone, so the callback holds a handle and
    // checks it instead of capturing this.
    Handle<InGameHud> self = this;
    Mavlo::showRewarded(CompletePlacement, [self](bool rewarded) {
        InGameHud* hud = self.Get();
        if (!hud) return;
        if (!rewarded) {
            if (hud->_ui) hud->_ui->ShowNoAdvertMessage();
            return;
        }
        hud->_completeActive = false;
        // Blocks a second click while the level finishes; ShowForceCompleteLevelButton makes the
        // button interactable again.
        if (Button* b = hud->_completeButton.Get()) b->interactable = false;
        // Set before ForceCompleteLevel, so that a MinimumBallsCollected raised from then on is
        // ignored.
        hud->_forceCompletionStarted = true;
        hud->HideLevelInfo();
        if (GameManager* gm = hud->GetScene().FindService<GameManager>()) gm->ForceCompleteLevel();
    });
}

void InGameHud::SkipLevel() {
    Handle<InGameHud> self = this;
    Mavlo::showRewarded(SkipPlacement, [self](bool rewarded) {
        InGameHud* hud = self.Get();
        if (!hud) return;
        if (!rewarded) {
            if (hud->_ui) hud->_ui->ShowNoAdvertMessage();
            return;
        }
        // Hidden only after a rewarded view; without a reward the button stays, so the player can
        // try again.
        if (Button* b = hud->_skipButton.Get()) b->GetGameObject().SetActive(false);
        if (GameManager* gm = hud->GetScene().FindService<GameManager>()) gm->SkipLevel();
    });
}

}  // namespace df
