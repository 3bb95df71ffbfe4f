/*
 * Flies a pool of gem icons from a source to a counter and lets the displayed balance rise as they
 * land. Init fills the pool, and AnimateAndAdd gives each gem it uses a share of the amount, a
 * staggered start and a curved path. Update then steps the pool every frame until no gem is
 * active, and runs the stored callback. Each landing changes only the display balance; the real
 * one is credited up front, if at all, so an interrupted flight is settled by syncing the display
 * to it.
 */
#include "ui/GemsAnimationController.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"

namespace df {

static const ComponentRegistration<GemsAnimationController> kGems("GemsAnimationController",
                                                                  &GemsAnimationController::Describe);

void GemsAnimationController::Describe(FieldList<GemsAnimationController>& f) {
    f("gemsIcon", &GemsAnimationController::gemsIcon)("target", &GemsAnimationController::target);
    f("gemsGroup", &GemsAnimationController::gemsGroup)("GemCollectedSound", &GemsAnimationController::GemCollectedSound);
}

void GemsAnimationController::Awake() {}

// Counting from the current pool size makes a repeated call harmless: once MaxGems motions exist,
// the loop adds none.
void GemsAnimationController::Init() {
    Vec2 size = gemsIcon ? gemsIcon->sizeDelta : Vec2{80, 80};
    for (int i = static_cast<int>(_motionControllers.size()); i < MaxGems; ++i) {
        // Each flying gem is a copy of the source icon.
        GameObject* gem = gemsIcon ? GetScene().Instantiate(gemsIcon->GetGameObject(), &GetTransform())
                                   : GetScene().CreateObject("Flying Gem", &GetTransform());
        gem->SetName("Flying Gem");
        auto* rect = gem->GetComponent<RectTransform>();
        if (!rect) rect = gem->AddComponent<RectTransform>();
        // Centred anchors and pivot make anchoredPosition place the middle of the gem, whatever
        // the copied icon used.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = size;
        if (auto* image = gem->GetComponent<Image>()) {
            image->color = Color::Hex(0x7df9ff);
            image->raycastTarget = false;
        }
        gem->SetActive(false);
        MotionController motion;
        motion.Gem = rect;
        motion._originalSize = size;
        _motionControllers.push_back(motion);
    }
}

// Goes through screen space because the source and the target may sit under different parents; the
// result is in this object's own rectangle, the parent of the flying gems. Without a RectTransform
// here it stays at zero.
Vec2 GemsAnimationController::LocalCentre(const RectTransform& rect) const {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    Vec2 local{};
    if (own) own->ScreenPointToLocalPoint(rect.ScreenRect().Center(), local);
    return local;
}

// The two pieces meet almost exactly at b = 0.3: the first gives 0.3 * (1 - 0.16) = 0.252, the
// second 0.708^4, about 0.251. The ends are exact, 0 at b = 0 and 1 at b = 1, so a gem starts on
// the source and finishes on the target.
float GemsAnimationController::Warp(float b) {
    if (b < 0.3f) {
        float t = 2.0f * (0.5f - b);
        return 0.3f * (1.0f - t * t);
    }
    return std::pow((b - 0.3f) * 0.292f / 0.7f + 0.708f, 4.0f);
}

Vec2 GemsAnimationController::CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float c) {
    float c2 = c * c, c3 = c2 * c;
    return (p1 * 2.0f + (p2 - p0) * c + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * c2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * c3) *
           0.5f;
}

