// Contact and trigger event delivery of PhysicsWorld.

#include <algorithm>

#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace df {

namespace {

// A collider marked for destruction can still be reached through its handle, so both conditions
// are tested before a handler is given it.
bool Usable(const Collider2D* c) { return c && !c->DestroyRequested(); }

// Shifts the family's Enter bit by the numeric phase, so the Enter, Stay and Exit bits of each
// family must lie next to each other in the order of ContactPhase. A phase of value 2 picks the
// bit two places above Enter.
uint8_t HookBit(bool trigger, ContactPhase phase) {
    uint8_t first = trigger ? ContactHook::TriggerEnter : ContactHook::CollisionEnter;
    return static_cast<uint8_t>(first << static_cast<int>(phase));
}

}  // namespace

// A collider attached to a rigidbody uses that rigidbody's body and only otherwise its own. The
// result can be null, which callers check.
b2Body* PhysicsWorld::BodyOf(const Collider2D& c) { return c._attached ? c._attached->_body : c._ownBody; }

// Joins the hook masks of the collider's object and of the attached rigidbody's object, the same
// two places DeliverSide collects handlers from. Keep the two in step, or events are dropped
// before they reach a handler.
uint8_t PhysicsWorld::SideHooks(const Collider2D& c) {
    const GameObject& g = c.GetGameObject();
    uint8_t m = g.ContactHooks();
    if (const Rigidbody2D* rb = c._attached; rb && &rb->GetGameObject() != &g) m |= rb->GetGameObject().ContactHooks();
    return m;
}

// A side whose collider is gone counts as not listening. One interested side is enough to queue
// the event; DeliverSide then tests each side by itself.
bool PhysicsWorld::Listened(const PairState& p, ContactPhase phase) {
    uint8_t bit = HookBit(p.trigger, phase);
    const Collider2D* a = p.a.Get();
    const Collider2D* b = p.b.Get();
    return (a && (SideHooks(*a) & bit)) || (b && (SideHooks(*b) & bit));
}

// Works in two passes: the walk turns pair states into a list of events, and only then do handlers
// run. Handlers may change the pairs, for instance through DeliverExitsOf, so none may be called
// during the walk.
void PhysicsWorld::DeliverEvents() {
    auto& events = _impl->events;
    events.clear();
    ContactPairs& pairs = _impl->pairs;
    pairs.Walk([&](uint32_t slot) {
        PairState& p = pairs[slot];
        if (p.touching > 0) {
            // A pair gets Enter on the first walk that finds it touching and Stay on later ones.
            ContactPhase phase = p.delivered ? ContactPhase::Stay : ContactPhase::Enter;
            if (Listened(p, phase)) events.push_back({p.a, p.b, p.key, phase, p.trigger, p.enterRelativeVelocity});
            // Set even if nobody listened, so a listener added in mid-contact starts with Stay,
            // not with a late Enter.
            p.delivered = true;
            return true;
        }
        // A pair that no walk has seen touching had no Enter, so it gets no Exit either.
        if (p.delivered && Listened(p, ContactPhase::Exit))
            events.push_back({p.a, p.b, p.key, ContactPhase::Exit, p.trigger, {}});
        // The pair ends here, so both surviving colliders give back their count, which
        // DeliverExitsOf uses for its early return.
        if (Collider2D* a = p.a.Get()) --a->_touchingPairs;
        if (Collider2D* b = p.b.Get()) --b->_touchingPairs;
        return false;
    });
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingContactEvent& e = events[i];
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!Usable(a) || !Usable(b)) continue;
        DeliverSide(*a, *b, e.key, true, static_cast<int>(e.phase), e.trigger, e.relativeVelocity);
        // The handlers of the first side may have destroyed either collider, so the pointers are
        // fetched again from the handles before the second side is served.
        a = e.a.Get();
        b = e.b.Get();
        if (!Usable(a) || !Usable(b)) continue;
        // The stored velocity is as seen from a; b sees the opposite, so (3, 0) becomes (-3, 0).
        DeliverSide(*b, *a, e.key, false, static_cast<int>(e.phase), e.trigger, -e.relativeVelocity);
    }
}

