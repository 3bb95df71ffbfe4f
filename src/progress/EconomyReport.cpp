/*
 * Simulates a new player from level 0 to the last requested level and reports what each level pays
 * as JSON rows. Each pass reads the gem rate, prices the level, adds car progress, pays the gems
 * and then takes a new car or upgrade, so the cars carry the result of one level into the rate of
 * the next. The amounts come from GameLogicUtil and the active settings, not from formulas here.
 */
#include "progress/EconomyReport.h"

#include <algorithm>
#include <memory>

#include "persistence/MavloGameConfig.h"
#include "platform/prefs/MemoryPreferences.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"

namespace df {

std::vector<nlohmann::ordered_json> EconomyReport::Build(const Options& options) {
    using Json = nlohmann::ordered_json;
    // Must stand before GameData, whose constructor already reads and writes the active store;
    // being declared first, it is also released last.
    ScopedPrefsStore scratch(std::make_shared<MemoryPreferences>());
    GameData data(true);
    CarsData& cars = *data.GetCarsData();
    // Also the index into the four-entry gems array below, so it has to stay within 0..3.
    int stars = std::clamp(options.stars, 0, 3);

    std::vector<Json> lines;
    lines.push_back(Json{{"economy",
                          {{"through", options.through},
                           {"stars", stars},
                           {"initialGems", data.GetGemCount()},
                           {"bonusGemsForBalls", BonusBalls},
                           {"assumes", "every ordinary level won with the given stars, every new car and upgrade taken "
                                       "after the level's gems are paid; bonus gems are not in the balance"}}}});
    for (int level = 0; level <= options.through; ++level) {
        // Read before the car step, so an upgrade won on this level raises the gems only from the
        // next one on.
        float rate = cars.GetGemsIncreaseRate();
        Json row;
        row["level"] = level;
        row["bonusLevelFirst"] = GameLogicUtil::IsTimeForBonusLevel(level);
        Json gems = Json::array();
        for (int s = 0; s <= 3; ++s) gems.push_back(GameLogicUtil::EvalBaseRewardForLevel(false, 0, s, rate));
        row["gems"] = gems;
        row["gemsRate"] = FloatForJson(rate);
        if (row["bonusLevelFirst"].get<bool>()) {
            Json bonus = Json::array();
            for (int balls : BonusBalls) bonus.push_back(GameLogicUtil::EvalBaseRewardForLevel(true, balls, 0, rate));
            row["bonusGems"] = bonus;
        }
        // With the chest in the level, the rhythm names the level that holds it; otherwise the
        // level after which the box opens.
        row["luckyBox"] = Mavlo::gameConfig()->luckyBoxSpawnOnLevel != 0
                              ? GameLogicUtil::IsLuckyChestLevel(level)
                              : GameLogicUtil::IsLuckyBoxRhythmLevel(level);

        GameLogicUtil::CarStep step = GameLogicUtil::AddLevelCarProgress(cars, level, stars);
        CarData& car = *step.car;
        // A car unlocked by this step may no longer be LOCKED, so the flag keeps its row on the
        // unlock bar and target.
        bool locked = step.unlockedNow || car.GetState() == CarDataState::LOCKED;
        row["carPoints"] = step.points;
        row["car"] = {{"id", car.Id},
                      {"name", car.Name},
                      {"toward", locked ? "unlock" : "upgrade"},
                      {"progress", locked ? car.GetUnlockProgress() : car.GetLevelProgress()},
                      {"target", locked ? car.GetUnlockProgressTarget() : car.GetLevelProgressTarget()},
                      {"level", car.GetLevel()}};
        row["carEvent"] = step.unlockedNow ? "unlocked" : step.upgraded ? "upgraded" : "none";
        data.ChangeGemCount(row["gems"][static_cast<size_t>(stars)].get<int>());
        row["balance"] = data.GetGemCount();
        if (step.unlockedNow || step.upgraded) {
            // Taking the car or the upgrade, as the new-car panel does.
            car.SetState(CarDataState::PLAYABLE);
            cars.SetSelectedCar(car);
            // Moves the pending steps to approved, the count from which the next pass reads its
            // rate.
            cars.ConsumeGemsIncreasePendingSteps();
        }
        lines.push_back(std::move(row));
    }
    Json prices = Json::array();
    // Skin 0 is owned from the start, so 17 of the 18 purchasable skins are unbought at first; the
    // count runs from 17 down to 1, giving 17 prices in buying order.
    for (int notBought = Data::BallsData::PurchasableBallsAmount - 1; notBought >= 1; --notBought)
        prices.push_back(GameLogicUtil::EvalNextRandomBallPrice(notBought));
    lines.push_back(Json{{"shopPrices", prices}});
    return lines;
}

}  // namespace df
