/*
 * Links a collider to its PhysicsWorld: enabling adds it, disabling or destroying removes it, and
 * field changes are passed on as dirty marks or an immediate rebuild. While _world is null the
 * setters only store their values. Material is the exception to rebuilding, as it is written
 * straight into the live fixtures.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace df {

Collider2D::~Collider2D() {
    // The derived part is already destroyed here, so removal must not call BuildShapes.
    if (_world) _world->RemoveCollider(*this);
}

void Collider2D::OnEnable() { GetScene().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider2D::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider2D::MarkShapeDirty() {
    if (_world) _world->MarkDirty(*this);
}

void Collider2D::MarkPointsDirty() {
    if (_world) _world->MarkDirty(*this, true);
}

void Collider2D::Refresh() {
    if (_world) _world->Rebuild(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    MarkShapeDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == _offset) return;
    _offset = offset;
    MarkShapeDirty();
}

void Collider2D::SetDensity(float density) {
    if (density == _density) return;
    _density = density;
    MarkShapeDirty();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    _material = material;
    for (b2Fixture* f : _fixtures) {
        // Only the fixtures get the clamped values; _material keeps what was passed in.
        f->SetFriction(std::max(0.0f, material.friction));
        f->SetRestitution(std::max(0.0f, material.bounciness));
    }
    // Contacts mix the surfaces when they begin; mix the live ones again.
    for (b2Fixture* f : _fixtures)
        for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
            b2Contact* k = ce->contact;
            // The list holds contacts of the whole body, including those of other colliders on it.
            if (k->GetFixtureA() == f || k->GetFixtureB() == f) {
                k->ResetFriction();
                k->ResetRestitution();
            }
        }
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (b2Fixture* f : _fixtures)
        if (f->GetType() != b2Shape::e_chain && f->TestPoint(ToB2(worldPoint))) return true;
    // A chain has no interior in Box2D, so the collider itself answers for outlines, in body
    // space.
    if (_builtAsOutline && !_fixtures.empty()) {
        b2Body* body = _fixtures.front()->GetBody();
        return OutlineContains(FromB2(body->GetLocalPoint(ToB2(worldPoint))));
    }
    return false;
}

}  // namespace df
