/*
 * Moves the camera between a level's start and its finish by chasing a target point. PlaceAtStart
 * sets the target, the scroll limits and, for some levels, an opening pan; Move and MoveToLastBall
 * then shift the target unless a block timer is running. Update applies shake first, then the pan,
 * then horizontal and vertical smoothing. Several timers can hold back the vertical part: one
 * after a manual scroll, one while a finger is down. Scroll writes the position directly, within
 * the start and finish heights.
 */
#include "camera/CameraBallFollower.h"

#include <cmath>

#include "balls/Ball.h"
#include "balls/BallsCounter.h"
#include "balls/FinishPlace.h"
#include "events/EventsManager.h"
#include "levels/Level.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<CameraBallFollower> kFollower("CameraBallFollower", &CameraBallFollower::Describe);

void CameraBallFollower::Describe(FieldList<CameraBallFollower>& f) {
    f("Speed", &CameraBallFollower::Speed)("SpeedWhileHolding", &CameraBallFollower::SpeedWhileHolding);
    f("SmoothTime", &CameraBallFollower::SmoothTime)("SmoothTimeWhileHolding", &CameraBallFollower::SmoothTimeWhileHolding);
    f("HoldTimeToStartMoving", &CameraBallFollower::HoldTimeToStartMoving);
    f("StartPointOffsetY", &CameraBallFollower::StartPointOffsetY)("yOffset", &CameraBallFollower::yOffset);
    f("OpeningPanHold", &CameraBallFollower::OpeningPanHold)("OpeningPanTime", &CameraBallFollower::OpeningPanTime);
    f("OpeningPanSpeed", &CameraBallFollower::OpeningPanSpeed);
}

void CameraBallFollower::Awake() {
    Vec3 p = GetTransform().Position();
    // The target begins at the current position, so the camera has nowhere to drift before a level
    // places it.
    _targetX = p.x;
    _targetY = p.y;
    GetScene().RegisterService(*this);
    // The flag pairs each Add with one Remove in OnDestroy.
    if (EventsManager* events = GetScene().FindService<EventsManager>(); events && !_subscribed) {
        events->GameInput.Add(this, &CameraBallFollower::OnGameInput);
        events->LevelStarted.Add(this, &CameraBallFollower::OnLevelStarted);
        _subscribed = true;
    }
}

void CameraBallFollower::OnDestroy() {
    if (EventsManager* events = GetScene().FindService<EventsManager>(); events && _subscribed) {
        events->GameInput.Remove(this, &CameraBallFollower::OnGameInput);
        events->LevelStarted.Remove(this, &CameraBallFollower::OnLevelStarted);
    }
}

void CameraBallFollower::OnLevelStarted() {
    if (Level* level = GetScene().FindService<Level>()) levelWidth = level->additionalWidth;
}

void CameraBallFollower::OnGameInput(bool inputHitGround) {
    // A touch on the ground during a scroll pause resets what is left of it to half a second.
    if (inputHitGround && _timeToStopScrollFocus > 0.0f) {
        _currentVelocity = 0.0f;
        _timeToStopScrollFocus = 0.5f;
    }
}

void CameraBallFollower::MoveToStart(Level& level) {
    Handle<Level> handle(&level);
    // Placed at once as well, so the first frames of a level do not show the previous view;
    // the placement proper follows once the screen has settled.
    PlaceAtStart(handle);
    // Captures the handle, not the reference: the level may be gone 0.1 s later, and PlaceAtStart
    // then returns at once.
    Invoke(0.1, [this, handle] { PlaceAtStart(handle); });
}

