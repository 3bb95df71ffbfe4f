/*
 * Shows the gems won on a bonus level and pays them out by the way the player leaves. "No" pays
 * the plain amount through PayAndPlayOn; "multiply" goes through an advert, then OnAdWatched
 * starts a count-up that Update finishes by calling PayAndPlayOn with the multiplied amount. Home
 * pays directly and leaves for the menu. _closing is set once a way out is taken and makes the
 * button handlers ignore later clicks, while _paid tells ContinueAtOnce whether the gems are still
 * owed.
 */
#include "ui/BonusWinPanel.h"

#include <algorithm>

#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "levels/Level.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "sdk/Mavlo.h"
#include "ui/GameUIManager.h"
#include "ui/GemsAnimationController.h"
#include "ui/InGameHud.h"

namespace df {

static const ComponentRegistration<BonusWinPanel> kBonusWin("BonusWinPanel", &BonusWinPanel::Describe);

void BonusWinPanel::Describe(FieldList<BonusWinPanel>& f) {
    f("gemsAnimationController", &BonusWinPanel::gemsAnimationController)("gemsText", &BonusWinPanel::gemsText);
    f("gemsAddedText", &BonusWinPanel::gemsAddedText)("multiplierText", &BonusWinPanel::multiplierText);
    f("multiplyButton", &BonusWinPanel::multiplyButton)("noButton", &BonusWinPanel::noButton);
    f("gemsPanelAnimator", &BonusWinPanel::gemsPanelAnimator)("homeButton", &BonusWinPanel::homeButton);
    f("adsLabel", &BonusWinPanel::adsLabel);
}

GameManager* BonusWinPanel::Manager() { return GetScene().FindService<GameManager>(); }

void BonusWinPanel::Init(GameUIManager& ui) {
    _ui = &ui;
    // Init may run more than once; without this guard each click handler would be added again and
    // run twice per click.
    if (!_wired) {
        _wired = true;
        if (Button* b = homeButton.Get()) b->onClick.Add([this] { OnHomeClick(); });
        if (Button* b = noButton.Get()) b->onClick.Add([this] { OnNoClick(); });
        if (Button* b = multiplyButton.Get()) b->onClick.Add([this] { OnMultiplyClick(); });
        // A button that has finished disappearing is switched off.
        for (Button* b : {noButton.Get(), multiplyButton.Get()})
            if (Animator* a = b ? b->GetGameObject().GetComponent<Animator>() : nullptr) {
                // The callback holds a handle instead of the pointer, so it finds nothing if the
                // button has been destroyed by then.
                Handle<GameObject> h = &b->GetGameObject();
                a->OnStateEnd("disappear", [h] {
                    if (GameObject* g = h.Get()) g->SetActive(false);
                });
            }
    }
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->Init();
    GetGameObject().SetActive(false);
}

bool BonusWinPanel::IsShowing() const { return GetGameObject().ActiveSelf(); }

bool BonusWinPanel::NoButtonShown() const {
    Button* b = noButton.Get();
    if (!b || !b->GetGameObject().ActiveSelf()) return false;
    Animator* a = b->GetGameObject().GetComponent<Animator>();
    // A trigger that is set but not yet taken up by the animator already counts as disappearing.
    return !a || !(a->IsInState("disappear") || a->GetTrigger("disappear"));
}

void BonusWinPanel::Show() {
    GameManager* gm = Manager();
    _closing = false;
    _paid = false;
    _countTime = -1.0f;
    // The reward is copied once here, and every later payment is worked out from this copy.
    _gemsCollected = gm ? gm->sessionData.LevelGemsReward : 0;
    GetGameObject().SetActive(true);
    if (Animator* a = GetGameObject().GetComponent<Animator>()) a->Play("appear");
    int multiplier = Mavlo::gameConfig()->bonusLevelAdsMultiplier;
    if (Label* t = gemsAddedText.Get()) t->text = "+ " + std::to_string(_gemsCollected);
    if (Label* t = multiplierText.Get()) t->text = "x" + std::to_string(multiplier);
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->RestoreObjects();
    if (GameData* data = GameLogicUtil::ResolveActiveGameData()) UpdateGems(data->GetGemCount());
    // Puts a button back after an earlier showing. A "disappear" trigger left pending would
    // otherwise send it away again, so it is cleared before "appear" plays.
    auto reset = [](Button* b, bool shown) {
        if (!b) return;
        b->GetGameObject().SetActive(shown);
        if (Animator* a = b->GetGameObject().GetComponent<Animator>()) {
            a->ResetTrigger("disappear");
            a->Play("appear");
        }
    };
    reset(multiplyButton.Get(), true);
    // Stays off for now; Update switches it on when _noButtonDue runs out.
    reset(noButton.Get(), false);
    if (GameObject* badge = adsLabel.Get()) badge->SetActive(!GameLogicUtil::IsSubscriptionActive());
    // With an advert to watch the offer gets longer alone.
    _noButtonDue = Mavlo::isRewardedAvailable(Placement) ? NoButtonDelayWithAdvert : NoButtonDelay;
    if (_ui) {
        _ui->PlayLevelCompleteJingle();
        if (InGameHud* h = _ui->GetInGameHud()) h->HideLevelInfo();
    }
}

void BonusWinPanel::Hide() {
    if (!GetGameObject().ActiveSelf()) return;
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->Stop();
    // Both timers go back to their idle value, so neither the late button nor a half-finished
    // count is carried over.
    _noButtonDue = -1.0f;
    _countTime = -1.0f;
    GetGameObject().SetActive(false);
}

void BonusWinPanel::UpdateGems(int gems) {
    if (Label* t = gemsText.Get()) t->text = GameLogicUtil::FormatAmount(gems);
}

void BonusWinPanel::Update() {
    float dt = GetTime().UnscaledDeltaTime();
    // The subtraction happens only while the timer is not negative, so the crossing below zero is
    // seen in one frame only. From 1.0 in steps of 0.25 the timer reaches 0 after four frames,
    // which still counts as due, and the button appears on the fifth.
    if (_noButtonDue >= 0.0f && (_noButtonDue -= dt) < 0.0f && !_closing)
        if (Button* b = noButton.Get()) {
            b->GetGameObject().SetActive(true);
            if (Animator* a = b->GetGameObject().GetComponent<Animator>()) a->Play("appear");
        }
    if (_countTime < 0.0f) return;
    _countTime += dt;
    if (_countTime < CountUpTime) {
        // Linear count, cut to whole gems: from 20 to 150, halfway through at 0.65 s, it shows 20
        // + 65 = 85.
        int shown = _countFrom + static_cast<int>(_countTime / CountUpTime * static_cast<float>(_countTo - _countFrom));
        if (Label* t = gemsAddedText.Get()) t->text = "+ " + std::to_string(shown);
        return;
    }
    // Set back to idle before paying, so the next frame returns early and the payment is made
    // once.
    _countTime = -1.0f;
    if (Label* t = gemsAddedText.Get()) t->text = "+ " + std::to_string(_countTo);
    if (Animator* a = gemsPanelAnimator.Get()) a->SetBool("increase", false);
    PayAndPlayOn(_gemsCollected * Mavlo::gameConfig()->bonusLevelAdsMultiplier);
}

void BonusWinPanel::PayAndPlayOn(int amount) {
    // Marked as paid when the sum is handed over, not when the flight lands, so ContinueAtOnce
    // does not add the gems a second time.
    _paid = true;
    auto next = [this] { if (_ui) _ui->HideScreenBlackAndStartNextLevel(); };
    // The flight pays on arrival; with nothing to fly, the gems are paid at once.
    if (GemsAnimationController* g = gemsAnimationController.Get(); g && amount > 0) {
        g->AnimateAndAdd(amount, next, true);
        return;
    }
    if (GameManager* gm = Manager()) gm->GetData().ChangeGemCount(amount);
    next();
}

void BonusWinPanel::HideButtons() {
    for (Button* b : {noButton.Get(), multiplyButton.Get()}) {
        if (!b || !b->GetGameObject().ActiveSelf()) continue;
        Animator* a = b->GetGameObject().GetComponent<Animator>();
        // The trigger needs a running animator; its "disappear" end handler from Init then
        // switches the button off. A button without an animator, or under an inactive parent, is
        // switched off directly.
        if (a && b->GetGameObject().ActiveInHierarchy()) a->SetTrigger("disappear");
        else b->GetGameObject().SetActive(false);
    }
}

void BonusWinPanel::OnMultiplyClick() {
    if (_closing) return;
    int total = _gemsCollected * Mavlo::gameConfig()->bonusLevelAdsMultiplier;
    // VIP skips the advert.
    if (GameLogicUtil::IsSubscriptionActive()) {
        OnAdWatched(total);
        return;
    }
    // The advert answers later, when the panel may be gone, hence a handle and not this.
    Handle<BonusWinPanel> self = this;
    Mavlo::showRewarded(Placement, [self, total](bool earned) {
        BonusWinPanel* panel = self.Get();
        // An answer that comes after another way out was taken, or after the panel was hidden, is
        // dropped.
        if (!panel || panel->_closing || !panel->IsShowing()) return;
        if (earned) panel->OnAdWatched(total);
        else if (panel->_ui) panel->_ui->ShowNoAdvertMessage();
    });
}

void BonusWinPanel::OnNoClick() {
    if (_closing) return;
    _closing = true;
    HideButtons();
    PayAndPlayOn(_gemsCollected);
}

void BonusWinPanel::OnHomeClick() {
    if (_closing) return;
    _closing = true;
    HideButtons();
    // Home leaves without the gem flight, so the gems are added here directly.
    _paid = true;
    if (GameManager* gm = Manager()) gm->GetData().ChangeGemCount(_gemsCollected);
    if (_ui) _ui->HideScreenBlackAndStartNextLevelWithMenu();
}

void BonusWinPanel::OnAdWatched(int total) {
    _closing = true;
    // Switched off at once, without the "disappear" animation that HideButtons would play.
    for (Button* b : {noButton.Get(), multiplyButton.Get()})
        if (b) b->GetGameObject().SetActive(false);
    if (Animator* a = gemsPanelAnimator.Get()) a->SetBool("increase", true);
    GameManager* gm = Manager();
    Level* level = gm ? gm->GetCurrentLevel() : nullptr;
    // The count starts from the balls in the finish bucket, or from 0 when there is no level or
    // bucket.
    _countFrom = level && level->FinishBucket ? level->FinishBucket->BallsCount() : 0;
    _countTo = total;
    // Zero is what starts the count-up in Update; a negative time means idle.
    _countTime = 0.0f;
}

void BonusWinPanel::ContinueAtOnce() {
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->Stop();
    _closing = true;
    // Stops a running count-up, which would otherwise end in a second payment from Update.
    _countTime = -1.0f;
    if (!_paid)
        if (GameManager* gm = Manager()) gm->GetData().ChangeGemCount(_gemsCollected);
    _paid = true;
    if (GameManager* gm = Manager()) gm->GetVisualData().Sync();
}

}  // namespace df
