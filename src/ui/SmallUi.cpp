/*
 * Implements a set of small, independent UI components driven by the scene's lifecycle calls.
 * Fadeout and PanelAppear animate scale and opacity on unscaled time, through a CanvasGroup they
 * add if the object has none. SoundToggle registers itself as a scene service, so that other code
 * can ask it to reapply the volume after a setting changes. The others place or build elements,
 * either once on waking or again on every frame.
 */
#include "ui/SmallUi.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioMixer.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiBuilder.h"
#include "platform/core/Log.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<BackgroundClickHandler> kBackgroundClick("BackgroundClickHandler",
                                                                          &BackgroundClickHandler::Describe);
static const ComponentRegistration<Fadeout> kFadeout("Fadeout", &Fadeout::Describe);
static const ComponentRegistration<UiWorldAttachment> kAttachment("UiWorldAttachment", &UiWorldAttachment::Describe);
static const ComponentRegistration<SoundToggle> kSoundToggle("SoundToggle", &SoundToggle::Describe);
static const ComponentRegistration<ButtonWithPressedContentOffset> kPressedOffset("ButtonWithPressedContentOffset",
                                                                                &ButtonWithPressedContentOffset::Describe);
static const ComponentRegistration<AnchoredPositionConfigurator> kAnchoredConfigurator("AnchoredPositionConfigurator",
                                                                                     &AnchoredPositionConfigurator::Describe);
static const ComponentRegistration<PanelAppear> kPanelAppear("PanelAppear", &PanelAppear::Describe);
static const ComponentRegistration<ScreenCanvas> kScreenCanvas("ScreenCanvas", &ScreenCanvas::Describe);

void BackgroundClickHandler::OnPointerClick(const PointerEventData&) {
    // Calling an empty std::function throws, so a background with no handler ignores the click.
    if (onClick) onClick();
}

void Fadeout::Describe(FieldList<Fadeout>& f) {
    f("duration", &Fadeout::duration)("endScale", &Fadeout::endScale)("endOpacity", &Fadeout::endOpacity);
}

// Remembers the scale and opacity the object starts with; the fade multiplies them, so an object
// at opacity 0.5 fades from 0.5 and not from 1.
void Fadeout::Awake() {
    CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<CanvasGroup>();
    _target = group;
    _timeLeft = duration;
    _referenceScale = GetTransform().LocalScale();
    _referenceAlpha = group->alpha;
}

void Fadeout::Activate(std::function<void()> onComplete) {
    // A call during a running fade is ignored, and its callback is not kept.
    if (_active) return;
    _onComplete = std::move(onComplete);
    _active = true;
}

void Fadeout::Update() {
    if (!_active) return;
    float t = duration > 0.0f ? 1.0f - _timeLeft / duration : 1.0f;
    float e = t * t;  // ease in: slow to leave, quick at the end
    // Halfway through, e is 0.25, so the default end values give a scale of 0.9625 and three
    // quarters of the starting opacity.
    float scale = 1.0f + (endScale - 1.0f) * e;
    GetTransform().SetLocalScale({_referenceScale.x * scale, _referenceScale.y * scale, _referenceScale.z});
    if (CanvasGroup* g = _target.Get()) g->alpha = (1.0f + (endOpacity - 1.0f) * e) * _referenceAlpha;
    // Subtracted after drawing, so the first frame of a fresh fade still shows the starting pose.
    _timeLeft -= GetTime().UnscaledDeltaTime();
    if (_timeLeft <= 0.0f) {
        _timeLeft = 0.0f;
        _active = false;
        // The fade is marked inactive and the member emptied before the call, so the callback may
        // activate it again.
        if (auto done = std::exchange(_onComplete, nullptr)) done();
    }
}

void UiWorldAttachment::Describe(FieldList<UiWorldAttachment>& f) {
    f("WorldAttachPoint", &UiWorldAttachment::WorldAttachPoint);
}

