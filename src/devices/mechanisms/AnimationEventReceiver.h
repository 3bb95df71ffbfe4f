#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

namespace df {

/// Lets an animation call back into its object by number: the animation's event calls
/// TriggerAnimtationEvent(index), which runs entry index of OnTriggered.
class AnimationEventReceiver : public Component {
public:
    std::vector<std::function<void()>> OnTriggered;

    void TriggerAnimtationEvent(int index);
    static void Describe(FieldList<AnimationEventReceiver>& f);
};

}  // namespace df