// Ends every live pair of this collider at once and reports the exits. It fills a list of its own
// and leaves _impl->events alone, which DeliverEvents is still reading while handlers run.
void PhysicsWorld::DeliverExitsOf(Collider2D& c) {
    if (c._touchingPairs <= 0) return;
    std::vector<PendingContactEvent> exits;
    ContactPairs& pairs = _impl->pairs;
    for (size_t i = 0; i < pairs.SlotCount(); ++i) {
        auto slot = static_cast<uint32_t>(i);
        PairState& p = pairs[slot];
        if (p.dead || (!(p.a == &c) && !(p.b == &c))) continue;
        if (p.delivered) exits.push_back({p.a, p.b, p.key, ContactPhase::Exit, p.trigger, {}});
        if (Collider2D* a = p.a.Get()) --a->_touchingPairs;
        if (Collider2D* b = p.b.Get()) --b->_touchingPairs;
        // Pairs are killed before any handler runs, so a nested call finds them dead and cannot
        // report the same exit twice.
        pairs.Kill(slot);
    }
    // Orders exits by pair key, so that handlers do not depend on which slots the pairs happened
    // to occupy.
    std::sort(exits.begin(), exits.end(),
              [](const PendingContactEvent& x, const PendingContactEvent& y) { return x.key < y.key; });
    for (const PendingContactEvent& e : exits) {
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!a || !b) continue;
        // Unlike in DeliverEvents, only the receiving side must be usable. The other may already
        // be marked for destruction but must still exist, since it is passed by reference.
        if (Usable(a)) DeliverSide(*a, *b, e.key, true, static_cast<int>(ContactPhase::Exit), e.trigger, {});
        a = e.a.Get();
        b = e.b.Get();
        if (a && Usable(b)) DeliverSide(*b, *a, e.key, false, static_cast<int>(ContactPhase::Exit), e.trigger, {});
    }
}

