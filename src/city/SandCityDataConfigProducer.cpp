/*
 * Produces the city's content: a built-in area of slots and decorations, adjusted by optional
 * remote JSON. ProduceWithRemoteText builds the defaults, parses the text, and hands both to a
 * chain of Merge overloads that goes from city to area, to slots and decorations, and down to
 * single levels. Elements are matched by id and levels by position, so remote content can retune
 * what exists but can't add or remove anything. Construction thresholds are checked after the
 * merge and fall back as a block if they don't hold.
 */
#include "city/SandCityDataConfigProducer.h"

#include <algorithm>
#include <map>

#include "platform/core/Log.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {

using Lock = CitySlotItemLockInfo;

CityItemConfig Item(int id, std::vector<CityItemLevelConfig> levels) { return {id, std::move(levels)}; }

// The map points into the given vector, so it is usable only while that vector lives unchanged. If
// two remote elements share an id, emplace keeps the first.
template <typename Remote>
std::map<int32_t, const Remote*> IndexById(const std::vector<Remote>& remote) {
    std::map<int32_t, const Remote*> out;
    for (const Remote& r : remote) out.emplace(r.Id, &r);
    return out;
}

// Walks the base list, not the remote one, so its order and size stay fixed and remote ids unknown
// to the base are ignored. The element type picks the Merge overload, which is how the levels of
// the content tree call each other. An absent list changes nothing.
template <typename Base, typename Remote>
void MergeMatching(std::vector<Base>& base, const std::optional<std::vector<Remote>>& remote) {
    if (!remote) return;
    auto index = IndexById(*remote);
    for (Base& b : base)
        if (auto it = index.find(b.Id); it != index.end()) SandCityDataConfigProducer::Merge(b, *it->second);
}

}  // namespace

CityConfig SandCityDataConfigProducer::Produce() {
    return ProduceWithRemoteText(Mavlo::gameConfig()->cityDataConfigJson);
}

CityConfig SandCityDataConfigProducer::ProduceWithRemoteText(const std::string& text) {
    CityConfig config;
    // These give targets of 30 at level 0 and 650 at level 4. From level 5 the strategy takes over
    // with 1000, then 1500 at level 6, and 500 more for each level after that.
    config.ConstructionLevelConfig.ManualLevels = "30,75,150,300,650";
    config.ConstructionLevelConfig.FurtherStrategy = LevelStrategyConfig::Create(1000, 500);
    config.Areas.push_back(ProduceFirstAreaConfig());
    if (text.empty()) return config;

    std::string error;
    std::optional<CityConfigRemote> remote = CityConfigRemote::Parse(text, error);
    if (!remote) {
        // Text that doesn't parse is dropped as a whole, so no partly read content reaches the
        // city.
        Log::Error("Unable to read cityDataConfigJson (" + error + "); the built-in city content is used");
        return config;
    }
    // Copied before the merge, which overwrites the thresholds in place.
    CommonLevelConfigRemote builtInLevels = config.ConstructionLevelConfig;
    Merge(config, *remote);
    // A threshold below 1 would make the level-up loop endless: keep the built-in thresholds.
    if (std::string why = ValidateConstructionLevels(config.ConstructionLevelConfig); !why.empty()) {
        Log::Error("cityDataConfigJson: ConstructionLevelConfig " + why +
                   "; the built-in construction levels are used");
        // Only the thresholds go back; merged prices, incomes and points stay in force.
        config.ConstructionLevelConfig = builtInLevels;
    }
    return config;
}

// Returns an empty string when the thresholds hold, else the reason as a phrase the caller puts
// into its log line.
std::string SandCityDataConfigProducer::ValidateConstructionLevels(const CommonLevelConfigRemote& config) {
    // Every piece must read as a number (a piece left out would shift the later thresholds).
    std::optional<std::vector<int32_t>> manual = config.TryParseManualLevels();
    if (!manual) return "ManualLevels \"" + config.ManualLevels + "\" has a piece that is not a number";
    for (int32_t v : *manual)
        if (v < 1) return "ManualLevels \"" + config.ManualLevels + "\" has a threshold below 1";
    // A base of at least 1 and an increment of at least 0 together keep every later threshold at 1
    // or more. An increment of 0 is allowed and makes all further levels cost the same. A
    // configuration without a strategy passes.
    if (config.FurtherStrategy && config.FurtherStrategy->CapBase < 1)
        return "FurtherStrategy.CapBase " + std::to_string(config.FurtherStrategy->CapBase) + " is below 1";
    if (config.FurtherStrategy && config.FurtherStrategy->CapIncrement < 0)
        return "FurtherStrategy.CapIncrement " + std::to_string(config.FurtherStrategy->CapIncrement) + " is negative";
    return {};
}

// A single item with one level at the caller's price, with no income, construction points or lock.
// Id 100 keeps it apart from the built-in slots 0 to 3, and the caller has to place the slot in an
// area itself.
CitySlotConfig SandCityDataConfigProducer::ProduceRichPlayerBuildingSlot(int price) {
    CitySlotConfig slot;
    slot.Id = 100;
    slot.NameKey = "city_screen_slot_label_tower";
    AddItems(slot, {Item(0, {CreateItemLevelConfig(price, 0, 0, std::nullopt)})});
    return slot;
}

