#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace df {

/// The flat record of every tuning value of the game, keyed by field name in the game-settings
/// document. The initialisers are the built-in defaults. Integer switches hold 0 or 1; "list"
/// texts are comma-separated decimal integers (parse them with ConfigList at each use); "JSON"
/// texts hold a whole document (empty means absent).
struct MavloGameConfig {
    int mavloPromoIdleTimeSecond = 0;  // seconds the promotion manager waits before showing the cross-promotion
    int noadsForEveryone = 0;  // present in the schema; no game code reads it
    int offerSubscriptionOnFirstLaunch = 0;  // 1 offers VIP once on the first launch
    int offerSubscriptionLevelInterval = 0;  // levels between main-menu VIP offers
    std::string defaultGemsPackPrice0 = "$0.99";  // price label of gem pack 0 when the store gives no price
    std::string defaultGemsPackPrice1 = "$4.99";  // price label of gem pack 1 when the store gives no price
    std::string defaultGemsPackPrice2 = "$9.99";  // price label of gem pack 2 when the store gives no price
    int gemsPackValue0 = 500;  // gems granted by gem pack 0 ("dunefall.classic.gems0")
    int gemsPackValue1 = 3000;  // gems granted by gem pack 1 ("dunefall.classic.gems1")
    int gemsPackValue2 = 10000;  // gems granted by gem pack 2 ("dunefall.classic.gems2")
    int mainMenuVipTrialProposalStartsFromLevel = 10;  // first level of the VIP trial offer
    int mainMenuVipTrialProposalIntervalLevel = 20;  // levels between VIP trial offers
    int mainMenuVipTrialDurationLevels = 3;  // levels a VIP trial lasts
    float subscriptionPanelCloseButtonDelay = 3.0f;  // seconds before the VIP panel's close button appears
    int phoneShakeEnabled = 0;  // 1 enables shaking the phone to push the balls
    float phoneShakeThreshold = 0.5f;  // acceleration change that counts as a shake
    float phoneShakePower = 350.0f;  // strength of the push a shake gives
    int newBonusLevelsEnabled = 0;  // 1 replaces the bonus level list by the four levels "Level Bonus Snowball 1" to "Level Bonus Snowball 4" and doubles the scale range of bonus balls
    int enableNewNextLevelButton = 1;  // 1: once enough balls are in, the level waits until the player touches the finish object, and the level-completed interstitial plays at that touch instead of on the victory screen; 0: the level finishes by itself
    int dogInSubscriptionPanel = 0;  // 1 shows the dog figure in the VIP panel
    int subscriptionDailyIncome = 350;  // gems VIP pays per day
    int subscriptionDailyIncomeThreshold = 10;  // smallest VIP income that is paid out
    int winVipProposalStartsFromLevel = 15;  // level counter from which the victory screen may offer VIP
    int winVipProposalIntervalLevel = 7;  // level interval of VIP offers on the victory screen
    int mainMenuVipButtonStartsFromLevel = 5;  // level from which the menu and city show the VIP button
    int mainMenuVipProposalStartsFromLevel = 15;  // level from which the menu and city propose VIP
    int mainMenuVipProposalSessionInterval = 1;  // a VIP proposal needs more than this many sessions without one
    int cityMoneyBagIntervalSeconds = 30;  // seconds between money bags in the city
    int cityMoneyBagGemReward = 100;  // gems in a money bag
    std::string carUnlockProgression = "11,15,15,15,15,15,15,15,15,15";  // unlock targets of cars 1 onwards; each entry is multiplied by 10 (list)
    std::string carTitles = "victory_screen_label_car0_name,victory_screen_label_car1_name,victory_screen_label_car2_name,victory_screen_label_car3_name,victory_screen_label_car4_name,victory_screen_label_car5_name,victory_screen_label_car6_name,victory_screen_label_car7_name,victory_screen_label_car8_name,victory_screen_label_car9_name,victory_screen_label_car10_name,victory_screen_label_car11_name,victory_screen_label_car12_name,victory_screen_label_car13_name,victory_screen_label_car14_name,victory_screen_label_car15_name,victory_screen_label_car16_name,victory_screen_label_car17_name,victory_screen_label_car18_name,victory_screen_label_car19_name";  // name key of each car, entry i for car id i (list of texts)
    int startInCityScreenAfterLevel = 19;  // from this level on the game starts in the city; negative disables
    int initialGemsAmount = 0;  // gems granted once to a new player
    std::string cityDataConfigJson = "";  // override of the city configuration (JSON)
    int cityIdleIncomeDurationSeconds = 14400;  // seconds an idle-income cycle of a city building takes
    int cityBoostDurationSeconds = 60;  // seconds an idle-income boost lasts
    int cityBoostSpeedMultiplier = 50;  // idle-income speed factor while boosted
    int cityBoostMinIntervalMinutes = 30;  // minutes between boost activations
    int cityBoostOfferMinIdleIncome = 100;  // idle income the city must yield before a boost is offered
    int cityBoostOfferMinIntervalSeconds = 180;  // seconds between boost offers
    int cityBoostAppearDelaySeconds = 5;  // seconds before a boost offer appears
    int cityBoostOfferDurationSeconds = 15;  // seconds a boost offer stays
    int sandCityUnlockLevel = 19;  // level at which the city opens
    int cityRichPlayerBuildingMinPrice = 1000;  // smallest price of the rich-player building
    int cityRichPlayerBuildingGemsRemain = 2000;  // gems left to the player when the rich-player building is priced
    int notificationsIdleIncomeTitlesAmount = 1;  // number of idle-income notification titles to pick from
    int notificationsIdleIncomeBodiesAmount = 1;  // number of idle-income notification texts to pick from
    int notificationIdleMinDelayMinutes = 60;  // smallest delay of an idle-income notification
    int winRestartButtonEnabled = 1;  // 1 enables the restart button on the victory screen
    int winRestartButtonStartFromLevel = 0;  // level number from which that button may show
    int interstitialAdsPerLevelQuota = 0;  // interstitial adverts allowed per level (the count restarts at game start and on each victory screen); 0 or less means no limit
    std::string chestKeyFirstLevels = "2,3,4,5";  // levels whose reward spot is a key, before the regular rhythm (list)
    int luckyBoxSpawnOnLevel = 1;  // 1: the lucky box is a chest to pick up inside a level at the lucky-box rhythm and opens after that level; 0: it opens after the levels of the rhythm without a chest
    float chestRoomNoThanksDelay = 3.0f;  // seconds before the chest room's decline button appears
    std::string chestSuperPrizeForcePhasesQueue = "2,3,2,3";  // super-prize phases of the first chest-room visits (list)
    std::string chestSuperPrizeRandomPhasesValues = "2,3";  // phases drawn from at random afterwards (list)
    std::string chestGemPrizeValues = "25,30,35,40,45,50,55,65,75";  // gem amounts of an ordinary chest prize (list)
    std::string chestGemSuperPrizeValues = "550, 625, 750";  // gem amounts of a super prize (list)
    std::string chestBallsForceUnlockQueue = "19,24,26,22,21";  // order in which chest-room balls are given (list)
    int cityGemsTarget = 20000;  // gem target shown by the city progress panel
    int translationsEnabled = 0;  // 1 shows texts from the SDK's localisation; otherwise the texts built into scenes and code are shown
    int chestKeyIntervalLevel = 5;  // level interval of key spots after the first ones
    int amplitudeEnabled = 0;  // 1 enables the second analytics service
    int mavloPromoEnabled = 1;  // 1 enables the promotion manager and cross-promotion trigger
    int rate_us_after_level = 3;  // level from which the rating popup is offered
    int rate_us_stars = 0;  // star choices below this show thanks instead of opening the store page
    float cutRadius = 0.6f;  // radius of the channel a finger cuts, in world units
    float cutInterval = 3.0f;  // shortest finger movement that cuts, in fiftieths of a world unit
    int forceSkipLevelButtonEnabled = 1;  // 1 makes the force-next-level button usable
    int forceCompleteLevelButtonEnabled = 1;  // 1 shows the force-complete button
    int carUpgradeBase = 15;  // base of a car's upgrade target
    int carUpgradeStep = 0;  // growth of a car's upgrade target per car and level
    float carGemsRatioStep = 0.05f;  // gem reward increase per car upgrade step
    float stuckInputDuration = 5.0f;  // seconds without input before a stuck check
    float stuckBallsIdleDuration = 5.0f;  // seconds of idle balls before a stuck check
    float stuckImpossibleDuration = 0.1f;  // seconds an impossible level state must last
    int luckyStartLevel = 4;  // first lucky-box level
    int luckyLevelInterval = 6;  // levels between lucky boxes
    int luckyGemsRewardBase = 150;  // gem prize of the first lucky box
    int luckyGemsRewardIncrement = 200;  // growth of the lucky-box gem prize per box opened
    float luckyShowNoThanksAfter = 3.0f;  // seconds before the decline button appears on the lucky box and new-car panels
    int cameraFollowsFinger = 0;  // 1 makes the camera follow the cutting finger; the camera then no longer moves to the last ball
    int activateBallsImmediately = 1;  // 1 makes an activating ball activate its neighbours at once
    int bonusLevelStartFrom = 5;  // first bonus level position
    int bonusLevelEvery = 4;  // levels between bonus levels
    int bonusLevelEnabled = 1;  // 1 enables bonus levels
    int bonusLevelAdsMultiplier = 4;  // factor applied to bonus-level gems after a rewarded advert
    int winNoAdsProposalStartFrom = 10;  // first level at which the victory screen may offer no-ads
    int winNoAdsProposalMinInterval = 5;  // victory screens after a no-ads offer that do not offer it again
    int soundsEnabled = 1;  // 1 lets the sound setting work; any other value keeps the effects volume at -80 dB (on by default: a game without a publisher switch plays its sound)
    int shopUnlockPriceBase = 125;  // price of the first random ball in the shop
    int shopUnlockPriceIncrement = 125;  // price growth per ball bought
    int levelRewardBase = 5;  // gems for winning a level
    int levelRewardForStar = 10;  // extra gems per star
    int colorSchemeChangeEvery = 5;  // levels between colour scheme changes
    float ballSizeMin = 0.2f;  // smallest scale of a small ball
    float ballSizeMax = 0.35f;  // largest scale of a small ball
    float mediumBallSize = 0.45f;  // scale of a medium ball
    float skipButtonTimeout = 7.0f;  // seconds into a level before the skip button slides in
    int levelCompletionWorkflow = 0;  // 0 shows the main menu before each level; other values start the next level directly
    int gemsForRewarded = 25;  // gems for one rewarded advert in the shop
    std::string levelConfigJson = "";  // override of the level catalogue (JSON)
    int mediumBallsEverywhere = 1;  // 1 spawns the levels' medium balls with every ball skin; 0 only with textured skins
    int vipEnabled = 1;  // 1 enables VIP offers, buttons and panels; with 0 they are hidden unless VIP is already active

