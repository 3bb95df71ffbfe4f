/*
 * Runs a level from set-up to finish. Configure has to come before waking; SetUpLevel then spawns
 * the balls, sizes the ground, counts the balls, derives the number needed to win and parks the
 * truck. From then on Update reads the truck's ball count each frame and drives the counter, the
 * one-time events, the fireworks and the sinking of stand and truck. The remaining methods answer
 * questions about the state of play or switch the finish display, and perfectShown is the shared
 * flag that stops the counter from being rewritten.
 */
#include "levels/Level.h"

#include <cmath>

#include "balls/Ball.h"
#include "balls/BallCountHelper.h"
#include "balls/BallSpawner.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "balls/FinishEntityController.h"
#include "balls/FinishPlace.h"
#include "balls/ForceCompleteBallsFiller.h"
#include "camera/CameraBallFollower.h"
#include "events/EventsManager.h"
#include "events/GameFlow.h"
#include "ground/GroundController.h"
#include "levels/BonusLevel.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WorldLabel.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<Level> kLevel("Level", &Level::Describe);

void Level::Describe(FieldList<Level>& f) {
    f("GroundController", &Level::GroundController)("additionalWidth", &Level::additionalWidth)("openingPan", &Level::openingPan);
}

void Level::Configure(LevelSetUp setUp) {
    // Copied out before the move on the next line empties setUp.
    definition = setUp.definition;
    _setUpInfo = std::move(setUp);
    _configured = true;
}

void Level::Awake() {
    GetScene().RegisterService(*this);  // the scene's current level: only one exists at a time
    SetUpLevel();
}

void Level::SetUpLevel() {
    // Set-up runs once: a second call would spawn the balls and park a truck again.
    if (_setUp) return;
    _setUp = true;
    GameObject& self = GetGameObject();
    // A level copied by a tool without a set-up tells a bonus level by its component.
    _isBonus = _configured ? _setUpInfo.isBonus : self.GetComponent<BonusLevel>() != nullptr;

    FinishPlace = self.GetComponentInChildren<df::FinishPlace>();
    if (FinishPlace) FinishPlace->BuildDisplay();
    // Spawners have to run before CountBalls below, or their balls would be missing from
    // BallsOnStart and the winning count.
    for (BallSpawner* spawner : self.GetComponentsInChildren<BallSpawner>()) spawner->SpawnBalls();
    BallsFiller = self.GetComponentInChildren<ForceCompleteBallsFiller>();

    Transform* start = self.GetTransform().Find("StartPoint");
    Transform* back = self.GetTransform().Find("Back");
    if (start && back && GroundController) {
        // The sand reaches from 0.05 above the lower edge of Back, whose height is its x scale, to
        // 0.1 below StartPoint, and the ground is centred between the two.
        float top = start->Position().y - 0.1f;
        float bottom = back->Position().y - 0.5f * back->LossyScale().x + 0.05f;
        df::GroundController* ground = GroundController.Get();
        ground->size.y = top - bottom;
        Vec3 p = ground->GetTransform().Position();
        ground->GetTransform().SetPosition({p.x, (top + bottom) * 0.5f, p.z});
    } else if (!start || !back) {
        Log::Error("Level " + self.Name() + " lacks its \"StartPoint\" or \"Back\"");
    }

    BallsOnStart = BallCountHelper::CountBalls(self);
    // The fraction is dropped: a ratio of 0.5 with 45 balls asks for 22. A bonus level asks for a
    // single ball.
    BallsToWin = _isBonus ? 1 : static_cast<int>(_setUpInfo.ratioToWin * static_cast<float>(BallsOnStart));
    if (BallsOnStart == 0) {
        // Zero of zero would count as won before anything happened.
        Log::Error("Level " + self.Name() + " has no balls; it cannot be won");
        BallsToWin = 1;
    }
    // Comes last because OnInitialized uses BallsOnStart to set the truck's colliders.
    ParkTruck();
}

void Level::ParkTruck() {
    const Template* truck = _setUpInfo.truck;
    if (!truck) return;
    // Without a finish place the truck is put at the world origin.
    Vec3 at = FinishPlace ? FinishPlace->GetTransform().Position() : Vec3{};
    GameObject* copy = GetScene().Instantiate(*truck, at, Quat::Identity(), &GetTransform());
    if (copy) FinishBucket = copy->GetComponent<BallsCounter>();
    if (FinishBucket) OnInitialized();
}