void UiWorldAttachment::Awake() {
    // With no offset left, the anchors alone decide where the element sits.
    if (auto* rt = GetGameObject().GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
}

void UiWorldAttachment::LateUpdate() {
    GameObject* point = WorldAttachPoint.Get();
    Camera* cam = Camera::Main(GetScene());
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (!point || !cam || !rt) return;
    Vec3 v = cam->WorldToViewportPoint(point->GetTransform().Position());
    // Viewport coordinates are fractions of the view, as anchors are of the parent, so they carry
    // over directly: {0.5, 0.5} is the middle. This fits a parent that covers the whole view.
    rt->anchorMin = rt->anchorMax = {v.x, v.y};
}

void SoundToggle::Awake() { GetScene().RegisterService(*this); }

void SoundToggle::Start() {
    // Any value other than 1 counts as switched off. Read before the refresh, which depends on the
    // flag.
    _forcedDisabled = Mavlo::gameConfig()->soundsEnabled != 1;
    RefreshGlobalVolume();
}

void SoundToggle::RefreshGlobalVolume() {
    GameData* data = GameLogicUtil::ResolveActiveGameData();
    // Sound counts as on while there is no game data; the publisher's switch still overrides it
    // below.
    bool on = data ? data->SoundOn() : true;
    AudioMixer::Main().SetFloat("SfxVolume", _forcedDisabled || !on ? AudioMixer::kSilentDb : 0.0f);
}

void ButtonWithPressedContentOffset::Describe(FieldList<ButtonWithPressedContentOffset>& f) {
    f("content", &ButtonWithPressedContentOffset::content)("yOffset", &ButtonWithPressedContentOffset::yOffset);
}

void ButtonWithPressedContentOffset::Awake() {
    if (!content)
        if (Transform* first = GetTransform().GetChild(0)) content = &first->GetGameObject();
    // The resting height is taken once, here. Update works from it on every frame and so
    // overwrites later changes to the content's y.
    if (GameObject* c = content.Get())
        if (auto* rt = c->GetComponent<RectTransform>()) _restY = rt->anchoredPosition.y;
}

void ButtonWithPressedContentOffset::Update() {
    GameObject* c = content.Get();
    auto* rt = c ? c->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Button* button = GetGameObject().GetComponent<Button>();
    // A button that is not interactable does not sink, even while pressed.
    bool down = button && button->IsPressed() && button->IsInteractable();
    // Set from the resting height instead of added to the current one, so the offset cannot pile
    // up: a rest of 4 with the default offset gives -4 while held and 4 after release.
    rt->anchoredPosition.y = _restY + (down ? yOffset : 0.0f);
}

void AnchoredPositionConfigurator::Describe(FieldList<AnchoredPositionConfigurator>& f) {
    f("tabletY", &AnchoredPositionConfigurator::tabletY)("tallY", &AnchoredPositionConfigurator::tallY)(
        "tallAspectEnabled", &AnchoredPositionConfigurator::tallAspectEnabled);
}

// Applied once on waking, so a later change of screen size is not followed. Without a rect, a
// canvas or a positive screen height, the authored position stays.
void AnchoredPositionConfigurator::Awake() {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    Vec2 screen = canvas->ScreenSize();
    if (screen.y <= 0.0f) return;
    rt->anchoredPosition.y = ConfiguredY(screen.x / screen.y, rt->anchoredPosition.y, tabletY, tallY, tallAspectEnabled);
}

float AnchoredPositionConfigurator::ConfiguredY(float aspect, float authoredY, float tablet, float tall, bool tallEnabled) {
    // Tested first, so the tablet height wins over the tall one whatever the flag says.
    if (GameLogicUtil::IsTablet(aspect)) return tablet;
    if (tallEnabled && GameLogicUtil::IsTallAspect(aspect)) return tall;
    return authoredY;
}

void PanelAppear::Describe(FieldList<PanelAppear>& f) { f("duration", &PanelAppear::duration); }

void PanelAppear::Awake() {
    CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>();
    _group = group ? group : GetGameObject().AddComponent<CanvasGroup>();
}

void PanelAppear::OnEnable() {
    _time = 0.0f;
    // Poses the card at its start right away, so it does not appear at full size before the next
    // Update.
    Apply(0.0f);
}

void PanelAppear::Apply(float t) {
    // "back": past 1 a little before settling.
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    float u = t - 1.0f;
    // At t = 0 this is 0, giving a scale of 0.85. At t = 0.5 it is about 1.088, giving about
    // 1.013, and at t = 1 it is exactly 1.
    float back = 1.0f + c3 * u * u * u + c1 * u * u;
    float scale = 0.85f + 0.15f * back;
    GetTransform().SetLocalScale({scale, scale, 1.0f});
    // Opacity runs ahead of the scale and is full from t = 0.625 on.
    if (CanvasGroup* g = _group.Get()) g->alpha = std::clamp(t * 1.6f, 0.0f, 1.0f);
}

void PanelAppear::Update() {
    // A negative time means no animation is running; OnEnable sets it to zero to start one.
    if (_time < 0.0f) return;
    _time += GetTime().UnscaledDeltaTime();
    // Capped at 1 so that the last frame lands on the final pose, however long that frame took.
    float t = duration > 0.0f ? std::min(_time / duration, 1.0f) : 1.0f;
    Apply(t);
    if (t >= 1.0f) _time = -1.0f;
}

void ScreenCanvas::Describe(FieldList<ScreenCanvas>& f) {
    f("panel", &ScreenCanvas::panel)("sortingOrder", &ScreenCanvas::sortingOrder);
}

void ScreenCanvas::Awake() {
    Canvas* canvas = UiBuilder::CreateCanvas(GetScene(), GetGameObject().Name() + " Canvas", {1080, 1920}, 0.5f, sortingOrder);
    RectTransform* safe = UiBuilder::Panel(canvas, UiRect::Fill(), "Safe Area");
    safe->GetGameObject().AddComponent<SafeArea>();
    // The panel goes under the safe area, not directly under the canvas. With no template the
    // error is logged and the empty canvas remains.
    if (const Template* t = panel.Get()) GetScene().Instantiate(*t, &safe->GetTransform());
    else Log::Error("Screen canvas " + GetGameObject().Name() + " has no panel template");
}

}  // namespace df
