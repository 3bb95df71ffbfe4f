/*
 * Ties a slider handle to the level camera once per frame. While a pointer is down, the handle's
 * movement and its distance from a neutral point become calls to the camera's Scroll. Otherwise
 * the handle glides back to that point, which follows from the camera's offset from its target.
 * Nothing moves until Start has found the slider and a camera is set.
 */
#include "camera/ScrollLevelSlider.h"

#include <cmath>
#include <limits>

#include "camera/CameraBallFollower.h"
#include "events/BaseEventsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "progress/GameLogicUtil.h"

namespace df {

static const ComponentRegistration<ScrollLevelSlider> kScroll("ScrollLevelSlider", &ScrollLevelSlider::Describe);

void ScrollLevelSlider::Describe(FieldList<ScrollLevelSlider>& f) {
    f("Camera", &ScrollLevelSlider::Camera)("Sensitivity", &ScrollLevelSlider::Sensitivity);
    f("Acceleration", &ScrollLevelSlider::Acceleration)("HoldSpeed", &ScrollLevelSlider::HoldSpeed);
}

void ScrollLevelSlider::Start() {
    _slider = GetGameObject().GetComponent<Slider>();
    _group = GetGameObject().GetComponent<CanvasGroup>();
    if (!_group) _group = GetGameObject().AddComponent<CanvasGroup>();
    if (Slider* s = _slider.Get()) lastPosition = s->Value();
    if (BaseEventsManager* events = GetScene().FindService<BaseEventsManager>(); events && !_subscribed) {
        // _subscribed records that Add really happened, so OnDestroy removes only what was added.
        events->SubscriptionStatusChanged.Add(this, &ScrollLevelSlider::RefreshVisibility);
        _subscribed = true;
    }
    RefreshVisibility();
}

void ScrollLevelSlider::OnDestroy() {
    if (BaseEventsManager* events = GetScene().FindService<BaseEventsManager>(); events && _subscribed)
        events->SubscriptionStatusChanged.Remove(this, &ScrollLevelSlider::RefreshVisibility);
}

void ScrollLevelSlider::RefreshVisibility() {
    // Scrolling is a VIP comfort: the slider exists only while the subscription is active.
    if (CanvasGroup* g = _group.Get()) {
        bool vip = GameLogicUtil::IsSubscriptionActive();
        g->alpha = vip ? 1.0f : 0.0f;
        g->blocksRaycasts = vip;
        g->interactable = vip;
    }
}

void ScrollLevelSlider::OnPointerDown(const PointerEventData&) { mouseDown = true; }
void ScrollLevelSlider::OnPointerUp(const PointerEventData&) { mouseDown = false; }

void ScrollLevelSlider::Update() {
    Slider* slider = _slider.Get();
    CameraBallFollower* cam = Camera.Get();
    if (!slider || !cam) return;
    if (_forceHidden) {
        slider->SetInteractable(false);
        return;
    }
    // The clamp keeps both divisors used for n at 0.05 or more, so neither can be zero.
    neutralPosition = std::clamp(1.0f - cam->GetOffsetFromTarget(), 0.05f, 0.95f);
    float v = slider->Value();
    if (mouseDown) {
        float d = neutralPosition - v;
        // Each side is scaled by its own length: n is 1 at value 0 and -1 at value 1. With neutral
        // 0.75 and the handle at 0.5, d is 0.25 and n is 0.33.
        float n = d < 0.0f ? d / (1.0f - neutralPosition) : d / neutralPosition;
        // The first term follows the drag; the second depends on frame time, so a handle held
        // still away from neutral keeps scrolling.
        cam->Scroll((lastPosition - v) * Sensitivity * (Acceleration * std::fabs(n) + 1.0f) +
                    n * HoldSpeed * GetTime().DeltaTime() * 0.5f);
    } else {
        slider->SetValueWithoutNotify(Mathf::SmoothDamp(v, neutralPosition, velocity, 0.2f,
                                                        std::numeric_limits<float>::infinity(), GetTime().DeltaTime()));
    }
    // Read after the glide, so the next drag does not count the glide as finger movement.
    lastPosition = slider->Value();
    slider->SetInteractable(cam->GetDistanceFromStart() > 10.0f);
}

}  // namespace df
