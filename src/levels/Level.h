#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Animator;
class BallsCounter;
class FinishPlace;
class ForceCompleteBallsFiller;
class GroundController;
class ILevelDefinition;
class Transform;
namespace Finish {
class FinishEntityController;
}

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
    Handle<df::FinishPlace> FinishPlace;
    float progress = 0.0f;
    float progressVelocity = 0.0f;

    static constexpr const char* Active1 = "Active 1";
    static constexpr const char* Active2 = "Active 2";
    static constexpr const char* Active3 = "Active 3";
    static constexpr const char* Clickable = "clickable";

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
    bool FirstBallCollected() const { return _firstBallCollected; }
    bool PerfectShown() const { return perfectShown; }

    static void Describe(FieldList<Level>& f);

protected:
    /// The set-up every level runs once its content exists (generated levels after assembly).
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
    bool _isBonus = false;
    bool _setUp = false;
};

}  // namespace df
