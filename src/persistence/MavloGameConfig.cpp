/*
 * Turns a remote JSON document into a typed game configuration and back, driven by one table that
 * ties each key to a member, a type and a range. Reading starts from a configuration full of
 * defaults and overwrites a member only when the key's value has the right type and range, so one
 * bad key costs only itself, while a document that is not a JSON object leaves all the defaults.
 * Integer lists and the pair of ball size limits get further checks once their values are stored.
 * Problems are logged with the name of the source and are never thrown to the caller from these
 * checks.
 */
#include "persistence/MavloGameConfig.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "persistence/ConfigList.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace df {
namespace {

using Range = MavloGameConfig::Range;
// Ranges hold doubles, which represent every 32-bit integer exactly, so comparisons at the ends
// are exact: 2147483647 and 2147483648 stay distinct.
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();

// The sane values of each kind of tuning number. Gem amounts stay far enough below the 32-bit
// limit that a multiplier, a star count or a sum of rewards cannot overflow.
constexpr Range kNoRange{kIntMin, kIntMax};  // texts: only their list entries are checked
// Has the same bounds as kNoRange but does real work: an integer that does not fit in an int, such
// as 3000000000, is still refused before the cast in ReadField.
constexpr Range kAnyInt{kIntMin, kIntMax};   // compared with one value only, never counted with
constexpr Range kSwitch{0, 1};
constexpr Range kLevels{0, 1000000};          // level numbers and intervals in levels
constexpr Range kSignedLevels{-1000000, 1000000};  // negative turns the rule off
constexpr Range kGems{0, 10000000};           // gem amounts and prices
constexpr Range kCount{0, 1000};              // small counts and ids
constexpr Range kSignedCount{-1000, 1000};    // 0 or less means no limit
constexpr Range kStars{0, 6};
constexpr Range kMultiplier{0, 1000};
// 30 * 24 * 3600 is 2592000 seconds; kMinutes covers the same span as 43200 minutes.
constexpr Range kSeconds{0, 30 * 24 * 3600};  // up to 30 days
constexpr Range kMinutes{0, 30 * 24 * 60};
constexpr Range kCarTargets{0, 1000000};      // each entry is multiplied by 10
constexpr Range kCarUpgradeBase{0, 100000};
constexpr Range kCarUpgradeStep{0, 10000};
constexpr Range kDelay{0, 3600};              // seconds of a countdown or a timer
constexpr Range kShakeThreshold{0, 100};
constexpr Range kShakePower{0, 100000};
constexpr Range kRatioStep{0, 10};
constexpr Range kCutRadius{0.05, 3};          // world units; a level is about 8 wide
constexpr Range kCutInterval{0.1, 100};       // fiftieths of a world unit
constexpr Range kBallSize{0.05, 1};           // scale of a ball; the physics is tuned near 0.3

}  // namespace

