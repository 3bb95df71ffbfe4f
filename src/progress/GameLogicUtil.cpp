/*
 * Computes level rewards, car progress, bonus and lucky rhythms, prize draws, shop prices and
 * subscription income, and carries out the changes that go with them, such as buying a ball or
 * switching an effect. Nothing here owns game data: functions reach it through callbacks in one
 * process-wide scene record, so that record has to be installed before the data-dependent rules
 * give more than their neutral answers (null, false, 0, -1 or an empty list). The tunable numbers
 * come from Mavlo::gameConfig() at the time of the call, and out-of-range results are mostly
 * clamped and logged. Lucky-box levels and the instant-play request live in the preferences store
 * instead, and each write there is flushed at once. The subscription refresh is registered with
 * BaseEventsManager during static initialisation, before any scene exists.
 */
#include "progress/GameLogicUtil.h"

#include <algorithm>
#include <stdexcept>

#include "events/BaseEventsManager.h"
#include "events/SessionData.h"
#include "persistence/ConfigList.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferencesStore.h"
#include "progress/CommonUtils.h"
#include "progress/EconomyMath.h"
#include "progress/GameData.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {
// A function-local static is built on first use, so a handler can be installed or looked up during
// static initialisation whatever order the source files are initialised in.
std::function<void()>& PremiumRefresh() {
    static std::function<void()> handler;
    return handler;
}

// Returned by reference because SetActiveScene and ClearActiveScene assign through it; the
// resolvers read the same record.
GameLogicUtil::ActiveScene& Scene() {
    static GameLogicUtil::ActiveScene scene;
    return scene;
}

// Null stands both for no active game data and for game data without balls, so callers need a
// single check.
Data::BallsData* ActiveBalls() {
    GameData* data = GameLogicUtil::ResolveActiveGameData();
    return data ? data->GetBallsData() : nullptr;
}

/// e = 0: only d = 0; e = -1: always; otherwise d a whole multiple of e (either sign of d).
bool OnRhythm(int64_t d, int e) {
    // Has to come before the modulo, since a remainder by zero is undefined behaviour.
    if (e == 0) return d == 0;
    if (e == -1) return true;
    // The remainder takes the sign of d, but only zero is tested, so both directions work: -12 % 6
    // is 0 and matches, -5 % 6 is -5 and does not.
    return d % e == 0;
}

/// A target of at least one point, so a progress ratio never divides by zero.
int ClampTarget(int64_t target, const std::string& what) {
    // The range is checked on the 64-bit value first, so the narrowing cast cannot change it.
    if (target >= 1 && target <= EconomyMath::kIntMax) return static_cast<int>(target);
    int held = target < 1 ? 1 : static_cast<int>(EconomyMath::kIntMax);
    Log::Error(what + " out of range | Value: " + std::to_string(target) + " | Used: " + std::to_string(held));
    return held;
}

/// A random gem prize of a list, with the fallback for an empty list.
int ProducePrize(const std::string& listText, const char* name, int fallback) {
    std::vector<int> values = ConfigList::SplitIntString(listText);
    if (values.empty()) {
        Log::Error(std::string("Invalid ") + name + " configuration");
        return fallback;
    }
    // The list has at least one entry here; a random pick from an empty one has nothing to return.
    int prize = CommonUtils::GetRandom(values);
    if (prize >= 0) return prize;
    // A negative prize would take gems away; it pays nothing.
    Log::Error(std::string("Negative prize in ") + name + " | Value: " + std::to_string(prize) + " | Used: 0");
    return 0;
}

// Every subscription change refreshes what the subscription unlocks.
const bool kRefreshOnSubscriptionChange =
    (BaseEventsManager::SetSubscriptionRefresh(&GameLogicUtil::RefreshSubscriptionRelatedStuffState), true);
}  // namespace

