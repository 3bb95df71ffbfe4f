#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Button;

/// A button that the back key (Escape on desktop) presses too: the way a panel or popup is
/// closed without reaching for it.
class EscapableButton : public Component {
public:
    /// The button pressed; empty takes the Button on this object.
    Handle<Button> _button;

    void Awake() override;
    void Update() override;

    static void Describe(FieldList<EscapableButton>& f);
};

}  // namespace df
