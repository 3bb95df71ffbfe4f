#include "city/CityIdleIncomeUpdater.h"

#include "city/CityData.h"
#include "city/SandCityLogic.h"
#include "sdk/Mavlo.h"

namespace df {

void CityIdleIncomeUpdater::Update() {
    float multiplier = SandCityLogic::GetCurrentIdleIncomeSpeedMultiplier();
    float duration = static_cast<float>(Mavlo::gameConfig()->cityIdleIncomeDurationSeconds);
    DateTime now = DateTime::UtcNow();
    // A boost that starts in the future (the clock was set back) would otherwise speed income
    // up until the clock caught up: it counts from now instead, so it lasts one duration.
    if (_data.GetTimeElapsedFromIdleIncomeBoost() < 0) _data.SetIdleIncomeBoostTime();
    for (const auto& area : _data.GetAreas().GetItems()) {
        for (const auto& slot : area->slots.GetItems()) {
            if (slot->CalculateIdleIncome() == 0 || slot->GetIdleIncomeLastProgressValue() >= 1.0f) continue;
            // The clock went back while the game ran: the cycle keeps its progress and goes on from now.
            if (slot->GetIdleIncomeLastRefreshTime().SecondsSince(now) > 0) {
                slot->RefreshIdleIncomeProgress(slot->GetIdleIncomeLastProgressValue());
                continue;
            }
            int seconds = SandCityLogic::GetSecondsElapsedSinceLastIncomeRefresh(*slot);
            // A cycle of no length (a nonsense setting) is simply complete.
            if (seconds > 0)
                slot->RefreshIdleIncomeProgress(duration > 0 ? slot->GetIdleIncomeLastProgressValue() +
                                                                   multiplier * float(seconds) / duration
                                                             : 1.0f);
        }
    }
}

}  // namespace df
