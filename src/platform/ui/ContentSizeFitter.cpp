/*
 * Sets the width, height or both of an element to the preferred size that LayoutGroup reports for
 * its object; an unconstrained axis keeps its size.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/LayoutGroup.h"

namespace df {

namespace {
void DescribeFitter(FieldList<ContentSizeFitter>& f) {
    f("horizontalFit", &ContentSizeFitter::horizontalFit)("verticalFit", &ContentSizeFitter::verticalFit);
}
const ComponentRegistration<ContentSizeFitter> kFitter("ContentSizeFitter", &DescribeFitter);
}  // namespace

void ContentSizeFitter::ApplyLayout() {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Both axes are measured before either is set, so the new width does not affect the height
    // applied in this pass.
    Vec2 pref = LayoutGroup::PreferredSizeOf(GetGameObject());
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, pref.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, pref.y);
}

}  // namespace df
