#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Destroys its object a while after it first becomes active (a puff, a one-shot effect).
class AutoDestroyComponent : public Component {
public:
    /// Seconds.
    float lifetime = 1.0f;

    void Start() override;
    static void Describe(FieldList<AutoDestroyComponent>& f);
};

}  // namespace df
