#pragma once

#include "platform/scene/Component.h"

namespace df {

/// A crate of boards with balls hidden inside. A hard enough knock bursts it: the boards fly
/// apart and the balls tumble out.
class BoxWithBalls : public Component {
public:
    /// Square of the relative speed, (m/s)^2, that a hit must pass to burst the box.
    static constexpr float BreakSpeedSquared = 50.0f;
    /// Upward kick of each board, N*s, drawn from this range.
    static constexpr float LiftMin = 5.0f;
    static constexpr float LiftMax = 6.0f;
    /// Outward kick of each board, N*s.
    static constexpr float Spread = 10.0f;
    /// m/s a flying board is held to.
    static constexpr float MaxBoardSpeed = 7.0f;

    bool Broken() const { return broken; }

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Describe(FieldList<BoxWithBalls>& f);

private:
    Routine Break();

    bool broken = false;
};

}  // namespace df
