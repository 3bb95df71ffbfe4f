#pragma once

#include "devices/mechanisms/KinematicDrive.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

/// Moves its object at a constant speed for ever (a platform, a cloud, a conveyor's load).
class Mover : public Component {
public:
    /// Axes that Speed is measured along.
    enum class Space { World = 0, Self = 1 };

    Space MoveInSpace = Space::Self;
    /// Units per second along each axis.
    Vec3 Speed;

    Mover() : _drive(*this) {}
    void Start() override;
    void Update() override;
    static void Describe(FieldList<Mover>& f);

private:
    KinematicDrive _drive;
};

}  // namespace df