CityAreaConfig SandCityDataConfigProducer::ProduceFirstAreaConfig() {
    CityAreaConfig area;
    area.Id = 0;
    area.Slots = {CreateHutsConfig(), CreateParkConfig(), CreateBeachConfig(), CreateDocksConfig()};
    // The list order is not the id order: 5 comes between 1 and 2. Remote data finds a decoration
    // by id, so the order can differ from the ids, but an id must not repeat within the area.
    // Where a decoration has a lock it sits on the first level only.
    area.Decorations = {
        CreateDecoration(0,
                         {CreateDecorationLevelConfig(10, std::nullopt), CreateDecorationLevelConfig(15, std::nullopt),
                          CreateDecorationLevelConfig(20, std::nullopt)}),
        CreateDecoration(1, {CreateDecorationLevelConfig(10, Lock::ReachConstructionLevel(2)),
                             CreateDecorationLevelConfig(15, std::nullopt)}),
        CreateDecoration(5, {CreateDecorationLevelConfig(10, Lock::ReachConstructionLevel(2)),
                             CreateDecorationLevelConfig(15, std::nullopt)}),
        CreateDecoration(
            2, {CreateDecorationLevelConfig(15, Lock::ReachConstructionLevel(3)),
                CreateDecorationLevelConfig(15, std::nullopt), CreateDecorationLevelConfig(20, std::nullopt)}),
        CreateDecoration(
            3, {CreateDecorationLevelConfig(10, Lock::ReachConstructionLevel(4)),
                CreateDecorationLevelConfig(15, std::nullopt), CreateDecorationLevelConfig(20, std::nullopt)}),
        CreateDecoration(4,
                         {CreateDecorationLevelConfig(10, Lock::ReachConstructionLevel(5)),
                          CreateDecorationLevelConfig(15, std::nullopt), CreateDecorationLevelConfig(15, std::nullopt),
                          CreateDecorationLevelConfig(20, std::nullopt)}),
    };
    return area;
}

// Argument order of the item levels: price, idle income, construction points.
CitySlotConfig SandCityDataConfigProducer::CreateHutsConfig() {
    // The empty braces stand for the items, which AddItems fills in next. Huts are one item with
    // five levels, so progress here means upgrading the same building.
    CitySlotConfig slot{0, {}, "city_screen_slot_label_huts"};
    AddItems(slot, {Item(0, {CreateItemLevelConfig(400, 20, 15, std::nullopt),
                             CreateItemLevelConfig(650, 50, 25, Lock::ReachLevel(40)),
                             CreateItemLevelConfig(900, 95, 50, Lock::ReachLevel(60)),
                             CreateItemLevelConfig(1200, 170, 80, Lock::ReachLevel(80)),
                             CreateItemLevelConfig(1500, 270, 100, Lock::ReachLevel(100))})});
    return slot;
}

// One item again, but its later levels wait for the construction level, where those of the huts
// wait for the player's level.
CitySlotConfig SandCityDataConfigProducer::CreateParkConfig() {
    CitySlotConfig slot{1, {}, "city_screen_slot_label_park"};
    AddItems(slot, {Item(0, {CreateItemLevelConfig(350, 15, 10, std::nullopt),
                             CreateItemLevelConfig(700, 50, 25, Lock::ReachConstructionLevel(2)),
                             CreateItemLevelConfig(1500, 115, 75, Lock::ReachConstructionLevel(3)),
                             CreateItemLevelConfig(4000, 300, 225, Lock::ReachConstructionLevel(4))})});
    return slot;
}

// Five items of one level each, so this slot grows by buying more buildings and nothing in it can
// be upgraded.
CitySlotConfig SandCityDataConfigProducer::CreateBeachConfig() {
    CitySlotConfig slot{2, {}, "city_screen_slot_label_beach"};
    AddItems(slot, {Item(0, {CreateItemLevelConfig(300, 15, 10, std::nullopt)}),
                    Item(1, {CreateItemLevelConfig(550, 25, 25, Lock::ReachConstructionLevel(2))}),
                    Item(2, {CreateItemLevelConfig(800, 35, 45, Lock::ReachConstructionLevel(3))}),
                    Item(3, {CreateItemLevelConfig(1300, 55, 80, Lock::ReachConstructionLevel(4))}),
                    Item(4, {CreateItemLevelConfig(2200, 100, 150, Lock::ReachConstructionLevel(5))})});
    return slot;
}