void CameraBallFollower::PlaceAtStart(Handle<Level> handle) {
    Level* level = handle.Get();
    if (!level) return;
    Transform* start = level->GetTransform().Find("StartPoint");
    if (start) {
        Camera* cam = Camera::Main(GetScene());
        float aspect = cam ? cam->Aspect() : 9.0f / 16.0f;
        // Dividing by the aspect raises the view more on narrow screens: an offset of 0.9 at 9:16
        // becomes 1.6.
        float y = start->Position().y + StartPointOffsetY / aspect;
        Vec3 p = GetTransform().Position();
        GetTransform().SetPosition({p.x, y, p.z});
        _targetY = y;
    } else {
        _targetY = 0.0f;
        Log::Warning("StartPoint NOT found");
    }
    // These two heights bound Scroll and feed GetOffsetFromTarget. Without a finish bucket the
    // finish equals the start, which leaves no room to scroll.
    _startY = _targetY;
    _finishY = level->FinishBucket ? level->FinishBucket->GetTransform().Position().y : _targetY;
    _positionResetThisFrame = true;
    // For this long Move and MoveToLastBall leave the target alone, so ball positions cannot pull
    // the view off the start.
    _blockTargetPosChangesDuration = 0.25f;
    _forceToFinish = false;
    _currentVelocity = 0.0f;
    // Levels about aiming at the truck show it first, then glide up to the balls; a second
    // placement (the delayed one) keeps a pan that is already running.
    if (_pan.running) {
        // Only the destination is refreshed; the next pan step overwrites the start position set
        // above. The block is cut to the time left: a hold of 1 s and a glide of 2 s with 0.1 s
        // elapsed leave 2.9 s.
        _pan.to = {_targetX, _targetY};
        _positionResetThisFrame = false;
        _blockTargetPosChangesDuration = std::max(0.25f, OpeningPanHold + _pan.duration - _pan.elapsed);
    } else if (level->openingPan && level->FinishPlace && start) {
        Vec3 finish = level->FinishPlace->GetTransform().Position();
        float width = std::max(level->additionalWidth, 0.0f);
        Vec2 from{std::clamp(finish.x, -width, width), finish.y + 5.5f + yOffset};
        Vec2 to{_targetX, _targetY};
        // The longer of the minimum time and the time at pan speed: 30 units at 10 per second take
        // 3 s even when OpeningPanTime is 2.
        float duration = std::max(OpeningPanTime, OpeningPanSpeed > 0.0f ? Vec2::Distance(from, to) / OpeningPanSpeed : 0.0f);
        _pan = {true, from, to, 0.0f, duration};
        Vec3 p = GetTransform().Position();
        GetTransform().SetPosition({from.x, from.y, p.z});
        // A pending snap would jump to the start as soon as the pan ends, so it is cancelled.
        _positionResetThisFrame = false;
        _blockTargetPosChangesDuration = std::max(0.25f, OpeningPanHold + duration);
    }
}

// Returns true when the pan has placed the camera this frame; Update must then skip its own
// following, which would move it again.
bool CameraBallFollower::StepOpeningPan(float dt) {
    if (!_pan.running) return false;
    if (FingerDown()) {
        // The player has started: the view stays where the finger found it.
        _pan.running = false;
        _targetX = GetTransform().Position().x;
        return false;
    }
    _pan.elapsed += dt;
    // Stays at 0 during the hold. With a hold of 1 s and a duration of 2 s, 2 s elapsed gives 0.5;
    // a zero duration goes straight to the end.
    float k = _pan.duration > 0.0f ? Mathf::Clamp01((_pan.elapsed - OpeningPanHold) / _pan.duration) : 1.0f;
    k = k * k * (3.0f - 2.0f * k);  // eases out of the truck view and into the start view
    Vec3 p = GetTransform().Position();
    GetTransform().SetPosition({Mathf::Lerp(_pan.from.x, _pan.to.x, k), Mathf::Lerp(_pan.from.y, _pan.to.y, k), p.z});
    if (_pan.elapsed >= OpeningPanHold + _pan.duration) {
        _pan.running = false;
        // Following starts from rest, without speed left over from before the pan.
        _currentVelocity = 0.0f;
        _currentVelocityX = 0.0f;
    }
    return true;
}

void CameraBallFollower::MoveToLastBall(const BallsManager::Registry& balls, float maxY) {
    float sumX = 0.0f;
    float lowest = 0.0f;
    int n = 0;
    for (const auto& [id, h] : balls) {
        Ball* b = h.Get();
        if (!b || !b->GetGameObject().ActiveInHierarchy() || b->State() == Ball::BallState::Inactive) continue;
        if (!b->Ugly()->FollowedByCamera() || !b->Rigidbody()) continue;
        Vec3 p = b->GetTransform().Position();
        // Balls outside the followed width are ignored, so strays at the sides do not drag the
        // average.
        if (std::fabs(p.x) >= FollowedHalfWidth()) continue;
        sumX += p.x;
        // The first accepted ball seeds the minimum; comparing with the initial 0 would be wrong
        // when all balls are above it.
        lowest = n == 0 ? p.y : std::min(lowest, p.y);
        ++n;
    }
    // With no ball to follow the old target stays, which also avoids dividing by zero.
    if (n == 0 || _blockTargetPosChangesDuration > 0.0f) return;
    _targetX = std::clamp(sumX / static_cast<float>(n), -levelWidth, levelWidth);
    // Here maxY works as a lower bound: a lowest ball at -12 with maxY -10 gives -10 plus yOffset.
    _targetY = std::max(lowest, maxY) + yOffset;
}

bool CameraBallFollower::FollowsAsIfStill(float x, float vx) const {
    // True without sideways speed, or outside the followed width while moving further out. Equal
    // signs mean outward: x = -6 and vx = -1 give a positive product.
    return vx == 0.0f || (std::fabs(x) >= FollowedHalfWidth() && x * vx > 0.0f);
}

