#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Object.h"

class b2Joint;
class b2Body;
class b2World;

namespace df {

template <typename T>
class FieldList;
class PhysicsWorld;

/// Base of the 2D joints. Joins the Rigidbody2D on this object to connectedBody (none: the
/// world). Disabling the component switches the joint off; enabling it builds it again from
/// the current poses.
class Joint2D : public Component {
public:
    ~Joint2D() override;

    Handle<Rigidbody2D> ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Handle<Rigidbody2D> body);
    /// In this object's local space (scale and mirroring apply).
    Vec2 Anchor() const { return _anchor; }
    void SetAnchor(Vec2 anchor);
    /// In the connected body's local space, or world space without a connected body.
    Vec2 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vec2 anchor);
    /// When on, the connected anchor is placed where the anchor is when the joint is built.
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool on);
    /// Whether the Box2D joint exists right now.
    bool IsBuilt() const { return _joint != nullptr; }

    template <typename T>
    static void DescribeBase(FieldList<T>& f) {
        f("connectedBody", &Joint2D::_connectedBody)("anchor", &Joint2D::_anchor)("connectedAnchor",
                                                                                  &Joint2D::_connectedAnchor)(
            "autoConfigureConnectedAnchor", &Joint2D::_autoConfigureConnectedAnchor)("enableCollision",
                                                                                     &Joint2D::_enableCollision);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Placement shared by the joint types, all in world space.
    struct Frame {
        b2Body* bodyA;  // connected body or the world's ground
        b2Body* bodyB;  // own body
        Vec2 worldAnchorA;
        Vec2 worldAnchorB;
        bool mirrored;  // the object's world scale flips handedness
    };
    virtual b2Joint* Create(b2World& world, const Frame& frame) = 0;
    /// Sets what every Box2D joint def takes from the frame: the bodies, the anchors in each
    /// body's frame, the current relative angle as the reference, and EnableCollision.
    /// Defined in PhysicsInternal.h, where the Box2D types are complete.
    template <typename Def>
    void FillDef(Def& def, const Frame& frame) const;
    /// Rebuilds the Box2D joint (after a field that Box2D cannot change in place).
    void MarkDirty();

    b2Joint* _joint = nullptr;
    bool _mirrored = false;

private:
    friend class PhysicsWorld;
    friend class WorldCallbacks;
    bool TryBuild();
    void Release();

    Handle<Rigidbody2D> _connectedBody;
    Vec2 _anchor;
    Vec2 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    bool _enableCollision = false;
    PhysicsWorld* _world = nullptr;
    bool _pending = false;
    bool _connectedWasSet = false;  // a connected body that is gone keeps the joint off
};

}  // namespace df
