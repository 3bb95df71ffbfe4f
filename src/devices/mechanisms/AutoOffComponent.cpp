/*
 * Deactivates its own object from Start; nothing in this class turns it on again, so whoever needs
 * the part must activate it.
 */
#include "devices/mechanisms/AutoOffComponent.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<AutoOffComponent> kAutoOff("AutoOffComponent", &AutoOffComponent::Describe);

void AutoOffComponent::Describe(FieldList<AutoOffComponent>&) {}

void AutoOffComponent::Start() { GetGameObject().SetActive(false); }

}  // namespace df
