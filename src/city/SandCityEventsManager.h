#pragma once

#include "events/BaseEventsManager.h"
#include "platform/core/Event.h"

namespace df {

class CityAreaDecorationData;

/// The city scene's events hub: the purchase and subscription news of both scenes, and the
/// city's own.
class SandCityEventsManager : public BaseEventsManager {
public:
    Event<CityAreaDecorationData&> DecorationUpgraded;
    Event<bool> PanelBuildingsShowHide;  // true: shown
    Event<> IdleIncomeBoost;
    Event<> SlotItemUpgraded;

    void OnDecorationUpgrade(CityAreaDecorationData& data) { DecorationUpgraded.Invoke(data); }
    void OnPanelBuildingsShowHide(bool shown) { PanelBuildingsShowHide.Invoke(shown); }
    void OnIdleIncomeBoost() { IdleIncomeBoost.Invoke(); }
    void OnSlotItemUpgrade() { SlotItemUpgraded.Invoke(); }
};

}  // namespace df