// Replaces the whole record rather than merging: a function left empty in the new scene is empty
// afterwards, even if the previous scene had supplied it.
void GameLogicUtil::SetActiveScene(ActiveScene scene) { Scene() = std::move(scene); }
// Assigning a fresh record also destroys the stored callbacks with everything they captured, so
// later lookups cannot reach into a destroyed scene through them.
void GameLogicUtil::ClearActiveScene() { Scene() = ActiveScene{}; }

// Null has two sources, a callback that was never installed and a callback that itself returns
// null. The resolvers below follow the same pattern.
GameData* GameLogicUtil::ResolveActiveGameData() { return Scene().gameData ? Scene().gameData() : nullptr; }
GameVisualData* GameLogicUtil::ResolveActiveGameVisualData() {
    return Scene().gameVisualData ? Scene().gameVisualData() : nullptr;
}
BaseEventsManager* GameLogicUtil::ResolveBaseEvents() { return Scene().baseEvents ? Scene().baseEvents() : nullptr; }
EventsManager* GameLogicUtil::ResolveGameEvents() { return Scene().gameEvents ? Scene().gameEvents() : nullptr; }
const SessionData* GameLogicUtil::ResolveSession() { return Scene().session ? Scene().session() : nullptr; }
GlobalDebugData* GameLogicUtil::ResolveDebugData() { return Scene().debugData ? Scene().debugData() : nullptr; }

// Falls through to the fallback both when no callback is installed and when the callback gives
// null, so callers can use the reference unchecked. The fallback is static so that its sequence
// continues from call to call instead of restarting.
Random& GameLogicUtil::ResolveRandom() {
    if (Scene().random)
        if (Random* r = Scene().random()) return *r;
    static Random fallback;
    return fallback;
}

// --- Level rewards and cars -------------------------------------------------------------------

int GameLogicUtil::EvalBaseRewardForLevel(bool isBonusLevel, int ballsInCarCount) {
    const SessionData* session = ResolveSession();
    GameData* data = ResolveActiveGameData();
    CarsData* cars = data ? data->GetCarsData() : nullptr;
    // Without a session the stars count as 0, so an ordinary level pays only its base; without
    // cars the rate is 0 and the factor becomes 1.
    return EvalBaseRewardForLevel(isBonusLevel, ballsInCarCount, session ? session->StarsForLevel : 0,
                                  cars ? cars->GetGemsIncreaseRate() : 0.0f);
}

int GameLogicUtil::EvalBaseRewardForLevel(bool isBonusLevel, int ballsInCarCount, int stars, float gemsIncreaseRate) {
    auto config = Mavlo::gameConfig();
    // A bonus level ignores stars and an ordinary one ignores balls. With levelRewardBase 20,
    // levelRewardForStar 5 and 3 stars the base is 35; a rate of 0.1 makes it 38.5, which
    // half-to-even rounding turns into 38.
    int64_t base = isBonusLevel ? std::max(ballsInCarCount, 0)
                                : EconomyMath::Add(config->levelRewardBase,
                                                   EconomyMath::Mul(std::max(stars, 0), config->levelRewardForStar));
    // Both factors in 32-bit float, as the reward has always been computed: 1.1f x 35 is 38.5
    // there and rounds to 38.
    float factor = 1.0f + gemsIncreaseRate;
    float reward = factor * static_cast<float>(EconomyMath::SaturateToInt(base));
    // Saturates: nothing below 0 (a negative reward would take gems), nothing past the int range.
    if (!(reward > -0.5f) || reward >= 2147483648.0f) {
        // The negated comparison above also catches NaN, which fails every ordered comparison; it
        // fails the upper test here as well and so pays 0. 2147483648.0f is the first float past
        // the int range, because INT_MAX itself has no exact float form.
        int held = reward >= 2147483648.0f ? static_cast<int>(EconomyMath::kIntMax) : 0;
        Log::Error("Level reward out of range | Value: " + std::to_string(reward) + " | Used: " + std::to_string(held));
        return held;
    }
    // The reward now lies above -0.5 and below 2^31, so the rounded value fits an int and is not
    // negative.
    return EconomyMath::RoundHalfEven(reward);
}