void Level::OnInitialized() {
    BallsCounter* bucket = FinishBucket.Get();
    if (!bucket) return;
    if (auto* touch = bucket->GetGameObject().GetComponentInChildren<Finish::FinishEntityController>()) {
        _finishEntityController = touch;
        touch->OnTouch.Add(this, &Level::OnFinishEntityTouch);
    }
    // The more balls, the smaller the value: 10 balls give about 0.62 and 100 about 0.18. The
    // lower bound of 0.05 takes over from 433 balls on.
    bucket->SquashColliders = std::clamp(23.0f / (static_cast<float>(BallsOnStart) + 27.0f), 0.05f, 1.0f);
    // The counter (and "perfect!" after it) rides on the truck's moving part, so it leaves with
    // the truck instead of floating over an empty place; parked, it sits where it always did.
    if (FinishPlace && FinishPlace->BallsLeftText)
        if (auto* follow = FinishPlace->BallsLeftText->GetGameObject().GetComponent<WorldLabel>()) {
            Transform* carrier = bucket->GetTransform().GetChild(0);
            Transform& rider = carrier ? *carrier : bucket->GetTransform();
            follow->target = &rider.GetGameObject();
            // Subtracting the carrier's offset from the truck's root cancels it out, so while
            // parked the label sits at the root plus counterOffset.
            follow->worldOffset = FinishPlace->counterOffset - (rider.Position() - bucket->GetTransform().Position());
        }
    if (_isBonus && FinishPlace && FinishPlace->BallsLeftText) {
        Transform& t = FinishPlace->BallsLeftText->GetTransform();
        Vec3 p = t.LocalPosition();
        t.SetLocalPosition({0.3115f, p.y, p.z});
    }
    // A bonus level shows its mark while no gem is in yet (the counter counts up): there it is
    // the goal, an empty gem to fill, not a tick that reads as finished.
    if (_isBonus && FinishPlace)
        if (GameObject* check = FinishPlace->Checkmark.Get())
            if (auto* mark = check->GetComponent<Label>()) {
                mark->text = "\u25C7";
                mark->color = Color::Hex(0x7df9ff);
            }
}

void Level::Update() {
    BallsCounter* bucket = FinishBucket.Get();
    if (!bucket) return;
    StopLostBalls(bucket->GetTransform().Position().y);
    int b = bucket->BallsCount();
    double now = GetTime().GameTime();
    // The text is refreshed at most about every 0.1 seconds of game time, and no more once
    // perfectShown is set, which would otherwise overwrite "perfect!".
    if (!perfectShown && now - lastTimeCounterUpdated > 0.1) {
        RefreshCounter(b);
        lastTimeCounterUpdated = now;
    }
    if (!_firstBallCollected && b > 0) {
        _firstBallCollected = true;
        if (EventsManager* events = GetScene().FindService<EventsManager>()) events->OnFirstBallCollected();
    }
    // The flag makes this a one-time step: the fireworks, the sound and the event do not repeat
    // when more balls arrive.
    if (!_minBallsCollected && b >= BallsToWin) {
        if (FinishPlace)
            if (Transform* fw = FinishPlace->GetTransform().Find("Fireworks")) fw->GetGameObject().SetActive(true);
        fireworksSpawned = true;
        _minBallsCollected = true;
        if (FinishPlace && FinishPlace->CompletedSound) FinishPlace->CompletedSound->Play();
        if (EventsManager* events = GetScene().FindService<EventsManager>()) events->OnMinimumBallsCollected();
    }
    // The share of the goal reached, capped at 1: 15 balls of 30 give 0.5. The test also keeps the
    // division away from 0.
    float target = BallsToWin > 0 ? std::min(static_cast<float>(b) / static_cast<float>(BallsToWin), 1.0f) : 1.0f;
    // Eases toward the target over about 0.1 seconds, with the speed capped at 1 per second, so a
    // full run from 0 to 1 takes at least a second.
    progress = Mathf::SmoothDamp(progress, target, progressVelocity, 0.1f, 1.0f, GetTime().DeltaTime());
    if (FinishPlace) {
        if (FinishPlace->FinishStand) {
            Transform& stand = FinishPlace->FinishStand->GetTransform();
            Vec3 p = stand.LocalPosition();
            // Stand and truck sink together as progress goes from 0 to 1: the stand from -5 to -6,
            // the truck from 1 above the finish place down to it.
            stand.SetLocalPosition({p.x, -5.0f - progress, p.z});
        }
        bucket->GetTransform().SetPosition(FinishPlace->GetTransform().Position() + Vec3{0, 1.0f - progress, 0});
    }
}

