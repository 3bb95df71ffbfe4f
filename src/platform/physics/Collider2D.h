#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Affine2.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;

namespace df {

template <typename T>
class FieldList;
class PhysicsWorld;
class Rigidbody2D;
struct ShapeList;

/// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its
/// object or its parents; without one it is static. Its shape follows the object's world
/// scale, mirroring included.
class Collider2D : public Component {
public:
    Collider2D() = default;
    ~Collider2D() override;

    /// Triggers report overlaps (OnTrigger*) and push nothing.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Shift of the shape in the object's local space (before scale).
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);
    /// kg per square metre; used by bodies with UseAutoMass.
    float Density() const { return _density; }
    void SetDensity(float density);

    /// The body this collider moves with, or nullptr when it is static.
    Rigidbody2D* AttachedRigidbody() const { return _attached; }
    /// Whether the world point lies inside the shape.
    bool OverlapPoint(Vec2 worldPoint) const;

    /// Re-reads every field into Box2D now (the world also does it before the next step).
    void Refresh();

    /// Registers the fields every collider shares (used by each collider type's Describe).
    template <typename T>
    static void DescribeBase(FieldList<T>& f) {
        f("isTrigger", &Collider2D::_isTrigger)("offset", &Collider2D::_offset)("material", &Collider2D::_material)(
            "density", &Collider2D::_density);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Adds the shapes in body space. localToBody maps the collider's local space (offset
    /// included) into the body; needsArea asks for solid convex pieces instead of outlines
    /// (dynamic bodies and triggers).
    virtual void BuildShapes(const Affine2& localToBody, bool needsArea, ShapeList& out) = 0;
    /// For shapes built as outlines: whether a body-space point lies inside the solid.
    virtual bool OutlineContains(Vec2 /*bodyPoint*/) const { return false; }
    /// The shape changed: rebuild before the next step or query.
    void MarkShapeDirty();
    /// Only the points of an outline changed: chains that came out the same are kept.
    void MarkPointsDirty();

    bool _isTrigger = false;
    Vec2 _offset;
    PhysicsMaterial2D _material;
    float _density = 1.0f;

private:
    friend class PhysicsWorld;
    friend class WorldCallbacks;
    friend class Rigidbody2D;

    PhysicsWorld* _world = nullptr;
    Rigidbody2D* _attached = nullptr;
    b2Body* _ownBody = nullptr;  // static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> _fixtures;
    std::vector<uint64_t> _chainHashes;  // of each fixture, when built as an outline
    Affine2 _localToBody;
    size_t _worldIndex = 0;
    uint32_t _seenVersion = 0;
    int _layer = 0;
    bool _dirty = false;
    bool _pointsOnly = false;  // the pending rebuild is for changed points alone
    bool _builtAsOutline = false;
    int _touchingPairs = 0;  // pairs of the contact set that name this collider
};

}  // namespace df