int GameLogicUtil::EvalCarPointsForLevelCompletion(int, int stars) {
    if (stars == 3) return 10;
    if (stars == 2) return 8;
    return 6;
}

bool GameLogicUtil::WillCarBeUnlockedOrUpgraded(int, int stars) {
    GameData* data = ResolveActiveGameData();
    CarsData* cars = data ? data->GetCarsData() : nullptr;
    return cars && WillCarBeUnlockedOrUpgraded(cars->GetNextTargetCar(), stars);
}

bool GameLogicUtil::WillCarBeUnlockedOrUpgraded(const CarData& car, int stars) {
    // The level argument is unused by the points rule, hence the 0. Holding the points in 64 bits
    // makes the sums below 64-bit too, so a saved progress near the int limit cannot wrap.
    int64_t points = EvalCarPointsForLevelCompletion(0, stars);
    switch (car.GetState()) {
        case CarDataState::UNLOCKED: return false;
        // Meeting the target exactly is enough: 42 saved points plus 8 for two stars finish a
        // target of 50.
        case CarDataState::LOCKED: return car.GetUnlockProgress() + points >= car.GetUnlockProgressTarget();
        // In both of these states points count towards the car's next level, so the level progress
        // pair is compared instead of the unlock pair.
        case CarDataState::NOT_RECEIVED:
        case CarDataState::PLAYABLE: return car.GetLevelProgress() + points >= car.GetLevelProgressTarget();
    }
    return false;
}

GameLogicUtil::CarStep GameLogicUtil::AddLevelCarProgress(CarsData& cars, int level, int stars) {
    CarStep step;
    // Fetched once and kept: after ChangeNextTargetCar the same call may give another car, while
    // the step must describe the one that received the points.
    CarData& car = cars.GetNextTargetCar();
    step.car = &car;
    // The old ratio, level, state and rate must be read before AddProgress, which changes the car.
    // The two result flags below are found by comparing against them.
    step.oldRatio = car.GetCurrentProgressRatio();
    step.oldLevel = car.GetLevel();
    step.oldState = car.GetState();
    step.nextCarGemsIncreaseRate = cars.GetGemsIncreaseRateForNextCar();
    step.points = EvalCarPointsForLevelCompletion(level, stars);
    car.AddProgress(step.points);
    step.unlockedNow = step.oldState == CarDataState::LOCKED && car.GetState() == CarDataState::UNLOCKED;
    step.upgraded = car.GetLevel() != step.oldLevel;
    // One finished unlock or upgrade moves the target and adds a single pending step. Otherwise
    // the same car stays the target and keeps collecting.
    if (step.unlockedNow || step.upgraded) {
        cars.ChangeNextTargetCar();
        cars.IncrementGemsIncreasePendingSteps();
    }
    return step;
}

int GameLogicUtil::EvalCarUnlockProgressTarget(int id) {
    if (id < 0) throw std::out_of_range("No car with id " + std::to_string(id));
    // Car 0 has no entry in the list. Letting it through would turn id - 1 into a huge unsigned
    // index and select the last entry.
    if (id == 0) return 50;
    std::vector<int> list = SplitIntString(Mavlo::gameConfig()->carUnlockProgression);
    if (list.empty()) return 150;
    // Entries start with car 1 and are in tens of points. With the list 15,20,30 car 2 reads index
    // 1 and needs 200 points, while car 9 lies past the end and takes the last entry, 300.
    size_t index = static_cast<size_t>(id - 1);
    int entry = index < list.size() ? list[index] : list.back();
    return ClampTarget(EconomyMath::Mul(10, entry), "Car unlock target of car " + std::to_string(id));
}

int GameLogicUtil::EvalCarLevelProgressTarget(int id, int level) {
    auto config = Mavlo::gameConfig();
    // One car level weighs as much as 20 car ids. With carUpgradeBase 10 and carUpgradeStep 2, car
    // 3 at level 1 has 23 steps, so the target is (10 + 46) x 10 = 560.
    int64_t steps = EconomyMath::Add(id, EconomyMath::Mul(level, 20));
    int64_t target = EconomyMath::Mul(EconomyMath::Add(config->carUpgradeBase, EconomyMath::Mul(config->carUpgradeStep, steps)), 10);
    return ClampTarget(target, "Car upgrade target of car " + std::to_string(id) + " at level " + std::to_string(level));
}

