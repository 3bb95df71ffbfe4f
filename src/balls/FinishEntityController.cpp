/*
 * Links input and level flow to the finish entity: EntityTouchDetector hands a pointer press to
 * the controller it refers to, and FinishTruckController sets the bounce trigger on its entity's
 * Animator.
 */
#include "balls/FinishEntityController.h"

#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df::Finish {

static const ComponentRegistration<FinishTruckController> kTruck("FinishTruckController", &FinishTruckController::Describe);
static const ComponentRegistration<EntityTouchDetector> kTouch("EntityTouchDetector", &EntityTouchDetector::Describe);

void FinishTruckController::Describe(FieldList<FinishTruckController>& f) { f("entity", &FinishTruckController::entity); }

void FinishTruckController::OnNextLevelForced() {
    // Does nothing when no entity is set or the entity has no Animator.
    if (GameObject* e = entity.Get())
        if (auto* a = e->GetComponent<Animator>()) a->SetTrigger(TriggerBounce);
}

void EntityTouchDetector::Describe(FieldList<EntityTouchDetector>& f) {
    f("finishEntityController", &EntityTouchDetector::finishEntityController);
}

// The event data is not read, so any press delivered here counts, wherever it landed.
void EntityTouchDetector::OnPointerDown(const PointerEventData&) {
    if (FinishEntityController* c = finishEntityController.Get()) c->ProcessTouch();
}

}  // namespace df::Finish