void CameraBallFollower::Move(float x, float y) {
    if (_blockTargetPosChangesDuration > 0.0f) return;
    _targetY = yOffset + y;
    _targetX = std::clamp(x, -levelWidth, levelWidth);
}

bool CameraBallFollower::FingerDown() const {
    InputSystem* input = GetScene().FindSystem<InputSystem>();
    return input && input->AnyFingerDown();
}

void CameraBallFollower::Update() {
    if (!_active) return;
    float dt = GetTime().DeltaTime();
    // Runs until just below zero and then stops changing.
    if (_blockTargetPosChangesDuration >= 0.0f) _blockTargetPosChangesDuration -= dt;
    Transform& t = GetTransform();
    if (shakingTime > 0.0f) {
        shakingTime -= dt;
        Vec2 offset = GetScene().GetRandom().InsideUnitCircle() * (std::max(shakingTime, 0.0f) * 0.4f);
        // Adds only the change from the last offset, so shakes do not accumulate. The radius is
        // 0.4 times the time left, 0.2 units at 0.5 s; at zero the offset is zero too and the last
        // one is taken back out.
        t.SetPosition(t.Position() + Vec3{offset - shakeOffset, 0});
        shakeOffset = offset;
    }
    if (StepOpeningPan(dt)) return;
    Vec3 p = t.Position();
    // Horizontal following comes before the early returns below, so it continues while vertical
    // movement is held.
    float x = Mathf::SmoothDamp(p.x, _targetX, _currentVelocityX, SmoothTime, Speed, dt);
    t.SetPosition({x, p.y, p.z});
    p = t.Position();
    // The pause after a scroll counts down only while the view lies between the target and the
    // start height.
    if (_timeToStopScrollFocus > 0.0f && p.y > _targetY && p.y < _startY) {
        _timeToStopScrollFocus -= dt;
        return;
    }
    bool holding = FingerDown();
    if (holding) {
        // Negative infinity means no press is being timed. The first frame of a press loads the
        // hold time and later frames count it down; vertical movement waits until it runs out.
        if (std::isinf(_timeToStartMoving) && _timeToStartMoving < 0) _timeToStartMoving = HoldTimeToStartMoving;
        else _timeToStartMoving -= dt;
        if (_timeToStartMoving > 0.0f) return;
    } else {
        _timeToStartMoving = -std::numeric_limits<float>::infinity();
    }
    if (_positionResetThisFrame) {
        _positionResetThisFrame = false;
        // Jumps to the target without smoothing, once per placement.
        t.SetPosition({_targetX, _targetY, p.z});
        return;
    }
    float smooth = holding ? SmoothTimeWhileHolding : SmoothTime;
    float speed = holding ? SpeedWhileHolding : Speed;
    // After StopScrolling the camera hurries: a smooth time of 0.5 becomes 0.1 and the speed limit
    // is ten times higher. PlaceAtStart clears the flag.
    if (_forceToFinish) {
        smooth /= 5.0f;
        speed *= 10.0f;
    }
    float y = Mathf::SmoothDamp(p.y, _targetY, _currentVelocity, smooth, speed, dt);
    t.SetPosition({p.x, y, p.z});
}

void CameraBallFollower::Scroll(float delta) {
    Transform& t = GetTransform();
    Vec3 p = t.Position();
    // With the start at 10 and the finish at -20, a scroll of 3 from height 9 stops at 10.
    float y = std::max(std::min(p.y + delta, _startY), _finishY);
    t.SetPosition({p.x, y, p.z});
    _currentVelocity = 0.0f;
    // Less than one unit above the target, or below it, following resumes at once; higher up it
    // pauses for a second.
    _timeToStopScrollFocus = y < _targetY + 1.0f ? 0.0f : 1.0f;
}

void CameraBallFollower::StopScrolling() {
    // Zero, not negative infinity, so a finger that is still down does not start a new hold.
    _timeToStartMoving = 0.0f;
    _timeToStopScrollFocus = 0.0f;
    _forceToFinish = true;
}

float CameraBallFollower::GetOffsetFromTarget() const {
    float y = GetTransform().Position().y;
    // Gives 0.25 at the target and more above it: target 0, start 10 and height 5 give 0.875. The
    // extra unit here and in the line below keeps both divisors positive while the view is between
    // finish and start.
    if (y > _targetY) return (y - _targetY) / (_startY + 1.0f - y) * 0.75f + 0.25f;
    return (y - _targetY) / (y - (_finishY - 1.0f)) * 0.25f + 0.25f;
}

float CameraBallFollower::GetDistanceFromStart() const { return std::fabs(_targetY - _startY); }

}  // namespace df
