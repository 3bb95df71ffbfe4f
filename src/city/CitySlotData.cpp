#include "city/CitySlotData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/prefs/PreferencesStore.h"

namespace df {
namespace {
std::string SlotKey(int areaId, int id, const char* field) {
    return "CitySlot" + std::to_string(areaId) + "_" + std::to_string(id) + field;
}
}  // namespace

CitySlotData::CitySlotData(int area, const CitySlotConfig& config)
    : areaId(area),
      id(config.Id),
      nameKey(config.NameKey),
      idleIncomeLastRefreshTime(SlotKey(area, config.Id, "IdleLastRefresh"), DateTime::UtcNow()),
      idleIncomeLastProgress(SlotKey(area, config.Id, "IdleLastProgress"), 0.0f) {
    for (const CityItemConfig& item : config.Items) items.Add(std::make_unique<CitySlotItemData>(areaId, id, item));
    // The default moment is stored at once: a cycle started at this very moment would otherwise
    // skip its write (same value) and restart from the next launch's "now".
    PreferencesStore& store = Prefs::Store();
    if (!store.HasKey(idleIncomeLastRefreshTime.Key())) {
        store.SetString(idleIncomeLastRefreshTime.Key(),
                        KeystoreDatetimeValue::Encode(idleIncomeLastRefreshTime.GetValue()));
        store.Flush();
    }
    // The clock was set back since the last refresh: the cycle goes on from now.
    DateTime now = DateTime::UtcNow();
    if (GetIdleIncomeLastRefreshTime().SecondsSince(now) > 0) idleIncomeLastRefreshTime.SetValue(now);
    // A damaged progress (not a number, or negative in the file) restarts the cycle.
    float progress = GetIdleIncomeLastProgressValue();
    if (std::isnan(progress) || progress < 0.0f) idleIncomeLastProgress.SetValue(0.0f);
}

int CitySlotData::CalculateIdleIncome() const {
    int64_t sum = 0;
    for (const auto& item : items.GetItems())
        if (item->IsOwned() && item->GetCurrentLevelConfig()) sum += item->GetCurrentLevelConfig()->IdleIncome;
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

void CitySlotData::RefreshIdleIncomeProgress(float progress) {
    idleIncomeLastRefreshTime.SetValue(DateTime::UtcNow());
    idleIncomeLastProgress.SetValue(progress);
}

}  // namespace df
