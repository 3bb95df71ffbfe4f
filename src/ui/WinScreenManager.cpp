/*
 * Decides what follows a completed level and prepares the session data the victory screen reads.
 * OnLevelCompleted() picks one route: straight to the car step, or first through the lucky box,
 * the chest room or the city teaser. ProcessNewCarScreen() adds the car progress, and
 * ProcessVictoryScreen() then sets the reward, stores the stars and opens the screen. Detours
 * through the box and the chest room resume in the callback run when their screen hides, while the
 * teaser leads to the city instead. Later the win panel calls ChooseOptionalButton() to learn
 * which offer to show.
 */
#include "ui/WinScreenManager.h"

#include <algorithm>

#include "balls/BallsCounter.h"
#include "city/SandCityLogic.h"
#include "core/GameManager.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "progress/CarsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "services/AnalyticsManager.h"
#include "platform/audio/AudioMixer.h"
#include "ui/GameUIManager.h"
#include "ui/WinPanel.h"

namespace df {

static const ComponentRegistration<WinScreenManager> kWin("WinScreenManager", &WinScreenManager::Describe);

void WinScreenManager::Describe(FieldList<WinScreenManager>& f) { f("uiManager", &WinScreenManager::uiManager); }

// WinPanel::ShowButtons() finds this object through the VictoryFlow service, so no offer is made
// until this has run.
void WinScreenManager::Awake() { GetScene().RegisterService<VictoryFlow>(*this); }

GameManager* WinScreenManager::Manager() { return GetScene().FindService<GameManager>(); }

const char* WinScreenManager::OptionalButtonName(OptionalButton button) {
    switch (button) {
        case OptionalButton::NoAds: return "no-ads";
        case OptionalButton::Shop: return "shop";
        case OptionalButton::Vip: return "vip";
        case OptionalButton::City: return "city";
        case OptionalButton::None: break;
    }
    return "none";
}

void WinScreenManager::OnLevelCompleted() {
    GameManager* gm = Manager();
    if (!gm) return;
    _routed.clear();
    _optional = OptionalButton::None;
    SessionData& session = gm->sessionData;
    GameData& data = gm->GetData();
    Level* level = gm->GetCurrentLevel();
    // Kept in a member because the reward is worked out in ProcessVictoryScreen(), possibly after
    // another screen has come and gone. A level without a finish bucket counts as zero balls.
    _ballsInTruck = level && level->FinishBucket ? level->FinishBucket->BallsCount() : 0;
    std::string name = level && level->definition ? level->definition->GetName() : "";
    // Level counts from zero here, hence n + 1 in the analytics, the logs and the comparison with
    // the city's unlock level. Both values are copied into the callbacks below, so these don't
    // depend on the session staying unchanged.
    int n = session.Level, s = session.StarsForLevel;
    if (session.IsBonusLevel) gm->AnalyticsManager().LogBonusLevelCompleted(n + 1, name, _ballsInTruck);
    else gm->AnalyticsManager().LogLevelCompleted(n + 1, name, _ballsInTruck);

    // A car event takes the whole stage: nothing else is offered after this level.
    if (session.IsBonusLevel || GameLogicUtil::WillCarBeUnlockedOrUpgraded(n, s)) {
        ProcessNewCarScreen(n, s, true);
        return;
    }
    if (GameLogicUtil::IsTimeForLuckyBox(n)) {
        if (Mavlo::gameConfig()->luckyBoxSpawnOnLevel != 0) data.SetHasLuckyBox(false);
        GameLogicUtil::ConsumeLuckyBoxLevel(n);
        ShowScreen("luckyBox", "instant", [this, n, s] { ProcessNewCarScreen(n, s, true); });
        return;
    }
    if (data.HasAllKeys()) {
        Log::Info("Chest room opened after level " + std::to_string(n + 1));
        ShowScreen("chestRoom", "black", [this, n, s] { ProcessNewCarScreen(n, s, false); });
        return;
    }
    // The teaser is shown once, from its unlock level on. With an unlock level of 10, n = 8 gives
    // 9 < 10 and goes on as usual, while n = 9 reaches the teaser.
    if (data.HasSandCityTeaserShown() || n + 1 < GameLogicUtil::GetSandCityUnlockLevelSmart()) {
        ProcessNewCarScreen(n, s, true);
        return;
    }
    // The city opens now: the teaser replaces the victory screen, so this level pays no level
    // gems and stores no stars; its car points still count.
    data.SetSandCityTeaserShown();
    session.LevelGemsReward = 0;
    if (CarsData* cars = data.GetCarsData()) cars->GetNextTargetCar().AddProgress(GameLogicUtil::EvalCarPointsForLevelCompletion(n, s));
    ShowScreen("cityTeaser", "instant", [this] { ShowCityScreen("teaser"); });
}

void WinScreenManager::ProcessNewCarScreen(int level, int stars, bool processFade) {
    GameManager* gm = Manager();
    if (!gm) return;
    SessionData& session = gm->sessionData;
    CarsData* cars = gm->GetData().GetCarsData();
    // Bonus levels earn no car progress, and without car data there is nothing to add to; both go
    // straight to the victory screen.
    if (session.IsBonusLevel || !cars) {
        ProcessVictoryScreen(level, "instant");
        return;
    }
    GameLogicUtil::CarStep step = GameLogicUtil::AddLevelCarProgress(*cars, level, stars);
    session.TargetCar = step.car;
    session.CarLevel = step.oldLevel;
    session.NextCarGemsIncreaseRate = step.nextCarGemsIncreaseRate;
    if (step.unlockedNow) Log::Info("Car unlocked: " + std::to_string(step.car->Id));
    // Three outcomes: plain progress fills the bar from the old ratio to the new one and returns
    // inside this branch; an unlock or an upgrade goes on below with the new-car animation.
    if (!step.upgraded) {
        session.ShowNewCarAnimation = step.unlockedNow;
        if (!step.unlockedNow) {
            session.CarPrevLevelProgress = step.oldRatio;
            session.CarLevelProgress = step.car->GetCurrentProgressRatio();
            session.CarUnlocking = step.oldState == CarDataState::LOCKED;
            ProcessVictoryScreen(level, processFade ? "black" : "instant");
            return;
        }
    } else {
        Log::Info("Car upgraded: " + std::to_string(step.car->Id) + " to level " + std::to_string(step.car->GetLevel()));
        session.ShowNewCarAnimation = true;
    }
    // The target moved on and the gem step is pending inside AddLevelCarProgress; the bar stops
    // short of full so the fill to 1 still shows.
    session.CarUnlocking = step.unlockedNow;
    // An old ratio of 1.0 becomes 0.98, while 0.6 stays as it is.
    session.CarPrevLevelProgress = std::min(step.oldRatio, 0.98f);
    ProcessVictoryScreen(level, processFade ? "black" : "instant");
}

void WinScreenManager::ProcessVictoryScreen(int level, const std::string& transitionKey) {
    GameManager* gm = Manager();
    if (!gm) return;
    SessionData& session = gm->sessionData;
    GameData& data = gm->GetData();
    // Has to be set before ShowScreen(), because the victory panel reads the reward from the
    // session when it appears.
    session.LevelGemsReward = GameLogicUtil::EvalBaseRewardForLevel(session.IsBonusLevel, _ballsInTruck);
    // Stored stars only go up: a replay won with one star leaves a stored two alone, and a level
    // with no entry takes whatever was won. Bonus levels store none.
    if (!session.IsBonusLevel && (!data.HasLevelStars(level) || data.GetLevelStars(level) < session.StarsForLevel))
        data.SetLevelStars(level, session.StarsForLevel);
    ShowScreen(session.IsBonusLevel ? "winBonus" : "winCommon", transitionKey);
    AudioMixer::Main().TransitionToSnapshot("BehindUi", 0.5f);
    auto config = Mavlo::gameConfig();
    // The interstitial is held back when a rating request is due, after a bonus level, or when the
    // config turns on the new next-level button.
    bool rateDue = data.GetLevel() >= config->rate_us_after_level && !data.GetHasRated();
    if (!rateDue && !session.IsBonusLevel && config->enableNewNextLevelButton == 0)
        Mavlo::showInterstitial("ad_interstitial_level_completed");
}

// onHidden runs when the screen hides, or right away if the screen doesn't exist, so the flow
// can't stall on it. In that second case the next step has already run when this call returns.
void WinScreenManager::ShowScreen(const std::string& key, const std::string& transition, std::function<void()> onHidden) {
    _routed.push_back({key, transition});
    Log::Info("Victory flow: screen \"" + key + "\" (" + transition + ")");
    if (GameUIManager* ui = uiManager.Get(); ui && ui->GetScreenManager().HasScreen(key)) {
        ui->GetScreenManager().ShowScreen(key, transition, {}, std::move(onHidden), false);
        return;
    }
    Log::Info("Screen \"" + key + "\" is not built yet; the victory flow goes on as when it hides");
    if (onHidden) onHidden();
}

void WinScreenManager::ShowCityScreen(const std::string& source) {
    Log::Info("City opened from \"" + source + "\"");
    _routed.push_back({"city", "black"});
    if (GameUIManager* ui = uiManager.Get()) ui->ShowCityScreen();
}

// Not a plain query: each call also moves the no-ads waiting count, so it should be made once per
// victory screen.
WinScreenManager::OptionalButton WinScreenManager::ChooseOptionalButton() {
    GameManager* gm = Manager();
    if (!gm) return _optional = OptionalButton::None;
    GameData& data = gm->GetData();
    const SessionData& session = gm->sessionData;
    auto config = Mavlo::gameConfig();
    int L = data.GetLevel();
    bool vip = false;
    if (!GameLogicUtil::IsSubscriptionActive()) {
        int d = L - config->winVipProposalStartsFromLevel, e = config->winVipProposalIntervalLevel;
        // With a start level of 5 and an interval of 3, VIP is offered at levels 5, 8 and 11. An
        // interval of -1 offers it at every level from the start, 0 at the start level alone, and
        // other negative values never.
        vip = d >= 0 && (e == -1 || (e == 0 ? d == 0 : e > 0 && d % e == 0));
    }
    bool cityEligible = L >= GameLogicUtil::GetSandCityUnlockLevelSmart() && data.HasSandCityTeaserShown();
    bool city = cityEligible && SandCityLogic::FindFirstAvailableToBuyCityItem() != nullptr;
    WinPanel* panel = uiManager ? uiManager->GetWinPanel() : nullptr;
    bool rewardPending = panel && panel->IsShowing() && !panel->RewardCollected();
    // The unpaid level reward is included, since collecting it comes before the shop opens: 90
    // gems with 20 pending are judged as 110. Once collected it is already in the count and must
    // not be added again.
    bool shop = GameLogicUtil::HaveReasonToVisitShop(data.GetGemCount() + (rewardPending ? session.LevelGemsReward : 0)) &&
                !session.ReceivedBallReward;
    bool noAds = _noAdsOfferOffset == 0 && !data.IsNoAdsPurchased() && L >= config->winNoAdsProposalStartFrom;
    // Nothing counts interstitials per level yet, so none has been shown: the shop survives.
    if (vip) _optional = OptionalButton::Vip;
    else if (city) _optional = OptionalButton::City;
    else if (shop) _optional = OptionalButton::Shop;
    else if (noAds) _optional = OptionalButton::NoAds;
    else if (cityEligible && SandCityLogic::CityHasIdleIncomeToCollect()) _optional = OptionalButton::City;
    else _optional = OptionalButton::None;
    // The count goes down before a new offer sets it, so the full interval is kept. With an
    // interval of 3, the next three calls find 3, 2 and 1 and skip no-ads; the fourth finds 0 and
    // may offer it again.
    if (_noAdsOfferOffset > 0) --_noAdsOfferOffset;
    if (_optional == OptionalButton::NoAds) _noAdsOfferOffset = config->winNoAdsProposalMinInterval;
    Log::Info(std::string("Victory screen offer: ") + OptionalButtonName(_optional));
    return _optional;
}

}  // namespace df