void GemsAnimationController::AnimateAndAdd(int amount, std::function<void()> onComplete, bool addToRealData) {
    // This returns before onComplete is stored, so a zero amount never calls it, and a flight
    // already under way carries on.
    if (amount == 0) {
        Log::Info("Trying to animate zero amount");
        return;
    }
    if (_motionControllers.empty()) {
        Log::Info("It's better to init at the start");
        Init();
    }
    GameVisualData* visual = GameLogicUtil::ResolveActiveGameVisualData();
    // A new flight reuses gems still in the air, so their undelivered values are settled here. It
    // must come before ChangeGemCount: syncing afterwards would show the new amount at once, and
    // the landings would then add it again.
    if (_animating && visual) visual->Sync();
    _onComplete = std::move(onComplete);
    _animating = true;
    if (addToRealData)
        if (GameData* data = GameLogicUtil::ResolveActiveGameData()) data->ChangeGemCount(amount);
    int k = std::min(MaxGems, amount);
    Random& random = GameLogicUtil::ResolveRandom();
    Vec2 start = gemsIcon ? LocalCentre(*gemsIcon) : Vec2{};
    Vec2 end = target ? LocalCentre(*target) : start;
    Vec2 endSize = target ? target->sizeDelta : Vec2{80, 80};
    for (int i = 0; i < static_cast<int>(_motionControllers.size()); ++i) {
        MotionController& m = _motionControllers[static_cast<size_t>(i)];
        m._active = i < k;
        // Also runs for slots this flight does not use, hiding gems left over from a larger one.
        if (RectTransform* rect = m.Gem.Get()) rect->GetGameObject().SetActive(false);
        if (!m._active) continue;
        // The last gem takes the division remainder so the shares add up: 25 gems with k = 10 give
        // nine shares of 2 and a last one of 7.
        m._value = i == k - 1 ? amount - (amount / k) * (k - 1) : amount / k;
        m._delay = 0.05f * static_cast<float>(i);
        m._duration = m._delay + random.Range(0.85f, 1.05f);
        m._timeElapsed = 0.0f;
        m._targetSize = endSize;
        m._rotationSpeed = random.Range(120.0f, 240.0f) * (random.Value() < 0.5f ? -1.0f : 1.0f);
        m._rotationOffset = 0.0f;
        m._p1 = start;
        m._p2 = end;
        float phi = random.Range(20.0f, 150.0f) * kPi / 180.0f * (random.Value() < 0.5f ? -1.0f : 1.0f);
        auto rotate = [](Vec2 v, float a) { return Vec2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; };
        auto unit = [](Vec2 v) {
            float len = std::sqrt(v.x * v.x + v.y * v.y);
            return len > 1e-4f ? v * (1.0f / len) : Vec2{0, 1};
        };
        // The opposite angles put both outer points on the same side of the flight line, so the
        // path bows one way instead of forming an S.
        m._p0 = rotate(unit(m._p1 - m._p2) * 1000.0f, phi);
        m._p3 = rotate(unit(m._p2 - m._p1) * 1000.0f, -phi);
        if (RectTransform* rect = m.Gem.Get()) {
            rect->anchoredPosition = start;
            rect->sizeDelta = m._originalSize;
        }
    }
    if (Animator* group = gemsGroup.Get()) group->SetBool("collect", true);
    if (AudioSource* sound = GemCollectedSound.Get()) sound->SetPitch(1.0f);
}

bool GemsAnimationController::MotionController::Step(float dt, GemsAnimationController& owner) {
    if (!_active) return true;
    if (_timeElapsed > _duration) {
        _active = false;
        return true;
    }
    _timeElapsed += dt;
    if (_timeElapsed < _delay) return false;
    RectTransform* rect = Gem.Get();
    // Tested before the missing-rect exit below, so a gem whose object is gone still delivers its
    // value on time.
    if (_timeElapsed > _duration) {
        if (rect) rect->GetGameObject().SetActive(false);
        _active = false;
        owner.OnGemArrived(_value);
        return true;
    }
    if (!rect) return false;
    rect->GetGameObject().SetActive(true);
    float b = std::clamp((_timeElapsed - _delay) / (_duration - _delay), 0.0f, 1.0f);
    float c = Warp(b);
    rect->anchoredPosition = CatmullRom(_p0, _p1, _p2, _p3, c);
    float angle = _rotationOffset + (_timeElapsed - _delay) * _rotationSpeed;
    rect->GetTransform().SetLocalRotation(Quat::Euler(0, 0, angle));
    Vec2 end = _targetSize * owner._targetGemScaleRate;
    float f = std::clamp(c, 0.0f, 1.0f);
    // Blends from last frame's size, not the original, which is why AnimateAndAdd resets sizeDelta
    // for each flight.
    rect->sizeDelta = rect->sizeDelta + (end - rect->sizeDelta) * f;
    // Grows from nothing over the first 15% of the flight and shrinks over the last 15%, down to
    // 0.25 at b = 1, where the gem is hidden.
    float s = b < 0.15f ? b / 0.15f : (b > 0.85f ? 1.0f - (b - 0.85f) / 0.2f : 1.0f);
    rect->GetTransform().SetLocalScale({s, s, 1});
    return false;
}

void GemsAnimationController::OnGemArrived(int value) {
    if (GameVisualData* visual = GameLogicUtil::ResolveActiveGameVisualData()) visual->ChangeGemCount(value);
    if (AudioSource* sound = GemCollectedSound.Get()) sound->PlayOneShot(sound->Clip(), 1.0f);
}

void GemsAnimationController::Update() {
    if (!_animating) return;
    float dt = GetTime().UnscaledDeltaTime();
    bool all = true;
    // Step has to stand left of &&; the other way round, one gem still flying would short-circuit
    // the rest and freeze them for the frame.
    for (MotionController& m : _motionControllers) all = m.Step(dt, *this) && all;
    if (!all) return;
    _animating = false;
    // The callback is moved out and _animating cleared before the call, so it may start another
    // flight without its new callback being wiped.
    if (auto done = std::exchange(_onComplete, {})) done();
}

void GemsAnimationController::Stop() {
    if (!_animating) return;
    _animating = false;
    _onComplete = {};
    for (MotionController& m : _motionControllers) {
        m._active = false;
        if (RectTransform* rect = m.Gem.Get()) rect->GetGameObject().SetActive(false);
    }
    if (GameVisualData* visual = GameLogicUtil::ResolveActiveGameVisualData()) visual->Sync();
}

// Landing and Stop both leave "collect" set, so the group stays in that state until this is
// called.
void GemsAnimationController::RestoreObjects() {
    if (Animator* group = gemsGroup.Get()) group->SetBool("collect", false);
}

}  // namespace df
