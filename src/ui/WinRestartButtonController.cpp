/*
 * Shows the replay button on the victory screen and runs a handler given by its owner when the
 * player presses it. Init() stores that handler and reads the config switch, Show() decides from
 * the session whether the button appears, and OnClick() calls the handler directly for subscribers
 * or after an earned advert for others. _shown links these steps: it turns false as soon as the
 * button is dismissed, so later presses and late advert answers are ignored.
 */
#include "ui/WinRestartButtonController.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "ui/GameUIManager.h"

namespace df {

static const ComponentRegistration<WinRestartButtonController> kRestart("WinRestartButtonController",
                                                                        &WinRestartButtonController::Describe);

void WinRestartButtonController::Describe(FieldList<WinRestartButtonController>& f) {
    f("handler", &WinRestartButtonController::handler)("buttonHolderAnimator", &WinRestartButtonController::buttonHolderAnimator);
    f("adsLabel", &WinRestartButtonController::adsLabel)("star1", &WinRestartButtonController::star1);
    f("star2", &WinRestartButtonController::star2)("star3", &WinRestartButtonController::star3);
}

// The handler and the switch are refreshed on each call, while the listeners are added once,
// guarded by _wired.
void WinRestartButtonController::Init(std::function<void()> restartHandler) {
    _restartHandler = std::move(restartHandler);
    _enabled = Mavlo::gameConfig()->winRestartButtonEnabled == 1;
    if (!_wired) {
        _wired = true;
        if (Button* b = handler.Get()) b->onClick.Add([this] { OnClick(); });
        if (Animator* a = buttonHolderAnimator.Get()) a->OnStateEnd("hide", [this] { GetGameObject().SetActive(false); });
        // A level started from anywhere (the menu, a tool) leaves no replay of the last one behind.
        if (_enabled)
            if (GameManager* gm = GetScene().FindService<GameManager>())
                gm->GetEvents().LevelStarted.Add(this, &WinRestartButtonController::OnLevelStarted);
    }
    _shown = false;
    GetGameObject().SetActive(false);
}

void WinRestartButtonController::OnLevelStarted() {
    _shown = false;
    GetGameObject().SetActive(false);
}

void WinRestartButtonController::Show() {
    // Cleared first, so that each early return below leaves the button refusing presses.
    _shown = false;
    GameManager* gm = GetScene().FindService<GameManager>();
    if (!_enabled || !gm) return;
    int stars = gm->sessionData.StarsForLevel;
    if (stars >= 3 || gm->sessionData.Level < Mavlo::gameConfig()->winRestartButtonStartFromLevel) return;
    _shown = true;
    // With two stars won the first two are lit and the third stays off, marking what a replay
    // could still gain.
    if (GameObject* s = star1.Get()) s->SetActive(stars > 0);
    if (GameObject* s = star2.Get()) s->SetActive(stars > 1);
    if (GameObject* s = star3.Get()) s->SetActive(stars > 2);
    if (GameObject* badge = adsLabel.Get()) badge->SetActive(!GameLogicUtil::IsSubscriptionActive());
    GetGameObject().SetActive(true);
    if (Animator* a = buttonHolderAnimator.Get()) {
        a->ResetTrigger("hide");
        a->Play("appear");
    }
}

void WinRestartButtonController::Hide() {
    if (!_enabled || !_shown) return;
    // Drops before the animation ends, so a press during the fade does nothing. The object itself
    // goes off when the "hide" state ends, or at once if no animator can play it.
    _shown = false;
    Animator* a = buttonHolderAnimator.Get();
    if (a && GetGameObject().ActiveInHierarchy()) a->SetTrigger("hide");
    else GetGameObject().SetActive(false);
}

void WinRestartButtonController::OnClick() {
    if (!_shown) return;
    // VIP skips the advert.
    if (GameLogicUtil::IsSubscriptionActive()) {
        if (_restartHandler) _restartHandler();
        return;
    }
    Handle<WinRestartButtonController> self = this;
    Mavlo::showRewarded(Placement, [self](bool earned) {
        WinRestartButtonController* button = self.Get();
        // The advert may finish after the button was destroyed or hidden, for example because
        // another level started. The restart is dropped then, as it would interrupt whatever the
        // player is doing now.
        if (!button || !button->_shown) return;
        if (earned) {
            if (button->_restartHandler) button->_restartHandler();
        } else if (GameUIManager* ui = button->GetScene().FindService<GameUIManager>()) {
            ui->ShowNoAdvertMessage();
        }
    });
}

}  // namespace df