// A row here is all that a key needs to be read, checked and written. The type must agree with the
// member: Int with an int, Float with a float, the other types with a std::string, because
// ReadField picks its branch by the member while the messages and the list check go by the type.
// For IntList the range applies to the entries, not to the text. The row order is the key order of
// ToJson.
const std::vector<MavloGameConfig::Field>& MavloGameConfig::Fields() {
    // Built once, on the first call, and constant afterwards, so the Field pointers that FindField
    // returns stay valid while the program runs.
    static const std::vector<Field> fields = {
        {"mavloPromoIdleTimeSecond", FieldType::Int, &MavloGameConfig::mavloPromoIdleTimeSecond, kSeconds},
        {"noadsForEveryone", FieldType::Int, &MavloGameConfig::noadsForEveryone, kSwitch},
        {"offerSubscriptionOnFirstLaunch", FieldType::Int, &MavloGameConfig::offerSubscriptionOnFirstLaunch, kSwitch},
        {"offerSubscriptionLevelInterval", FieldType::Int, &MavloGameConfig::offerSubscriptionLevelInterval, kLevels},
        {"defaultGemsPackPrice0", FieldType::Text, &MavloGameConfig::defaultGemsPackPrice0, kNoRange},
        {"defaultGemsPackPrice1", FieldType::Text, &MavloGameConfig::defaultGemsPackPrice1, kNoRange},
        {"defaultGemsPackPrice2", FieldType::Text, &MavloGameConfig::defaultGemsPackPrice2, kNoRange},
        {"gemsPackValue0", FieldType::Int, &MavloGameConfig::gemsPackValue0, kGems},
        {"gemsPackValue1", FieldType::Int, &MavloGameConfig::gemsPackValue1, kGems},
        {"gemsPackValue2", FieldType::Int, &MavloGameConfig::gemsPackValue2, kGems},
        {"mainMenuVipTrialProposalStartsFromLevel", FieldType::Int, &MavloGameConfig::mainMenuVipTrialProposalStartsFromLevel, kLevels},
        {"mainMenuVipTrialProposalIntervalLevel", FieldType::Int, &MavloGameConfig::mainMenuVipTrialProposalIntervalLevel, kLevels},
        {"mainMenuVipTrialDurationLevels", FieldType::Int, &MavloGameConfig::mainMenuVipTrialDurationLevels, kLevels},
        {"subscriptionPanelCloseButtonDelay", FieldType::Float, &MavloGameConfig::subscriptionPanelCloseButtonDelay, kDelay},
        {"phoneShakeEnabled", FieldType::Int, &MavloGameConfig::phoneShakeEnabled, kSwitch},
        {"phoneShakeThreshold", FieldType::Float, &MavloGameConfig::phoneShakeThreshold, kShakeThreshold},
        {"phoneShakePower", FieldType::Float, &MavloGameConfig::phoneShakePower, kShakePower},
        {"newBonusLevelsEnabled", FieldType::Int, &MavloGameConfig::newBonusLevelsEnabled, kSwitch},
        {"enableNewNextLevelButton", FieldType::Int, &MavloGameConfig::enableNewNextLevelButton, kSwitch},
        {"dogInSubscriptionPanel", FieldType::Int, &MavloGameConfig::dogInSubscriptionPanel, kSwitch},
        {"subscriptionDailyIncome", FieldType::Int, &MavloGameConfig::subscriptionDailyIncome, kGems},
        {"subscriptionDailyIncomeThreshold", FieldType::Int, &MavloGameConfig::subscriptionDailyIncomeThreshold, kGems},
        {"winVipProposalStartsFromLevel", FieldType::Int, &MavloGameConfig::winVipProposalStartsFromLevel, kLevels},
        {"winVipProposalIntervalLevel", FieldType::Int, &MavloGameConfig::winVipProposalIntervalLevel, kLevels},
        {"mainMenuVipButtonStartsFromLevel", FieldType::Int, &MavloGameConfig::mainMenuVipButtonStartsFromLevel, kLevels},
        {"mainMenuVipProposalStartsFromLevel", FieldType::Int, &MavloGameConfig::mainMenuVipProposalStartsFromLevel, kLevels},
        {"mainMenuVipProposalSessionInterval", FieldType::Int, &MavloGameConfig::mainMenuVipProposalSessionInterval, kLevels},
        {"cityMoneyBagIntervalSeconds", FieldType::Int, &MavloGameConfig::cityMoneyBagIntervalSeconds, kSeconds},
        {"cityMoneyBagGemReward", FieldType::Int, &MavloGameConfig::cityMoneyBagGemReward, kGems},
        {"carUnlockProgression", FieldType::IntList, &MavloGameConfig::carUnlockProgression, kCarTargets},
        {"carTitles", FieldType::TextList, &MavloGameConfig::carTitles, kNoRange},
        {"startInCityScreenAfterLevel", FieldType::Int, &MavloGameConfig::startInCityScreenAfterLevel, kSignedLevels},
        {"initialGemsAmount", FieldType::Int, &MavloGameConfig::initialGemsAmount, kGems},
        {"cityDataConfigJson", FieldType::Json, &MavloGameConfig::cityDataConfigJson, kNoRange},
        {"cityIdleIncomeDurationSeconds", FieldType::Int, &MavloGameConfig::cityIdleIncomeDurationSeconds, kSeconds},
        {"cityBoostDurationSeconds", FieldType::Int, &MavloGameConfig::cityBoostDurationSeconds, kSeconds},
        {"cityBoostSpeedMultiplier", FieldType::Int, &MavloGameConfig::cityBoostSpeedMultiplier, kMultiplier},
        {"cityBoostMinIntervalMinutes", FieldType::Int, &MavloGameConfig::cityBoostMinIntervalMinutes, kMinutes},
        {"cityBoostOfferMinIdleIncome", FieldType::Int, &MavloGameConfig::cityBoostOfferMinIdleIncome, kGems},
        {"cityBoostOfferMinIntervalSeconds", FieldType::Int, &MavloGameConfig::cityBoostOfferMinIntervalSeconds, kSeconds},
        {"cityBoostAppearDelaySeconds", FieldType::Int, &MavloGameConfig::cityBoostAppearDelaySeconds, kSeconds},
        {"cityBoostOfferDurationSeconds", FieldType::Int, &MavloGameConfig::cityBoostOfferDurationSeconds, kSeconds},
        {"sandCityUnlockLevel", FieldType::Int, &MavloGameConfig::sandCityUnlockLevel, kLevels},
        {"cityRichPlayerBuildingMinPrice", FieldType::Int, &MavloGameConfig::cityRichPlayerBuildingMinPrice, kGems},
        {"cityRichPlayerBuildingGemsRemain", FieldType::Int, &MavloGameConfig::cityRichPlayerBuildingGemsRemain, kGems},
        {"notificationsIdleIncomeTitlesAmount", FieldType::Int, &MavloGameConfig::notificationsIdleIncomeTitlesAmount, kCount},
        {"notificationsIdleIncomeBodiesAmount", FieldType::Int, &MavloGameConfig::notificationsIdleIncomeBodiesAmount, kCount},
        {"notificationIdleMinDelayMinutes", FieldType::Int, &MavloGameConfig::notificationIdleMinDelayMinutes, kMinutes},
        {"winRestartButtonEnabled", FieldType::Int, &MavloGameConfig::winRestartButtonEnabled, kSwitch},
        {"winRestartButtonStartFromLevel", FieldType::Int, &MavloGameConfig::winRestartButtonStartFromLevel, kLevels},
        {"interstitialAdsPerLevelQuota", FieldType::Int, &MavloGameConfig::interstitialAdsPerLevelQuota, kSignedCount},
        {"chestKeyFirstLevels", FieldType::IntList, &MavloGameConfig::chestKeyFirstLevels, kLevels},
        {"luckyBoxSpawnOnLevel", FieldType::Int, &MavloGameConfig::luckyBoxSpawnOnLevel, kSwitch},
        {"chestRoomNoThanksDelay", FieldType::Float, &MavloGameConfig::chestRoomNoThanksDelay, kDelay},
        {"chestSuperPrizeForcePhasesQueue", FieldType::IntList, &MavloGameConfig::chestSuperPrizeForcePhasesQueue, kCount},
        {"chestSuperPrizeRandomPhasesValues", FieldType::IntList, &MavloGameConfig::chestSuperPrizeRandomPhasesValues, kCount},
        {"chestGemPrizeValues", FieldType::IntList, &MavloGameConfig::chestGemPrizeValues, kGems},
        {"chestGemSuperPrizeValues", FieldType::IntList, &MavloGameConfig::chestGemSuperPrizeValues, kGems},
        {"chestBallsForceUnlockQueue", FieldType::IntList, &MavloGameConfig::chestBallsForceUnlockQueue, kCount},
        {"cityGemsTarget", FieldType::Int, &MavloGameConfig::cityGemsTarget, kGems},
        {"translationsEnabled", FieldType::Int, &MavloGameConfig::translationsEnabled, kSwitch},
        {"chestKeyIntervalLevel", FieldType::Int, &MavloGameConfig::chestKeyIntervalLevel, kLevels},
        {"amplitudeEnabled", FieldType::Int, &MavloGameConfig::amplitudeEnabled, kSwitch},
        {"mavloPromoEnabled", FieldType::Int, &MavloGameConfig::mavloPromoEnabled, kSwitch},
        {"rate_us_after_level", FieldType::Int, &MavloGameConfig::rate_us_after_level, kLevels},
        {"rate_us_stars", FieldType::Int, &MavloGameConfig::rate_us_stars, kStars},
        {"cutRadius", FieldType::Float, &MavloGameConfig::cutRadius, kCutRadius},
        {"cutInterval", FieldType::Float, &MavloGameConfig::cutInterval, kCutInterval},
        {"forceSkipLevelButtonEnabled", FieldType::Int, &MavloGameConfig::forceSkipLevelButtonEnabled, kSwitch},
        {"forceCompleteLevelButtonEnabled", FieldType::Int, &MavloGameConfig::forceCompleteLevelButtonEnabled, kSwitch},
        {"carUpgradeBase", FieldType::Int, &MavloGameConfig::carUpgradeBase, kCarUpgradeBase},
        {"carUpgradeStep", FieldType::Int, &MavloGameConfig::carUpgradeStep, kCarUpgradeStep},
        {"carGemsRatioStep", FieldType::Float, &MavloGameConfig::carGemsRatioStep, kRatioStep},
        {"stuckInputDuration", FieldType::Float, &MavloGameConfig::stuckInputDuration, kDelay},
        {"stuckBallsIdleDuration", FieldType::Float, &MavloGameConfig::stuckBallsIdleDuration, kDelay},
        {"stuckImpossibleDuration", FieldType::Float, &MavloGameConfig::stuckImpossibleDuration, kDelay},
        {"luckyStartLevel", FieldType::Int, &MavloGameConfig::luckyStartLevel, kLevels},
        {"luckyLevelInterval", FieldType::Int, &MavloGameConfig::luckyLevelInterval, kLevels},
        {"luckyGemsRewardBase", FieldType::Int, &MavloGameConfig::luckyGemsRewardBase, kGems},
        {"luckyGemsRewardIncrement", FieldType::Int, &MavloGameConfig::luckyGemsRewardIncrement, kGems},
        {"luckyShowNoThanksAfter", FieldType::Float, &MavloGameConfig::luckyShowNoThanksAfter, kDelay},
        {"cameraFollowsFinger", FieldType::Int, &MavloGameConfig::cameraFollowsFinger, kSwitch},
        {"activateBallsImmediately", FieldType::Int, &MavloGameConfig::activateBallsImmediately, kSwitch},
        {"bonusLevelStartFrom", FieldType::Int, &MavloGameConfig::bonusLevelStartFrom, kLevels},
        {"bonusLevelEvery", FieldType::Int, &MavloGameConfig::bonusLevelEvery, kLevels},
        {"bonusLevelEnabled", FieldType::Int, &MavloGameConfig::bonusLevelEnabled, kSwitch},
        {"bonusLevelAdsMultiplier", FieldType::Int, &MavloGameConfig::bonusLevelAdsMultiplier, kMultiplier},
        {"winNoAdsProposalStartFrom", FieldType::Int, &MavloGameConfig::winNoAdsProposalStartFrom, kLevels},
        {"winNoAdsProposalMinInterval", FieldType::Int, &MavloGameConfig::winNoAdsProposalMinInterval, kLevels},
        {"soundsEnabled", FieldType::Int, &MavloGameConfig::soundsEnabled, kAnyInt},
        {"shopUnlockPriceBase", FieldType::Int, &MavloGameConfig::shopUnlockPriceBase, kGems},
        {"shopUnlockPriceIncrement", FieldType::Int, &MavloGameConfig::shopUnlockPriceIncrement, kGems},
        {"levelRewardBase", FieldType::Int, &MavloGameConfig::levelRewardBase, kGems},
        {"levelRewardForStar", FieldType::Int, &MavloGameConfig::levelRewardForStar, kGems},
        {"colorSchemeChangeEvery", FieldType::Int, &MavloGameConfig::colorSchemeChangeEvery, kLevels},
        {"ballSizeMin", FieldType::Float, &MavloGameConfig::ballSizeMin, kBallSize},
        {"ballSizeMax", FieldType::Float, &MavloGameConfig::ballSizeMax, kBallSize},
        {"mediumBallSize", FieldType::Float, &MavloGameConfig::mediumBallSize, kBallSize},
        {"skipButtonTimeout", FieldType::Float, &MavloGameConfig::skipButtonTimeout, kDelay},
        {"levelCompletionWorkflow", FieldType::Int, &MavloGameConfig::levelCompletionWorkflow, kAnyInt},
        {"gemsForRewarded", FieldType::Int, &MavloGameConfig::gemsForRewarded, kGems},
        {"levelConfigJson", FieldType::Json, &MavloGameConfig::levelConfigJson, kNoRange},
        {"mediumBallsEverywhere", FieldType::Int, &MavloGameConfig::mediumBallsEverywhere, kSwitch},
        {"vipEnabled", FieldType::Int, &MavloGameConfig::vipEnabled, kSwitch},
    };
    return fields;
}

