/*
 * Drives the victory screen from the moment it appears until the player leaves it. Show() resets
 * the state, fills in the texts and hands over to the car stand, whose callback runs
 * ShowButtons(); that brings up at most one offer, and ShowCollectAndRestart() follows at once or
 * after a countdown kept by Update(). Collect, replay, shop and city all leave through
 * CollectGemsAndHideButtonsWinPanel(), which pays the reward before running the action it was
 * given, while home and ContinueAtOnce() pay directly. Two flags tie this together:
 * _rewardCollected keeps the level's gems from being paid twice, and _leaving blocks further
 * presses. Init() must run first, since it wires the buttons and stores the UI manager.
 */
#include "ui/WinPanel.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "sdk/Mavlo.h"
#include "shop/Shop.h"
#include "ui/CarStandPanel.h"
#include "ui/GameUIManager.h"
#include "ui/GemsAnimationController.h"
#include "ui/InGameHud.h"
#include "ui/Popups.h"
#include "ui/PopupBackPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/WinRestartButtonController.h"
#include "ui/WinScreenManager.h"

namespace df {

static const ComponentRegistration<WinPanel> kWinPanel("WinPanel", &WinPanel::Describe);

void WinPanel::Describe(FieldList<WinPanel>& f) {
    f("gemsAnimationController", &WinPanel::gemsAnimationController)("carStandPanel", &WinPanel::carStandPanel);
    f("levelTitle", &WinPanel::levelTitle)("gemsText", &WinPanel::gemsText);
    f("gemsAddedBadge", &WinPanel::gemsAddedBadge)("gemsAddedText", &WinPanel::gemsAddedText);
    f("buttonShopHolder", &WinPanel::buttonShopHolder)("buttonCollectHolder", &WinPanel::buttonCollectHolder);
    f("buttonNoAdsHolder", &WinPanel::buttonNoAdsHolder)("buttonSandCityHolder", &WinPanel::buttonSandCityHolder);
    f("buttonVipHolder", &WinPanel::buttonVipHolder)("restartButtonController", &WinPanel::restartButtonController);
    f("homeButton", &WinPanel::homeButton)("star1", &WinPanel::star1)("star2", &WinPanel::star2)("star3", &WinPanel::star3);
}

namespace {
// A star pops in 0.15 s after the one before it and takes 0.3 s to settle.
constexpr float kStarDelay = 0.15f, kStarPop = 0.3f, kStarsStart = 0.25f;

// Looks on the holder itself first and then on its direct children, so a button nested any deeper
// is not found. The first match wins.
Button* HolderButton(GameObject* holder) {
    if (!holder) return nullptr;
    if (Button* b = holder->GetComponent<Button>()) return b;
    for (Transform* child : holder->GetTransform().Children())
        if (Button* b = child->GetGameObject().GetComponent<Button>()) return b;
    return nullptr;
}
}  // namespace

GameManager* WinPanel::Manager() { return GetScene().FindService<GameManager>(); }

// May be called again: _wired keeps the click and animator listeners from being added a second
// time, which would run a click handler twice per press. The restart and gems controllers are
// initialised on each call, and the panel ends up switched off.
void WinPanel::Init(GameUIManager& ui) {
    _ui = &ui;
    if (!_wired) {
        _wired = true;
        // A holder missing from the scene is skipped quietly, but one without a button is logged,
        // since it would appear and do nothing. The hide listeners are what finish HideHolder():
        // its trigger starts the animation, and the end of that state switches the holder off.
        auto wire = [this](GameObject* holder, void (WinPanel::*click)()) {
            if (!holder) return;
            if (Button* b = HolderButton(holder)) b->onClick.Add([this, click] { (this->*click)(); });
            else Log::Error("The victory screen's " + holder->Name() + " holder has no button");
            if (Animator* a = holder->GetComponent<Animator>()) {
                Handle<GameObject> h = holder;
                // A holder that has finished leaving is switched off.
                for (const char* state : {"hidealpha", "hidescale"})
                    a->OnStateEnd(state, [h] {
                        if (GameObject* g = h.Get()) g->SetActive(false);
                    });
            }
        };
        wire(buttonCollectHolder.Get(), &WinPanel::OnCollectClick);
        wire(buttonShopHolder.Get(), &WinPanel::OnShopClick);
        wire(buttonSandCityHolder.Get(), &WinPanel::OnCityClick);
        wire(buttonNoAdsHolder.Get(), &WinPanel::OnNoAdsClick);
        wire(buttonVipHolder.Get(), &WinPanel::OnVipClick);
        if (Button* b = homeButton.Get()) b->onClick.Add([this] { OnHomeClick(); });
    }
    if (WinRestartButtonController* r = restartButtonController.Get()) r->Init([this] { PerformRestart(); });
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->Init();
    GetGameObject().SetActive(false);
}

bool WinPanel::IsShowing() const { return GetGameObject().ActiveSelf(); }

// A holder counts as leaving as soon as its hide trigger is set, even if the animator has not
// entered the hide state yet. Without the trigger checks, one asked to hide earlier in the same
// frame could still be reported as up. A holder without an animator is judged by its active flag
// alone.
bool WinPanel::HolderShown(const GameObject* holder) {
    if (!holder || !holder->ActiveSelf()) return false;
    const Animator* a = holder->GetComponent<Animator>();
    return !a || (!a->IsInState("hidealpha") && !a->IsInState("hidescale") && !a->GetTrigger("hidealpha") &&
                  !a->GetTrigger("hidescale"));
}

void WinPanel::Show() {
    GameManager* gm = Manager();
    // A fresh screen owes its reward again and accepts presses again. Any countdown left from the
    // last showing is dropped, so collect can't appear before the stand has settled.
    _rewardCollected = false;
    _leaving = false;
    _collectDue = -1.0f;
    GetGameObject().SetActive(true);
    if (Animator* a = GetGameObject().GetComponent<Animator>()) a->Play("appear");
    if (GameObject* badge = gemsAddedBadge.Get()) badge->SetActive(false);
    const SessionData* session = gm ? &gm->sessionData : nullptr;
    if (Label* t = levelTitle.Get()) t->text = GameLogicUtil::FillLevelText(session ? session->Level : 0, false);
    if (_ui)
        if (PopupBackPanel* back = _ui->GetPopupBackPanel()) back->Show(TAG_WIN_PANEL);
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->RestoreObjects();
    if (Label* t = gemsAddedText.Get()) t->text = "+ " + std::to_string(session ? session->LevelGemsReward : 0);
    // All holders start switched off; ShowButtons() turns on the chosen one once the stand is
    // done.
    for (GameObject* h : {buttonShopHolder.Get(), buttonCollectHolder.Get(), buttonNoAdsHolder.Get(),
                          buttonSandCityHolder.Get(), buttonVipHolder.Get()})
        if (h) h->SetActive(false);
    if (WinRestartButtonController* r = restartButtonController.Get()) r->GetGameObject().SetActive(false);
    // This is the count before the level's reward, which is still unpaid here and stands on the
    // badge as "+ N".
    if (GameData* data = GameLogicUtil::ResolveActiveGameData()) UpdateGems(data->GetGemCount());
    ShowStars(session ? session->StarsForLevel : 0);
    if (_ui) {
        _ui->PlayLevelCompleteJingle();
        if (InGameHud* h = _ui->GetInGameHud()) h->HideLevelInfo();
    }

    // ShowButtons() is normally called back by the stand. With no stand, session or target car
    // nothing would call it, and the player would be left without a way on, so it runs directly.
    CarStandPanel* stand = carStandPanel.Get();
    if (!stand || !session || !session->TargetCar) {
        ShowButtons();
        return;
    }
    // The session fields read here are filled by WinScreenManager::ProcessNewCarScreen() before
    // this screen is shown. The new-car branch takes no end progress, while the plain one gets
    // both the old and the new ratio.
    if (session->ShowNewCarAnimation)
        stand->ShowWithNewCarAnimation(*session->TargetCar, session->CarPrevLevelProgress, session->CarUnlocking,
                                       session->CarLevel, session->NextCarGemsIncreaseRate, [this] { ShowButtons(); });
    else
        stand->Show(*session->TargetCar, session->CarUnlocking, session->CarLevel, session->NextCarGemsIncreaseRate,
                    session->CarPrevLevelProgress, session->CarLevelProgress, [this] { ShowButtons(); });
}

// Pays nothing and starts no level; it only stops what is running and gives back the backdrop that
// Show() took under the same tag. Clearing _collectDue cancels a collect button still waiting
// behind an offer.
void WinPanel::Hide() {
    if (!GetGameObject().ActiveSelf()) return;
    _collectDue = -1.0f;
    if (CarStandPanel* stand = carStandPanel.Get()) stand->Hide();
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->Stop();
    if (GameObject* badge = gemsAddedBadge.Get()) badge->SetActive(false);
    if (_ui)
        if (PopupBackPanel* back = _ui->GetPopupBackPanel()) back->Hide(TAG_WIN_PANEL);
    GetGameObject().SetActive(false);
}

// Sets _starsTime to zero, which starts the animation in Update(); a negative value means it is
// idle. The stars shrink to nothing now so that they don't flash at full size before their turn.
void WinPanel::ShowStars(int stars) {
    _starsWon = std::clamp(stars, 0, 3);
    _starsTime = 0.0f;
    for (GameObject* s : {star1.Get(), star2.Get(), star3.Get()})
        if (s) s->GetTransform().SetLocalScale({0, 0, 1});
}

void WinPanel::UpdateGems(int gems) {
    if (Label* t = gemsText.Get()) t->text = GameLogicUtil::FormatAmount(gems);
}

void WinPanel::Update() {
    // Unscaled time keeps the stars and the collect countdown running at real speed, whatever the
    // game's time scale.
    float dt = GetTime().UnscaledDeltaTime();
    // The stand, the card and the buttons keep their proportions and shrink together to fit a
    // short or wide window.
    if (Transform* layout = GetTransform().Find("Layout"))
        if (auto* rect = layout->GetGameObject().GetComponent<RectTransform>())
            if (RectTransform* room = rect->ParentRect()) {
                Vec2 need = rect->Size(), have = room->Size();
                // The tighter side decides, and the layout is never enlarged. A 1000 x 2000 layout
                // in an 800 x 1500 room gives min(1, 0.8, 0.75) = 0.75 on both axes. An empty
                // layout skips the division and uses 1, and the next line keeps the scale at 0.1
                // or more.
                float s = need.x > 0 && need.y > 0 ? std::min({1.0f, have.x / need.x, have.y / need.y}) : 1.0f;
                rect->GetTransform().SetLocalScale({std::max(s, 0.1f), std::max(s, 0.1f), 1.0f});
            }
    if (_starsTime >= 0.0f) {
        _starsTime += dt;
        GameObject* stars[] = {star1.Get(), star2.Get(), star3.Get()};
        const AnimationCurve back(Ease::Back);
        for (int i = 0; i < 3; ++i) {
            if (!stars[i]) continue;
            // The clamp holds a star at 0 until its turn and at 1 afterwards. At 0.55 s the first
            // star has arrived, the second is at (0.55 - 0.25 - 0.15) / 0.3 = 0.5, and the third
            // is just starting.
            float t = std::clamp((_starsTime - kStarsStart - kStarDelay * static_cast<float>(i)) / kStarPop, 0.0f, 1.0f);
            float s = back.Evaluate(t);
            stars[i]->GetTransform().SetLocalScale({s, s, 1});
            // Stars not won stay as grey places.
            if (auto* lit = stars[i]->GetTransform().Find("Lit")) lit->GetGameObject().SetActive(i < _starsWon);
        }
        // The last star settles at 0.25 + 2 * 0.15 + 0.3 = 0.85 s. The check comes after the loop,
        // so the frame that passes this time has already put the stars at their final scale.
        if (_starsTime > kStarsStart + 2 * kStarDelay + kStarPop) _starsTime = -1.0f;
    }
    // Fires once, on the frame the countdown drops below zero: from 0.2 with a 0.3 s frame it
    // reaches -0.1 and the buttons appear. ShowCollectAndRestart() then sets it back to -1.
    if (_collectDue >= 0.0f && (_collectDue -= dt) < 0.0f) ShowCollectAndRestart();
}

// Clears both hide triggers before playing "appear"; one still pending from an earlier exit could
// otherwise send the holder away again as soon as it showed.
void WinPanel::ShowHolder(GameObject* holder) {
    if (!holder) return;
    holder->SetActive(true);
    if (Animator* a = holder->GetComponent<Animator>()) {
        a->ResetTrigger("hidealpha");
        a->ResetTrigger("hidescale");
        a->Play("appear");
    }
}

// With an animator the holder stays active until its hide state ends and the listener from Init()
// switches it off. Without one, or under an inactive parent, it is switched off at once. The
// trigger must be "hidealpha" or "hidescale", the two states Init() listens to.
void WinPanel::HideHolder(GameObject* holder, const char* trigger) {
    if (!holder || !holder->ActiveSelf()) return;
    Animator* a = holder->GetComponent<Animator>();
    if (a && holder->ActiveInHierarchy()) a->SetTrigger(trigger);
    else holder->SetActive(false);
}

// The animator's flag has the opposite sense to the argument: "noShine" is true when the shine is
// off. Holders without a "Shine" child are left alone.
void WinPanel::SetShine(GameObject* holder, bool enabled) {
    Transform* shine = holder ? holder->GetTransform().Find("Shine") : nullptr;
    if (!shine) return;
    shine->GetGameObject().SetActive(enabled);
    if (Animator* a = shine->GetGameObject().GetComponent<Animator>()) a->SetBool("noShine", !enabled);
}

void WinPanel::ShowButtons() {
    // The stand's callback may come after the panel was hidden or the player has already chosen a
    // way on; bringing the buttons up then would offer a second exit.
    if (!IsShowing() || _leaving) return;
    _noAdsButtonHidden = false;
    // The flow registers itself under VictoryFlow in WinScreenManager::Awake(). This cast is valid
    // only while the registered service is a WinScreenManager; a missing service stays null and
    // means no offer.
    auto* flow = static_cast<WinScreenManager*>(GetScene().FindService<VictoryFlow>());
    WinScreenManager::OptionalButton offer = flow ? flow->ChooseOptionalButton() : WinScreenManager::OptionalButton::None;
    GameObject* holder = nullptr;
    switch (offer) {
        case WinScreenManager::OptionalButton::Shop: holder = buttonShopHolder.Get(); break;
        case WinScreenManager::OptionalButton::NoAds: holder = buttonNoAdsHolder.Get(); break;
        case WinScreenManager::OptionalButton::Vip: holder = buttonVipHolder.Get(); break;
        case WinScreenManager::OptionalButton::City: holder = buttonSandCityHolder.Get(); break;
        case WinScreenManager::OptionalButton::None: break;
    }
    ShowHolder(holder);
    if (holder) SetShine(holder, offer == WinScreenManager::OptionalButton::NoAds || offer == WinScreenManager::OptionalButton::Vip);
    // An offer gets a moment alone before the way on joins it.
    if (holder) _collectDue = OptionalButtonLead;
    else ShowCollectAndRestart();
}

void WinPanel::ShowCollectAndRestart() {
    _collectDue = -1.0f;
    GemsAnimationController* gems = gemsAnimationController.Get();
    // Gems already flying: the offer took the reward, the way on is on its way.
    if (_leaving || (gems && gems->Animating())) return;
    GameObject* collect = buttonCollectHolder.Get();
    ShowHolder(collect);
    bool optionalShown = false;
    for (GameObject* h : {buttonShopHolder.Get(), buttonNoAdsHolder.Get(), buttonSandCityHolder.Get(), buttonVipHolder.Get()})
        optionalShown = optionalShown || HolderShown(h);
    // Collect shines only when no offer is up, so the two don't compete for attention. The holders
    // are asked for their present state rather than the original choice, because an offer may have
    // gone during the countdown, as after a no-ads purchase.
    SetShine(collect, !optionalShown);
    if (WinRestartButtonController* r = restartButtonController.Get()) r->Show();
}

// The shared exit: it locks the panel, hides the buttons, pays the reward and then runs
// onComplete. The two flags choose between scaling and fading, so that the pressed button can
// leave differently from the rest; the no-ads holder always fades. A call made while gems fly or
// after an exit was taken is dropped, and its onComplete never runs.
void WinPanel::CollectGemsAndHideButtonsWinPanel(std::function<void()> onComplete, bool hideCollectButtonScale,
                                                 bool hideOptionalButtonScale) {
    GemsAnimationController* gems = gemsAnimationController.Get();
    if ((gems && gems->Animating()) || _leaving) return;
    _leaving = true;
    _collectDue = -1.0f;
    GameManager* gm = Manager();
    int reward = gm && !_rewardCollected ? gm->sessionData.LevelGemsReward : 0;
    // Must be read before the flag is set on the next line, or the reward would look paid already
    // and be lost.
    bool paid = _rewardCollected;
    _rewardCollected = true;
    HideHolder(buttonCollectHolder.Get(), hideCollectButtonScale ? "hidescale" : "hidealpha");
    for (GameObject* h : {buttonShopHolder.Get(), buttonSandCityHolder.Get(), buttonVipHolder.Get()})
        HideHolder(h, hideOptionalButtonScale ? "hidescale" : "hidealpha");
    if (WinRestartButtonController* r = restartButtonController.Get()) r->Hide();
    // After a purchase the no-ads holder has already been told to hide, so it is not triggered
    // again.
    if (!_noAdsButtonHidden) HideHolder(buttonNoAdsHolder.Get(), "hidealpha");
    // A level that pays nothing has nothing to fly: the way on follows at once rather than
    // waiting for a flight that never starts.
    if (!paid && gems && reward > 0) {
        // The controller takes over both the adding of the gems and onComplete here. Falling
        // through to the lines below would pay the reward a second time.
        gems->AnimateAndAdd(reward, std::move(onComplete), true);
        return;
    }
    // Reached with no gems controller, a zero reward or one already paid; the count is changed
    // directly in the first two cases.
    if (gm && !paid) gm->GetData().ChangeGemCount(reward);
    if (onComplete) onComplete();
}

void WinPanel::OnCollectClick() {
    CollectGemsAndHideButtonsWinPanel([this] { if (_ui) _ui->HideScreenBlackAndStartNextLevel(); }, true, false);
}

void WinPanel::PerformRestart() {
    GemsAnimationController* gems = gemsAnimationController.Get();
    // The shared exit makes the same check, but it has to be made here as well: otherwise a
    // dropped press would still mark the session as restarted. The mark is set before the exit
    // because onComplete may run before that call returns.
    if (_leaving || (gems && gems->Animating())) return;
    if (GameManager* gm = Manager()) gm->sessionData.LevelRestartedFromWinScreen = true;
    CollectGemsAndHideButtonsWinPanel([this] { if (_ui) _ui->HideScreenBlackAndRestartLevel(); }, true, false);
}

void WinPanel::OnShopClick() {
    CollectGemsAndHideButtonsWinPanel(
        [this] {
            // Without a shop screen the next level starts straight away. Otherwise it starts from
            // the shop's hide callback, so the player visits the shop in between.
            if (!_ui || !_ui->GetScreenManager().HasScreen(GameUIManager::ScreenKeyShop)) {
                if (_ui) _ui->HideScreenBlackAndStartNextLevel();
                return;
            }
            if (Shop* shop = _ui->GetShop()) shop->ForceBallsPageOnShow();
            _ui->GetScreenManager().ShowScreen(GameUIManager::ScreenKeyShop, GameUIManager::TransitionKeyInstant, {},
                                               [this] { if (_ui) _ui->StartNextLevel(); }, false);
        },
        false, true);
}

void WinPanel::OnCityClick() {
    CollectGemsAndHideButtonsWinPanel(
        [this] {
            if (!_ui) return;
            _ui->GetScreenManager().HideCurrentScreen(GameUIManager::TransitionKeyBlack, [this] {
                Log::Info("City opened from \"victory\"");
                if (_ui) _ui->ShowCityScreen();
            });
        },
        false, true);
}

void WinPanel::OnNoAdsClick() {
    if (_leaving) return;
    SetShine(buttonNoAdsHolder.Get(), false);
    // The store may answer after this panel is gone, so the callback keeps a handle and checks it
    // instead of using this.
    Handle<WinPanel> self = this;
    Mavlo::PurchaseProduct({MavloProductType::NonConsumable, SettingsPanel::NoAdsProductId},
                           [self](bool success, const std::optional<MavloPurchasedProduct>&, const MavloError& error) {
                               WinPanel* panel = self.Get();
                               if (!success) {
                                   if (error) Log::Warning("No-ads purchase failed: " + error->Message);
                                   return;
                               }
                               // The purchase is recorded before the panel is checked, so it
                               // counts even if the player has moved on. Only the hiding of the
                               // button depends on the panel.
                               if (GameData* data = GameLogicUtil::ResolveActiveGameData()) data->SetNoAdsPurchased();
                               if (!panel || !panel->IsShowing()) return;
                               panel->HideHolder(panel->buttonNoAdsHolder.Get(), "hidealpha");
                               panel->_noAdsButtonHidden = true;
                           },
                           MavloPurchaseOptions{});
}

// Unlike shop and city this is not an exit: _leaving stays false, nothing is paid, and collect
// still follows when its countdown ends.
void WinPanel::OnVipClick() {
    if (_leaving) return;
    SetShine(buttonVipHolder.Get(), false);
    if (_ui) _ui->ShowSubscriptionPanel("win_panel_button");
}

// Pays without the gem flight and sets _leaving itself, since it doesn't go through the shared
// exit. The reward is skipped if it was already collected.
void WinPanel::OnHomeClick() {
    if (_leaving) return;
    _leaving = true;
    GameManager* gm = Manager();
    if (!_rewardCollected && gm) gm->GetData().ChangeGemCount(gm->sessionData.LevelGemsReward);
    _rewardCollected = true;
    if (_ui) _ui->HideScreenBlackAndStartNextLevelWithMenu();
}

// Settles the panel but starts no level; that is left to the caller. A running flight is stopped
// first, and the visual data is synced last, after the gem count has changed.
void WinPanel::ContinueAtOnce() {
    if (GemsAnimationController* g = gemsAnimationController.Get()) g->Stop();
    GameManager* gm = Manager();
    if (!_rewardCollected && gm) gm->GetData().ChangeGemCount(gm->sessionData.LevelGemsReward);
    _rewardCollected = true;
    _leaving = true;
    if (gm) gm->GetVisualData().Sync();
}

}  // namespace df
