#pragma once

// Box2D glue shared by the physics .cpp files only; public headers never include this.

#include <box2d/box2d.h>

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Affine2.h"
#include "platform/physics/Joint2D.h"

namespace df {

class Transform;

/// The inverse of a rigid Box2D pose as an affine map.
Affine2 InverseOf(const b2Transform& pose);

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// Pose of a transform in the plane: position and rotation about z (radians).
struct Pose2 {
    Vec2 position;
    float angle = 0.0f;
};
Pose2 PoseOf(const Transform& t);

/// Collects the Box2D shapes a collider wants, in the frame of its body.
struct ShapeList {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    /// Closed outlines for b2ChainShape::CreateLoop, counter-clockwise.
    std::vector<std::vector<b2Vec2>> loops;
    void Clear() {
        circles.clear();
        polygons.clear();
        loops.clear();
    }
    /// Adds a convex polygon if Box2D can take it (no slivers, no near duplicate points).
    bool AddPolygon(const std::vector<Vec2>& ccwPoints);
    void AddCircle(Vec2 center, float radius);
};

template <typename Def>
void Joint2D::FillDef(Def& def, const Frame& frame) const {
    def.bodyA = frame.bodyA;
    def.bodyB = frame.bodyB;
    def.localAnchorA = frame.bodyA->GetLocalPoint(ToB2(frame.worldAnchorA));
    def.localAnchorB = frame.bodyB->GetLocalPoint(ToB2(frame.worldAnchorB));
    def.referenceAngle = frame.bodyB->GetAngle() - frame.bodyA->GetAngle();
    def.collideConnected = EnableCollision();
}

}  // namespace df
