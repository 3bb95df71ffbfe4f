#include "progress/GameLogicUtil.h"

#include "events/BaseEventsManager.h"
#include "persistence/ConfigList.h"
#include "progress/GameData.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {
std::function<void()>& PremiumRefresh() {
    static std::function<void()> handler;
    return handler;
}

GameLogicUtil::ActiveScene& Scene() {
    static GameLogicUtil::ActiveScene scene;
    return scene;
}

// Every subscription change refreshes what the subscription unlocks.
const bool kRefreshOnSubscriptionChange =
    (BaseEventsManager::SetSubscriptionRefresh(&GameLogicUtil::RefreshSubscriptionRelatedStuffState), true);
}  // namespace

void GameLogicUtil::SetActiveScene(ActiveScene scene) { Scene() = std::move(scene); }
void GameLogicUtil::ClearActiveScene() { Scene() = ActiveScene{}; }

GameData* GameLogicUtil::ResolveActiveGameData() { return Scene().gameData ? Scene().gameData() : nullptr; }
BaseEventsManager* GameLogicUtil::ResolveBaseEvents() { return Scene().baseEvents ? Scene().baseEvents() : nullptr; }
EventsManager* GameLogicUtil::ResolveGameEvents() { return Scene().gameEvents ? Scene().gameEvents() : nullptr; }

bool GameLogicUtil::IsSubscriptionActive() {
    GameData* data = ResolveActiveGameData();
    return data && IsSubscriptionActive(data->GetSubscriptionData());
}

bool GameLogicUtil::IsSubscriptionActive(const SubscriptionLocalData& subscriptionLocalData) {
    return subscriptionLocalData.IsActive();
}

void GameLogicUtil::RefreshSubscriptionRelatedStuffState() {
    if (PremiumRefresh()) {
        PremiumRefresh()();
        return;
    }
    GameData* data = ResolveActiveGameData();
    if (IsSubscriptionActive()) {
        Mavlo::enablePremium();
        if (Scene().hideCrossPromo) Scene().hideCrossPromo();
    } else if (!data || !data->IsNoAdsPurchased()) {
        Mavlo::disablePremium();
    }
}

void GameLogicUtil::SetPremiumRefreshHandler(std::function<void()> handler) { PremiumRefresh() = std::move(handler); }

std::vector<int> GameLogicUtil::SplitIntString(std::string_view value) { return ConfigList::SplitIntString(value); }

int GameLogicUtil::EvalCarUnlockProgressTarget(int id) {
    if (id == 0) return 50;
    std::vector<int> list = SplitIntString(Mavlo::gameConfig()->carUnlockProgression);
    if (list.empty()) return 150;
    size_t index = static_cast<size_t>(id - 1);
    return 10 * (index < list.size() ? list[index] : list.back());
}

int GameLogicUtil::EvalCarLevelProgressTarget(int id, int level) {
    auto config = Mavlo::gameConfig();
    return (config->carUpgradeBase + config->carUpgradeStep * (id + level * 20)) * 10;
}

void GameLogicUtil::SelectBallEffect(Data::BallEffectData* effectData, bool skipOwnCheck) {
    GameData* data = ResolveActiveGameData();
    Data::BallEffectsData* effects = data ? data->GetBallEffectsData() : nullptr;
    if (!effects || effects->GetSelectedEffect() == effectData) return;
    if (effectData) effects->SetSelectedEffect(*effectData, skipOwnCheck);
    else effects->ClearSelectedEffect();
}

void GameLogicUtil::CheckBallEffectsForUnlock() {
    GameData* data = ResolveActiveGameData();
    if (!data || !data->GetBallEffectsData()) return;
    data->GetBallEffectsData()->CheckEffectsForUnlock(data->GetSubscriptionData().GetSubscriptionDays(), false);
}

bool GameLogicUtil::IsTimeForBonusLevel(int level) {
    auto cfg = Mavlo::gameConfig();
    if (cfg->bonusLevelEnabled != 1 || level < cfg->bonusLevelStartFrom) return false;
    int since = level - cfg->bonusLevelStartFrom;
    if (cfg->bonusLevelEvery == 0) return since == 0;
    return since % cfg->bonusLevelEvery == 0;
}

}  // namespace df
