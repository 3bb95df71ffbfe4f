#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace df {

class BaseEventsManager;
class CarData;
class CarsData;
enum class CarDataState;
class EventsManager;
class GameData;
class GameVisualData;
struct GlobalDebugData;
class Random;
class SubscriptionLocalData;
struct SessionData;
namespace Data {
class BallData;
class BallEffectData;
}  // namespace Data

/// The stateless economy and progression rules, and helpers that find the active scene's data.
/// Every rule reads the game settings at the moment it is called. The arithmetic takes any
/// setting and any saved value: each rule says whether it saturates, clamps or refuses.
class GameLogicUtil {
public:
    static constexpr float TabletAspect = 0.65f;
    static constexpr float TallAspect = 0.5f;
    static constexpr int BallsOnShopPage = 9;
    static constexpr const char* KeyInstantPlaySetting = "GameSettingInstantPlay";
    static constexpr const char* KeyLuckyBoxConsumedLevels = "LuckyBoxConsumedLevels";
    static constexpr int DaySeconds = 86400;
    /// The gem-shop balls handed out first, in this order, wherever a ball is chosen for the player.
    static constexpr int BallsForceOpenOrder[] = {4, 2, 7, 16, 10, 9};

    /// How the rules find the running scene's objects. The scene managers install these when
    /// they initialise (the level scene's first, else the city scene's) and clear them when
    /// they are destroyed; any function may be empty.
    struct ActiveScene {
        std::function<GameData*()> gameData;
        /// The displayed balances that reward animations step.
        std::function<GameVisualData*()> gameVisualData;
        std::function<BaseEventsManager*()> baseEvents;
        /// The game scene's hub; empty in the city scene.
        std::function<EventsManager*()> gameEvents;
        /// Hides the game manager's cross-promotion trigger; empty in the city scene.
        std::function<void()> hideCrossPromo;
        /// The record of the level being played; empty in the city scene.
        std::function<const SessionData*()> session;
        /// The scene's random generator (the rules' random picks draw from it).
        std::function<Random*()> random;
        /// Every ball on screen takes the selected skin again. False when the scene has no ball
        /// materials (nothing was done).
        std::function<bool()> restyleBalls;
        /// Removes (apply false) or applies (true) the current ball effect on every ball on
        /// screen. False when the scene has no ball materials (nothing was done).
        std::function<bool(bool apply)> ballEffectOnBalls;
        /// The scene manager's testers' switches.
        std::function<GlobalDebugData*()> debugData;
    };
    static void SetActiveScene(ActiveScene scene);
    static void ClearActiveScene();

    static GameData* ResolveActiveGameData();
    static GameVisualData* ResolveActiveGameVisualData();
    static BaseEventsManager* ResolveBaseEvents();
    static EventsManager* ResolveGameEvents();
    static const SessionData* ResolveSession();
    /// The running scene's testers' switches; nullptr when no scene runs.
    static GlobalDebugData* ResolveDebugData();
    /// The running scene's generator, or a process-wide one when no scene runs.
    static Random& ResolveRandom();

    // --- Level rewards and cars ---------------------------------------------------------------

    /// Gems the level just played pays: an ordinary level levelRewardBase + stars x
    /// levelRewardForStar, a bonus level one per ball in the truck; times 1 + the car gem rate,
    /// in 32-bit float, rounded half to even. Stars come from the session, the rate from the
    /// active data's cars (0 without them).
    static int EvalBaseRewardForLevel(bool isBonusLevel, int ballsInCarCount);
    /// The same with the stars and the rate given. Saturates: a result beyond the int range is
    /// held at its end, one below 0 pays 0 (both logged); stars and balls below 0 count as 0.
    static int EvalBaseRewardForLevel(bool isBonusLevel, int ballsInCarCount, int stars, float gemsIncreaseRate);
    /// 10 for 3 stars, 8 for 2, 6 for any other count; the level does not matter.
    static int EvalCarPointsForLevelCompletion(int level, int stars);
    /// Whether this level's points finish the next target car's unlock or upgrade (false while
    /// it waits UNLOCKED, or without cars).
    static bool WillCarBeUnlockedOrUpgraded(int level, int stars);
    static bool WillCarBeUnlockedOrUpgraded(const CarData& car, int stars);
    /// What the car step of a won ordinary level did.
    struct CarStep {
        CarData* car = nullptr;
        int points = 0;
        /// The car before the points: progress ratio, level and state.
        float oldRatio = 0.0f;
        int oldLevel = 0;
        CarDataState oldState{};
        /// The gem rate the car would give once taken (before the points).
        float nextCarGemsIncreaseRate = 0.0f;
        bool unlockedNow = false;
        bool upgraded = false;
    };
    /// The car step: the next target car takes the points for the stars; a finished unlock or
    /// upgrade moves the target on to the next car and earns a pending gem step.
    static CarStep AddLevelCarProgress(CarsData& cars, int level, int stars);
    /// Points needed to unlock a car: 50 for car 0, else 10 x carUnlockProgression[id - 1]
    /// (the last entry past its end, 150 when the list is empty). Clamped to 1..INT_MAX points
    /// (logged) so progress ratios never divide by zero; a negative id throws std::out_of_range.
    static int EvalCarUnlockProgressTarget(int id);
    /// Points for the next upgrade: (carUpgradeBase + carUpgradeStep x (id + level x 20)) x 10,
    /// formed in 64 bits and clamped to 1..INT_MAX points (logged).
    static int EvalCarLevelProgressTarget(int id, int level);