// --- Rhythm -----------------------------------------------------------------------------------

bool GameLogicUtil::IsTimeForBonusLevel(int level) {
    auto config = Mavlo::gameConfig();
    // Levels before the start must be refused here because OnRhythm accepts negative distances.
    // With start 5 and every 3, levels 5, 8 and 11 match; level 2 is at distance -3 and would
    // match too without this test.
    if (config->bonusLevelEnabled != 1 || level < config->bonusLevelStartFrom) return false;
    return OnRhythm(static_cast<int64_t>(level) - config->bonusLevelStartFrom, config->bonusLevelEvery);
}

bool GameLogicUtil::IsTimeForLuckyBox(int completedLevelNum) {
    // In this mode the saved flag alone decides; neither the rhythm nor the consumed list is
    // looked at.
    if (Mavlo::gameConfig()->luckyBoxSpawnOnLevel != 0) {
        GameData* data = ResolveActiveGameData();
        return data && data->HasLuckyBox();
    }
    // A damaged piece of the stored list is skipped; the levels that still read stay consumed.
    for (const std::string& piece : ConfigList::SplitTextList(GetLuckyBoxConsumedLevels()))
        if (ConfigList::ParseInt(piece) == completedLevelNum) return false;
    // Reached only when the level is not in the consumed list, so a level recorded by
    // ConsumeLuckyBoxLevel is not offered again even though its rhythm still matches.
    return IsLuckyBoxRhythmLevel(completedLevelNum);
}

bool GameLogicUtil::IsLuckyBoxRhythmLevel(int completedLevelNum) {
    auto config = Mavlo::gameConfig();
    // Uses the index as it is, without the + 1 of IsLuckyChestLevel, and sets no lower bound: with
    // start 4 and interval 2, level 2 is on this rhythm as well.
    return OnRhythm(static_cast<int64_t>(completedLevelNum) - config->luckyStartLevel, config->luckyLevelInterval);
}

bool GameLogicUtil::IsLuckyChestLevel(int level) {
    auto config = Mavlo::gameConfig();
    // Widened before adding 1 so the largest int level cannot overflow. With start 4 and interval
    // 6, level 9 becomes 10, at distance 6, and matches.
    int64_t m = static_cast<int64_t>(level) + 1;
    return m >= config->luckyStartLevel && OnRhythm(m - config->luckyStartLevel, config->luckyLevelInterval);
}

void GameLogicUtil::ConsumeLuckyBoxLevel(int completedLevelNum) {
    std::string text = GetLuckyBoxConsumedLevels();
    // The first entry goes in without a comma, so the text grows from "" to "3" to "3,9".
    // Duplicates are not filtered; a repeated level only lengthens the list, since the lookup
    // stops at the first match.
    text = text.empty() ? std::to_string(completedLevelNum) : text + "," + std::to_string(completedLevelNum);
    PreferencesStore& store = Prefs::Store();
    store.SetString(KeyLuckyBoxConsumedLevels, text);
    store.Flush();
}

std::string GameLogicUtil::GetLuckyBoxConsumedLevels() { return Prefs::Store().GetString(KeyLuckyBoxConsumedLevels, ""); }

int GameLogicUtil::GetSandCityUnlockLevelSmart() {
    auto config = Mavlo::gameConfig();
    int start = config->startInCityScreenAfterLevel;
    // A start of 0 counts as set. With sandCityUnlockLevel 5, a start of 3 gives 3, while 8 or -1
    // gives 5.
    return start >= 0 && start < config->sandCityUnlockLevel ? start : config->sandCityUnlockLevel;
}

void GameLogicUtil::SetInstantPlaySetting() {
    PreferencesStore& store = Prefs::Store();
    store.SetInt(KeyInstantPlaySetting, 1);
    store.Flush();
}

