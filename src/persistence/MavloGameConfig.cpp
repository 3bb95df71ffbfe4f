#include "persistence/MavloGameConfig.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "persistence/ConfigList.h"
#include "platform/core/Log.h"

namespace df {

const std::vector<MavloGameConfig::Field>& MavloGameConfig::Fields() {
    static const std::vector<Field> fields = {
        {"mavloPromoIdleTimeSecond", FieldType::Int, &MavloGameConfig::mavloPromoIdleTimeSecond},
        {"noadsForEveryone", FieldType::Int, &MavloGameConfig::noadsForEveryone},
        {"offerSubscriptionOnFirstLaunch", FieldType::Int, &MavloGameConfig::offerSubscriptionOnFirstLaunch},
        {"offerSubscriptionLevelInterval", FieldType::Int, &MavloGameConfig::offerSubscriptionLevelInterval},
        {"defaultGemsPackPrice0", FieldType::Text, &MavloGameConfig::defaultGemsPackPrice0},
        {"defaultGemsPackPrice1", FieldType::Text, &MavloGameConfig::defaultGemsPackPrice1},
        {"defaultGemsPackPrice2", FieldType::Text, &MavloGameConfig::defaultGemsPackPrice2},
        {"gemsPackValue0", FieldType::Int, &MavloGameConfig::gemsPackValue0},
        {"gemsPackValue1", FieldType::Int, &MavloGameConfig::gemsPackValue1},
        {"gemsPackValue2", FieldType::Int, &MavloGameConfig::gemsPackValue2},
        {"mainMenuVipTrialProposalStartsFromLevel", FieldType::Int, &MavloGameConfig::mainMenuVipTrialProposalStartsFromLevel},
        {"mainMenuVipTrialProposalIntervalLevel", FieldType::Int, &MavloGameConfig::mainMenuVipTrialProposalIntervalLevel},
        {"mainMenuVipTrialDurationLevels", FieldType::Int, &MavloGameConfig::mainMenuVipTrialDurationLevels},
        {"subscriptionPanelCloseButtonDelay", FieldType::Float, &MavloGameConfig::subscriptionPanelCloseButtonDelay},
        {"phoneShakeEnabled", FieldType::Int, &MavloGameConfig::phoneShakeEnabled},
        {"phoneShakeThreshold", FieldType::Float, &MavloGameConfig::phoneShakeThreshold},
        {"phoneShakePower", FieldType::Float, &MavloGameConfig::phoneShakePower},
        {"newBonusLevelsEnabled", FieldType::Int, &MavloGameConfig::newBonusLevelsEnabled},
        {"enableNewNextLevelButton", FieldType::Int, &MavloGameConfig::enableNewNextLevelButton},
        {"dogInSubscriptionPanel", FieldType::Int, &MavloGameConfig::dogInSubscriptionPanel},
        {"subscriptionDailyIncome", FieldType::Int, &MavloGameConfig::subscriptionDailyIncome},
        {"subscriptionDailyIncomeThreshold", FieldType::Int, &MavloGameConfig::subscriptionDailyIncomeThreshold},
        {"winVipProposalStartsFromLevel", FieldType::Int, &MavloGameConfig::winVipProposalStartsFromLevel},
        {"winVipProposalIntervalLevel", FieldType::Int, &MavloGameConfig::winVipProposalIntervalLevel},
        {"mainMenuVipButtonStartsFromLevel", FieldType::Int, &MavloGameConfig::mainMenuVipButtonStartsFromLevel},
        {"mainMenuVipProposalStartsFromLevel", FieldType::Int, &MavloGameConfig::mainMenuVipProposalStartsFromLevel},
        {"mainMenuVipProposalSessionInterval", FieldType::Int, &MavloGameConfig::mainMenuVipProposalSessionInterval},
        {"cityMoneyBagIntervalSeconds", FieldType::Int, &MavloGameConfig::cityMoneyBagIntervalSeconds},
        {"cityMoneyBagGemReward", FieldType::Int, &MavloGameConfig::cityMoneyBagGemReward},
        {"carUnlockProgression", FieldType::IntList, &MavloGameConfig::carUnlockProgression},
        {"carTitles", FieldType::TextList, &MavloGameConfig::carTitles},
        {"startInCityScreenAfterLevel", FieldType::Int, &MavloGameConfig::startInCityScreenAfterLevel},
        {"initialGemsAmount", FieldType::Int, &MavloGameConfig::initialGemsAmount},
        {"cityDataConfigJson", FieldType::Json, &MavloGameConfig::cityDataConfigJson},
        {"cityIdleIncomeDurationSeconds", FieldType::Int, &MavloGameConfig::cityIdleIncomeDurationSeconds},
        {"cityBoostDurationSeconds", FieldType::Int, &MavloGameConfig::cityBoostDurationSeconds},
        {"cityBoostSpeedMultiplier", FieldType::Int, &MavloGameConfig::cityBoostSpeedMultiplier},
        {"cityBoostMinIntervalMinutes", FieldType::Int, &MavloGameConfig::cityBoostMinIntervalMinutes},
        {"cityBoostOfferMinIdleIncome", FieldType::Int, &MavloGameConfig::cityBoostOfferMinIdleIncome},
        {"cityBoostOfferMinIntervalSeconds", FieldType::Int, &MavloGameConfig::cityBoostOfferMinIntervalSeconds},
        {"cityBoostAppearDelaySeconds", FieldType::Int, &MavloGameConfig::cityBoostAppearDelaySeconds},
        {"cityBoostOfferDurationSeconds", FieldType::Int, &MavloGameConfig::cityBoostOfferDurationSeconds},
        {"sandCityUnlockLevel", FieldType::Int, &MavloGameConfig::sandCityUnlockLevel},
        {"cityRichPlayerBuildingMinPrice", FieldType::Int, &MavloGameConfig::cityRichPlayerBuildingMinPrice},
        {"cityRichPlayerBuildingGemsRemain", FieldType::Int, &MavloGameConfig::cityRichPlayerBuildingGemsRemain},
        {"notificationsIdleIncomeTitlesAmount", FieldType::Int, &MavloGameConfig::notificationsIdleIncomeTitlesAmount},
        {"notificationsIdleIncomeBodiesAmount", FieldType::Int, &MavloGameConfig::notificationsIdleIncomeBodiesAmount},
        {"notificationIdleMinDelayMinutes", FieldType::Int, &MavloGameConfig::notificationIdleMinDelayMinutes},
        {"winRestartButtonEnabled", FieldType::Int, &MavloGameConfig::winRestartButtonEnabled},
        {"winRestartButtonStartFromLevel", FieldType::Int, &MavloGameConfig::winRestartButtonStartFromLevel},
        {"interstitialAdsPerLevelQuota", FieldType::Int, &MavloGameConfig::interstitialAdsPerLevelQuota},
        {"chestKeyFirstLevels", FieldType::IntList, &MavloGameConfig::chestKeyFirstLevels},
        {"luckyBoxSpawnOnLevel", FieldType::Int, &MavloGameConfig::luckyBoxSpawnOnLevel},
        {"chestRoomNoThanksDelay", FieldType::Float, &MavloGameConfig::chestRoomNoThanksDelay},
        {"chestSuperPrizeForcePhasesQueue", FieldType::IntList, &MavloGameConfig::chestSuperPrizeForcePhasesQueue},
        {"chestSuperPrizeRandomPhasesValues", FieldType::IntList, &MavloGameConfig::chestSuperPrizeRandomPhasesValues},
        {"chestGemPrizeValues", FieldType::IntList, &MavloGameConfig::chestGemPrizeValues},
        {"chestGemSuperPrizeValues", FieldType::IntList, &MavloGameConfig::chestGemSuperPrizeValues},
        {"chestBallsForceUnlockQueue", FieldType::IntList, &MavloGameConfig::chestBallsForceUnlockQueue},
        {"cityGemsTarget", FieldType::Int, &MavloGameConfig::cityGemsTarget},
        {"translationsEnabled", FieldType::Int, &MavloGameConfig::translationsEnabled},
        {"chestKeyIntervalLevel", FieldType::Int, &MavloGameConfig::chestKeyIntervalLevel},
        {"amplitudeEnabled", FieldType::Int, &MavloGameConfig::amplitudeEnabled},
        {"mavloPromoEnabled", FieldType::Int, &MavloGameConfig::mavloPromoEnabled},
        {"rate_us_after_level", FieldType::Int, &MavloGameConfig::rate_us_after_level},
        {"rate_us_stars", FieldType::Int, &MavloGameConfig::rate_us_stars},
        {"cutRadius", FieldType::Float, &MavloGameConfig::cutRadius},
        {"cutInterval", FieldType::Float, &MavloGameConfig::cutInterval},
        {"forceSkipLevelButtonEnabled", FieldType::Int, &MavloGameConfig::forceSkipLevelButtonEnabled},
        {"forceCompleteLevelButtonEnabled", FieldType::Int, &MavloGameConfig::forceCompleteLevelButtonEnabled},
        {"carUpgradeBase", FieldType::Int, &MavloGameConfig::carUpgradeBase},
        {"carUpgradeStep", FieldType::Int, &MavloGameConfig::carUpgradeStep},
        {"carGemsRatioStep", FieldType::Float, &MavloGameConfig::carGemsRatioStep},
        {"stuckInputDuration", FieldType::Float, &MavloGameConfig::stuckInputDuration},
        {"stuckBallsIdleDuration", FieldType::Float, &MavloGameConfig::stuckBallsIdleDuration},
        {"stuckImpossibleDuration", FieldType::Float, &MavloGameConfig::stuckImpossibleDuration},
        {"luckyStartLevel", FieldType::Int, &MavloGameConfig::luckyStartLevel},
        {"luckyLevelInterval", FieldType::Int, &MavloGameConfig::luckyLevelInterval},
        {"luckyGemsRewardBase", FieldType::Int, &MavloGameConfig::luckyGemsRewardBase},
        {"luckyGemsRewardIncrement", FieldType::Int, &MavloGameConfig::luckyGemsRewardIncrement},
        {"luckyShowNoThanksAfter", FieldType::Float, &MavloGameConfig::luckyShowNoThanksAfter},
        {"cameraFollowsFinger", FieldType::Int, &MavloGameConfig::cameraFollowsFinger},
        {"activateBallsImmediately", FieldType::Int, &MavloGameConfig::activateBallsImmediately},
        {"bonusLevelStartFrom", FieldType::Int, &MavloGameConfig::bonusLevelStartFrom},
        {"bonusLevelEvery", FieldType::Int, &MavloGameConfig::bonusLevelEvery},
        {"bonusLevelEnabled", FieldType::Int, &MavloGameConfig::bonusLevelEnabled},
        {"bonusLevelAdsMultiplier", FieldType::Int, &MavloGameConfig::bonusLevelAdsMultiplier},
        {"winNoAdsProposalStartFrom", FieldType::Int, &MavloGameConfig::winNoAdsProposalStartFrom},
        {"winNoAdsProposalMinInterval", FieldType::Int, &MavloGameConfig::winNoAdsProposalMinInterval},
        {"soundsEnabled", FieldType::Int, &MavloGameConfig::soundsEnabled},
        {"shopUnlockPriceBase", FieldType::Int, &MavloGameConfig::shopUnlockPriceBase},
        {"shopUnlockPriceIncrement", FieldType::Int, &MavloGameConfig::shopUnlockPriceIncrement},
        {"levelRewardBase", FieldType::Int, &MavloGameConfig::levelRewardBase},
        {"levelRewardForStar", FieldType::Int, &MavloGameConfig::levelRewardForStar},
        {"colorSchemeChangeEvery", FieldType::Int, &MavloGameConfig::colorSchemeChangeEvery},
        {"ballSizeMin", FieldType::Float, &MavloGameConfig::ballSizeMin},
        {"ballSizeMax", FieldType::Float, &MavloGameConfig::ballSizeMax},
        {"mediumBallSize", FieldType::Float, &MavloGameConfig::mediumBallSize},
        {"skipButtonTimeout", FieldType::Float, &MavloGameConfig::skipButtonTimeout},
        {"levelCompletionWorkflow", FieldType::Int, &MavloGameConfig::levelCompletionWorkflow},
        {"gemsForRewarded", FieldType::Int, &MavloGameConfig::gemsForRewarded},
        {"levelConfigJson", FieldType::Json, &MavloGameConfig::levelConfigJson},
        {"mediumBallsEverywhere", FieldType::Int, &MavloGameConfig::mediumBallsEverywhere},
        {"vipEnabled", FieldType::Int, &MavloGameConfig::vipEnabled},
    };
    return fields;
}

const MavloGameConfig::Field* MavloGameConfig::FindField(std::string_view name) {
    for (const Field& f : Fields())
        if (name == f.name) return &f;
    return nullptr;
}

namespace {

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

std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Reads one field; false when the value has the wrong type (the field keeps its default).
bool ReadField(MavloGameConfig& config, const MavloGameConfig::Field& field, const nlohmann::json& value) {
    using FieldType = MavloGameConfig::FieldType;
    if (auto* member = std::get_if<int MavloGameConfig::*>(&field.member)) {
        if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            config.*(*member) = static_cast<int>(v);
            return true;
        }
        return false;
    }
    if (auto* member = std::get_if<float MavloGameConfig::*>(&field.member)) {
        if (!value.is_number()) return false;
        double v = value.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        config.*(*member) = static_cast<float>(v);
        return true;
    }
    auto member = std::get<std::string MavloGameConfig::*>(field.member);
    if (value.is_string()) {
        config.*member = value.get<std::string>();
        return true;
    }
    if (field.type == FieldType::Json) {
        // A designer may write the embedded document as JSON rather than as an escaped string.
        if (value.is_null()) config.*member = "";
        else if (value.is_object() || value.is_array()) config.*member = value.dump();
        else return false;
        return true;
    }
    return false;
}

}  // namespace