    // --- Rhythm ------------------------------------------------------------------------------

    /// Whether the level at this index is played as a bonus level first.
    static bool IsTimeForBonusLevel(int level);
    /// Whether the lucky box opens after the level just won (0-based). With the box as a chest
    /// in the level (luckyBoxSpawnOnLevel) it is the player's "HasLuckyBox" flag; otherwise
    /// the rhythm luckyStartLevel / luckyLevelInterval, never twice for a consumed level.
    static bool IsTimeForLuckyBox(int completedLevelNum);
    /// The rhythm behind IsTimeForLuckyBox without the flag and the consumed list.
    static bool IsLuckyBoxRhythmLevel(int completedLevelNum);
    /// Whether the level being started (0-based) is on the lucky-chest rhythm: its number
    /// L + 1 is at least luckyStartLevel and on the luckyLevelInterval (the 4th, 10th, 16th ...).
    static bool IsLuckyChestLevel(int level);
    /// Appends the level to "LuckyBoxConsumedLevels" and flushes.
    static void ConsumeLuckyBoxLevel(int completedLevelNum);
    /// The stored text ("" when absent).
    static std::string GetLuckyBoxConsumedLevels();
    /// startInCityScreenAfterLevel when it is not negative and below sandCityUnlockLevel,
    /// otherwise sandCityUnlockLevel.
    static int GetSandCityUnlockLevelSmart();
    /// The city's play button asks the next level to skip the main menu.
    static void SetInstantPlaySetting();
    /// Whether the city asked for it; the request is cleared.
    static bool ConsumeInstantPlaySetting();
    /// True on the first two levels: the tutorial hint hides only on input that hits the ground.
    static bool HideInputOnlyOnGroundHit();

    // --- Chest room --------------------------------------------------------------------------

    /// The chest-room balls the active data does not own yet.
    static std::vector<Data::BallData*> EvalLockedChestBalls();
    /// The first ball of chestBallsForceUnlockQueue in the selection, else a random one of it.
    /// An empty selection logs an error and gives ball 18 (null without ball data).
    static Data::BallData* EvalNextChestBallToUnlock(const std::vector<Data::BallData*>& selection);
    /// The super-prize phase of this visit: the forced queue while chest balls remain to give,
    /// then a random entry of chestSuperPrizeRandomPhasesValues. An empty random list logs
    /// and gives 2 rather than failing.
    static int EvalChestRoomSuperPrizePhase(int lockedChestBallsAmount);
    /// A random entry of chestGemPrizeValues (50 and a log line when empty; a negative entry
    /// pays 0, logged).
    static int ProduceChestRoomGemsPrize();
    /// A random entry of chestGemSuperPrizeValues (500 and a log line when empty; a negative
    /// entry pays 0, logged).
    static int ProduceChestRoomGemsSuperPrize();

    // --- Shop --------------------------------------------------------------------------------

