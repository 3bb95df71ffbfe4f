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
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "progress/CarsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "services/AnalyticsManager.h"
#include "ui/CarModelContent.h"
#include "ui/CarStandPanel.h"
#include "ui/GameUIManager.h"
#include "ui/GemsAnimationController.h"
#include "ui/NewCarPanel.h"

namespace df {

static const ComponentRegistration<WinScreenManager> kWin("WinScreenManager", &WinScreenManager::Describe);

void WinScreenManager::Describe(FieldList<WinScreenManager>& f) {
    f("uiManager", &WinScreenManager::uiManager)("victoryPanel", &WinScreenManager::victoryPanel);
    f("newCarPanel", &WinScreenManager::newCarPanel)("gemsIncomePanel", &WinScreenManager::gemsIncomePanel);
}

void WinScreenManager::Awake() {
    GetScene().RegisterService<VictoryFlow>(*this);
    BuildPanels();
}

void WinScreenManager::BuildPanels() {
    Scene& scene = GetScene();
    // Above the result panel's canvas, so the gems fly over it.
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "Victory UI", {1080, 1920}, 0.5f, 20);
    if (const Template* t = victoryPanel.Get()) _victory = scene.Instantiate(*t, &canvas->GetTransform());
    if (const Template* t = newCarPanel.Get()) _newCar = scene.Instantiate(*t, &canvas->GetTransform());
    if (const Template* t = gemsIncomePanel.Get()) scene.Instantiate(*t, &canvas->GetTransform());
    GameObject* victory = _victory.Get();
    auto* model = victory ? victory->GetComponent<CarModelContent>() : nullptr;
    auto* newCar = _newCar ? _newCar->GetComponent<NewCarPanel>() : nullptr;
    if (newCar) newCar->carModelContent = model;
    if (Transform* t = victory ? victory->GetTransform().Find("Car Stand") : nullptr)
        if (auto* stand = t->GetGameObject().GetComponent<CarStandPanel>()) {
            stand->carModelContent = model;
            stand->newCarPanel = newCar;
            _carStand = stand;
        }
    if (Transform* t = victory ? victory->GetTransform().Find("Gems Flight") : nullptr)
        _gems = t->GetGameObject().GetComponent<GemsAnimationController>();
    if (victory) victory->SetActive(false);
}

void WinScreenManager::Update() {
    // The victory overlay lives as long as the result it stands beside.
    GameObject* victory = _victory.Get();
    GameUIManager* ui = uiManager.Get();
    if (!victory || !ui || victory->ActiveSelf() == ui->ResultShowing()) return;
    if (!ui->ResultShowing()) {
        if (CarStandPanel* stand = CarStand()) stand->Hide();
        if (NewCarPanel* panel = _newCar ? _newCar->GetComponent<NewCarPanel>() : nullptr) panel->GetGameObject().SetActive(false);
        if (GemsAnimationController* gems = Gems()) gems->Stop();
    }
    victory->SetActive(ui->ResultShowing());
}

GameManager* WinScreenManager::Manager() { return GetScene().FindService<GameManager>(); }
GemsAnimationController* WinScreenManager::Gems() { return _gems.Get(); }
CarStandPanel* WinScreenManager::CarStand() { return _carStand.Get(); }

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
    _rewardCollected = false;
    SessionData& session = gm->sessionData;
    GameData& data = gm->GetData();
    Level* level = gm->GetCurrentLevel();
    _ballsInTruck = level && level->FinishBucket ? level->FinishBucket->BallsCount() : 0;
    std::string name = level && level->definition ? level->definition->GetName() : "";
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
    if (data.HasSandCityTeaserShown() || n + 1 < GameLogicUtil::GetSandCityUnlockLevelSmart()) {
        ProcessNewCarScreen(n, s, true);
        return;
    }
    // The city opens now: the teaser replaces the victory screen, so this level pays no level
    // gems and stores no stars; its car points still count.
    data.SetSandCityTeaserShown();
    session.LevelGemsReward = 0;
    _rewardCollected = true;
    if (CarsData* cars = data.GetCarsData()) cars->GetNextTargetCar().AddProgress(GameLogicUtil::EvalCarPointsForLevelCompletion(n, s));
    ShowScreen("cityTeaser", "instant", [this] { ShowCityScreen("teaser"); });
}

void WinScreenManager::ProcessNewCarScreen(int level, int stars, bool processFade) {
    GameManager* gm = Manager();
    if (!gm) return;
    SessionData& session = gm->sessionData;
    CarsData* cars = gm->GetData().GetCarsData();
    if (session.IsBonusLevel || !cars) {
        ProcessVictoryScreen(level, "instant");
        return;
    }
    GameLogicUtil::CarStep step = GameLogicUtil::AddLevelCarProgress(*cars, level, stars);
    session.TargetCar = step.car;
    session.CarLevel = step.oldLevel;
    session.NextCarGemsIncreaseRate = step.nextCarGemsIncreaseRate;
    if (step.unlockedNow) Log::Info("Car unlocked: " + std::to_string(step.car->Id));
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
    session.CarPrevLevelProgress = std::min(step.oldRatio, 0.98f);
    ProcessVictoryScreen(level, processFade ? "black" : "instant");
}