void Level::StopLostBalls(float truckY) {
    // A ball that fell out of the level falls for ever. Once there is nothing left it could
    // fall onto, it can never come back, so it stops being simulated: it stays where it is,
    // counted as lost. It must be out of sight and low enough that it no longer holds the
    // finish back (both go by its place only), and the view must aim as it would at the
    // falling ball.
    constexpr float kDepthBelowTruck = 12.0f;
    BallsManager* balls = GetScene().FindService<BallsManager>();
    PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>();
    // The reasoning holds only when gravity points straight down, so any sideways or upward pull
    // leaves every ball simulated.
    if (!balls || !world || world->Gravity().y >= 0.0f || world->Gravity().x != 0.0f) return;
    const CameraBallFollower* camera = GetScene().FindService<CameraBallFollower>();
    for (const auto& [id, handle] : balls->ActiveBalls) {
        Ball* ball = handle.Get();
        Rigidbody2D* rb = ball ? ball->Rigidbody() : nullptr;
        if (!rb || !rb->IsDynamic() || !rb->Simulated() || rb->GravityScale() <= 0.0f) continue;
        Vec2 p = rb->Position();
        // 12 is deeper than the 10 below the truck at which IsEverythingSettled stops looking. The
        // 2 units to spare exceed the 1 the truck sinks in Update, so a ball stopped here does not
        // come back into that check.
        if (p.y >= truckY - kDepthBelowTruck) continue;
        Vec2 v = rb->Velocity();
        // A rising ball is left for a later frame. Without a camera the view test is skipped.
        if (v.y > 0.0f || (camera && !camera->FollowsAsIfStill(p.x, v.x))) continue;
        if (world->NothingToFallOnto(*rb)) rb->SetSimulated(false);
    }
}

void Level::RefreshCounter(int b) {
    if (!FinishPlace) return;
    // A bonus level counts up, the others count down: with 30 to win and 12 in, the text is 18. At
    // 0 or below the text is empty and the mark shows, so on a bonus level the first gem hides it.
    int v = _isBonus ? b : BallsToWin - b;
    if (Label* text = FinishPlace->BallsLeftText.Get()) text->text = v > 0 ? std::to_string(v) : "";
    if (GameObject* check = FinishPlace->Checkmark.Get()) check->SetActive(v <= 0);
    if (_isBonus && v > 0)
        if (GameObject* gems = FinishPlace->GemsIcon.Get()) {
            gems->SetActive(true);
            // Measured after the new text is set, so the icon moves left as the number gains
            // digits.
            float half = FinishPlace->BallsLeftText ? FinishPlace->BallsLeftText->PreferredWidth() * 0.5f : 0.0f;
            // A UI icon is placed by its rect; its pivot keeps a gap to the digits.
            if (auto* rect = gems->GetComponent<RectTransform>()) {
                rect->anchoredPosition.x = -half;
            } else {
                Vec3 p = gems->GetTransform().LocalPosition();
                gems->GetTransform().SetLocalPosition({-half, p.y, p.z});
            }
        }

}

// Looked up on first use and kept; while nothing is found, each call tries again.
Animator* Level::StarsAnimator() {
    if (!starsAnimator && FinishBucket) {
        Transform* first = FinishBucket->GetTransform().GetChild(0);
        if (Transform* stars = first ? first->Find("Stars") : nullptr) starsAnimator = stars->GetGameObject().GetComponent<Animator>();
    }
    return starsAnimator.Get();
}

