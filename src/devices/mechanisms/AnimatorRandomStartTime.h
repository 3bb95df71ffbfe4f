#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Starts its animation at a random point of its cycle each time it becomes active, so that
/// copies of one device (flags, lamps, mills) do not move in step.
class AnimatorRandomStartTime : public Component {
public:
    void OnEnable() override;
    static void Describe(FieldList<AnimatorRandomStartTime>& f);
};

}  // namespace df
