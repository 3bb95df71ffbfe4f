#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Ball;

/// Blows the balls inside its capsule trigger along its own y axis, strongest close to the fan
/// and on its axis, with a slow swell of strength. The blades mesh turns once a second.
class BallFan : public Component {
public:
    float Power = 500.0f;
    float FluctuationAmount = 0.4f;
    /// The spinning blades.
    Handle<GameObject> Mesh;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    /// The force the fan puts on a ball at `worldPosition` at game time `time`, newtons.
    Vec2 ForceAt(Vec2 worldPosition, double time) const;
    float Height() const { return height; }
    float Width() const { return width; }
    const std::vector<Handle<Ball>>& BallsInZone() const { return ballsInZone; }

    static void Describe(FieldList<BallFan>& f);

private:
    std::vector<Handle<Ball>> ballsInZone;
    float height = 0.0f;
    float width = 0.0f;
};

}  // namespace df
