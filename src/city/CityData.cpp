/*
 * Builds the city's state objects from the content and keeps the idle-income boost and the
 * rich-player building on top of them. The constructor must take over the content before it
 * creates the areas, since they refer to it. Init then adds the rich-player slot, which needs its
 * area to exist already. The boost is stored only as a start time; whether it runs and how much is
 * left are worked out from the clock at each call.
 */
#include "city/CityData.h"

#include <algorithm>

#include "city/SandCityDataConfigProducer.h"
#include "city/SandCityLogic.h"
#include "platform/core/Log.h"
#include "sdk/Mavlo.h"

namespace df {

CityData::CityData(CityConfig config)
    : _config(std::move(config)),
      _constructionEvaluator(_config.ConstructionLevelConfig),
      constructionLevel("CityAreaConstruction", 0, &_constructionEvaluator, -1),
      idleIncomeBoostStartTime("CityIdleIncomeBoost", DateTime::MinValueUtc()),
      _idleIncomeBoostDurationSeconds(Mavlo::gameConfig()->cityBoostDurationSeconds),
      richPlayerBuildingChecked("CityRichPlayerBuildingChecked", false),
      richPlayerBuildingPrice("CityRichPlayerBuildingPrice", 0) {
    // A damaged save cannot leave the city below its first level.
    if (constructionLevel.GetLevel() < 0 || constructionLevel.GetProgress() < 0) {
        Log::Error("City construction level " + std::to_string(constructionLevel.GetLevel()) + " with progress " +
                   std::to_string(constructionLevel.GetProgress()) +
                   " in the save is not valid; negative parts read as 0");
        // Each part is raised to 0 on its own: level -3 with progress 40 becomes level 0 with
        // progress 40.
        constructionLevel.SetValuesHard(std::max(0, constructionLevel.GetLevel()),
                                        std::max(0, constructionLevel.GetProgress()));
    }
    // The areas are built from the member, not from the moved-from parameter, so what they refer
    // to lives as long as this object.
    for (const CityAreaConfig& area : _config.Areas) areas.Add(std::make_unique<CityAreaData>(area));
}

// The price is evaluated only while the stored flag is unset. The slot itself is not stored, so
// each new instance has to add it again from the saved price.
void CityData::Init() {
    if (!richPlayerBuildingChecked.GetValue()) {
        richPlayerBuildingChecked.SetValue(true);
        richPlayerBuildingPrice.SetValue(SandCityLogic::TryEvaluateRichPlayerBuildingPrice());
    }
    // The slot config doubles as the mark that the slot was added, so a second call does not add
    // it twice.
    if (RichPlayerBuildingExists() && !_richPlayerSlotConfig && areas.Contains(RichPlayerBuildingAreaId)) {
        _richPlayerSlotConfig = std::make_unique<CitySlotConfig>(
            SandCityDataConfigProducer::ProduceRichPlayerBuildingSlot(richPlayerBuildingPrice.GetValue()));
        // The items keep a reference to their config, which is why it is held in a member.
        areas.Find(RichPlayerBuildingAreaId).slots.AddSlot(*_richPlayerSlotConfig);
    }
}

// Returns null when the price is 0 or Init has not added the slot, because FindItem expects the
// item to exist.
CitySlotItemData* CityData::GetRichPlayerBuildingData() const {
    if (!RichPlayerBuildingExists() || !_richPlayerSlotConfig) return nullptr;
    return &FindItem(RichPlayerBuildingAreaId, RichPlayerBuildingSlotId, RichPlayerBuildingItemId);
}

void CityData::SetIdleIncomeBoostTime() { idleIncomeBoostStartTime.SetValue(DateTime::UtcNow()); }

double CityData::GetTimeElapsedFromIdleIncomeBoost() const {
    return DateTime::UtcNow().SecondsSince(idleIncomeBoostStartTime.GetValue());
}

bool CityData::IsIdleIncomeBoosted() const {
    return GetTimeElapsedFromIdleIncomeBoost() < _idleIncomeBoostDurationSeconds;
}

float CityData::GetTimeLeftRateForBoost() const {
    // The duration test guards the division: with duration 0 and a start 5 seconds ahead, -5 < 0
    // still counts as boosted.
    if (!IsIdleIncomeBoosted() || _idleIncomeBoostDurationSeconds <= 0) return 0.0f;
    // With a duration of 600 seconds and 150 elapsed this gives 0.75.
    return static_cast<float>(1.0 - GetTimeElapsedFromIdleIncomeBoost() / _idleIncomeBoostDurationSeconds);
}

float CityData::GetBoostTimeLeftSeconds() const {
    if (!IsIdleIncomeBoosted()) return 0.0f;
    return static_cast<float>(_idleIncomeBoostDurationSeconds - GetTimeElapsedFromIdleIncomeBoost());
}

}  // namespace df
