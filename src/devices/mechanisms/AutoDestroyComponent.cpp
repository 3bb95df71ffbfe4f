/*
 * Hands its own object to GameObject::Destroy with lifetime as the delay; lifetime is read once,
 * in Start, so it must be set before then.
 */
#include "devices/mechanisms/AutoDestroyComponent.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<AutoDestroyComponent> kAutoDestroy("AutoDestroyComponent", &AutoDestroyComponent::Describe);

void AutoDestroyComponent::Describe(FieldList<AutoDestroyComponent>& f) { f("lifetime", &AutoDestroyComponent::lifetime); }

void AutoDestroyComponent::Start() { GameObject::Destroy(&GetGameObject(), lifetime); }

}  // namespace df
