#include "ui/WinScreenManager.h"

#include "platform/scene/Serialization.h"
#include "ui/GameUIManager.h"

namespace df {

static const ComponentRegistration<WinScreenManager> kWin("WinScreenManager", &WinScreenManager::Describe);

void WinScreenManager::Describe(FieldList<WinScreenManager>& f) { f("uiManager", &WinScreenManager::uiManager); }

void WinScreenManager::OnLevelCompleted() {
    if (GameUIManager* ui = uiManager.Get()) ui->ShowResult();
}

}  // namespace df
