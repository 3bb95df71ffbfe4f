#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Rigidbody2D;

/// Bounces balls off along its own y axis at 12 units per second or faster. The centre part of
/// a trampoline dips and springs back when hit; side parts pass their hits on to it.
class Trampoline : public Component {
public:
    /// The part that moves; side parts name it as their vibrationTarget.
    bool centerPart = false;
    Handle<Trampoline> vibrationTarget;

    static constexpr float MinBounceSpeed = 12.0f;
    static constexpr float PhaseSeconds = 0.15f;

    /// Starts a dip of this trampoline unless one is still springing back.
    void TryVibrate();
    /// The velocity a ball arriving at `incoming` (relative to the trampoline) leaves with.
    Vec2 BounceVelocity(Vec2 incoming) const;

    Vec2 DefaultPosition() const { return _defaultPos; }
    Vec2 MaxBottomPosition() const { return _maxBottomPos; }
    Vec2 MaxTopPosition() const { return _maxTopPos; }
    float DownTime() const { return _downTime; }
    float UpTime() const { return _upTime; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    static void Describe(FieldList<Trampoline>& f);

private:
    void Bounce(const Collision2D& collision);

    Vec2 _maxBottomPos;
    Vec2 _maxTopPos;
    Vec2 _defaultPos;
    float _downTime = 0.0f;
    float _upTime = 0.0f;
    Handle<Rigidbody2D> _rigidbody;
    struct Thrown {
        Handle<Rigidbody2D> body;
        int64_t step;  // physics step that threw it
    };
    std::vector<Thrown> _thrown;  // kept on the centre part for the whole bed
};

}  // namespace df
