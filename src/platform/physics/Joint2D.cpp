/*
 * Manages the life of a Box2D joint behind a component. Enabling registers it with the
 * PhysicsWorld, and TryBuild creates the joint through the subclass's Create once the bodies it
 * needs exist. Changing a shared setting destroys the joint and leaves it pending for another
 * build; disabling or destroying the component removes it from the world.
 */
#include "platform/physics/Joint2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace df {

Joint2D::~Joint2D() { Release(); }

void Joint2D::OnEnable() {
    // Remembers that a body was named, so that losing it later is not mistaken for a joint to the
    // ground.
    if (_connectedBody) _connectedWasSet = true;
    GetScene().GetSystem<PhysicsWorld>().AddJoint(*this);
}

void Joint2D::OnDisable() { Release(); }

void Joint2D::Release() {
    if (_world) _world->RemoveJoint(*this);
}

void Joint2D::MarkDirty() {
    if (!_world) return;
    if (_joint) {
        _world->B2().DestroyJoint(_joint);
        _joint = nullptr;
    }
    _pending = true;
}

void Joint2D::SetConnectedBody(Handle<Rigidbody2D> body) {
    _connectedBody = body;
    // Passing an empty handle clears the flag and so pins the joint to the ground.
    _connectedWasSet = static_cast<bool>(body);
    MarkDirty();
}

void Joint2D::SetAnchor(Vec2 anchor) {
    _anchor = anchor;
    MarkDirty();
}

void Joint2D::SetConnectedAnchor(Vec2 anchor) {
    _connectedAnchor = anchor;
    MarkDirty();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigureConnectedAnchor = on;
    MarkDirty();
}

void Joint2D::SetEnableCollision(bool on) {
    _enableCollision = on;
    MarkDirty();
}

bool Joint2D::TryBuild() {
    if (!_world || _joint) return _joint != nullptr;
    Rigidbody2D* own = nullptr;
    for (const auto& comp : GetGameObject().Components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->_body) {
            // The first Rigidbody2D with a live Box2D body wins.
            own = rb;
            break;
        }
    if (!own) return false;
    Rigidbody2D* other = _connectedBody.Get();
    if (other == own) return false;
    if (other && !other->_body) return false;
    // The connected body is gone; without this check the joint would attach to the ground instead.
    if (!other && _connectedWasSet) return false;

    Transform& t = GetTransform();
    Frame frame;
    frame.bodyB = own->_body;
    frame.bodyA = other ? other->_body : _world->Ground();
    frame.worldAnchorB = t.TransformPoint(Vec3(_anchor, 0.0f)).xy();
    if (_autoConfigureConnectedAnchor) {
        frame.worldAnchorA = frame.worldAnchorB;
        // Overwrites the stored anchor, in the other body's local space or in world space for the
        // ground.
        _connectedAnchor = other ? other->GetTransform().InverseTransformPoint(Vec3(frame.worldAnchorA, 0.0f)).xy()
                                 : frame.worldAnchorA;
    } else {
        frame.worldAnchorA = other ? other->GetTransform().TransformPoint(Vec3(_connectedAnchor, 0.0f)).xy()
                                   : _connectedAnchor;
    }
    Vec3 s = t.LossyScale();
    // One negative axis mirrors; two, as in (-1, -1), are a half turn and give a positive product.
    frame.mirrored = s.x * s.y < 0.0f;
    _mirrored = frame.mirrored;
    _joint = Create(_world->B2(), frame);
    if (_joint) {
        _joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        _pending = false;
    }
    return _joint != nullptr;
}

}  // namespace df