bool GameLogicUtil::ConsumeInstantPlaySetting() {
    PreferencesStore& store = Prefs::Store();
    // A missing key reads as 0, so without a pending request nothing is written or flushed.
    if (store.GetInt(KeyInstantPlaySetting, 0) != 1) return false;
    // Cleared before reporting it, so one request is honoured once and the next call returns
    // false.
    store.SetInt(KeyInstantPlaySetting, 0);
    store.Flush();
    return true;
}

bool GameLogicUtil::HideInputOnlyOnGroundHit() {
    GameData* data = ResolveActiveGameData();
    return data && (data->GetLevel() == 0 || data->GetLevel() == 1);
}

// --- Chest room -------------------------------------------------------------------------------

std::vector<Data::BallData*> GameLogicUtil::EvalLockedChestBalls() {
    // The list points at the balls of the active data and does not own them. Without ball data it
    // is empty, which EvalNextChestBallToUnlock handles as its error case.
    std::vector<Data::BallData*> out;
    if (Data::BallsData* balls = ActiveBalls())
        for (Data::BallData* ball : balls->GetBalls())
            if (!ball->IsOwned() && ball->GetUnlockType() == Data::UnlockType::CHEST_ROOM) out.push_back(ball);
    return out;
}

Data::BallData* GameLogicUtil::EvalNextChestBallToUnlock(const std::vector<Data::BallData*>& selection) {
    if (selection.empty()) {
        Log::Error("Invalid state. No available chest balls to unlock");
        Data::BallsData* balls = ActiveBalls();
        return balls ? &balls->FindBall(18) : nullptr;
    }
    // The queue is the outer loop, so its order wins over the order of the selection: queue 12,5
    // with balls 5 and 12 selected gives 12. Queued ids absent from the selection are passed over,
    // which lets the same setting serve visit after visit.
    for (int id : SplitIntString(Mavlo::gameConfig()->chestBallsForceUnlockQueue))
        for (Data::BallData* ball : selection)
            if (ball->id == id) return ball;
    return CommonUtils::GetRandom(selection);
}

int GameLogicUtil::EvalChestRoomSuperPrizePhase(int lockedChestBallsAmount) {
    auto config = Mavlo::gameConfig();
    int chestBalls = 0;
    if (Data::BallsData* balls = ActiveBalls())
        for (Data::BallData* ball : balls->GetBalls())
            if (ball->GetUnlockType() == Data::UnlockType::CHEST_ROOM) ++chestBalls;
    // The chest balls already given; a count above the chest balls (never from the game) gives none.
    int64_t given = static_cast<int64_t>(chestBalls) - lockedChestBallsAmount;
    std::vector<int> forced = SplitIntString(config->chestSuperPrizeForcePhasesQueue);
    // The count of balls given is a zero-based index into the forced queue: with 10 chest balls
    // and 8 still locked, 2 are given and the third entry is used. Both ends are checked before
    // the cast to an unsigned index. Once no ball is locked the queue is skipped whatever its
    // length.
    if (lockedChestBallsAmount > 0 && given >= 0 && given < static_cast<int64_t>(forced.size()))
        return forced[static_cast<size_t>(given)];
    std::vector<int> random = SplitIntString(config->chestSuperPrizeRandomPhasesValues);
    if (random.empty()) {
        // Failing here would end the chest room; phase 2 is the first of the built-in values.
        Log::Error("Invalid chestSuperPrizeRandomPhasesValues configuration");
        return 2;
    }
    return CommonUtils::GetRandom(random);
}

int GameLogicUtil::ProduceChestRoomGemsPrize() {
    return ProducePrize(Mavlo::gameConfig()->chestGemPrizeValues, "chestGemPrizeValues", 50);
}

int GameLogicUtil::ProduceChestRoomGemsSuperPrize() {
    return ProducePrize(Mavlo::gameConfig()->chestGemSuperPrizeValues, "chestGemSuperPrizeValues", 500);
}

// --- Shop -------------------------------------------------------------------------------------

