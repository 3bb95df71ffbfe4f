#pragma once

#include <map>
#include <string>
#include <variant>

namespace df {

/// Secondary event sink; nothing is delivered beyond the switch in this build.
class AmplitudeWrapper {
public:
    using Properties = std::map<std::string, std::variant<int, std::string>>;
    bool IsEnabled() const;
    void logEvent(const std::string& evt) const;
    void logEvent(const std::string& evt, const Properties& properties) const;
};

/// The analytics vocabulary of levels: every operation sends one event to the SDK and one to
/// the secondary sink.
class AnalyticsManager {
public:
    enum class RewardedSource { DOUBLE_GEMS = 0, SKIP_LEVEL_FOR_ADS = 1, SHOP_GET_FREE_GEMS = 2, FREE_LUCKY_BOX = 3,
                                CAR_UNLOCK = 4, CAR_UPGRADE = 5 };
    enum class RestartWindowReason { IDLE_TIMEOUT = 0 };

    void LogLevelStarted(int levelId, const std::string& levelName);
    void LogBonusLevelStarted(int levelId, const std::string& levelName);
    void LogLevelCompleted(int levelId, const std::string& levelName, int ballsScored);
    void LogBonusLevelCompleted(int levelId, const std::string& levelName, int ballsScored);
    void LogLevelFailed(int levelId, const std::string& levelName);
    void LogBonusLevelFailed(int levelId, const std::string& levelName);
    void LogLevelSkipped(int levelId, const std::string& levelName);
    void LogRewardedAd(RewardedSource rewardedType);
    /// Stuck detection offered a way out (restart panel or complete button).
    void LogShowRestartWindow(RestartWindowReason reason);

    static const char* SourceName(RewardedSource source);

private:
    AmplitudeWrapper _amplitude;
};

}  // namespace df
