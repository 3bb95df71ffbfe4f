#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace df {

/// An on/off switch: a click flips isOn; the graphic (a check mark) shows while on.
class Toggle : public Selectable {
public:
    bool isOn = false;
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Start() override { ShowGraphic(); }
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowGraphic();
};

}  // namespace df