std::vector<Data::BallData*> GameLogicUtil::EvalAvailableForBuyBalls() {
    // Collected anew on each call because ownership changes with each purchase. The size of this
    // list also drives the price, so a list kept from before a purchase would give an outdated
    // one.
    std::vector<Data::BallData*> out;
    if (Data::BallsData* balls = ActiveBalls())
        for (Data::BallData* ball : balls->GetBalls())
            if (!ball->IsOwned() && ball->GetUnlockType() == Data::UnlockType::GEMS) out.push_back(ball);
    return out;
}

std::vector<Data::BallData*> GameLogicUtil::EvalAvailableForBuyBallsOnPage(int page) {
    // Pages are cut by id, not by position among the unsold balls, so page 1 covers ids 9 to 17
    // and a skin stays on its page when others are bought. The product is formed in 64 bits so a
    // large page number cannot overflow.
    int64_t first = static_cast<int64_t>(page) * BallsOnShopPage;
    std::vector<Data::BallData*> out;
    for (Data::BallData* ball : EvalAvailableForBuyBalls())
        if (ball->id >= first && ball->id < first + BallsOnShopPage) out.push_back(ball);
    return out;
}

int GameLogicUtil::EvalNextRandomBallPrice(int notBoughtYet) {
    auto config = Mavlo::gameConfig();
    // With 17 balls unsold the count is 0 and the price is the plain base. With base 100,
    // increment 50 and 15 unsold, 2 are bought and the price is 200.
    int64_t bought = static_cast<int64_t>(Data::BallsData::PurchasableBallsAmount - 1) - notBoughtYet;
    int64_t price = EconomyMath::Add(config->shopUnlockPriceBase, EconomyMath::Mul(config->shopUnlockPriceIncrement, bought));
    if (price >= 0 && price <= EconomyMath::kIntMax) return static_cast<int>(price);
    // A negative price would pay the player for buying; past the int range no balance reaches it.
    int held = price < 0 ? 0 : static_cast<int>(EconomyMath::kIntMax);
    Log::Error("Ball price out of range | Value: " + std::to_string(price) + " | Used: " + std::to_string(held));
    return held;
}

int GameLogicUtil::EvalNextRandomBallPrice() {
    // Counts unsold balls on all pages, so a purchase on one page changes the price on the others
    // too.
    return EvalNextRandomBallPrice(static_cast<int>(EvalAvailableForBuyBalls().size()));
}

bool GameLogicUtil::HaveReasonToVisitShop(int availableGems) {
    std::vector<Data::BallData*> available = EvalAvailableForBuyBalls();
    // The empty check is needed because the price rule still yields a number when everything is
    // sold.
    return !available.empty() && availableGems >= EvalNextRandomBallPrice(static_cast<int>(available.size()));
}

int GameLogicUtil::GetNextBallIdToOpen(const std::vector<Data::BallData*>& ballsToSelectFrom) {
    // The fixed order decides, not the order of the set: balls 9, 7 and 2 give 2. Ids that are
    // owned or on another page are simply missing from the set and get passed over.
    for (int id : BallsForceOpenOrder)
        for (Data::BallData* ball : ballsToSelectFrom)
            if (ball->id == id) return id;
    return CommonUtils::GetRandom(ballsToSelectFrom)->id;
}

Data::BallData* GameLogicUtil::BuyRandomBall(int page) {
    GameData* data = ResolveActiveGameData();
    Data::BallsData* balls = ActiveBalls();
    // All refusals come before the first change, so a failed purchase leaves gems, ownership and
    // selection as they were.
    if (!data || !balls) return nullptr;
    std::vector<Data::BallData*> candidates = EvalAvailableForBuyBallsOnPage(page);
    if (candidates.empty()) return nullptr;
    // Must be read before the ball becomes owned: one ball fewer for sale moves the price on by
    // one shopUnlockPriceIncrement.
    int price = EvalNextRandomBallPrice();
    if (data->GetGemCount() < price) {
        Log::Error("Not enough gems for ball");
        return nullptr;
    }
    Data::BallData& won = balls->FindBall(GetNextBallIdToOpen(candidates));
    // Ownership comes before SelectBall, which expects an owned skin.
    balls->SetBallOwned(won);
    // The price is within 0..INT_MAX, so negating it cannot overflow, and the balance check above
    // keeps the count from going below 0.
    data->ChangeGemCount(-price);
    SelectBall(won);
    return &won;
}