double FloatForJson(float value) {
    // The shortest text that reads back as the same float, so 0.6f is written 0.6.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return value;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

MavloGameConfig MavloGameConfig::FromJson(const nlohmann::json& document, std::string_view source) {
    MavloGameConfig config;
    std::string where(source);
    if (!document.is_object()) {
        Log::Error("Remote config " + where + " is not a JSON object; the built-in defaults are used");
        return config;
    }
    std::string unknown;
    for (auto it = document.begin(); it != document.end(); ++it) {
        const Field* field = FindField(it.key());
        if (!field) {
            unknown += (unknown.empty() ? "" : ", ") + it.key();
            continue;
        }
        if (!ReadField(config, *field, it.value())) {
            Log::Error("Remote config " + where + ": key " + it.key() + " should be " + TypeText(field->type) +
                       ", got " + Shown(it.value()) + "; the default is kept");
            continue;
        }
        if (field->type == FieldType::IntList) {
            const std::string& text = config.*std::get<std::string MavloGameConfig::*>(field->member);
            if (!ConfigList::TryParseIntList(text))
                Log::Error("Remote config " + where + ": key " + it.key() + " holds \"" + text +
                           "\", which is not a list of integers; it reads as an empty list");
        }
    }
    if (!unknown.empty()) Log::Warning("Remote config " + where + ": unknown keys ignored: " + unknown);
    return config;
}

MavloGameConfig MavloGameConfig::FromText(std::string_view text, std::string_view source) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        Log::Error("Remote config " + std::string(source) + " is not valid JSON; the built-in defaults are used");
        return MavloGameConfig{};
    }
    return FromJson(document, source);
}

nlohmann::ordered_json MavloGameConfig::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& f : Fields()) {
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
