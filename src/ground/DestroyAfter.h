#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Removes its object a set time after it appeared: effects that play once (an explosion).
class DestroyAfter : public Component {
public:
    /// Seconds of game time.
    float seconds = 1.0f;

    void Start() override;
    static void Describe(FieldList<DestroyAfter>& f);
};

}  // namespace df