// The animator's flags are the only record of the stars, so without an animator the answer is 0.
int Level::GetStars() {
    Animator* a = StarsAnimator();
    if (!a) return 0;
    return (a->GetBool(Active1) ? 1 : 0) + (a->GetBool(Active2) ? 1 : 0) + (a->GetBool(Active3) ? 1 : 0);
}

// One star sets Active2, two add Active1 and three add Active3. Flags are only ever set here, so a
// later call with a smaller amount takes no star away.
void Level::ShowStars(int amount) {
    if (amount <= 0) return;
    Animator* a = StarsAnimator();
    if (!a) return;
    a->SetBool(Active2, true);
    if (amount >= 2) a->SetBool(Active1, true);
    if (amount >= 3) a->SetBool(Active3, true);
}

void Level::ShowPerfect() {
    if (perfectShown) return;
    // Set before the delay, so Update leaves the counter alone during the 0.4 seconds and a second
    // call does nothing.
    perfectShown = true;
    Invoke(0.4, [this] { ShowPerfectInternal(); });
}

void Level::ShowPerfectInternal() {
    if (!FinishPlace) return;
    if (Label* text = FinishPlace->BallsLeftText.Get()) {
        bool translate = Mavlo::gameConfig()->translationsEnabled == 1;
        text->text = translate ? Mavlo::getLocalizedString("game_screen_label_perfect") : "perfect!";
        text->color = {1.0f, 0.91f, 0.44f, 1.0f};
        // Shrinks the size to 85 percent and drops the fraction: 50 becomes 42.
        text->fontSize = static_cast<int>(static_cast<float>(text->fontSize) * 0.85f);
    }
    if (GameObject* check = FinishPlace->Checkmark.Get()) check->SetActive(false);
}

bool Level::IsEverythingSettled() const {
    const BallsManager* balls = GetScene().FindService<BallsManager>();
    // With no ball manager or no truck there is nothing to wait for, so the level counts as
    // settled.
    if (!balls || !FinishBucket) return true;
    float truckY = FinishBucket->GetTransform().Position().y;
    for (const auto& [obj, ball] : balls->ActiveBalls) {
        Ball* b = ball.Get();
        if (!b || !b->Rigidbody()) continue;
        Rigidbody2D* rb = b->Rigidbody();
        // Compares squared lengths, so the limit is a speed of 1. Balls 10 or more below the truck
        // are ignored, or one falling out of the level would hold the finish back.
        if (rb->Velocity().SqrLength() > 1.0f && rb->Position().y > truckY - 10.0f) return false;
    }
    return true;
}

// With 30 to win, 30 contacted balls already rule it out; below that, the level is impossible once
// CountAvailableBalls gives 29 or fewer.
bool Level::IsImpossibleToCompleteLevel() const {
    if (!FinishBucket) return false;
    if (FinishBucket->GetTotalContactedBalls() >= BallsToWin) return false;
    return BallCountHelper::CountAvailableBalls(*FinishBucket) < BallsToWin;
}

void Level::OnUiShown() {
    // Stops Update from refreshing the counter, which could switch the checkmark and gem icon back
    // on after they are hidden here.
    perfectShown = true;
    if (!FinishPlace) return;
    if (FinishPlace->BallsLeftText) FinishPlace->BallsLeftText->GetGameObject().SetActive(false);
    if (FinishPlace->Checkmark) FinishPlace->Checkmark->SetActive(false);
    if (FinishPlace->GemsIcon) FinishPlace->GemsIcon->SetActive(false);
}

Transform* Level::GetFinishPlace() const { return FinishPlace ? &FinishPlace->GetTransform() : nullptr; }

Transform* Level::GetCompleteButtonAttachPoint() const {
    return FinishPlace && FinishPlace->CompleteButtonAttachPoint ? &FinishPlace->CompleteButtonAttachPoint->GetTransform()
                                                                 : nullptr;
}

void Level::OnFinishEntityTouch() {
    // A touch counts only once the winning number is in, and only the first one. The flag is set
    // before the calls below, so a touch raised during them is ignored.
    if (!_minBallsCollected || _finishAnimStarted || _levelFinishForced) return;
    _levelFinishForced = true;
    if (_finishEntityController) _finishEntityController->OnNextLevelForced();
    if (GameFlow* flow = GetScene().FindService<GameFlow>()) flow->ForceFinishAnimation();
}

}  // namespace df
