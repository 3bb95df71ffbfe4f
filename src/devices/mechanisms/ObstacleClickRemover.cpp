/*
 * Reacts to the press itself rather than the release, and destroys the whole game object along
 * with its collider, not just this component.
 */
#include "devices/mechanisms/ObstacleClickRemover.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<ObstacleClickRemover> kRemover("ObstacleClickRemover", &ObstacleClickRemover::Describe);

void ObstacleClickRemover::Describe(FieldList<ObstacleClickRemover>&) {}

void ObstacleClickRemover::OnPointerDown(const PointerEventData&) { GameObject::Destroy(&GetGameObject()); }

}  // namespace df
