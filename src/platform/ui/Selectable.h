#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

namespace df {

/// Base of the controls: interactable switch, pressed state while a finger holds it, and a
/// colour tint of the target graphic for normal, pressed and disabled.
class Selectable : public Component {
public:
    bool interactable = true;
    /// The graphic tinted; empty uses the Graphic on this object.
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, and every enclosing canvas group allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    void SetInteractable(bool value);

    bool WantsPointerEvents() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { ApplyTint(); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void ApplyTint();
    Graphic* Target() const;

private:
    bool _pressed = false;
    int _pressFinger = -1;
};

}  // namespace df
