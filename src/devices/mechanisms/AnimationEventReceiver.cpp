#include "devices/mechanisms/AnimationEventReceiver.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<AnimationEventReceiver> kReceiver("AnimationEventReceiver", &AnimationEventReceiver::Describe);

void AnimationEventReceiver::Describe(FieldList<AnimationEventReceiver>&) {}

void AnimationEventReceiver::TriggerAnimtationEvent(int index) {
    if (index < 0 || static_cast<size_t>(index) >= OnTriggered.size()) {
        // An animation that names an entry its object does not have: a content fault, and the
        // animation plays on.
        Log::Error("AnimationEventReceiver on " + GetGameObject().Name() + ": no entry " + std::to_string(index));
        return;
    }
    if (OnTriggered[static_cast<size_t>(index)]) OnTriggered[static_cast<size_t>(index)]();
}

}  // namespace df
