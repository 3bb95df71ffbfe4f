#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class CameraBallFollower;
class CanvasGroup;
class Slider;

/// The HUD's vertical slider that lets VIP players scroll the level camera: dragging the handle
/// moves the camera, faster the further it is from the neutral point, and it springs back.
class ScrollLevelSlider : public Component {
public:
    Handle<CameraBallFollower> Camera;
    float Sensitivity = 5.0f;
    float Acceleration = 1.0f;
    float HoldSpeed = 10.0f;

    void SetHidden(bool hidden) { _forceHidden = hidden; }
    bool Hidden() const { return _forceHidden; }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    static void Describe(FieldList<ScrollLevelSlider>& f);

private:
    void RefreshVisibility();
    bool _forceHidden = false;
    Handle<Slider> _slider;
    Handle<CanvasGroup> _group;
    float velocity = 0.0f;
    float lastPosition = 0.0f;
    bool mouseDown = false;
    float neutralPosition = 0.75f;
    bool _subscribed = false;
};

}  // namespace df
