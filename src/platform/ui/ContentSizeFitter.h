#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace df {

/// Sizes its element to the preferred size of its content (a layout group or a label), so a
/// scroll view's content grows with its items.
class ContentSizeFitter : public Component, public UiLayoutController {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    int LayoutPriority() const override { return 1; }
    void ApplyLayout() override;
};

}  // namespace df
