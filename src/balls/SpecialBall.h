#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class Ball;
class BallsManager;
class GameObject;
class Material;
struct Collision2D;

/// What the balls that hold other balls (big balls, bonus balls, snowballs) share: when a hit
/// bursts them, and the look of the balls they let out.
class SpecialBall {
public:
    /// The physics layer whose objects burst any ball-holding ball they touch.
    static constexpr int SplittingLayer = 23;
    /// Hits count only this close (3D distance) to the ball's cutter.
    static constexpr float CutterReach = 1.6f;

    /// A touch of the splitting layer bursts at any speed; otherwise a hit faster than
    /// `breakForce`, by a ball `isBall` accepts, within reach of `cutter` (none: never).
    static bool HitBursts(const Collision2D& collision, const Component& self, float breakForce, GameObject* cutter,
                          bool (*isBall)(const GameObject& other, const Component& self));
    /// A released ball's material: a random colour of the style when it has colours, else the
    /// bursting ball's own.
    static std::shared_ptr<Material> ContentMaterial(Ball& bursting);
    /// A random direction in the unit disc, from the scene's generator.
    static Vec2 RandomDirection(const Component& self);
    /// Moves `obj` under `parent` (or the root), keeping where it is in the world.
    static void Reparent(GameObject& obj, GameObject* parent);
    /// Plays the burst pop of the scene's ball sounds, when it has them.
    static void PlayPop(const Component& self);
    /// A hit counts when it comes from a ball that rolls freely (the bonus ball and snowball rule).
    static bool IsActiveBall(const GameObject& other, const Component& self);
    /// Lets one held ball out: awake again, under `parent` where it is, at `scale`; an inactive
    /// one is activated in the bursting ball's colours and takes its velocity.
    static void Release(Ball& ball, GameObject* parent, float scale, Ball* bursting, const Component& self);
    /// The swell before a burst: 0.1 s of growing by up to a quarter, then the size it had.
    static Routine Swell(Component& self);
    /// A copy of `splash` where the ball bursts, tinted to the ball's hue.
    static void Splash(const TemplateRef& splash, Ball* bursting, const Component& self);
};

}  // namespace df