void GameLogicUtil::SelectBall(int ballId) {
    if (Data::BallsData* balls = ActiveBalls()) SelectBall(balls->FindBall(ballId));
}

void GameLogicUtil::SelectBall(Data::BallData& ballData) {
    Data::BallsData* balls = ActiveBalls();
    if (!balls) return;
    // The selection has to change first, because the restyle callback makes the balls take
    // whatever skin is selected at that moment. Its result is ignored: in a scene without ball
    // materials the selection still stands.
    balls->SetSelectedBall(ballData);
    if (Scene().restyleBalls) Scene().restyleBalls();
}

int GameLogicUtil::GetSelectedBallId() {
    Data::BallsData* balls = ActiveBalls();
    // 0 is also the id of a real skin, so callers cannot tell that skin from missing ball data by
    // this value.
    return balls ? balls->GetSelectedBall().id : 0;
}

void GameLogicUtil::SetBallOwned(int id) {
    if (Data::BallsData* balls = ActiveBalls()) balls->SetBallOwned(id);
}

TexturePtr GameLogicUtil::GetBallsSpriteImage(int id) {
    Data::BallsData* balls = ActiveBalls();
    return balls ? balls->FindBall(id).GetSprite() : nullptr;
}

// --- Ball effects and VIP ---------------------------------------------------------------------

void GameLogicUtil::SelectBallEffect(Data::BallEffectData* effectData, bool skipOwnCheck) {
    GameData* data = ResolveActiveGameData();
    Data::BallEffectsData* effects = data ? data->GetBallEffectsData() : nullptr;
    if (!effects || effects->GetSelectedEffect() == effectData) return;
    auto& onBalls = Scene().ballEffectOnBalls;
    // The old effect is removed while it is still the selected one, since the callback acts on the
    // current effect. If it reports that the scene has no ball materials, the method leaves before
    // touching the selection.
    if (!onBalls || !onBalls(false)) return;
    if (effectData) effects->SetSelectedEffect(*effectData, skipOwnCheck);
    else effects->ClearSelectedEffect();
    // Runs after the selection has changed, so this time the callback works with the new effect.
    onBalls(true);
}

void GameLogicUtil::SelectTrialBallEffect() {
    GameData* data = ResolveActiveGameData();
    if (Data::BallEffectsData* effects = data ? data->GetBallEffectsData() : nullptr)
        SelectBallEffect(&effects->FindEffect(3), true);
}

void GameLogicUtil::CheckBallEffectsForUnlock() {
    GameData* data = ResolveActiveGameData();
    if (!data || !data->GetBallEffectsData()) return;
    data->GetBallEffectsData()->CheckEffectsForUnlock(data->GetSubscriptionData().GetSubscriptionDays(), false);
}

bool GameLogicUtil::IsSubscriptionActive() {
    GameData* data = ResolveActiveGameData();
    return data && IsSubscriptionActive(data->GetSubscriptionData());
}

bool GameLogicUtil::IsSubscriptionActive(const SubscriptionLocalData& subscriptionLocalData) {
    return subscriptionLocalData.IsActive();
}

int GameLogicUtil::CalculateSubscriptionDailyIncome() {
    GameData* data = ResolveActiveGameData();
    return data ? CalculateSubscriptionDailyIncome(data->GetSubscriptionData()) : -1;
}

