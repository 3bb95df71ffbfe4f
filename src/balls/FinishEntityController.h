#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameObject;

namespace Finish {

/// The truck's touch controller: a press on its touch part invokes OnTouch.
class FinishEntityController : public Component {
public:
    Handle<GameObject> entity;
    Event<> OnTouch;

    void ProcessTouch() { OnTouch.Invoke(); }
    /// The truck's reaction when the player finishes the level by tapping it.
    virtual void OnNextLevelForced() = 0;
};

/// The truck: bounces when tapped to finish the level.
class FinishTruckController : public FinishEntityController {
public:
    static constexpr const char* TriggerBounce = "bounce";
    void OnNextLevelForced() override;
    static void Describe(FieldList<FinishTruckController>& f);
};

/// On the truck's touchable part: a press there is a tap on the truck.
class EntityTouchDetector : public Component {
public:
    Handle<FinishEntityController> finishEntityController;
    void OnPointerDown(const PointerEventData& event) override;
    bool WantsPointerEvents() const override { return true; }
    static void Describe(FieldList<EntityTouchDetector>& f);
};

}  // namespace Finish
}  // namespace df
