#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace df {

/// Insets its element to the screen's safe area (notches, rounded corners) as the UI system
/// reports it. Put it directly under the canvas; its children lay out inside the safe rect.
class SafeArea : public Component, public UiLayoutController {
public:
    int LayoutPriority() const override { return 0; }
    void ApplyLayout() override;
};

}  // namespace df
