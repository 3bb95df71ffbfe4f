#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class CanvasGroup;
class GameObject;

/// A click on a panel's background (outside its card): the way a player closes it by tapping
/// beside it.
class BackgroundClickHandler : public Component {
public:
    std::function<void()> onClick;
    bool WantsPointerEvents() const override { return true; }
    void OnPointerClick(const PointerEventData& e) override;
    static void Describe(FieldList<BackgroundClickHandler>&) {}
};

/// Shrinks and fades its object out once, then calls back (a popup leaving). A second
/// activation completes on its first frame: the time left is not wound back.
class Fadeout : public Component {
public:
    float duration = 0.15f;
    /// Scale and opacity at the end, reached along an ease-in from 1.
    float endScale = 0.85f;
    float endOpacity = 0.0f;

    void Awake() override;
    void Update() override;
    void Activate(std::function<void()> onComplete);
    bool IsActive() const { return _active; }

    static void Describe(FieldList<Fadeout>& f);

private:
    bool _active = false;
    float _timeLeft = 0.0f;
    Handle<CanvasGroup> _target;
    Vec3 _referenceScale{1, 1, 1};
    float _referenceAlpha = 1.0f;
    std::function<void()> _onComplete;
};

/// Keeps a UI element over a point of the level (the complete and next-level buttons over the
/// truck): its anchors follow the point's place in the main camera's view.
class UiWorldAttachment : public Component {
public:
    Handle<GameObject> WorldAttachPoint;

    void Awake() override;
    void LateUpdate() override;
    static void Describe(FieldList<UiWorldAttachment>& f);
};

/// The effects volume: silent when the publisher switched sound off for the build, or when the
/// player turned it off in the settings; otherwise full.
class SoundToggle : public Component {
public:
    void Awake() override;
    void Start() override;
    void RefreshGlobalVolume();
    bool ForcedDisabled() const { return _forcedDisabled; }
    static void Describe(FieldList<SoundToggle>&) {}

private:
    bool _forcedDisabled = false;
};

/// A button whose content (its `content`, else its first child) sinks by `yOffset` while a
/// finger holds it down, so the face looks pressed into its shadow.
class ButtonWithPressedContentOffset : public Component {
public:
    Handle<GameObject> content;
    float yOffset = -8.0f;

    void Awake() override;
    void Update() override;
    static void Describe(FieldList<ButtonWithPressedContentOffset>& f);

private:
    float _restY = 0.0f;
};

/// Moves its element to another height on tablets (wide screens) or, when asked, on tall ones.
class AnchoredPositionConfigurator : public Component {
public:
    float tabletY = 0.0f;
    float tallY = 0.0f;
    bool tallAspectEnabled = false;

    void Awake() override;
    /// The y for a screen of this aspect (width / height).
    static float ConfiguredY(float aspect, float authoredY, float tabletY, float tallY, bool tallAspectEnabled);
    static void Describe(FieldList<AnchoredPositionConfigurator>& f);
};

/// A card that pops in whenever it is switched on: scale 0.85 to 1 overshooting a little, and
/// opacity 0 to 1.
class PanelAppear : public Component {
public:
    float duration = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void Describe(FieldList<PanelAppear>& f);

private:
    void Apply(float t);
    Handle<CanvasGroup> _group;
    float _time = -1.0f;
};

/// A scene's canvas with one panel on it, inside the screen's safe area: the loader and the
/// sand city are each one such panel.
class ScreenCanvas : public Component {
public:
    TemplateRef panel;
    int sortingOrder = 10;

    void Awake() override;
    static void Describe(FieldList<ScreenCanvas>& f);
};

}  // namespace df
