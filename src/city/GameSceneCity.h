#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace df {

class CityData;
class CityIdleIncomeUpdater;
class CitySlotItemsLockRefresher;

/// The game scene's share of the city: the city state built from fresh content, its lock
/// refresher and the idle-income clock, ticked every frame whatever the level is doing. It sits
/// beside the game manager (after it, so the player's data exists) and makes the city the
/// active one for the city rules; the city state is the scene's CityData service.
class GameSceneCity : public Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    CityData* GetCityData() const { return _cityData.get(); }

private:
    std::unique_ptr<CityData> _cityData;
    std::unique_ptr<CityIdleIncomeUpdater> _idleIncomeUpdater;
    std::unique_ptr<CitySlotItemsLockRefresher> _citySlotItemsLockRefresher;
};

}  // namespace df
