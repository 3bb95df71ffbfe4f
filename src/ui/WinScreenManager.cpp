#include "ui/WinScreenManager.h"

#include "balls/BallsCounter.h"
#include "core/GameManager.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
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
    }
    if (GameUIManager* ui = uiManager.Get()) ui->ShowResult();
}

}  // namespace df