    /// True when the document sent `levelConfigJson` as text, even an empty one: only a key that
    /// was never sent means "use the built-in catalogue" without a word.
    bool levelConfigJsonSent = false;

    /// How a field is written in the document and checked when it is read.
    enum class FieldType { Int, Float, Text, IntList, TextList, Json };
    using Member = std::variant<int MavloGameConfig::*, float MavloGameConfig::*, std::string MavloGameConfig::*>;
    /// Sane values of a number field, or of every entry of a list field. A value outside is
    /// refused when the record is read (one error line naming the key and the value), so the
    /// physics, the cutter and the economy rules only ever see values they were built for.
    struct Range {
        double min;
        double max;
        bool Contains(double v) const { return v >= min && v <= max; }
    };
    struct Field {
        const char* name;
        FieldType type;
        Member member;
        Range range;
    };
    /// Every field, in record order.
    static const std::vector<Field>& Fields();
    static const Field* FindField(std::string_view name);

    /// Builds a record from a game-settings document. Keys that are absent keep their defaults;
    /// a value of the wrong type or out of its key's range is logged (naming the source, the key
    /// and the value) and keeps its default; unknown keys are reported in one warning; a list that does not parse is
    /// reported and then reads as empty. Never throws.
    static MavloGameConfig FromJson(const nlohmann::json& document, std::string_view source);
    /// Parses a document text first; text that is not a JSON object is logged and gives defaults.
    static MavloGameConfig FromText(std::string_view text, std::string_view source);
    /// The whole record as a document keyed by field name, in record order.
    nlohmann::ordered_json ToJson() const;
};

/// A float as the double with the same shortest decimal text (0.6f as 0.6), for JSON output.
double FloatForJson(float value);

}  // namespace df
