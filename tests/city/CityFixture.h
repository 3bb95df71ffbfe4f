#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "city/CityData.h"
#include "city/CityIdleIncomeUpdater.h"
#include "city/CitySlotItemsLockRefresher.h"
#include "city/SandCityDataConfigProducer.h"
#include "city/SandCityEventsManager.h"
#include "city/SandCityLogic.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df::test {

/// One scene's worth of city: the player, the city built from fresh content, its lock
/// refresher, income clock and hub, installed as the active city. Building a second one on
/// the same store is a restart.
struct CityScene {
    explicit CityScene(int gems = -1) : game(false) {
        if (gems >= 0) game.SetGemCount(gems);
        GameLogicUtil::ActiveScene active;
        active.gameData = [this] { return &game; };
        GameLogicUtil::SetActiveScene(std::move(active));
        city = std::make_unique<CityData>(SandCityDataConfigProducer::Produce());
        scope = std::make_unique<ScopedActiveCity>(SandCityLogic::ActiveCity{city.get(), &game, nullptr, &events});
        city->Init();
        refresher = std::make_unique<CitySlotItemsLockRefresher>(*city, game);
        updater = std::make_unique<CityIdleIncomeUpdater>(*city);
        events.SlotItemUpgraded.Add([this] { ++itemUpgrades; });
        events.DecorationUpgraded.Add([this](CityAreaDecorationData&) { ++decorationUpgrades; });
        events.IdleIncomeBoost.Add([this] { ++boosts; });
    }
    ~CityScene() { GameLogicUtil::ClearActiveScene(); }

    CitySlotData& Slot(int slot) { return city->FindSlot(0, slot); }
    CitySlotItemData& Item(int slot, int item) { return city->FindItem(0, slot, item); }
    CityAreaDecorationData& Decoration(int id) { return city->GetAreas().Find(0).decorations.Find(id); }
    bool Buy(int slot, int item) { return SandCityLogic::BuyOrUpgradeItem(Item(slot, item)); }
    int Level() const { return city->GetConstructionLevel().GetLevel(); }
    int Progress() const { return city->GetConstructionLevel().GetProgress(); }

    GameData game;
    SandCityEventsManager events;
    std::unique_ptr<CityData> city;
    std::unique_ptr<ScopedActiveCity> scope;
    std::unique_ptr<CitySlotItemsLockRefresher> refresher;
    std::unique_ptr<CityIdleIncomeUpdater> updater;
    int itemUpgrades = 0;
    int decorationUpgrades = 0;
    int boosts = 0;
};

/// A fresh in-memory save, the default settings and a fake clock at a fixed moment.
class CityTest : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 1'800'000'000;
    void SetRemote(const MavloGameConfig& config) { sdk.Sdk().SetRemoteConfig(config); }
    /// The store the wrappers write to now (a case may have installed its own).
    PreferencesStore& save() { return Prefs::Store(); }

    std::shared_ptr<MemoryPreferences> memory = std::make_shared<MemoryPreferences>();
    ScopedPrefsStore prefs{memory};
    ScopedMavlo sdk;
    ScopedFakeClock clock{kStart};
    LogCapture log;
};

}  // namespace df::test