void PhysicsWorld::DeliverSide(Collider2D& self, Collider2D& other, const PairKey& key, bool selfIsA, int phaseValue,
                               bool trigger, Vec2 relativeVelocity) {
    auto phase = static_cast<ContactPhase>(phaseValue);
    const uint8_t bit = HookBit(trigger, phase);
    if (!(SideHooks(self) & bit)) return;
    Impl& impl = *_impl;
    // Handlers can start another delivery, so each nesting depth has its own reusable list: the
    // outer call walks list 0 while a nested one fills list 1.
    if (impl.targetPool.size() <= static_cast<size_t>(impl.deliveryDepth)) impl.targetPool.emplace_back();
    std::vector<Handle<Component>>& targets = impl.targetPool[static_cast<size_t>(impl.deliveryDepth)];
    // Targets are gathered as handles before the first call, because a handler may add or remove
    // components while the list is being walked.
    targets.clear();
    auto collect = [&](const GameObject& g) {
        for (const auto& comp : g.Components())
            if (comp->ContactHooks() & bit) targets.emplace_back(comp.get());
    };
    collect(self.GetGameObject());
    if (Rigidbody2D* rb = self._attached; rb && &rb->GetGameObject() != &self.GetGameObject())
        collect(rb->GetGameObject());
    if (targets.empty()) return;

    Collision2D collision;
    if (!trigger) {
        // From the handler's view, collider is the other party and otherCollider its own.
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other._attached;
        b2Body* selfBody = BodyOf(self);
        b2Body* otherBody = BodyOf(other);
        // Enter reports the velocity stored with the pair; Stay and Exit take the bodies' current
        // linear velocities, self minus other, or keep the default if a body is missing.
        if (phase == ContactPhase::Enter) {
            collision.relativeVelocity = relativeVelocity;
        } else if (selfBody && otherBody) {
            collision.relativeVelocity = FromB2(selfBody->GetLinearVelocity() - otherBody->GetLinearVelocity());
        }
        if (phase != ContactPhase::Exit) {
            // Points and normal are filled in from the pair's contacts if a handler asks.
            collision._source = this;
            collision._pairA = selfIsA ? key.a : key.b;
            collision._pairB = selfIsA ? key.b : key.a;
        }
    }

    ++impl.deliveryDepth;
    // The references self and other may dangle after a handler returns. The handles are tested
    // first in each round, and only then are the references used.
    Handle<Collider2D> selfHandle(&self);
    Handle<Collider2D> otherHandle(&other);
    for (size_t i = 0; i < targets.size(); ++i) {
        // A handler may have destroyed either collider; an exit still reaches a survivor of a
        // collider that is being destroyed.
        if (!selfHandle || !otherHandle) break;
        if (phase != ContactPhase::Exit && (self.DestroyRequested() || other.DestroyRequested())) break;
        Component* comp = targets[i].Get();
        // An earlier handler may have disabled or destroyed this component, so its state is read
        // just before the call.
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

void PhysicsWorld::FillContacts(const Collision2D& collision) const {
    // _pairA is our own collider's id, _pairB the other's.
    uint64_t selfId = collision._pairA;
    // Pairs are stored with the smaller id first. For own id 7 and other id 3 the key is {3, 7};
    // as 7 is not key.a, self is then taken from p.b.
    PairKey key = selfId < collision._pairB ? PairKey{selfId, collision._pairB} : PairKey{collision._pairB, selfId};
    uint32_t slot = _impl->pairs.Find(key);
    if (slot == ContactPairs::kNone) return;
    const PairState& p = _impl->pairs[slot];
    const Collider2D* self = selfId == key.a ? p.a.Get() : p.b.Get();
    const Collider2D* other = selfId == key.a ? p.b.Get() : p.a.Get();
    // If the pair has vanished or no longer touches, the collision keeps its empty contact list.
    if (!self || !other || p.touching <= 0) return;

    Vec2 sum;
    // Accepts a contact only if its two fixtures belong to exactly these colliders, in either
    // order. The body scan below needs this, since it also meets contacts with others.
    auto add = [&](b2Contact* k) {
        const Collider2D* fa = ColliderOf(k->GetFixtureA());
        const Collider2D* fb = ColliderOf(k->GetFixtureB());
        bool selfIsA = fa == self && fb == other;
        if (!selfIsA && !(fa == other && fb == self)) return;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        Vec2 n = FromB2(wm.normal);
        if (selfIsA) n = -n;  // Box2D's normal points from A to B; ours from the other to us
        // Every matching contact adds its normal, even when the point array is already full.
        // Normals (0, 1) and (1, 0) end up as about (0.71, 0.71).
        sum += n;
        int count = k->GetManifold()->pointCount;
        for (int i = 0; i < count && collision._contactCount < static_cast<int>(collision._contacts.size()); ++i)
            collision._contacts[static_cast<size_t>(collision._contactCount++)] = {FromB2(wm.points[i]), n,
                                                                                 wm.separations[i]};
    };
    if (p.ContactsComplete()) {
        for (int i = 0; i < p.storedCount; ++i) add(p.contacts[static_cast<size_t>(i)]);
    } else if (b2Body* selfBody = BodyOf(*self); selfBody && BodyOf(*other)) {
        // More touching contacts than the pair keeps: search the body's list.
        b2Body* scan = selfBody->GetType() == b2_dynamicBody ? selfBody : BodyOf(*other);
        for (b2ContactEdge* ce = scan->GetContactList(); ce; ce = ce->next)
            if (ce->contact->IsTouching()) add(ce->contact);
    }
    collision._normal = sum.Normalized();
}

void Collision2D::Resolve() const {
    if (!_source) return;
    const PhysicsWorld* source = _source;
    // Cleared before filling, because FillContacts appends points: a second call must find no
    // source and return.
    _source = nullptr;
    source->FillContacts(*this);
}

Collision2D& Collision2D::operator=(const Collision2D& other) {
    if (this == &other) return *this;
    // Resolves the source first, while its pair can still be looked up, so the copy holds finished
    // data and needs no link to the world.
    other.Resolve();
    collider = other.collider;
    otherCollider = other.otherCollider;
    rigidbody = other.rigidbody;
    relativeVelocity = other.relativeVelocity;
    _source = nullptr;
    _pairA = other._pairA;
    _pairB = other._pairB;
    _normal = other._normal;
    _contacts = other._contacts;
    _contactCount = other._contactCount;
    return *this;
}

}  // namespace df
