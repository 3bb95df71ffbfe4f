#pragma once

// Box2D glue shared by the physics .cpp files only; public headers never include this.

#include <box2d/box2d.h>

#include <cstdint>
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
    /// Runs of a closed counter-clockwise outline, each a b2ChainShape with the neighbouring
    /// outline points as its ghost vertices: together they collide exactly like one loop, and
    /// a cut rebuilds only the runs it changed.
    struct Chain {
        std::vector<b2Vec2> points;
        b2Vec2 prev{0, 0};
        b2Vec2 next{0, 0};
        /// Of the points and ghosts; equal chains have equal hashes.
        uint64_t hash = 0;
        bool operator==(const Chain& o) const;
    };
    std::vector<Chain> chains;
    void Clear() {
        circles.clear();
        polygons.clear();
        chains.clear();
    }
    /// Adds a convex polygon if Box2D can take it (no slivers, no near duplicate points).
    bool AddPolygon(const std::vector<Vec2>& ccwPoints);
    void AddCircle(Vec2 center, float radius);
    /// Splits a closed counter-clockwise outline (points at least b2_linearSlop apart) into
    /// chains. Where a run ends depends only on the points there, so an outline changed in
    /// one place keeps its other runs exactly as they were.
    void AddOutline(const std::vector<Vec2>& ccwOutline);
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
