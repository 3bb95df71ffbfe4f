#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Ball;
class GameObject;

/// A big ball: a pack of ordinary balls rides inside it, in inactive child objects, until it
/// touches the splitting layer or a ball hits it hard near its cutter; then it bursts and the
/// pack rolls on as freshly activated balls.
class BigBall : public Component {
public:
    /// Relative speed above which a ball's hit near the cutter bursts it, units per second.
    float BreakForce = 8.0f;
    /// The cutter near which hits count; without one only the splitting layer bursts it.
    Handle<GameObject> TargetCutter;

    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    /// Lets the pack out and removes the big ball.
    void Burst();

    const std::vector<Handle<Ball>>& Content() const { return _content; }
    static void Describe(FieldList<BigBall>& f);

private:
    Handle<Ball> _ball;
    std::vector<Handle<Ball>> _content;
    bool _burst = false;
};

}  // namespace df
