#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/LevelFinishFeedbackController.h"
#include "events/EventsManager.h"
#include "events/GameFlow.h"
#include "events/SessionData.h"
#include "progress/GlobalDebugData.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class AnalyticsManager;
class Animator;
class BallsManager;
class BallsMaterialManager;
class CameraBallFollower;
class ForceRestartController;
class GameData;
class GameScreens;
class GameVisualData;
class Level;
class LevelLoader;

/// The single controller of the game scene: starts levels, watches the running one every
/// frame, finishes it and hands over to the result screens. Every level transition passes here.
class GameManager : public Component, public GameFlow {
public:
    enum class State : int { Playing = 0, AwaitingResultScreen = 1, ResultScreen = 2 };

    static GameManager* Instance() { return s_instance; }
    /// Tools and debugging: the next level started (not restarted) is the catalogue entry
    /// `name` (a main, bonus or fallback level) instead of the saved one; a bonus-list entry
    /// plays as a bonus level. Used by one start, then forgotten; an empty name clears it.
    static void ForceNextLevel(std::string name) { s_forcedLevel = std::move(name); }

    std::vector<TemplateRef> finishTemplates;
    Handle<df::CameraBallFollower> CameraFollower;
    Handle<df::BallsMaterialManager> BallsMaterialManager;
    Handle<df::BallsManager> BallsManager;
    float RatioToWin = 0.4f;
    float RatioTo1Star = 0.5f;
    float RatioTo2Stars = 0.65f;
    float RatioTo3Stars = 0.8f;
    SessionData sessionData;
    GlobalDebugData debugData;
    static constexpr const char* Finish = "finish";

    EventsManager& GetEvents() { return *_eventsManager; }
    Level* GetCurrentLevel() const { return _currentLevel.Get(); }
    GameData& GetData() { return *_data; }
    GameVisualData& GetVisualData() { return *_visualData; }
    State GetState() const { return _state; }
    LevelLoader* GetLevelLoader() const { return _levelLoader.Get(); }
    ForceRestartController& GetForceRestartController() { return *_forceRestartController; }
    bool IsBonusLevel() const { return _isBonusLevel; }
    df::AnalyticsManager& AnalyticsManager() { return *_analytics; }

    void RestartLevel();
    void ForceRestartLevel();
    void SkipLevel();
    void ForceCompleteLevel();
    void ForceFinishAnimation() override;
    void GoToLevelOffset(int offset, bool forceShowMenu);
    void OnGameInput(bool inputHitGround) override;
    /// The level index `offset` away from `level`, wrapping negative indexes to the list's end.
    int GetNextLevel(int level, int offset) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static void Describe(FieldList<GameManager>& f);

private:
    void Init();
    /// The screens over the level; none in a scene built without them (tools, tests).
    GameScreens* Screens() const;
    void StartLevel(bool restart) { StartLevel(restart, false); }
    void StartLevel(bool restart, bool forceShowMenu);
    void InstantiateLevel();
    void MoveCameraToBall();
    void ProcessFinish(float delay);
    void PlayFinishAnimation();
    void ShowWinScreenNow();
    void OnLevelCompleted();
    void RequestStoreReview();
    void TrackLevelRestart(int level);
    void OnMinimumBallsCollected();
    void OnSubscriptionStatusChanged();
    void DestroyCurrentLevel();
    void ShowInterstitial(const char* placement);

    static GameManager* s_instance;
    static std::string s_forcedLevel;
    /// The forced level this run plays (kept through restarts), empty for the saved one.
    std::string _forcedLevel;

    std::unique_ptr<EventsManager> _eventsManager;
    std::unique_ptr<df::AnalyticsManager> _analytics;
    Handle<Level> _currentLevel;
    std::unique_ptr<GameData> _data;
    std::unique_ptr<GameVisualData> _visualData;
    float _timeToWinScreen = 0.0f;
    Handle<Animator> _finishPlayingAnimator;
    State _state = State::Playing;
    LevelFinishFeedbackController _levelFinishFeedbackController;
    std::unique_ptr<ForceRestartController> _forceRestartController;
    Handle<LevelLoader> _levelLoader;
    bool _isBonusLevel = true;
};

}  // namespace df
