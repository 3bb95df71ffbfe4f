#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Switches its object off as soon as it first becomes active: a part a template keeps for
/// later (shown again by code or an animation), not for the start.
class AutoOffComponent : public Component {
public:
    void Start() override;
    static void Describe(FieldList<AutoOffComponent>& f);
};

}  // namespace df
