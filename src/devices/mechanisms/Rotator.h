#pragma once

#include "devices/mechanisms/KinematicDrive.h"
#include "platform/scene/Component.h"

namespace df {

/// Turns its object clockwise about its own z axis for ever (a mill's sails, a paddle wheel).
class Rotator : public Component {
public:
    /// Degrees per second, clockwise.
    float Speed = 2.0f;
    /// Stands still while a screen covers the level.
    bool StopWhenUiOpened = false;

    Rotator() : _drive(*this) {}
    void Start() override;
    void FixedUpdate() override;
    static void Describe(FieldList<Rotator>& f);

private:
    KinematicDrive _drive;
};

}  // namespace df
