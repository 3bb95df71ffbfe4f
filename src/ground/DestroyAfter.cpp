/*
 * Schedules the removal of the component's own object as soon as it starts, with the delay taken
 * from the serialized seconds field.
 */
#include "ground/DestroyAfter.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<DestroyAfter> kDestroyAfter("DestroyAfter", &DestroyAfter::Describe);

void DestroyAfter::Describe(FieldList<DestroyAfter>& f) { f("seconds", &DestroyAfter::seconds); }

void DestroyAfter::Start() { GameObject::Destroy(&GetGameObject(), seconds); }

}  // namespace df
