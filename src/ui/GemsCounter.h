#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Label;

/// The gem counter of the reward screens: it shows the displayed copy of the balance, which
/// the flying gems raise one arrival at a time, and bumps when the number changes.
class GemsCounter : public Component {
public:
    Handle<Label> amountText;

    void OnEnable() override;
    void Update() override;
    int Shown() const { return _shown; }

    static void Describe(FieldList<GemsCounter>& f);

private:
    void Refresh(bool bump);
    int _shown = -1;
    float _bump = 0.0f;  // seconds left of the bump
};

}  // namespace df
