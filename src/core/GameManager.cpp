/*
 * Runs the level loop of the game scene as a small state machine. Awake replaces an older manager,
 * registers the services and builds the data, event hub and stuck-level watcher; Start then begins
 * the first level. While Playing, Update counts the balls in the finish bucket, awards stars and
 * decides when to finish; ProcessFinish or ShowWinScreenNow then starts a countdown that ends in
 * OnLevelCompleted. The next, restart and skip calls come from outside and lead back to StartLevel
 * or to that countdown. The saved level index, the bonus flag and the session data tie these steps
 * together.
 */
#include "core/GameManager.h"

#include "core/GameScreens.h"

#include <cmath>
#include <functional>
#include <utility>

#include "balls/Ball.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "balls/BallsMaterialManager.h"
#include "balls/BallsSoundManager.h"
#include "balls/ColorSchemeManager.h"
#include "camera/CameraBallFollower.h"
#include "balls/ForceCompleteBallsFiller.h"
#include "core/ForceRestartController.h"
#include "sdk/Mavlo.h"
#include "levels/ILevelDefinition.h"
#include "levels/Level.h"
#include "levels/LevelLoader.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "services/AnalyticsManager.h"

namespace df {

static const ComponentRegistration<GameManager> kGameManager("GameManager", &GameManager::Describe);

namespace {
// Visits the balls of both registries, the inactive ones included, and skips handles whose ball is
// gone. The loop runs over the manager's own containers, so the action must not add or remove
// entries.
void ForEachBall(Scene& scene, const std::function<void(Ball&)>& action) {
    const df::BallsManager* balls = scene.FindService<df::BallsManager>();
    if (!balls) return;
    for (const auto* registry : {&balls->ActiveBalls, &balls->InactiveBalls})
        for (const auto& [id, handle] : *registry)
            if (Ball* ball = handle.Get()) action(*ball);
}
}  // namespace

GameManager* GameManager::s_instance = nullptr;
std::string GameManager::s_forcedLevel;

void GameManager::Describe(FieldList<GameManager>& f) {
    f("finishTemplates", &GameManager::finishTemplates)("CameraFollower", &GameManager::CameraFollower);
    f("BallsMaterialManager", &GameManager::BallsMaterialManager);
    f("BallsManager", &GameManager::BallsManager)("RatioToWin", &GameManager::RatioToWin);
    f("RatioTo1Star", &GameManager::RatioTo1Star)("RatioTo2Stars", &GameManager::RatioTo2Stars);
    f("RatioTo3Stars", &GameManager::RatioTo3Stars);
}

GameScreens* GameManager::Screens() const { return GetScene().FindService<GameScreens>(); }

void GameManager::Awake() {
    // The older manager goes while s_instance still points to it, so an OnDestroy run at this
    // point clears its own scene hooks before Init installs the new ones.
    if (s_instance && s_instance != this) GameObject::DestroyImmediate(&s_instance->GetGameObject());
    s_instance = this;
    GetScene().RegisterService(*this);
    GetScene().RegisterService<GameFlow>(*this);
    GetScene().RegisterService(sessionData, *this);
    if (df::BallsMaterialManager* m = BallsMaterialManager.Get()) m->Init();
    Init();
}

void GameManager::OnDestroy() {
    // A manager that has already been replaced must leave the active scene alone, because by now
    // it belongs to its successor.
    if (s_instance != this) return;
    s_instance = nullptr;
    GameLogicUtil::ClearActiveScene();
}

// Order matters here: the visual data is built on the game data, the restart controller takes the
// event hub and the analytics, and the active scene has to be set before the subscription state is
// refreshed through GameLogicUtil.
void GameManager::Init() {
    sessionData = SessionData{};
    debugData = GlobalDebugData{};
    // Without a preferences store the flag keeps its default; with one, a missing key reads as 0,
    // meaning not subscribed.
    if (Prefs::HasStore())
        debugData.subscriptionActive = Prefs::Store().GetInt(GlobalDebugData::KeySubscriptionActive, 0) == 1;
    _analytics = std::make_unique<df::AnalyticsManager>();
    _levelLoader = GetGameObject().GetComponent<LevelLoader>();
    std::vector<Data::BallLook> looks;
    // The material manager was initialised just before: its styles are the skins' looks.
    if (df::BallsMaterialManager* materials = BallsMaterialManager.Get())
        for (const BallStyle& style : materials->ballStyles) looks.push_back({style.sprite, style.mesh});
    _data = std::make_unique<GameData>(true, looks);
    _visualData = std::make_unique<GameVisualData>(*_data, nullptr);
    _eventsManager = std::make_unique<EventsManager>();
    GetScene().RegisterService(*_eventsManager, *this);
    GetScene().RegisterService<BaseEventsManager>(*_eventsManager, *this);
    auto config = Mavlo::gameConfig();
    _forceRestartController = std::make_unique<ForceRestartController>(
        GetScene(), *_eventsManager, *_analytics,
        ForceRestartController::Durations{config->stuckInputDuration, config->stuckBallsIdleDuration,
                                          config->stuckImpossibleDuration});
    _eventsManager->MinimumBallsCollected.Add(this, &GameManager::OnMinimumBallsCollected);
    // These hooks capture this manager and read its members at call time, so they hold only as
    // long as it lives. That is why OnDestroy clears them.
    GameLogicUtil::ActiveScene active;
    active.gameData = [this] { return _data.get(); };
    active.gameVisualData = [this] { return _visualData.get(); };
    active.baseEvents = [this]() -> BaseEventsManager* { return _eventsManager.get(); };
    active.gameEvents = [this] { return _eventsManager.get(); };
    active.session = [this] { return &sessionData; };
    active.debugData = [this] { return &debugData; };
    active.random = [this] { return &GetScene().GetRandom(); };
    active.restyleBalls = [this] {
        if (!GetScene().FindService<df::BallsMaterialManager>()) return false;
        ForEachBall(GetScene(), [](Ball& ball) { ball.ResetStyle(); });
        return true;
    };
    // The result tells whether a material manager was there, not whether a ball changed: with no
    // current effect it still returns true.
    active.ballEffectOnBalls = [this](bool apply) {
        df::BallsMaterialManager* materials = GetScene().FindService<df::BallsMaterialManager>();
        if (!materials) return false;
        if (BallEffect* effect = materials->GetCurrentBallEffect())
            ForEachBall(GetScene(), [&](Ball& ball) { apply ? effect->ApplyToBall(ball) : effect->RemoveFromBall(ball); });
        return true;
    };
    GameLogicUtil::SetActiveScene(std::move(active));
    GameLogicUtil::RefreshSubscriptionRelatedStuffState();
    // Added after the refresh above, so a status change raised during that call does not reach
    // this manager.
    _eventsManager->SubscriptionStatusChanged.Add(this, &GameManager::OnSubscriptionStatusChanged);
}

void GameManager::OnSubscriptionStatusChanged() {
    // Effects show only while VIP lasts: the first one when it starts, none when it ends. On a
    // first subscription effect 0 is not owned yet; the unlock right after selects it.
    Data::BallEffectsData* effects = _data->GetBallEffectsData();
    if (!effects) return;
    if (!GameLogicUtil::IsSubscriptionActive()) GameLogicUtil::SelectBallEffect(nullptr, false);
    else if (effects->FindEffect(0).IsOwned()) GameLogicUtil::SelectBallEffect(&effects->FindEffect(0), false);
}

void GameManager::Start() {
    // The screens and the camera subscribed to the hub when they woke; the first level can go.
    StartLevel(false, false);
}

// Prepares and starts one run of the saved level. With restart set, the bonus flag and the forced
// name of the previous run are kept, unless the win screen asked for the replay, which is played
// as an ordinary level.
void GameManager::StartLevel(bool restart, bool forceShowMenu) {
    int level = _data->GetLevel();
    // A fresh start after a bonus level is an ordinary one, so two bonus levels do not follow each
    // other by this rule. The saved index stays put through a bonus level, and asking again for
    // the same index could repeat it. The flag starts as true, which makes the first start of a
    // new manager ordinary too.
    if (sessionData.LevelRestartedFromWinScreen) _isBonusLevel = false;
    else if (!restart) _isBonusLevel = _isBonusLevel ? false : GameLogicUtil::IsTimeForBonusLevel(level);
    // Taking the name also empties the static, so the request serves one fresh start; restarts go
    // on using the member copy.
    if (!restart) _forcedLevel = std::exchange(s_forcedLevel, std::string());
    // The list a forced level comes from overrides the bonus choice made above.
    if (!_forcedLevel.empty() && _levelLoader) _isBonusLevel = _levelLoader->IsBonusLevel(_forcedLevel);
    _visualData->Sync();
    // The session is filled in before the level is built, so code that reads it while the level
    // wakes sees the values of this run.
    sessionData.TargetCar = nullptr;
    sessionData.Level = level;
    sessionData.IsBonusLevel = _isBonusLevel;
    sessionData.ReceivedBallReward = false;
    sessionData.KeyProducedOnLevel = false;
    sessionData.ChestProducedOnLevel = false;
    sessionData.LevelRestarted = restart;
    sessionData.ForceShowMenu = forceShowMenu;
    if (CameraFollower) CameraFollower->SetActive(true);
    Log::Info(std::string("Starting level: ") + (_isBonusLevel ? "bonus" : std::to_string(level + 1)));
    // Puts the haptic mark back to -1, so the minimum and the three stars can be felt again in
    // this run.
    _levelFinishFeedbackController.Reset();
    _forceRestartController->ClearInputReceived();
    if (ColorSchemeManager* schemes = GetScene().FindService<ColorSchemeManager>()) {
        // Integer division holds one scheme for a block of levels: with a change every 5, indexes
        // 10 to 14 give scheme 2. Zero or a negative setting gives scheme 0 and avoids dividing by
        // zero.
        int every = Mavlo::gameConfig()->colorSchemeChangeEvery;
        if (_isBonusLevel) schemes->ChangeColorSchemeToBonus();
        else schemes->ChangeColorScheme(every > 0 ? level / every : 0);
    }
    InstantiateLevel();
    Level* current = _currentLevel.Get();
    // When nothing was loaded the state stays as it was and LevelStarted is not raised.
    if (!current) return;
    if (!current->FinishBucket)
        Log::Error("The truck of car " + std::to_string(_data->GetCarsData()->GetSelectedCarId()) + " could not be placed");
    if (CameraFollower) CameraFollower->MoveToStart(*current);
    if (GameScreens* ui = Screens()) ui->OnLevelStarted();
    std::string name = current->definition ? current->definition->GetName() : "";
    if (_isBonusLevel) _analytics->LogBonusLevelStarted(level + 1, name);
    else _analytics->LogLevelStarted(level + 1, name);
    // Set before the event, so listeners that ask for the state already find Playing.
    _state = State::Playing;
    _eventsManager->LevelStarted.Invoke();
}

void GameManager::InstantiateLevel() {
    int level = _data->GetLevel();
    Log::Info(std::string(_isBonusLevel ? "Loading bonus level: " : "Loading level: ") + std::to_string(level + 1));
    LevelLoader* loader = _levelLoader.Get();
    if (!loader) {
        Log::Error("The game manager has no level loader");
        return;
    }
    // The level wakes complete: bonus or not, its win ratio, and the selected car's truck to park.
    LevelSetUp setUp;
    setUp.isBonus = _isBonusLevel;
    setUp.ratioToWin = RatioToWin;
    int carId = _data->GetCarsData()->GetSelectedCarId();
    // The car id is clamped to the list: with three templates, id 5 takes the last one and -1 the
    // first. An empty list leaves the truck of the set-up untouched.
    if (!finishTemplates.empty())
        setUp.truck =
            finishTemplates[static_cast<size_t>(std::clamp(carId, 0, static_cast<int>(finishTemplates.size()) - 1))].Get();
    // If the loader returns null for the forced name, the saved level is loaded instead.
    Level* forced = _forcedLevel.empty() ? nullptr : loader->InstantiateLevelNamed(_forcedLevel, setUp);
    if (forced) _currentLevel = forced;
    else _currentLevel = _isBonusLevel ? loader->InstantiateBonusLevel(level, setUp) : loader->InstantiateLevel(level, setUp);
}

void GameManager::Update() {
    Level* level = _currentLevel.Get();
    switch (_state) {
        case State::Playing: {
            // Winning is measured by the balls in the bucket, so without a level or its bucket
            // there is nothing to watch.
            if (!level || !level->FinishBucket) return;
            _forceRestartController->Update();
            bool settled = level->IsEverythingSettled();
            // The timers start over while something still moves, so the stuck durations are
            // measured from rest.
            if (!settled) _forceRestartController->RestartTimers();
            _forceRestartController->LevelCompletionPossibilityUpdate(level->IsImpossibleToCompleteLevel());
            int n = level->FinishBucket->GetTotalContactedBalls();
            // The pitch climbs from 1.0 towards 1.5 as the truck fills: 20 of 40 balls give 1.25.
            // The max keeps a level with no balls from dividing by zero.
            if (BallsSoundManager* sounds = BallsSoundManager::Find(GetScene()))
                sounds->SetCarSoundPitch(
                    1.0f + 0.5f * static_cast<float>(n) / static_cast<float>(std::max(level->BallsOnStart, 1)));
            // Star limits are strict and are checked from low to high. With 100 balls and the
            // default ratios, 50 give no star, 51 give one, 66 two and 81 three. The block repeats
            // on later frames, but TryFeedback lets a haptic level through once per run.
            if (!_isBonusLevel) {
                float total = static_cast<float>(level->BallsOnStart);
                float delivered = static_cast<float>(n);
                if (delivered > RatioTo1Star * total) {
                    level->ShowStars(1);
                    _levelFinishFeedbackController.TryFeedback(1);
                }
                if (delivered > RatioTo2Stars * total) {
                    level->ShowStars(2);
                    _levelFinishFeedbackController.TryFeedback(2);
                }
                if (delivered > RatioTo3Stars * total) {
                    level->ShowStars(3);
                    if (GameScreens* ui = Screens()) ui->SetLevelSliderHidden(true);
                    _levelFinishFeedbackController.TryFeedback(3);
                    level->ShowPerfect();
                }
            }
            // A level ends by itself only when it is at rest, has its minimum of balls and the
            // next-level button setting is 0. With another setting the finish has to be asked for,
            // as ForceFinishAnimation does, and the camera keeps following meanwhile.
            if (settled && n >= level->BallsToWin && Mavlo::gameConfig()->enableNewNextLevelButton == 0) ProcessFinish(0.5f);
            else MoveCameraToBall();
            break;
        }
        case State::AwaitingResultScreen:
            _timeToWinScreen -= GetTime().DeltaTime();
            if (_timeToWinScreen <= 0.0f) {
                // ResultScreen is set after this call returns and overwrites the state, so code
                // run from it must not start a level synchronously.
                OnLevelCompleted();
                _state = State::ResultScreen;
            }
            break;
        case State::ResultScreen: break;
    }
}

void GameManager::MoveCameraToBall() {
    if (Mavlo::gameConfig()->cameraFollowsFinger == 1) return;
    Level* level = _currentLevel.Get();
    if (!CameraFollower || !BallsManager || !level || !level->GetFinishPlace()) return;
    // The height limit handed to the camera lies 5.5 units above the finish place.
    CameraFollower->MoveToLastBall(BallsManager->ActiveBalls, level->GetFinishPlace()->Position().y + 5.5f);
}

// Leaving Playing at once keeps Update from finishing the same level again. The result countdown
// and the animation delay both start here: with the fallback of 2.5 s and a delay of 0.5 s, about
// 2 s remain for the truck to drive off.
void GameManager::ProcessFinish(float delay) {
    _state = State::AwaitingResultScreen;
    _timeToWinScreen = Screens() ? Screens()->WinAnimationTimeout() : 2.5f;
    _eventsManager->AwaitingResultScreen.Invoke();
    if (Level* level = _currentLevel.Get()) level->OnFinish();
    if (delay > 0.0f) Invoke(delay, [this] { PlayFinishAnimation(); });
    else PlayFinishAnimation();
}

// May run some time after ProcessFinish, so it looks up the level and bucket again and gives up if
// either is gone.
void GameManager::PlayFinishAnimation() {
    Level* level = _currentLevel.Get();
    BallsCounter* bucket = level ? level->FinishBucket.Get() : nullptr;
    if (!bucket) return;
    bucket->StopCounter();
    Animator* animator = bucket->GetGameObject().GetComponentInChildren<Animator>();
    // Remembered so that OnLevelCompleted can remove it once the result is due.
    _finishPlayingAnimator = animator;
    if (!animator) return;
    Transform* carrier = bucket->GetTransform().GetChild(0);
    for (const auto& [id, handle] : bucket->BallsInZone()) {
        GameObject* ballObject = handle.Get();
        if (!ballObject) continue;
        Rigidbody2D* rb = ballObject->GetComponent<Rigidbody2D>();
        if (!rb) continue;
        if (Ball* ball = ballObject->GetComponent<Ball>()) ball->SetEnabled(false);
        // A kinematic body is no longer moved by gravity or contacts. Parented to the bucket's
        // first child, the ball rides along with the truck instead of being left behind.
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        if (carrier) ballObject->GetTransform().SetParent(carrier, true);
    }
    animator->SetTrigger(Finish);
    if (GameScreens* ui = Screens()) ui->PlayCarDriveOff(0.2f);
    if (CameraFollower) {
        CameraFollower->SetTimeToStartMoving(0.0f);
        CameraFollower->SetTimeToStopScrollFocus(0.0f);
        CameraFollower->SetForceToFinish(true);
    }
    if (GameScreens* ui = Screens()) ui->SetLevelSliderHidden(true);
}

// The short way to the result, used for a skipped level: no truck animation and only 0.1 s of
// waiting. The countdown in Update still leads to OnLevelCompleted, so the level counts as
// completed.
void GameManager::ShowWinScreenNow() {
    _timeToWinScreen = 0.1f;
    _state = State::AwaitingResultScreen;
    if (Level* level = _currentLevel.Get()) {
        if (level->FinishBucket) level->FinishBucket->StopCounter();
        _eventsManager->AwaitingResultScreen.Invoke();
        level->OnFinish();
    } else {
        _eventsManager->AwaitingResultScreen.Invoke();
    }
}

void GameManager::OnLevelCompleted() {
    int level = _data->GetLevel();
    // The next index is saved before LevelCompleted is raised, so listeners that read the game
    // data get the level to come. The local variable keeps the one just played for the log.
    _data->SetLevel(GetNextLevel(level, 1));
    Level* current = _currentLevel.Get();
    sessionData.StarsForLevel = current ? current->GetStars() : 0;
    sessionData.LevelRestartedFromWinScreen = false;
    int balls = current && current->FinishBucket ? current->FinishBucket->GetTotalContactedBalls() : 0;
    Log::Info("Level completed: " + std::to_string(level + 1) + ", balls count = " + std::to_string(balls));
    if (Animator* a = _finishPlayingAnimator.Get()) GameObject::Destroy(a);
    _finishPlayingAnimator.Reset();
    _eventsManager->LevelCompleted.Invoke();
    if (current) current->OnUiShown();
    if (VictoryFlow* victory = GetScene().FindService<VictoryFlow>()) victory->OnLevelCompleted();
}

// A bonus level returns the index unchanged, whatever the offset. Sums past the end of the list
// are passed on as they are.
int GameManager::GetNextLevel(int level, int offset) const {
    if (_isBonusLevel) return level;
    int sum = level + offset;
    if (sum >= 0) return sum;
    int count = _levelLoader ? static_cast<int>(_levelLoader->levelConfig.levels.size()) : 0;
    if (count <= 0) return 0;
    // The remainder keeps the sign of a negative sum: with 10 levels, -1 gives 9 and -13 gives 10
    // - 3 = 7.
    return count + (sum % count);
}

void GameManager::DestroyCurrentLevel() {
    if (Level* level = _currentLevel.Get()) GameObject::Destroy(&level->GetGameObject());
    // Clearing the handle makes the current level null at once, until InstantiateLevel sets the
    // new one.
    _currentLevel.Reset();
}

void GameManager::ShowInterstitial(const char* placement) { Mavlo::showInterstitial(placement); }

// The offset counts from the saved index, which OnLevelCompleted has already moved on. After a won
// ordinary level, offset 0 therefore leads to the next level and -1 replays the one just won.
void GameManager::GoToLevelOffset(int offset, bool forceShowMenu) {
    Log::Info("Goto level: " + std::to_string(offset));
    int next = GetNextLevel(_data->GetLevel(), offset);
    _data->SetLevel(next);
    // From the configured index on, the rating prompt takes the place of the interstitial once.
    // With a limit of 5, going to index 4 shows the ad and index 5 the prompt. The flag is set
    // when the prompt is requested, whatever the player answers.
    if (next < Mavlo::gameConfig()->rate_us_after_level || _data->GetHasRated()) {
        DestroyCurrentLevel();
        ShowInterstitial("ad_interstitial_level_completed_next_clicked");
    } else {
        RequestStoreReview();
        _data->SetHasRated(true);
        DestroyCurrentLevel();
    }
    StartLevel(false, forceShowMenu);
}

void GameManager::RequestStoreReview() {
    if (GameScreens* ui = Screens()) ui->ShowRateApp();
}

void GameManager::RestartLevel() {
    int level = _data->GetLevel();
    Log::Info("Restart level: " + std::to_string(level + 1));
    DestroyCurrentLevel();
    TrackLevelRestart(level);
    ShowInterstitial("ad_interstitial_level_failed_restart_clicked");
    StartLevel(true, false);
}

// Takes the same steps as RestartLevel, but reports its interstitial under a placement of its own.
void GameManager::ForceRestartLevel() {
    int level = _data->GetLevel();
    DestroyCurrentLevel();
    TrackLevelRestart(level);
    ShowInterstitial("ad_interstitial_level_restart_forced");
    StartLevel(true, false);
}

void GameManager::TrackLevelRestart(int level) {
    Level* current = _currentLevel.Get();
    std::string name = current && current->definition ? current->definition->GetName() : "";
    if (_isBonusLevel) _analytics->LogBonusLevelFailed(level + 1, name);
    else _analytics->LogLevelFailed(level + 1, name);
}

void GameManager::SkipLevel() {
    // The follower stays off until StartLevel switches it on again.
    if (CameraFollower) CameraFollower->SetActive(false);
    ShowWinScreenNow();
    Level* current = _currentLevel.Get();
    if (current && current->definition) _analytics->LogLevelSkipped(current->definition->LevelId, current->definition->GetName());
    _analytics->LogRewardedAd(AnalyticsManager::RewardedSource::SKIP_LEVEL_FOR_ADS);
}

void GameManager::ForceCompleteLevel() {
    Level* level = _currentLevel.Get();
    if (!level || !level->FinishBucket || !level->BallsFiller) return;
    // Asks for just the shortfall: with 40 balls at the start and 12 in the bucket, 28 are filled
    // in. The state is not touched, so the finish still comes through the usual ways.
    level->BallsFiller->FillBalls(level->BallsOnStart - level->FinishBucket->GetTotalContactedBalls());
}

void GameManager::ForceFinishAnimation() {
    int level = _data->GetLevel();
    // The level has not been completed yet, so this tests the index being played, while
    // GoToLevelOffset tests the one being entered.
    if ((level < Mavlo::gameConfig()->rate_us_after_level || _data->GetHasRated()) && !_isBonusLevel &&
        Mavlo::gameConfig()->enableNewNextLevelButton == 1)
        ShowInterstitial("ad_interstitial_level_completed");
    ProcessFinish(0.1f);
}

void GameManager::OnGameInput(bool inputHitGround) {
    _eventsManager->GameInput.Invoke(inputHitGround);
    _forceRestartController->OnInputReceived();
}

// Level 0 is the lowest haptic mark, so this does nothing once a star has been felt in the same
// run.
void GameManager::OnMinimumBallsCollected() { _levelFinishFeedbackController.TryFeedback(0); }

void GameManager::OnApplicationPause(bool) {}

}  // namespace df