// Ids 0 to 4 are the ordinary buildings. The VIP item comes first in the list despite its high id,
// and collections keep that order.
CitySlotConfig SandCityDataConfigProducer::CreateDocksConfig() {
    CitySlotConfig slot{3, {}, "city_screen_slot_label_docks"};
    // Item 100 is the VIP building: free, and bought only while the subscription is active.
    AddItems(slot, {Item(100, {CreateItemLevelConfig(0, 15, 10, Lock::HaveVipSubscription())}),
                    Item(0, {CreateItemLevelConfig(250, 15, 10, std::nullopt)}),
                    Item(1, {CreateItemLevelConfig(400, 20, 20, Lock::ReachConstructionLevel(2))}),
                    Item(2, {CreateItemLevelConfig(750, 35, 45, Lock::ReachConstructionLevel(3))}),
                    Item(3, {CreateItemLevelConfig(1150, 55, 75, Lock::ReachConstructionLevel(4))}),
                    Item(4, {CreateItemLevelConfig(3000, 130, 175, Lock::ReachConstructionLevel(5))})});
    return slot;
}

// The parameters and the struct fields come in different orders: a call with 400, 20, 15 is stored
// as price 400, construction points 15, idle income 20. All three are int, so the compiler won't
// notice if two are swapped here or in a call.
CityItemLevelConfig SandCityDataConfigProducer::CreateItemLevelConfig(int price, int idleIncome, int constructionPoints,
                                                                      std::optional<CitySlotItemLockInfo> lockInfo) {
    return {price, constructionPoints, idleIncome, lockInfo};
}

CityDecorationLevelConfig SandCityDataConfigProducer::CreateDecorationLevelConfig(
    int constructionPoints, std::optional<CitySlotItemLockInfo> lockInfo) {
    return {constructionPoints, lockInfo};
}

CityDecorationConfig SandCityDataConfigProducer::CreateDecoration(int id,
                                                                  std::vector<CityDecorationLevelConfig> levels) {
    return {id, std::move(levels)};
}

// Replaces the slot's items and doesn't append, so a second call would discard the first set.
void SandCityDataConfigProducer::AddItems(CitySlotConfig& config, std::vector<CityItemConfig> items) {
    config.Items = std::move(items);
}

// Empty ManualLevels text means the remote has no opinion and the built-in list stays. A remote
// strategy replaces both of its numbers together. Either part can come without the other, which is
// why the combined result is validated afterwards.
void SandCityDataConfigProducer::Merge(CityConfig& baseConfig, const CityConfigRemote& remoteConfig) {
    if (const auto& levels = remoteConfig.ConstructionLevelConfig) {
        if (!levels->ManualLevels.empty()) baseConfig.ConstructionLevelConfig.ManualLevels = levels->ManualLevels;
        if (levels->FurtherStrategy)
            baseConfig.ConstructionLevelConfig.FurtherStrategy =
                LevelStrategyConfig::Create(levels->FurtherStrategy->CapBase, levels->FurtherStrategy->CapIncrement);
    }
    MergeMatching(baseConfig.Areas, remoteConfig.Areas);
}

void SandCityDataConfigProducer::Merge(CityAreaConfig& baseConfig, const CityAreaConfigRemote& remoteConfig) {
    MergeMatching(baseConfig.Slots, remoteConfig.Slots);
    MergeMatching(baseConfig.Decorations, remoteConfig.Decorations);
}

// Only the items are merged, so the slot keeps its built-in name key.
void SandCityDataConfigProducer::Merge(CitySlotConfig& baseConfig, const CitySlotConfigRemote& remoteConfig) {
    MergeMatching(baseConfig.Items, remoteConfig.Items);
}

// Levels have no id and are paired by index up to the shorter list. If the remote sends three
// levels for the five of the huts, the first three are overwritten and the last two keep their
// built-in values; surplus remote levels are ignored.
void SandCityDataConfigProducer::Merge(CityItemConfig& baseConfig, const CityItemConfigRemote& remoteConfig) {
    if (!remoteConfig.Levels) return;
    size_t count = std::min(baseConfig.Levels.size(), remoteConfig.Levels->size());
    for (size_t i = 0; i < count; ++i) {
        CityItemLevelConfig& level = baseConfig.Levels[i];
        const CityItemLevelConfigRemote& remote = (*remoteConfig.Levels)[i];
        level.Price = remote.Price;
        level.ConstructionPoints = remote.ConstructionPoints;
        level.IdleIncome = remote.IdleIncome;
        // The kind of lock always stays the built-in one and only its value can change. A level
        // without a lock can't gain one, and leaving the lock out of the remote level doesn't
        // remove it.
        if (level.LockInfo && remote.LockInfo) level.LockInfo->Value0 = remote.LockInfo->Value0;
    }
}

// Pairs levels by index in the same way as items do, with construction points as the only number
// besides the lock value.
void SandCityDataConfigProducer::Merge(CityDecorationConfig& baseConfig,
                                       const CityDecorationConfigRemote& remoteConfig) {
    if (!remoteConfig.Levels) return;
    size_t count = std::min(baseConfig.Levels.size(), remoteConfig.Levels->size());
    for (size_t i = 0; i < count; ++i) {
        CityDecorationLevelConfig& level = baseConfig.Levels[i];
        const CityDecorationLevelConfigRemote& remote = (*remoteConfig.Levels)[i];
        level.ConstructionPoints = remote.ConstructionPoints;
        if (level.LockInfo && remote.LockInfo) level.LockInfo->Value0 = remote.LockInfo->Value0;
    }
}

}  // namespace df
