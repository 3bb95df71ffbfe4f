#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace df {

/// A control that raises onClick when a finger presses and releases on it without dragging.
class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    /// Raises onClick as a click would (when interactable).
    void Press();
};

}  // namespace df
