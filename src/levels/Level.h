#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Animator;
class Template;
class BallsCounter;
class FinishPlace;
class ForceCompleteBallsFiller;
class GroundController;
class ILevelDefinition;
class Transform;
namespace Finish {
class FinishEntityController;
}

/// What a level is told before it wakes. The loader and the game pass it through the copy, so
/// the level is complete at its first lifecycle call and never asks the game for it.
struct LevelSetUp {
    std::shared_ptr<ILevelDefinition> definition;
    bool isBonus = false;
    float ratioToWin = 0.4f;
    /// The truck parked at the finish place once the level is set up (none: no truck yet).
    const Template* truck = nullptr;
};

/// One level object: sets itself up when created, animates the truck and the counter above it
/// while balls arrive, and answers the game manager (settled? impossible? stars?).
class Level : public Component {
public:
    std::shared_ptr<ILevelDefinition> definition;
    Handle<df::GroundController> GroundController;
    int BallsToWin = 0;
    int BallsOnStart = 0;
    Handle<BallsCounter> FinishBucket;
    Handle<ForceCompleteBallsFiller> BallsFiller;
    float additionalWidth = 0.0f;
    /// Template value: the level is about aiming at the truck, so the camera shows the truck
    /// first and then glides up to the balls.
    bool openingPan = false;
    Handle<df::FinishPlace> FinishPlace;
    float progress = 0.0f;
    float progressVelocity = 0.0f;

    static constexpr const char* Active1 = "Active 1";
    static constexpr const char* Active2 = "Active 2";
    static constexpr const char* Active3 = "Active 3";
    static constexpr const char* Clickable = "clickable";

    /// Hands the level its set-up; only before it wakes (a copy being configured).
    void Configure(LevelSetUp setUp);

    void Awake() override;
    void Update() override;

    int GetStars();
    void ShowStars(int amount);
    void ShowPerfect();
    bool IsEverythingSettled() const;
    bool IsImpossibleToCompleteLevel() const;
    void OnInitialized();
    void OnFinish() { _finishAnimStarted = true; }
    void OnUiShown();
    Transform* GetFinishPlace() const;
    Transform* GetCompleteButtonAttachPoint() const;
    void OnFinishEntityTouch();

    bool IsBonus() const { return _isBonus; }
    bool MinBallsCollected() const { return _minBallsCollected; }
    bool LevelFinishForced() const { return _levelFinishForced; }
    bool FirstBallCollected() const { return _firstBallCollected; }
    bool PerfectShown() const { return perfectShown; }

    static void Describe(FieldList<Level>& f);

protected:
    /// The set-up every level runs once its content exists (generated levels after assembly):
    /// sizes the ground, counts the balls, then parks the truck of its set-up.
    void SetUpLevel();

    Handle<Animator> starsAnimator;
    bool perfectShown = false;
    bool fireworksSpawned = false;
    bool _minBallsCollected = false;
    bool _finishAnimStarted = false;
    bool _levelFinishForced = false;
    bool _firstBallCollected = false;
    Handle<Finish::FinishEntityController> _finishEntityController;
    double lastTimeCounterUpdated = -1.0;

private:
    Animator* StarsAnimator();
    void ShowPerfectInternal();
    void RefreshCounter(int balls);
    void ParkTruck();
    void StopLostBalls(float truckY);
    LevelSetUp _setUpInfo;
    bool _configured = false;
    bool _isBonus = false;
    bool _setUp = false;
};

}  // namespace df
