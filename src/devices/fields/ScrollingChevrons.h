#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Slides its children along its own -y axis and wraps them round, so a speed strip's chevrons
/// run the way it pushes.
class ScrollingChevrons : public Component {
public:
    /// Units per second.
    float Speed = 2.0f;
    /// The children wrap within [-Length / 2, Length / 2] of local y.
    float Length = 3.0f;

    void Update() override;
    static void Describe(FieldList<ScrollingChevrons>& f);
};

}  // namespace df
