/*
 * Holds a chain's bodies out of the simulation from Awake until the first Update, then compares
 * the two bodies of each joint every frame and breaks the chain at the first joint bent past
 * BreakAngle. Start gathers the joints as handles, so one destroyed in the meantime reads as null
 * and is skipped. A break happens once: it swaps the other joints for new welds, empties the list
 * and schedules the shrinking of the links.
 */
#include "devices/mechanisms/Chain.h"

#include "ground/PlankDestroyer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"
#include "services/TapticManagerWrapper.h"

namespace df {

static const ComponentRegistration<Chain> kChain("Chain", &Chain::Describe);

void Chain::Describe(FieldList<Chain>& f) { f("BreakAngle", &Chain::BreakAngle)("BreakSound", &Chain::BreakSound); }

void Chain::Awake() {
    for (Rigidbody2D* body : GetGameObject().GetComponentsInChildren<Rigidbody2D>(true)) body->SetSimulated(false);
}

void Chain::Start() {
    for (FixedJoint2D* j : GetGameObject().GetComponentsInChildren<FixedJoint2D>(true)) joints.emplace_back(j);
    _watching = true;
}

void Chain::Update() {
    if (!_watching) return;
    // The first update only switches the bodies on; bends are measured from the next one.
    if (!activated) {
        for (Rigidbody2D* body : GetGameObject().GetComponentsInChildren<Rigidbody2D>(true)) body->SetSimulated(true);
        activated = true;
        return;
    }
    for (const Handle<FixedJoint2D>& h : joints) {
        FixedJoint2D* joint = h.Get();
        if (!joint) continue;
        Rigidbody2D* connected = joint->ConnectedBody().Get();
        Rigidbody2D* own = joint->GetGameObject().GetComponent<Rigidbody2D>();
        if (!connected || !own) continue;
        // Read as a signed bend in (-180, 180]: a chain folded back the other way is not strained.
        float r = Mathf::Repeat(connected->Rotation() - own->Rotation(), 360.0f);
        // A difference of 350 becomes -10 and stays below the limit, while 30 exceeds the default
        // of 25.
        if (r > 180.0f) r -= 360.0f;
        if (r > BreakAngle) {
            BreakAt(*joint);
            TapticManagerWrapper::Impact(ImpactFeedback::Medium);
            // BreakAt clears joints, the list this loop walks, so the loop must end here.
            return;
        }
    }
}

void Chain::BreakAt(FixedJoint2D& breaking) {
    std::vector<FixedJoint2D*> linked;
    for (const Handle<FixedJoint2D>& h : joints)
        if (FixedJoint2D* j = h.Get(); j && j->ConnectedBody()) linked.push_back(j);
    // The breaking joint is disabled with the rest, but it alone gets no new weld, and that leaves
    // the gap.
    for (FixedJoint2D* j : linked) j->SetEnabled(false);
    // The pieces either side of the snap fall as they are bent now, each one stiff.
    for (FixedJoint2D* j : linked) {
        if (j == &breaking) continue;
        Rigidbody2D* connected = j->ConnectedBody().Get();
        Rigidbody2D* own = j->GetGameObject().GetComponent<Rigidbody2D>();
        auto* weld = j->GetGameObject().AddComponent<FixedJoint2D>();
        weld->SetConnectedBody(j->ConnectedBody());
        weld->SetAnchor(j->Anchor());
        if (connected) connected->SetLinearDrag(1.0f);
        if (own) own->SetLinearDrag(1.0f);
    }
    for (Transform* child : GetTransform().Children()) {
        GameObject& link = child->GetGameObject();
        PlankDestroyer* plank = link.GetComponent<PlankDestroyer>();
        // Links placed without a PlankDestroyer get one here, since the delayed call below finds
        // what to shrink through that component.
        if (!plank) plank = link.AddComponent<PlankDestroyer>();
        plank->BreakSound = BreakSound;
    }
    joints.clear();
    _watching = false;
    _broken = true;
    if (AudioSource* s = BreakSound.Get()) s->Play();
    Invoke(ShrinkDelay, [this] {
        for (PlankDestroyer* p : GetGameObject().GetComponentsInChildren<PlankDestroyer>()) p->DestroyNicely();
    });
}

}  // namespace df
