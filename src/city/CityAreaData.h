/*
 * Builds an area's decorations and slots from its configuration and keeps areas in a dictionary
 * keyed by their id.
 */
#pragma once

#include "city/CityAreaDecorationData.h"
#include "city/CitySlotData.h"

namespace df {

/// One area of the city: its decorations and its slots, in configuration order.
class CityAreaData {
public:
    CityAreaData(const CityAreaConfig& config) : id(config.Id), slots(config.Id) {
        // Each decoration keeps a reference to its entry d, so the configuration must outlive the
        // area and its Decorations vector must not reallocate.
        for (const CityDecorationConfig& d : config.Decorations)
            decorations.Add(std::make_unique<CityAreaDecorationData>(id, d));
        for (const CitySlotConfig& s : config.Slots) slots.AddSlot(s);
    }
    CityAreaData(const CityAreaData&) = delete;
    CityAreaData& operator=(const CityAreaData&) = delete;

    const int id;
    CityAreaDecorationsData decorations;
    CitySlotsData slots;
};

class CityAreasData : public DictionaryData<CityAreaData> {
protected:
    int32_t GetItemId(const CityAreaData& item) const override { return item.id; }
};

}  // namespace df
