/*
 * Watches the current level every frame and reveals a banner with a sound once that level can no
 * longer be won. Awake builds the banner hidden, Update does the watching and the pop-in, and Show
 * fills in the texts. _shownFor carries the state between them: negative while watching, then the
 * seconds since the banner came up. Only a change of level sets it back, which is why the banner
 * comes once for each level.
 */
#include "ui/BallsLostFeedback.h"

#include <cmath>

#include "balls/BallCountHelper.h"
#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "levels/Level.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<BallsLostFeedback> kBallsLost("BallsLostFeedback", &BallsLostFeedback::Describe);

void BallsLostFeedback::Describe(FieldList<BallsLostFeedback>& f) {
    f("confirmTime", &BallsLostFeedback::confirmTime)("popTime", &BallsLostFeedback::popTime);
}

void BallsLostFeedback::Awake() {
    // Above the HUD, high on the screen, clear of the counter over the truck.
    Canvas* canvas = UiBuilder::CreateCanvas(GetScene(), "Balls Lost", {1080, 1920}, 0.5f, 12);
    canvas->GetTransform().SetParent(&GetTransform(), false);
    RectTransform* banner = UiBuilder::Panel(canvas, UiRect::Centered({1000, 360}, {0, 440}), "Banner");
    // The banner is only for reading, so touches pass through to whatever lies below it.
    banner->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    _title = UiBuilder::Text(banner, UiRect::Centered({1000, 180}, {0, 60}), "", 110, Color::Hex(0xff6b5e));
    _title->outlineWidth = 9.0f;
    _hint = UiBuilder::Text(banner, UiRect::Centered({1000, 120}, {0, -80}), "", 60, Color::White());
    _hint->outlineWidth = 6.0f;
    banner->GetGameObject().SetActive(false);
    _banner = &banner->GetGameObject();
    _sound = GetGameObject().AddComponent<AudioSource>();
    _sound->SetClip(SoundLibrary::Get("fail"));
}

bool BallsLostFeedback::Showing() const {
    GameObject* banner = _banner.Get();
    return banner && banner->ActiveSelf();
}

void BallsLostFeedback::Update() {
    GameManager* gm = GetScene().FindService<GameManager>();
    Level* level = gm ? gm->GetCurrentLevel() : nullptr;
    if (level != _watched.Get()) {
        // A new level (or a restart): the banner goes, the watch starts again.
        _watched = level;
        _lostFor = 0.0f;
        _shownFor = -1.0f;
        if (GameObject* banner = _banner.Get()) banner->SetActive(false);
    }
    if (!level || !gm) return;
    float dt = GetTime().DeltaTime();
    // Once the banner is up, this branch returns before the loss test, so Show cannot run again
    // and restart the sound.
    if (_shownFor >= 0.0f) {
        _shownFor += dt;
        // Pops in: grows past its size and settles, fading in as it grows.
        float t = popTime > 0.0f ? Mathf::Clamp01(_shownFor / popTime) : 1.0f;
        constexpr float kOvershoot = 1.7f;
        float u = t - 1.0f;
        // Overshooting ease on u = t - 1: the scale is 0 at t = 0, 1.0875 at t = 0.5, peaks near
        // 1.1 and ends at exactly 1.
        float scale = 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
        if (GameObject* banner = _banner.Get()) {
            banner->GetTransform().SetLocalScale({scale, scale, 1});
            if (auto* group = banner->GetComponent<CanvasGroup>()) group->alpha = t;
        }
        return;
    }
    // FinishBucket is tested here because Show dereferences it without a check of its own.
    bool lost = gm->GetState() == GameManager::State::Playing && level->FinishBucket && !level->MinBallsCollected() &&
                level->IsImpossibleToCompleteLevel() && level->IsEverythingSettled();
    // A single frame that fails the test drops the time to zero, so the wait has to be unbroken.
    _lostFor = lost ? _lostFor + dt : 0.0f;
    if (_lostFor >= confirmTime) Show(*level);
}

void BallsLostFeedback::Show(const Level& level) {
    _shownFor = 0.0f;
    // The title for losing everything needs both counts at zero; one ball in either gives the
    // "short" text.
    bool none = level.FinishBucket->GetTotalContactedBalls() == 0 && BallCountHelper::CountAvailableBalls(*level.FinishBucket) == 0;
    if (Label* title = _title.Get())
        title->text = Mavlo::getLocalizedString(none ? "game_screen_label_balls_lost" : "game_screen_label_balls_short");
    if (Label* hint = _hint.Get()) hint->text = Mavlo::getLocalizedString("game_screen_label_try_again");
    if (GameObject* banner = _banner.Get()) {
        // Shrunk before it is switched on, so it never appears at full size ahead of the pop-in.
        banner->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
        banner->SetActive(true);
    }
    if (AudioSource* sound = _sound.Get()) sound->Play();
}

}  // namespace df
