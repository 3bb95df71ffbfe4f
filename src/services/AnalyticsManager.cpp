/*
 * Turns level and advert happenings into named events for two receivers: the SDK facade and the
 * secondary sink. Starts, completions and failures go to both, while skips, rewarded adverts and
 * restart windows go to the sink alone. The manager keeps no state between calls, so it neither
 * pairs a start with an end nor filters duplicates.
 */
#include "services/AnalyticsManager.h"

#include "sdk/Mavlo.h"

namespace df {

// Only exactly 1 switches it on. The configuration is fetched on each call, so a newly arrived
// record counts from the next event.
bool AmplitudeWrapper::IsEnabled() const { return Mavlo::gameConfig()->amplitudeEnabled == 1; }
void AmplitudeWrapper::logEvent(const std::string&) const { (void)IsEnabled(); }
void AmplitudeWrapper::logEvent(const std::string&, const Properties&) const { (void)IsEnabled(); }

namespace {
// The properties common to all level events, returned by value so that a caller can add its own.
AmplitudeWrapper::Properties LevelProps(int level, const std::string& name) {
    return {{"level", level}, {"levelDescription", name}};
}
}  // namespace

void AnalyticsManager::LogLevelStarted(int levelId, const std::string& levelName) {
    Mavlo::trackLevelStarted(levelId);
    _amplitude.logEvent("LevelStarted", LevelProps(levelId, levelName));
}

void AnalyticsManager::LogBonusLevelStarted(int levelId, const std::string& levelName) {
    Mavlo::trackEvent("bonus_level_started");
    _amplitude.logEvent("BonusLevelStarted", LevelProps(levelId, levelName));
}

void AnalyticsManager::LogLevelCompleted(int levelId, const std::string& levelName, int ballsScored) {
    Mavlo::trackLevelCompleted(levelId, ballsScored);
    auto p = LevelProps(levelId, levelName);
    // Adds a third entry: level 7 with 12 balls gives balls 12, level 7 and the level's name.
    p["balls"] = ballsScored;
    _amplitude.logEvent("LevelCompleted", p);
}

void AnalyticsManager::LogBonusLevelCompleted(int levelId, const std::string& levelName, int ballsScored) {
    // The number sent here is the ball count, not the level; the level id goes only to the sink.
    Mavlo::trackEvent("bonus_level_completed", ballsScored);
    auto p = LevelProps(levelId, levelName);
    p["balls"] = ballsScored;
    _amplitude.logEvent("BonusLevelCompleted", p);
}

void AnalyticsManager::LogLevelFailed(int levelId, const std::string& levelName) {
    Mavlo::trackLevelFailed(levelId, 0);
    _amplitude.logEvent("LevelFailed", LevelProps(levelId, levelName));
}

void AnalyticsManager::LogBonusLevelFailed(int levelId, const std::string& levelName) {
    Mavlo::trackEvent("bonus_level_failed");
    _amplitude.logEvent("LevelFailed", LevelProps(levelId, levelName));
}

void AnalyticsManager::LogLevelSkipped(int levelId, const std::string& levelName) {
    _amplitude.logEvent("LevelSkipped", LevelProps(levelId, levelName));
}

const char* AnalyticsManager::SourceName(RewardedSource source) {
    // There is no default case, so compilers can warn when a new source lacks a name. Until it
    // gets one, it is logged as an empty string.
    switch (source) {
        case RewardedSource::DOUBLE_GEMS: return "DOUBLE_GEMS";
        case RewardedSource::SKIP_LEVEL_FOR_ADS: return "SKIP_LEVEL_FOR_ADS";
        case RewardedSource::SHOP_GET_FREE_GEMS: return "SHOP_GET_FREE_GEMS";
        case RewardedSource::FREE_LUCKY_BOX: return "FREE_LUCKY_BOX";
        case RewardedSource::CAR_UNLOCK: return "CAR_UNLOCK";
        case RewardedSource::CAR_UPGRADE: return "CAR_UPGRADE";
    }
    return "";
}

void AnalyticsManager::LogRewardedAd(RewardedSource rewardedType) {
    _amplitude.logEvent("RewardedAd", {{"rewardedType", std::string(SourceName(rewardedType))}});
}

void AnalyticsManager::LogShowRestartWindow(RestartWindowReason reason) {
    const char* name = reason == RestartWindowReason::IDLE_TIMEOUT ? "IDLE_TIMEOUT" : "";
    _amplitude.logEvent("ShowRestartWindow", {{"reason", std::string(name)}});
}

}  // namespace df
