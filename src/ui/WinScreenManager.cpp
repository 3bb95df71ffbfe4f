#include "ui/WinScreenManager.h"

#include <algorithm>

#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "services/AnalyticsManager.h"
#include "ui/GameUIManager.h"

namespace df {

static const ComponentRegistration<WinScreenManager> kWin("WinScreenManager", &WinScreenManager::Describe);

void WinScreenManager::Describe(FieldList<WinScreenManager>& f) { f("uiManager", &WinScreenManager::uiManager); }

void WinScreenManager::Awake() { GetScene().RegisterService<VictoryFlow>(*this); }

void WinScreenManager::OnLevelCompleted() {
    if (GameManager* gm = GetScene().FindService<GameManager>()) {
        Level* level = gm->GetCurrentLevel();
        int balls = level && level->FinishBucket ? level->FinishBucket->BallsCount() : 0;
        std::string name = level && level->definition ? level->definition->GetName() : "";
        int number = gm->sessionData.Level + 1;
        if (gm->sessionData.IsBonusLevel) gm->AnalyticsManager().LogBonusLevelCompleted(number, name, balls);
        else gm->AnalyticsManager().LogLevelCompleted(number, name, balls);
        ProcessRewards(*gm, balls);
    }
    if (GameUIManager* ui = uiManager.Get()) ui->ShowResult();
}

void WinScreenManager::ProcessRewards(GameManager& gm, int ballsInTruck) {
    SessionData& session = gm.sessionData;
    GameData& data = gm.GetData();
    if (!session.IsBonusLevel) ProcessCarProgress(session, data);
    session.LevelGemsReward = GameLogicUtil::EvalBaseRewardForLevel(session.IsBonusLevel, ballsInTruck);
    if (!session.IsBonusLevel && (!data.HasLevelStars(session.Level) || data.GetLevelStars(session.Level) < session.StarsForLevel))
        data.SetLevelStars(session.Level, session.StarsForLevel);
    // Paid at once: the result panel has no collect button to wait for.
    data.ChangeGemCount(session.LevelGemsReward);
}

void WinScreenManager::ProcessCarProgress(SessionData& session, GameData& data) {
    CarsData* cars = data.GetCarsData();
    if (!cars) return;
    GameLogicUtil::CarStep step = GameLogicUtil::AddLevelCarProgress(*cars, session.Level, session.StarsForLevel);
    session.TargetCar = step.car;
    session.CarLevel = step.oldLevel;
    session.NextCarGemsIncreaseRate = step.nextCarGemsIncreaseRate;
    session.ShowNewCarAnimation = step.unlockedNow || step.upgraded;
    session.CarUnlocking = session.ShowNewCarAnimation ? step.unlockedNow : step.oldState == CarDataState::LOCKED;
    session.CarPrevLevelProgress = session.ShowNewCarAnimation ? std::min(step.oldRatio, 0.98f) : step.oldRatio;
    if (!session.ShowNewCarAnimation) session.CarLevelProgress = step.car->GetCurrentProgressRatio();
}

}  // namespace df