    /// Gem-shop balls not owned yet, in id order.
    static std::vector<Data::BallData*> EvalAvailableForBuyBalls();
    /// Those of them on a shop page (9 per page).
    static std::vector<Data::BallData*> EvalAvailableForBuyBallsOnPage(int page);
    /// shopUnlockPriceBase + shopUnlockPriceIncrement x (17 - notBoughtYet), formed in 64 bits
    /// and clamped to 0..INT_MAX (a price below 0 is logged and costs 0).
    static int EvalNextRandomBallPrice(int notBoughtYet);
    static int EvalNextRandomBallPrice();
    /// Some gem ball is still for sale and availableGems pays for it.
    static bool HaveReasonToVisitShop(int availableGems);
    /// The first id of BallsForceOpenOrder in the set, else a random one of the set (an empty
    /// set throws std::logic_error "Data is empty": callers check first).
    static int GetNextBallIdToOpen(const std::vector<Data::BallData*>& ballsToSelectFrom);
    /// The shop's random purchase on ball page `page` (0: skins 0-8, 1: skins 9-17): the next
    /// skin to open among those still for sale there becomes owned and selected, and the next
    /// price is taken from the gems. Refused with nothing changed (nullptr) when the page has
    /// nothing for sale or the gems are short (logged "Not enough gems for ball").
    static Data::BallData* BuyRandomBall(int page);
    /// Selects an owned skin on the active data, then restyles every ball on screen.
    static void SelectBall(int ballId);
    static void SelectBall(Data::BallData& ballData);
    /// The selected skin of the active data (0 without ball data).
    static int GetSelectedBallId();
    static void SetBallOwned(int id);
    /// The skin's picture (null without ball data or a style for it).
    static TexturePtr GetBallsSpriteImage(int id);

    // --- Ball effects and VIP ----------------------------------------------------------------

    /// Changes the selected effect (null clears it): nothing when the scene has no ball
    /// materials or the effect is already selected; otherwise the old effect leaves every
    /// ball, the selection changes, and the new effect goes onto every ball.
    static void SelectBallEffect(Data::BallEffectData* effectData, bool skipOwnCheck);
    /// Effect 3 for the VIP trial, without the ownership check.
    static void SelectTrialBallEffect();
    /// Unlocks the VIP ball effects the active data's day count has earned.
    static void CheckBallEffectsForUnlock();
    /// VIP state of the active data (false when there is none).
    static bool IsSubscriptionActive();
    static bool IsSubscriptionActive(const SubscriptionLocalData& subscriptionLocalData);
    /// Gems the VIP income pays now, -1 when nothing is due: it grows linearly from the last
    /// reset to subscriptionDailyIncome after a day and stays there; amounts below
    /// subscriptionDailyIncomeThreshold are not paid yet. A reset in the future counts as no
    /// time passed, and a negative amount (a negative income setting) is never paid.
    static int CalculateSubscriptionDailyIncome();
    /// The same for a given record (the active data's is used above).
    static int CalculateSubscriptionDailyIncome(const SubscriptionLocalData& subscriptionLocalData);
    /// Switches the SDK's premium mode to match the VIP and no-ads state: VIP active turns it
    /// on (and hides the cross-promotion); VIP off without no-ads turns it off.
    static void RefreshSubscriptionRelatedStuffState();
    /// Replaces the premium refresh (the SDK layer installs the real one; tests count calls).
    static void SetPremiumRefreshHandler(std::function<void()> handler);

    // --- Texts -------------------------------------------------------------------------------

    /// Below 10000 the number; from 10000 on whole thousands and "k" (12345 -> "12k").
    static std::string FormatAmount(int amount);
    /// The level title: "Level {n + 1}" or "Bonus level" (the localised keys with translations).
    static std::string FillLevelText(int levelNum, bool isBonusLevel);
    struct CarStatsTexts {
        std::string levelText;
        std::string gemsPercentsText;
    };
    /// The car stand's texts: "Level {level + 2}" and "+ {rate x 100, half to even}%".
    static CarStatsTexts RefreshCarStats(int level, float gemsIncreaseRate);
    /// The SDK's localised text, or defaultValue when it is empty or the key itself.
    static std::string SafeGetString(std::string_view key, std::string_view defaultValue);
    /// Screen shape from width over height.
    static bool IsTablet(float aspect) { return aspect > TabletAspect; }
    static bool IsTallAspect(float aspect) { return aspect < TallAspect; }

    /// The integers of a list text of the game settings, in text order (empty when unparsable).
    static std::vector<int> SplitIntString(std::string_view value);
};

}  // namespace df
