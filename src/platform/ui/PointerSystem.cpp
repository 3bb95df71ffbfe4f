/*
 * Turns the frame's touches into press, drag, click and release calls on scene components.
 * BeforeUpdate walks the touches: an unknown finger goes through Press, a known one through Move,
 * and an ending one through Release, which runs Move a last time. The per-finger records in
 * _pointers carry the pressed object, the drag target and the drag state from one frame to the
 * next. Objects are held there as handles, so a target destroyed between events reads as null and
 * Send skips it.
 */
#include "platform/ui/PointerSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace df {

PointerSystem::PointerSystem(Scene& scene) : SceneSystem(scene) { scene.GetSystem<InputSystem>(); }

GameObject* PointerSystem::RaycastUi(Vec2 screenPoint) const {
    Graphic* g = GetScene().GetSystem<UiSystem>().Raycast(screenPoint);
    return g ? &g->GetGameObject() : nullptr;
}

GameObject* PointerSystem::Raycast(Vec2 screenPoint, bool* overUi, const std::optional<Vec2>& world) const {
    GameObject* hit = RaycastUi(screenPoint);
    if (overUi) *overUi = hit != nullptr;
    // The world is asked only when no graphic was hit, so UI blocks whatever lies behind it.
    if (!hit && _worldHitTester) hit = _worldHitTester(screenPoint, world);
    return hit;
}

bool PointerSystem::IsPointerOverUi(Vec2 screenPoint) const { return RaycastUi(screenPoint) != nullptr; }

bool PointerSystem::IsOverAnything(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }

// The result points into _pointers, so adding or erasing a record can invalidate it; look the
// finger up again after either.
PointerSystem::Pointer* PointerSystem::Find(int fingerId) {
    auto it = std::find_if(_pointers.begin(), _pointers.end(), [&](const Pointer& p) { return p.fingerId == fingerId; });
    return it == _pointers.end() ? nullptr : &*it;
}

const PointerSystem::Pointer* PointerSystem::Find(int fingerId) const {
    return const_cast<PointerSystem*>(this)->Find(fingerId);
}

GameObject* PointerSystem::PressedObject(int fingerId) const {
    const Pointer* p = Find(fingerId);
    return p ? p->press.Get() : nullptr;
}

bool PointerSystem::IsPressOverUi(int fingerId) const {
    const Pointer* p = Find(fingerId);
    return p && p->overUi;
}

bool PointerSystem::IsPressTaken(int fingerId) const {
    const Pointer* p = Find(fingerId);
    return p && p->taken;
}

GameObject* PointerSystem::HandlerOf(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->ParentObject())
        for (const auto& c : g->Components())
            if (!c->DestroyRequested() && c->IsActiveAndEnabled() && c->WantsPointerEvents()) return g;
    return nullptr;
}

GameObject* PointerSystem::DragHandlerOf(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->ParentObject())
        for (const auto& c : g->Components())
            if (!c->DestroyRequested() && c->IsActiveAndEnabled() && c->WantsPointerEvents() &&
                dynamic_cast<IDragHandler*>(c.get()))
                return g;
    return nullptr;
}

void PointerSystem::Send(GameObject* target, void (Component::*hook)(const PointerEventData&), const PointerEventData& data) {
    if (!target) return;
    // Handles, so a hook that destroys its neighbours does not leave us holding freed memory.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : target->Components()) receivers.emplace_back(c.get());
    for (auto& h : receivers) {
        Component* c = h.Get();
        // Checked again right before each call, because an earlier receiver's hook may have
        // disabled or destroyed this one.
        if (c && !c->DestroyRequested() && c->IsActiveAndEnabled() && c->WantsPointerEvents()) (c->*hook)(data);
    }
}

PointerEventData PointerSystem::MakeData(const Pointer& p, Vec2 position, Vec2 delta) const {
    PointerEventData d;
    d.pointerId = p.fingerId;
    d.position = position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.world = p.world;
    d.pointerPress = p.press.Get();
    d.pointerCurrent = p.hit.Get();
    d.pointerDrag = p.drag.Get();
    d.dragging = p.dragging;
    d.pressOverUi = p.overUi;
    return d;
}

