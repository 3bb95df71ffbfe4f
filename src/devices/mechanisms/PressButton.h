#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Activatable;
class AudioSource;

/// A button the first ball presses in: it sets off its target and sinks a little, once.
class PressButton : public Component {
public:
    Handle<AudioSource> PushSound;
    Handle<Activatable> Target;

    /// How far the pressed button sinks along its own y axis, units.
    static constexpr float PressDepth = 0.125f;

    void OnCollisionEnter2D(const Collision2D& collision) override;
    bool IsPressed() const { return _pressed; }
    static void Describe(FieldList<PressButton>& f);

private:
    bool _pressed = false;
};

}  // namespace df
