/*
 * Answers what the canvas groups around an object allow and how opaque they leave it. The queries
 * share one walk from the object itself up through its parents, each passing a callback that folds
 * a group into its result. Two static registrations set up CanvasGroup with its fields and
 * RectMask without a field list.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/RectMask.h"

namespace df {

namespace {
void DescribeCanvasGroup(FieldList<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)("blocksRaycasts",
                                                                               &CanvasGroup::blocksRaycasts)(
        "ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
const ComponentRegistration<CanvasGroup> kCanvasGroup("CanvasGroup", &DescribeCanvasGroup);
const ComponentRegistration<RectMask> kRectMask("RectMask");

template <typename F>
void ForEachGroup(const GameObject& obj, F&& f) {
    for (const GameObject* g = &obj; g; g = g->ParentObject()) {
        auto* group = g->GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
        // either.
        if (!group || !group->IsActiveAndEnabled()) continue;
        // The stopping group itself still counts: alpha 0.5 here and 0.2 above give 0.5, not 0.1.
        if (!f(*group) || group->ignoreParentGroups) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    bool ok = true;
    // The assigned value is also the callback's answer, so the first false ends the walk and stays
    // the result; with no groups it is true.
    ForEachGroup(obj, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

float CanvasGroup::AlphaOf(const GameObject& obj) {
    float a = 1.0f;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

}  // namespace df
