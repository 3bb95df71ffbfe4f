// Contact and trigger event delivery of PhysicsWorld.

#include <algorithm>

#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace df {

namespace {

void CollectTargets(const GameObject& g, std::vector<Handle<Component>>& out) {
    for (const auto& comp : g.Components()) out.emplace_back(comp.get());
}

bool Usable(const Collider2D* c) { return c && !c->DestroyRequested(); }

}  // namespace

b2Body* PhysicsWorld::BodyOf(const Collider2D& c) { return c._attached ? c._attached->_body : c._ownBody; }

void PhysicsWorld::DeliverEvents() {
    auto& events = _impl->events;
    events.clear();
    auto& pairs = _impl->pairs;
    for (auto it = pairs.begin(); it != pairs.end();) {
        PairState& p = it->second;
        if (p.touching > 0) {
            events.push_back({p.a, p.b, p.delivered ? ContactPhase::Stay : ContactPhase::Enter, p.trigger,
                              p.enterRelativeVelocity});
            p.delivered = true;
            ++it;
            continue;
        }
        if (p.delivered) events.push_back({p.a, p.b, ContactPhase::Exit, p.trigger, {}});
        if (Collider2D* a = p.a.Get()) --a->_touchingPairs;
        if (Collider2D* b = p.b.Get()) --b->_touchingPairs;
        it = pairs.erase(it);
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingContactEvent& e = events[i];
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!Usable(a) || !Usable(b)) continue;
        DeliverSide(*a, *b, static_cast<int>(e.phase), e.trigger, e.relativeVelocity);
        a = e.a.Get();
        b = e.b.Get();
        if (!Usable(a) || !Usable(b)) continue;
        DeliverSide(*b, *a, static_cast<int>(e.phase), e.trigger, -e.relativeVelocity);
    }
}

void PhysicsWorld::DeliverExitsOf(Collider2D& c) {
    if (c._touchingPairs <= 0) return;
    std::vector<PendingContactEvent> exits;
    auto& pairs = _impl->pairs;
    for (auto it = pairs.begin(); it != pairs.end();) {
        PairState& p = it->second;
        if (!(p.a == &c) && !(p.b == &c)) {
            ++it;
            continue;
        }
        if (p.delivered) exits.push_back({p.a, p.b, ContactPhase::Exit, p.trigger, {}});
        if (Collider2D* a = p.a.Get()) --a->_touchingPairs;
        if (Collider2D* b = p.b.Get()) --b->_touchingPairs;
        it = pairs.erase(it);
    }
    for (const PendingContactEvent& e : exits) {
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!a || !b) continue;
        if (Usable(a)) DeliverSide(*a, *b, static_cast<int>(ContactPhase::Exit), e.trigger, {});
        a = e.a.Get();
        b = e.b.Get();
        if (a && Usable(b)) DeliverSide(*b, *a, static_cast<int>(ContactPhase::Exit), e.trigger, {});
    }
}

void PhysicsWorld::DeliverSide(Collider2D& self, Collider2D& other, int phaseValue, bool trigger, Vec2 relativeVelocity) {
    auto phase = static_cast<ContactPhase>(phaseValue);
    Impl& impl = *_impl;
    if (impl.targetPool.size() <= static_cast<size_t>(impl.deliveryDepth)) impl.targetPool.emplace_back();
    std::vector<Handle<Component>>& targets = impl.targetPool[static_cast<size_t>(impl.deliveryDepth)];
    targets.clear();
    CollectTargets(self.GetGameObject(), targets);
    if (Rigidbody2D* rb = self._attached; rb && &rb->GetGameObject() != &self.GetGameObject())
        CollectTargets(rb->GetGameObject(), targets);

    Collision2D collision;
    if (!trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other._attached;
        b2Body* selfBody = BodyOf(self);
        b2Body* otherBody = BodyOf(other);
        if (phase == ContactPhase::Enter) {
            collision.relativeVelocity = relativeVelocity;
        } else if (selfBody && otherBody) {
            collision.relativeVelocity = FromB2(selfBody->GetLinearVelocity() - otherBody->GetLinearVelocity());
        }
        if (phase != ContactPhase::Exit && selfBody && otherBody) {
            b2Body* scan = selfBody->GetType() == b2_dynamicBody ? selfBody : otherBody;
            Vec2 sum;
            for (b2ContactEdge* ce = scan->GetContactList(); ce; ce = ce->next) {
                b2Contact* k = ce->contact;
                if (!k->IsTouching()) continue;
                const Collider2D* fa = ColliderOf(k->GetFixtureA());
                const Collider2D* fb = ColliderOf(k->GetFixtureB());
                bool selfIsA = fa == &self && fb == &other;
                if (!selfIsA && !(fa == &other && fb == &self)) continue;
                b2WorldManifold wm;
                k->GetWorldManifold(&wm);
                Vec2 n = FromB2(wm.normal);
                if (selfIsA) n = -n;  // Box2D's normal points from A to B; ours from the other to us
                sum += n;
                int count = k->GetManifold()->pointCount;
                for (int i = 0; i < count && collision.contactCount < static_cast<int>(collision.contacts.size()); ++i)
                    collision.contacts[static_cast<size_t>(collision.contactCount++)] = {FromB2(wm.points[i]), n,
                                                                                       wm.separations[i]};
            }
            collision.normal = sum.Normalized();
        }
    }

    ++impl.deliveryDepth;
    Handle<Collider2D> selfHandle(&self);
    Handle<Collider2D> otherHandle(&other);
    for (size_t i = 0; i < targets.size(); ++i) {
        // A handler may have destroyed either collider; an exit still reaches a survivor of a
        // collider that is being destroyed.
        if (!selfHandle || !otherHandle) break;
        if (phase != ContactPhase::Exit && (self.DestroyRequested() || other.DestroyRequested())) break;
        Component* comp = targets[i].Get();
        if (!comp || comp->DestroyRequested() || !comp->IsActiveAndEnabled()) continue;
        if (trigger) {
            switch (phase) {
                case ContactPhase::Enter: comp->OnTriggerEnter2D(other); break;
                case ContactPhase::Stay: comp->OnTriggerStay2D(other); break;
                case ContactPhase::Exit: comp->OnTriggerExit2D(other); break;
            }
        } else {
            switch (phase) {
                case ContactPhase::Enter: comp->OnCollisionEnter2D(collision); break;
                case ContactPhase::Stay: comp->OnCollisionStay2D(collision); break;
                case ContactPhase::Exit: comp->OnCollisionExit2D(collision); break;
            }
        }
    }
    --impl.deliveryDepth;
}

}  // namespace df
