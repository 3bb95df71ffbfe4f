/*
 * Builds the city from the configuration when the scene wakes, publishes it as the active city and
 * as a scene service, accrues its income each frame, and withdraws it again on destruction.
 */
#include "city/GameSceneCity.h"

#include "city/CityData.h"
#include "city/CityIdleIncomeUpdater.h"
#include "city/CitySlotItemsLockRefresher.h"
#include "city/SandCityDataConfigProducer.h"
#include "city/SandCityLogic.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<GameSceneCity> kGameSceneCity("GameSceneCity");

// The city is made active before Init, the same order the headless tool uses. Without a game
// manager nothing is created, and the null members turn Update and OnDestroy into no-ops.
void GameSceneCity::Awake() {
    GameManager* manager = GetScene().FindService<GameManager>();
    if (!manager) {
        Log::Error("GameSceneCity needs the game manager before it in the scene; the city income does not run");
        return;
    }
    GameData& gameData = manager->GetData();
    _cityData = std::make_unique<CityData>(SandCityDataConfigProducer::Produce());
    SandCityLogic::SetActiveCity({_cityData.get(), &gameData, &manager->GetVisualData(), nullptr});
    _cityData->Init();
    _idleIncomeUpdater = std::make_unique<CityIdleIncomeUpdater>(*_cityData);
    _citySlotItemsLockRefresher = std::make_unique<CitySlotItemsLockRefresher>(*_cityData, gameData);
    GetScene().RegisterService(*_cityData, *this);
}

void GameSceneCity::Update() {
    if (_idleIncomeUpdater) _idleIncomeUpdater->Update();
}

void GameSceneCity::OnDestroy() {
    if (!_cityData) return;
    GetScene().UnregisterService(*_cityData);
    SandCityLogic::ClearActiveCity(_cityData.get());
    // The refresher goes while the city and player data it was given still exist.
    _citySlotItemsLockRefresher.reset();
}

}  // namespace df