int GameLogicUtil::CalculateSubscriptionDailyIncome(const SubscriptionLocalData& subscriptionLocalData) {
    // Nothing due is -1 rather than 0, because with a threshold of 0 or less an amount of 0 is a
    // valid result.
    if (!IsSubscriptionActive(subscriptionLocalData)) return -1;
    auto config = Mavlo::gameConfig();
    // Clamped to 0..1 of a day: a reset moment in the future (the clock moved back) has earned nothing.
    float t = static_cast<float>(subscriptionLocalData.GetTimeFromPrevIncome() / DaySeconds);
    t = std::clamp(t, 0.0f, 1.0f);
    // Truncated, so a gem counts only once it is fully earned. With a daily income of 100, t = 0.5
    // gives 50; a threshold of 60 holds that back and returns -1, a threshold of 50 lets it
    // through.
    int amount = EconomyMath::Truncate(t * static_cast<float>(config->subscriptionDailyIncome));
    // The sign is tested separately because a negative threshold would otherwise let a negative
    // amount pass.
    if (amount < 0 || amount < config->subscriptionDailyIncomeThreshold) return -1;
    return amount;
}

void GameLogicUtil::RefreshSubscriptionRelatedStuffState() {
    // An installed handler replaces the whole decision below, including hiding the
    // cross-promotion.
    if (PremiumRefresh()) {
        PremiumRefresh()();
        return;
    }
    GameData* data = ResolveActiveGameData();
    // Without game data the VIP state is false and the second branch turns premium off. With VIP
    // off but no-ads purchased neither branch runs, and the premium mode stays as it was.
    if (IsSubscriptionActive()) {
        Mavlo::enablePremium();
        if (Scene().hideCrossPromo) Scene().hideCrossPromo();
    } else if (!data || !data->IsNoAdsPurchased()) {
        Mavlo::disablePremium();
    }
}

// Passing an empty function brings the built-in refresh back.
void GameLogicUtil::SetPremiumRefreshHandler(std::function<void()> handler) { PremiumRefresh() = std::move(handler); }

// --- Texts ------------------------------------------------------------------------------------

std::string GameLogicUtil::FormatAmount(int amount) {
    // Negative amounts also take this path and print in full, whatever their size. Above the limit
    // the division drops the rest, so 10999 reads "10k".
    if (amount < 10000) return std::to_string(amount);
    return std::to_string(amount / 1000) + "k";
}

std::string GameLogicUtil::FillLevelText(int levelNum, bool isBonusLevel) {
    // Level indexes start at 0 while titles start at 1. The sum is formed in 64 bits so the
    // largest int cannot overflow.
    std::string number = std::to_string(static_cast<int64_t>(levelNum) + 1);
    if (Mavlo::gameConfig()->translationsEnabled == 1)
        return isBonusLevel ? Mavlo::getLocalizedString("common_title_level_bonus")
                            : Mavlo::getLocalizedString("common_title_level_x", number);
    return isBonusLevel ? std::string("Bonus level") : "Level " + number;
}

GameLogicUtil::CarStatsTexts GameLogicUtil::RefreshCarStats(int level, float gemsIncreaseRate) {
    // Offset by two, so level 0 reads "Level 2"; widened first for the same overflow reason as in
    // FillLevelText.
    std::string number = std::to_string(static_cast<int64_t>(level) + 2);
    CarStatsTexts out;
    out.levelText = Mavlo::gameConfig()->translationsEnabled == 1 ? Mavlo::getLocalizedString("car_stats_label_level_x", number)
                                                                  : "Level " + number;
    // Ties go to the even number: a rate of 0.125 is 12.5 and shows "+ 12%", while 0.375 is 37.5
    // and shows "+ 38%".
    out.gemsPercentsText = "+ " + std::to_string(EconomyMath::RoundHalfEven(gemsIncreaseRate * 100.0f)) + "%";
    return out;
}

std::string GameLogicUtil::SafeGetString(std::string_view key, std::string_view defaultValue) {
    std::string text = Mavlo::getLocalizedString(key);
    // Getting the key back is treated like an empty text, so a raw key is not shown to the player.
    return text.empty() || text == key ? std::string(defaultValue) : text;
}

std::vector<int> GameLogicUtil::SplitIntString(std::string_view value) { return ConfigList::SplitIntString(value); }

}  // namespace df