void PointerSystem::Press(const Touch& t) {
    Pointer p;
    p.fingerId = t.fingerId;
    // A touch that began and moved within one frame pressed where it started.
    p.pressPosition = t.position - t.deltaPosition;
    p.lastPosition = p.pressPosition;
    p.world = t.world;
    GameObject* hit = Raycast(p.pressPosition, &p.overUi, p.world);
    p.hit = hit;
    p.press = HandlerOf(hit);
    // Kept as a flag because the handles go null once the object is destroyed. It is set for a hit
    // even when HandlerOf found no receiver.
    p.taken = hit != nullptr;
    // Recorded before the hook runs, so OnPointerDown can already query this finger through
    // PressedObject or IsPressOverUi.
    _pointers.push_back(p);
    Send(p.press.Get(), &Component::OnPointerDown, MakeData(p, p.pressPosition, {}));
}

void PointerSystem::Move(Pointer& p, const Touch& t) {
    const Vec2 position = t.position;
    Vec2 delta = position - p.lastPosition;
    if (delta.x == 0 && delta.y == 0) return;
    p.lastPosition = position;
    if (t.world) p.world = t.world;
    if (!p.dragging) {
        // lastPosition has already advanced here, so movement below the threshold is not saved up.
        // With a threshold of 10 and two moves of 6 in one direction, the drag begins on the
        // second with a delta of 6, not 12.
        if (Vec2::Distance(position, p.pressPosition) < dragThreshold) return;
        p.dragging = true;
        GameObject* dragger = DragHandlerOf(p.hit.Get());
        // Without a drag handler above the pressed object, the press receiver gets the drag. The
        // choice is made once and holds until release.
        p.drag = dragger ? dragger : p.press.Get();
        Send(p.drag.Get(), &Component::OnBeginDrag, MakeData(p, position, delta));
    }
    Send(p.drag.Get(), &Component::OnDrag, MakeData(p, position, delta));
}

void PointerSystem::Release(Pointer& p, const Touch& t, bool canceled) {
    // Delivers the remaining movement first; it can push the finger over the threshold and start a
    // drag, which then rules out the click below.
    Move(p, t);
    const Vec2 position = t.position;
    PointerEventData data = MakeData(p, position, {});
    Send(p.press.Get(), &Component::OnPointerUp, data);
    // The raycast is repeated at the release point and resolved to its handler, so pressing a
    // button's icon and releasing on its background still clicks if both lead to the same handler.
    if (!p.dragging && !canceled && p.press.Get() && HandlerOf(Raycast(position, nullptr, p.world)) == p.press.Get())
        Send(p.press.Get(), &Component::OnPointerClick, data);
    if (p.dragging) Send(p.drag.Get(), &Component::OnEndDrag, data);
}

void PointerSystem::BeforeUpdate() {
    InputSystem* input = GetScene().FindSystem<InputSystem>();
    if (!input) return;
    _touches = input->Touches();
    for (const Touch& t : _touches) {
        bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (!Find(t.fingerId)) {
            // An ending touch is let through even when unknown: a tap that starts and finishes
            // between two frames gets its Press and Release in the same pass.
            if (t.phase != TouchPhase::Began && !ending) continue;  // a finger we never saw go down
            Press(t);
        }
        Pointer* p = Find(t.fingerId);
        if (!p) continue;
        if (ending) {
            // The record is removed before the hooks run, so IsTracking is already false during
            // OnPointerUp, and Release works on a copy that the erase cannot invalidate.
            Pointer copy = *p;
            std::erase_if(_pointers, [&](const Pointer& q) { return q.fingerId == t.fingerId; });
            Release(copy, t, t.phase == TouchPhase::Canceled);
        } else {
            Move(*p, t);
        }
    }
    // Fingers the input no longer reports are released as canceled.
    for (size_t i = 0; i < _pointers.size();) {
        int id = _pointers[i].fingerId;
        if (std::any_of(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == id; })) {
            ++i;
            continue;
        }
        Pointer copy = _pointers[i];
        // Erasing shifts the next record into slot i, so the index stays put on this path.
        _pointers.erase(_pointers.begin() + static_cast<std::ptrdiff_t>(i));
        Touch last;
        last.fingerId = id;
        last.position = copy.lastPosition;
        last.world = copy.world;
        Release(copy, last, true);
    }
}

}  // namespace df
