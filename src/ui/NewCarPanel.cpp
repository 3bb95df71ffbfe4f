/*
 * Carries one car offer from opening to answer. Show stores the car and the callback, fills the
 * texts and sets the buttons to the offer state; Update counts down to the decline button.
 * OnUpgradeClick leads to OpenReward, at once for subscribers or after a rewarded advert, which
 * changes the car's data and swaps the offer buttons for Claim. Claim and NoThanks both end in
 * Close, which hides the panel and hands _result to the callback. _rewardOpened divides the two
 * halves: the offer buttons act before it is set, Claim after.
 */
#include "ui/NewCarPanel.h"

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progress/CarData.h"
#include "progress/CarsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "services/AnalyticsManager.h"
#include "ui/CarModelContent.h"
#include "ui/LocalizedText.h"

namespace df {

static const ComponentRegistration<NewCarPanel> kNewCar("NewCarPanel", &NewCarPanel::Describe);

void NewCarPanel::Describe(FieldList<NewCarPanel>& f) {
    f("noThanksButton", &NewCarPanel::noThanksButton)("buttonUpgrade", &NewCarPanel::buttonUpgrade);
    f("buttonCar", &NewCarPanel::buttonCar)("buttonClaim", &NewCarPanel::buttonClaim)("glow", &NewCarPanel::glow);
    f("title", &NewCarPanel::title)("unlockButtonText", &NewCarPanel::unlockButtonText);
    f("carLevelPanel", &NewCarPanel::carLevelPanel)("carLevelText", &NewCarPanel::carLevelText);
    f("carGemsRateText", &NewCarPanel::carGemsRateText)("carImage", &NewCarPanel::carImage);
    f("carModelContent", &NewCarPanel::carModelContent);
}

void NewCarPanel::Awake() {
    GetScene().RegisterService(*this);
    if (Button* b = buttonUpgrade.Get()) b->onClick.Add([this] { OnUpgradeClick(); });
    // The car's picture is a big upgrade button too.
    if (Button* b = buttonCar.Get()) b->onClick.Add([this] { OnUpgradeClick(); });
    if (Button* b = buttonClaim.Get()) b->onClick.Add([this] { Claim(); });
    if (Button* b = noThanksButton.Get()) b->onClick.Add([this] { NoThanks(); });
    GetGameObject().SetActive(false);
}

void NewCarPanel::Show(CarData& targetCar, bool unlocking, int level, float gemsIncreaseRate,
                       std::function<void(bool)> onComplete) {
    // Only the address is kept, so the car has to outlive the offer.
    _targetCar = &targetCar;
    _onComplete = std::move(onComplete);
    _result = false;
    _rewardOpened = false;
    if (LocalizedText* t = title.Get()) {
        t->key = unlocking ? "car_screen_title_new" : "car_screen_title_upgrade";
        // Changing the key alone leaves the old text in the label, so the refresh is asked for
        // here.
        t->Refresh();
    }
    if (LocalizedText* t = unlockButtonText.Get()) {
        t->key = unlocking ? "car_screen_button_get" : "car_screen_button_upgrade";
        t->Refresh();
    }
    if (GameObject* p = carLevelPanel.Get()) {
        p->SetActive(!unlocking);
        GameLogicUtil::CarStatsTexts stats = GameLogicUtil::RefreshCarStats(level, gemsIncreaseRate);
        if (Label* l = carLevelText.Get()) l->text = stats.levelText;
        if (Label* l = carGemsRateText.Get()) l->text = stats.gemsPercentsText;
    }
    if (CarModelContent* model = carModelContent.Get())
        if (Image* i = carImage.Get()) i->SetSprite(Sprite{model->CarTexture()});
    _showNoThanksAfter = Mavlo::gameConfig()->luckyShowNoThanksAfter;
    GetGameObject().SetActive(true);
    if (Button* b = buttonUpgrade.Get()) b->GetGameObject().SetActive(true);
    if (Button* b = buttonCar.Get()) b->GetGameObject().SetActive(true);
    if (Button* b = buttonClaim.Get()) b->GetGameObject().SetActive(false);
    if (GameObject* g = glow.Get()) g->SetActive(false);
    if (Button* b = noThanksButton.Get()) b->GetGameObject().SetActive(false);
}

bool NewCarPanel::IsShowing() const { return GetGameObject().ActiveSelf(); }

bool NewCarPanel::NoThanksVisible() const {
    Button* b = noThanksButton.Get();
    return b && b->GetGameObject().ActiveSelf();
}

void NewCarPanel::Update() {
    _showNoThanksAfter -= GetTime().UnscaledDeltaTime();
    // Worked out anew on each Update, so once _rewardOpened is set the button stays hidden
    // although the countdown has run out. With a delay of 3 it appears when the frame times add up
    // to 3 s.
    if (Button* b = noThanksButton.Get()) b->GetGameObject().SetActive(!_rewardOpened && _showNoThanksAfter <= 0.0f);
}

void NewCarPanel::OnUpgradeClick() {
    if (!_targetCar || _rewardOpened) return;
    if (GameLogicUtil::IsSubscriptionActive()) {
        OpenReward();
        return;
    }
    // The advert answers through the SDK; only a watched one pays.
    Mavlo::showRewarded(Placement, [self = Handle<NewCarPanel>(this)](bool earned) {
        // The answer may come after the panel has gone, so it goes through a handle and not a raw
        // this. Without a reward nothing changes and the offer stays open.
        if (NewCarPanel* panel = self.Get(); panel && earned) panel->OpenReward();
    });
}

void NewCarPanel::OpenReward() {
    // A second answer, say after two presses, stops here, so the reward is given once per offer.
    if (!_targetCar || _rewardOpened) return;
    _rewardOpened = true;
    // Logging has to precede the state change below: UNLOCKED is what tells a new car from an
    // upgrade, and after SetState it would read PLAYABLE.
    if (GameManager* gm = GetScene().FindService<GameManager>())
        gm->AnalyticsManager().LogRewardedAd(_targetCar->GetState() == CarDataState::UNLOCKED
                                                 ? AnalyticsManager::RewardedSource::CAR_UNLOCK
                                                 : AnalyticsManager::RewardedSource::CAR_UPGRADE);
    if (_targetCar->GetState() != CarDataState::PLAYABLE) _targetCar->SetState(CarDataState::PLAYABLE);
    if (GameData* data = GameLogicUtil::ResolveActiveGameData())
        if (CarsData* cars = data->GetCarsData()) cars->SetSelectedCar(*_targetCar);
    // The car is already changed by now; the result is held until Claim closes the panel and
    // reports it.
    _result = true;
    if (Button* b = buttonUpgrade.Get()) b->GetGameObject().SetActive(false);
    if (Button* b = buttonCar.Get()) b->GetGameObject().SetActive(false);
    if (Button* b = buttonClaim.Get()) b->GetGameObject().SetActive(true);
    if (Button* b = noThanksButton.Get()) b->GetGameObject().SetActive(false);
    if (GameObject* g = glow.Get()) g->SetActive(true);
}

void NewCarPanel::Claim() {
    if (!_rewardOpened) return;
    Close();
}

void NewCarPanel::NoThanks() {
    if (!_targetCar || _rewardOpened) return;
    // Only a car still in the UNLOCKED state is marked; one offered for an upgrade keeps its
    // state.
    if (_targetCar->GetState() == CarDataState::UNLOCKED) _targetCar->SetState(CarDataState::NOT_RECEIVED);
    _result = false;
    Close();
}

void NewCarPanel::Close() {
    GetGameObject().SetActive(false);
    if (GameObject* g = glow.Get()) g->SetActive(false);
    // The member is emptied before the call, so the callback runs once and may itself call Show
    // without its new callback being wiped.
    if (auto done = std::exchange(_onComplete, {})) done(_result);
}

}  // namespace df