void WinScreenManager::ProcessVictoryScreen(int level, const std::string& transitionKey) {
    GameManager* gm = Manager();
    if (!gm) return;
    SessionData& session = gm->sessionData;
    GameData& data = gm->GetData();
    session.LevelGemsReward = GameLogicUtil::EvalBaseRewardForLevel(session.IsBonusLevel, _ballsInTruck);
    if (!session.IsBonusLevel && (!data.HasLevelStars(level) || data.GetLevelStars(level) < session.StarsForLevel))
        data.SetLevelStars(level, session.StarsForLevel);
    ShowScreen(session.IsBonusLevel ? "winBonus" : "winCommon", transitionKey);
    auto config = Mavlo::gameConfig();
    bool rateDue = data.GetLevel() >= config->rate_us_after_level && !data.GetHasRated();
    if (!rateDue && !session.IsBonusLevel && config->enableNewNextLevelButton == 0)
        Mavlo::showInterstitial("ad_interstitial_level_completed");
}

void WinScreenManager::ShowScreen(const std::string& key, const std::string& transition, std::function<void()> onHidden) {
    _routed.push_back({key, transition});
    Log::Info("Victory flow: screen \"" + key + "\" (" + transition + ")");
    if (key == "winCommon" || key == "winBonus") {
        GameManager* gm = Manager();
        if (GameUIManager* ui = uiManager.Get()) ui->ShowResult();
        if (GameObject* victory = _victory.Get()) victory->SetActive(true);
        if (CarStandPanel* stand = CarStand(); stand && gm && key == "winCommon" && gm->sessionData.TargetCar) {
            const SessionData& s = gm->sessionData;
            if (s.ShowNewCarAnimation)
                stand->ShowWithNewCarAnimation(*s.TargetCar, s.CarPrevLevelProgress, s.CarUnlocking, s.CarLevel,
                                               s.NextCarGemsIncreaseRate, [this] { ShowButtons(); });
            else
                stand->Show(*s.TargetCar, s.CarUnlocking, s.CarLevel, s.NextCarGemsIncreaseRate, s.CarPrevLevelProgress,
                            s.CarLevelProgress, [this] { ShowButtons(); });
        } else {
            ShowButtons();
        }
        // The result panel standing in for the victory screen has no collect button.
        CollectGems({});
        return;
    }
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

WinScreenManager::OptionalButton WinScreenManager::ShowButtons() {
    GameManager* gm = Manager();
    if (!gm) return _optional = OptionalButton::None;
    GameData& data = gm->GetData();
    const SessionData& session = gm->sessionData;
    auto config = Mavlo::gameConfig();
    int L = data.GetLevel();
    bool vip = false;
    if (!GameLogicUtil::IsSubscriptionActive()) {
        int d = L - config->winVipProposalStartsFromLevel, e = config->winVipProposalIntervalLevel;
        vip = d >= 0 && (e == -1 || (e == 0 ? d == 0 : e > 0 && d % e == 0));
    }
    bool cityEligible = L >= GameLogicUtil::GetSandCityUnlockLevelSmart() && data.HasSandCityTeaserShown();
    bool city = cityEligible && SandCityLogic::FindFirstAvailableToBuyCityItem() != nullptr;
    bool shop = GameLogicUtil::HaveReasonToVisitShop(data.GetGemCount() + (_rewardCollected ? 0 : session.LevelGemsReward)) &&
                !session.ReceivedBallReward;
    bool noAds = _noAdsOfferOffset == 0 && !data.IsNoAdsPurchased() && L >= config->winNoAdsProposalStartFrom;
    // Nothing counts interstitials per level yet, so none has been shown: the shop survives.
    if (vip) _optional = OptionalButton::Vip;
    else if (city) _optional = OptionalButton::City;
    else if (shop) _optional = OptionalButton::Shop;
    else if (noAds) _optional = OptionalButton::NoAds;
    else if (cityEligible && SandCityLogic::CityHasIdleIncomeToCollect()) _optional = OptionalButton::City;
    else _optional = OptionalButton::None;
    if (_noAdsOfferOffset > 0) --_noAdsOfferOffset;
    if (_optional == OptionalButton::NoAds) _noAdsOfferOffset = config->winNoAdsProposalMinInterval;
    Log::Info(std::string("Victory screen offer: ") + OptionalButtonName(_optional));
    return _optional;
}

void WinScreenManager::CollectGems(std::function<void()> onComplete) {
    GameManager* gm = Manager();
    if (!gm || _rewardCollected) return;
    GemsAnimationController* gems = Gems();
    if (gems && gems->Animating()) return;
    _rewardCollected = true;
    int reward = GameLogicUtil::EvalBaseRewardForLevel(gm->sessionData.IsBonusLevel, _ballsInTruck);
    if (gems && reward > 0) {
        gems->AnimateAndAdd(reward, std::move(onComplete), true);
        return;
    }
    gm->GetData().ChangeGemCount(reward);
    if (onComplete) onComplete();
}

void WinScreenManager::OnCollectClick() {
    CollectGems([this] {
        if (GameManager* gm = Manager()) gm->GoToLevelOffset(0, false);
    });
}

void WinScreenManager::OnHomeClick() {
    GameManager* gm = Manager();
    if (!gm) return;
    if (!_rewardCollected) {
        _rewardCollected = true;
        gm->GetData().ChangeGemCount(gm->sessionData.LevelGemsReward);
    }
    gm->GoToLevelOffset(0, true);
}

void WinScreenManager::PerformRestart() {
    GameManager* gm = Manager();
    if (!gm) return;
    gm->sessionData.LevelRestartedFromWinScreen = true;
    CollectGems([this] {
        if (GameManager* m = Manager()) m->GoToLevelOffset(-1, false);
    });
}

}  // namespace df