// Matches the exact, case-sensitive key by walking the table. Null means an unknown key, which
// FromJson collects for its warning.
const MavloGameConfig::Field* MavloGameConfig::FindField(std::string_view name) {
    for (const Field& f : Fields())
        if (name == f.name) return &f;
    return nullptr;
}

namespace {

// Completes the phrase "should be ..." in the wrong-type message of FromJson. The switch has no
// default branch, so a compiler that warns about unhandled enumerators can point out a new
// FieldType that has no wording yet.
const char* TypeText(MavloGameConfig::FieldType type) {
    switch (type) {
    case MavloGameConfig::FieldType::Int: return "an integer";
    case MavloGameConfig::FieldType::Float: return "a number";
    case MavloGameConfig::FieldType::Text: return "a string";
    case MavloGameConfig::FieldType::IntList: return "a string of comma-separated integers";
    case MavloGameConfig::FieldType::TextList: return "a string of comma-separated texts";
    case MavloGameConfig::FieldType::Json: return "a JSON text (a string, or the document itself)";
    }
    return "?";
}

// Also called with the plain text of a list field, which converts to a JSON string on the way in,
// so both kinds of value are formatted by the same function.
std::string Shown(const nlohmann::json& value) { return JsonForMessage(value); }

// Ten significant digits are enough to show any 32-bit limit in full. The usual six would turn
// 1000000 into 1e+06, while 0.05 still prints as 0.05.
std::string NumberText(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

std::string RangeText(const MavloGameConfig::Range& range) {
    return NumberText(range.min) + " to " + NumberText(range.max);
}

// The two failures are kept apart because FromJson words them differently: one names the expected
// type, the other the allowed range.
enum class ReadOutcome { Ok, WrongType, OutOfRange };

// Reads one field; the field keeps its default unless the outcome is Ok.
ReadOutcome ReadField(MavloGameConfig& config, const MavloGameConfig::Field& field, const nlohmann::json& value) {
    using FieldType = MavloGameConfig::FieldType;
    // The member's own type selects the branch, so the assignment through the member pointer
    // always matches what was read.
    if (auto* member = std::get_if<int MavloGameConfig::*>(&field.member)) {
        // A number written with a fraction part is not an integer to the JSON library, so 5.0 is a
        // wrong type here, as are true and "5".
        if (!value.is_number_integer()) return ReadOutcome::WrongType;
        // Unsigned values past the signed range compare as huge, so they fail the range too.
        double v = value.is_number_unsigned() ? static_cast<double>(value.get<uint64_t>())
                                              : static_cast<double>(value.get<int64_t>());
        // The range has to be checked before the cast, since converting a double that does not fit
        // in an int is undefined behaviour.
        if (!field.range.Contains(v)) return ReadOutcome::OutOfRange;
        config.*(*member) = static_cast<int>(v);
        return ReadOutcome::Ok;
    }
    if (auto* member = std::get_if<float MavloGameConfig::*>(&field.member)) {
        if (!value.is_number()) return ReadOutcome::WrongType;
        double v = value.get<double>();
        // The value is tested as a double, before it is narrowed to float, so a limit such as 0.05
        // is compared with the number as it was sent and not with its rounded float.
        if (!std::isfinite(v) || !field.range.Contains(v)) return ReadOutcome::OutOfRange;
        config.*(*member) = static_cast<float>(v);
        return ReadOutcome::Ok;
    }
    // With int and float ruled out, this is the string member shared by Text, IntList, TextList
    // and Json. A JSON string is stored as it is for all four: list entries are checked later in
    // FromJson, and an embedded document is not parsed here.
    auto member = std::get<std::string MavloGameConfig::*>(field.member);
    if (value.is_string()) {
        config.*member = value.get<std::string>();
        return ReadOutcome::Ok;
    }
    // Only Json fields accept something other than a string. An object or array is stored as
    // compact text, so {"a": 1} becomes {"a":1} and the member holds text whichever way the
    // document was written. A bare number or boolean is a wrong type.
    if (field.type == FieldType::Json) {
        // A designer may write the embedded document as JSON rather than as an escaped string.
        if (value.is_null()) config.*member = "";  // null is the document's way of not sending it
        else if (value.is_object() || value.is_array()) config.*member = value.dump();
        else return ReadOutcome::WrongType;
        return ReadOutcome::Ok;
    }
    return ReadOutcome::WrongType;
}

}  // namespace

// Widening 0.6f directly would give 0.6000000238418579 in the output. Going through the shortest
// text gives the double nearest to 0.6, which narrows back to the same float when FromJson reads
// it.
double FloatForJson(float value) {
    // The shortest text that reads back as the same float, so 0.6f is written 0.6.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return value;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

// Walks the keys that are present, so an absent key silently keeps its default. The source only
// labels the log lines and has no effect on the result. Checks that need a single key run inside
// the loop; the one that compares two keys waits until the loop has ended.
MavloGameConfig MavloGameConfig::FromJson(const nlohmann::json& document, std::string_view source) {
    MavloGameConfig config;
    std::string where(source);
    // An array, a number or null at the top level has no keys to read, so the untouched defaults
    // are returned.
    if (!document.is_object()) {
        Log::Error("Remote config " + where + " is not a JSON object; the built-in defaults are used");
        return config;
    }
    std::string unknown;
    for (auto it = document.begin(); it != document.end(); ++it) {
        const Field* field = FindField(it.key());
        if (!field) {
            // Names are gathered here and reported in one warning after the loop, so a document
            // with many unknown keys gives a single line.
            unknown += (unknown.empty() ? "" : ", ") + it.key();
            continue;
        }
        ReadOutcome outcome = ReadField(config, *field, it.value());
        if (outcome == ReadOutcome::WrongType) {
            Log::Error("Remote config " + where + ": key " + it.key() + " should be " + TypeText(field->type) +
                       ", got " + Shown(it.value()) + "; the default is kept");
            continue;
        }
        if (outcome == ReadOutcome::OutOfRange) {
            Log::Error("Remote config " + where + ": key " + it.key() + " = " + Shown(it.value()) +
                       " is out of its range " + RangeText(field->range) + "; the default is kept");
            continue;
        }
        // Reached only after a successful read, so the flag is true when the document carried a
        // usable value, and false for null, for a wrong type or for a missing key. Comparing
        // member pointers finds the row without relying on its key text.
        if (field->member == MavloGameConfig::Member(&MavloGameConfig::levelConfigJson))
            config.levelConfigJsonSent = !it.value().is_null();
        // ReadField has already stored the text at this point, and the reference below points into
        // config, so assigning to it changes the result.
        if (field->type == FieldType::IntList) {
            auto& text = config.*std::get<std::string MavloGameConfig::*>(field->member);
            std::optional<std::vector<int>> list = ConfigList::TryParseIntList(text);
            if (!list) {
                // The text that cannot be parsed is left in the member as sent; the default does
                // not come back, unlike for an entry out of range.
                Log::Error("Remote config " + where + ": key " + it.key() + " holds " + Shown(text) +
                           ", which is not a list of integers; it reads as an empty list");
                continue;
            }
            // One bad entry discards the whole list. For chestKeyFirstLevels, "3,2000000" fails on
            // 2000000, above the limit of 1000000, and the default text replaces the 3 as well.
            // The loop stops there, so only the first such entry is logged.
            for (int entry : *list) {
                if (field->range.Contains(entry)) continue;
                Log::Error("Remote config " + where + ": key " + it.key() + " holds " + std::to_string(entry) +
                           ", out of its range " + RangeText(field->range) + "; the default is kept");
                // A freshly built configuration supplies the default, which keeps the member
                // initialisers the only place where defaults are written.
                text = MavloGameConfig{}.*std::get<std::string MavloGameConfig::*>(field->member);
                break;
            }
        }
    }
    // Each size may be within its own range and the pair still be reversed, such as a minimum of
    // 0.6 with a maximum of 0.4. The test runs after the loop because it needs the final value of
    // both, whether sent or default. Both are reset together, since restoring only one could leave
    // the pair reversed.
    if (config.ballSizeMin > config.ballSizeMax) {
        Log::Error("Remote config " + where + ": ballSizeMin " + NumberText(config.ballSizeMin) +
                   " is above ballSizeMax " + NumberText(config.ballSizeMax) + "; the defaults of both are kept");
        config.ballSizeMin = MavloGameConfig{}.ballSizeMin;
        config.ballSizeMax = MavloGameConfig{}.ballSizeMax;
    }
    if (!unknown.empty()) Log::Warning("Remote config " + where + ": unknown keys ignored: " + unknown);
    return config;
}

// A syntax error anywhere gives up the whole document, while a wrong value inside valid JSON costs
// only its own key in FromJson.
MavloGameConfig MavloGameConfig::FromText(std::string_view text, std::string_view source) {
    std::string error;
    std::optional<nlohmann::json> document = ParseJson(text, error);
    if (!document) {
        Log::Error("Remote config " + std::string(source) + " is not valid JSON (" + error +
                   "); the built-in defaults are used");
        return MavloGameConfig{};
    }
    return FromJson(*document, source);
}

// Writes every field of the table, including those still at their defaults. The ordered JSON type
// keeps the order of insertion, so keys come out in table order instead of sorted. Embedded
// documents are written as strings, which ReadField accepts, so reading the output back marks
// levelConfigJson as sent.
nlohmann::ordered_json MavloGameConfig::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& f : Fields()) {
        // The visitor is instantiated once for each kind of member pointer. Because this method is
        // const, the member expression is a const reference; V strips that, otherwise the
        // comparison with float would fail and floats would skip FloatForJson.
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<V, float>) out[f.name] = FloatForJson(this->*member);
                else out[f.name] = this->*member;
            },
            f.member);
    }
    return out;
}

}  // namespace df
