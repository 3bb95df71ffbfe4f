#pragma once

namespace df {

class CityAreaDecorationData;
class CityData;
class CitySlotItemData;
class GameData;

/// Keeps the lock flag of every item and decoration right: on creation, and whenever the
/// construction level or the player's game level changes.
class CitySlotItemsLockRefresher {
public:
    /// Both must outlive the refresher.
    CitySlotItemsLockRefresher(CityData& data, GameData& gameData);
    ~CitySlotItemsLockRefresher();
    CitySlotItemsLockRefresher(const CitySlotItemsLockRefresher&) = delete;
    CitySlotItemsLockRefresher& operator=(const CitySlotItemsLockRefresher&) = delete;

    void RefreshLockState(CitySlotItemData& itemData) { RefreshLockState(itemData, _data, _gameData); }
    void RefreshLockState(CityAreaDecorationData& decorationData) {
        RefreshLockState(decorationData, _data, _gameData);
    }

    /// The same judgement for callers that hold the city and the player but no refresher.
    static void RefreshLockState(CitySlotItemData& itemData, const CityData& city, const GameData& game);
    static void RefreshLockState(CityAreaDecorationData& decorationData, const CityData& city, const GameData& game);
    /// Every item of every slot, then every decoration, area by area.
    static void RefreshLockStates(CityData& city, const GameData& game);
    /// Whether the next level's lock holds. A lock type that is not defined throws out_of_range.
    static bool ResolveLockedState(const CitySlotItemData& itemData, const CityData& city, const GameData& game);
    static bool ResolveLockedState(const CityAreaDecorationData& decorationData, const CityData& city,
                                   const GameData& game);

private:
    void RefreshLockStates() { RefreshLockStates(_data, _gameData); }
    void OnLevelChanged(int) { RefreshLockStates(); }
    void OnConstructionLevelChanged(int) { RefreshLockStates(); }

    CityData& _data;
    GameData& _gameData;
};

}  // namespace df
