#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Animator;
class AudioSource;
class CircleCollider2D;
class Collider2D;
class GroundController;

/// A drill bit that waits until something hits it, then falls, boring its own channel through
/// the sand (gravel included) with its dig circles, until it slows to a halt ExplodeIn seconds
/// later. On its way it acts on breakable objects as a blast would.
class SmallDrill : public Component {
public:
    std::vector<Handle<CircleCollider2D>> DigCircles;
    bool DiggingActive = false;
    float RotationSpeed = 1.0f;
    /// Units per second squared; the end phase slows at twice this.
    float FallingAcceleration = 2.0f;
    /// Seconds from the first hit to the end phase.
    float ExplodeIn = 3.0f;
    Handle<GameObject> Mesh;
    /// Grinds while the drill digs (may be none).
    Handle<AudioSource> DigSound;

    /// Units per second the fall never exceeds.
    static constexpr float MaxFallingSpeed = 4.0f;
    /// The end animation's event after which the spent drill is removed.
    static constexpr const char* GoneEvent = "Gone";

    float FallingSpeed() const { return fallingSpeed; }
    bool InEndPhase() const { return DiggingActive && timeToExplode < 0.0f; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    static void Describe(FieldList<SmallDrill>& f);

private:
    void Activate();
    void TouchBreakables();
    float CircleRadius(const CircleCollider2D& c) const;

    Handle<GroundController> levelGroundController;
    Vec3 lastPosition;
    float fallingSpeed = 0.0f;
    float timeToExplode = 0.0f;
    bool _ended = false;
    std::vector<Handle<Collider2D>> _touching;  // breakables inside a dig circle last step
};

}  // namespace df
