/*
 * Moves the children in local y by the frame's step and wraps them, leaving x and z alone.
 */
#include "devices/fields/ScrollingChevrons.h"

#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<ScrollingChevrons> kScrollingChevrons("ScrollingChevrons", &ScrollingChevrons::Describe);

void ScrollingChevrons::Describe(FieldList<ScrollingChevrons>& f) {
    f("Speed", &ScrollingChevrons::Speed)("Length", &ScrollingChevrons::Length);
}

void ScrollingChevrons::Update() {
    if (Length <= 0.0f) return;
    float step = Speed * GetTime().DeltaTime();
    for (Transform* child : GetTransform().Children()) {
        Vec3 p = child->LocalPosition();
        // With Length 3, a child at -1.45 that moves 0.1 reaches -1.55; Repeat turns the shifted
        // -0.05 into 2.95, and it reappears at 1.45.
        float y = Mathf::Repeat(p.y - step + 0.5f * Length, Length) - 0.5f * Length;
        child->SetLocalPosition({p.x, y, p.z});
    }
}

}  // namespace df
