#pragma once

namespace df {

class CityAreaDecorationData;
class CityData;
class CitySlotData;
class CitySlotItemData;
class GameData;
class GameVisualData;
class SandCityEventsManager;

/// The rules that change the city: purchases, decoration upgrades, idle income and its
/// collection, the boost and the rich-player building's price. They act on the running scene's
/// city, found through the active city that its scene manager installs.
class SandCityLogic {
public:
    /// The running scene's objects. Only the city data and game data are needed; the display
    /// copy and the city hub exist in the city scene alone.
    struct ActiveCity {
        CityData* cityData = nullptr;
        GameData* gameData = nullptr;
        GameVisualData* visualData = nullptr;
        SandCityEventsManager* events = nullptr;
    };
    static void SetActiveCity(const ActiveCity& active);
    /// Forgets the active city when it is this one (a later scene may have replaced it).
    static void ClearActiveCity(const CityData* cityData);
    static CityData* ResolveActiveCityData();
    /// The active city's game data, else the running scene's (GameLogicUtil).
    static GameData* ResolveActiveGameData();

    /// A recording mode: hides the city's outlines, badges and most buttons.
    static bool CityVideoModeEnabled;
    /// A debug switch: nothing in the city is locked and decorations need no advert.
    static bool UnlockCityData;

    /// Pays and buys the next level of the item; false (nothing changed) when locked, at its
    /// maximum, or too dear. Gems and city state are written as one unit of the save.
    static bool BuyOrUpgradeItem(CitySlotItemData& itemData);
    /// The next level of a decoration (paid with an advert by the caller).
    static void UpgradeDecoration(CityAreaDecorationData& data);
    /// Starts an idle-income boost now.
    static void BoostIdleIncome();

    /// Whole seconds from the slot's last refresh to now; 0 when the clock lies behind it.
    static int GetSecondsElapsedSinceLastIncomeRefresh(const CitySlotData& slotData);
    static float GetCurrentIdleIncomeSpeedMultiplier();
    /// The price of the building a player with many gems is offered; 0 for none.
    static int TryEvaluateRichPlayerBuildingPrice();
    static bool HaveReasonToShowBoostOffer();
    /// Completes the cycle of the slot closest to its income (none at exactly 0 progress).
    static void CompleteClosestIdleIncome();

    /// Credits a ready slot's income and restarts its cycle; returns the gems paid (0 when the
    /// slot was not ready).
    static int CollectIdleIncome(CitySlotData& slotData);
    /// Seconds until the slot is ready at the current speed; 0 when it is.
    static float GetIdleIncomeSecondsLeft(const CitySlotData& slotData);

    /// Some slot of the active city is ready to collect.
    static bool CityHasIdleIncomeToCollect();
    /// The first item the player could buy now (unlocked, not maxed, not VIP, affordable).
    static CitySlotItemData* FindFirstAvailableToBuyCityItem();
    static bool HaveReasonToVisitSandCity();
};

/// Installs an active city for a scope (scene managers and tests).
class ScopedActiveCity {
public:
    explicit ScopedActiveCity(const SandCityLogic::ActiveCity& active) : _city(active.cityData) {
        SandCityLogic::SetActiveCity(active);
    }
    ~ScopedActiveCity() { SandCityLogic::ClearActiveCity(_city); }
    ScopedActiveCity(const ScopedActiveCity&) = delete;
    ScopedActiveCity& operator=(const ScopedActiveCity&) = delete;

private:
    const CityData* _city;
};

}  // namespace df
