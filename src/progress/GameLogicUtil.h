#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace df {

class BaseEventsManager;
class EventsManager;
class GameData;
class SubscriptionLocalData;
namespace Data {
class BallEffectData;
}

/// The stateless economy and progression rules, and helpers that find the active scene's data.
class GameLogicUtil {
public:
    /// How the rules find the running scene's objects. The scene managers install these when
    /// they initialise (the level scene's first, else the city scene's) and clear them when
    /// they are destroyed; any function may be empty.
    struct ActiveScene {
        std::function<GameData*()> gameData;
        std::function<BaseEventsManager*()> baseEvents;
        /// The game scene's hub; empty in the city scene.
        std::function<EventsManager*()> gameEvents;
        /// Hides the game manager's cross-promotion trigger; empty in the city scene.
        std::function<void()> hideCrossPromo;
    };
    static void SetActiveScene(ActiveScene scene);
    static void ClearActiveScene();

    static GameData* ResolveActiveGameData();
    static BaseEventsManager* ResolveBaseEvents();
    static EventsManager* ResolveGameEvents();

    /// Whether the level at this index is played as a bonus level.
    static bool IsTimeForBonusLevel(int level);

    /// VIP state of the active data (false when there is none).
    static bool IsSubscriptionActive();
    static bool IsSubscriptionActive(const SubscriptionLocalData& subscriptionLocalData);

    /// Switches the SDK's premium mode to match the VIP and no-ads state: VIP active turns it
    /// on (and hides the cross-promotion); VIP off without no-ads turns it off.
    static void RefreshSubscriptionRelatedStuffState();

    /// Replaces the premium refresh (the SDK layer installs the real one; tests count calls).
    static void SetPremiumRefreshHandler(std::function<void()> handler);

    /// The integers of a list text of the game settings, in text order (empty when unparsable).
    static std::vector<int> SplitIntString(std::string_view value);

    /// Points needed to unlock a car: 50 for car 0, else 10 x carUnlockProgression[id - 1]
    /// (the last entry past its end, 150 when the list is empty).
    static int EvalCarUnlockProgressTarget(int id);
    /// Points for the next upgrade: (carUpgradeBase + carUpgradeStep x (id + level x 20)) x 10.
    static int EvalCarLevelProgressTarget(int id, int level);

    /// Selects an effect on the active data (none clears it). Restyling the balls on screen
    /// joins here once the ball material manager exists.
    static void SelectBallEffect(Data::BallEffectData* effectData, bool skipOwnCheck);
    /// Unlocks the VIP ball effects the active data's day count has earned.
    static void CheckBallEffectsForUnlock();
};

}  // namespace df
