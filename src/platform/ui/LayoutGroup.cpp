/*
 * Supplies what concrete layout groups share: choosing the children that take part, finding the
 * size an element wants, and writing a child's rect fields. PreferredSizeOf asks a nested group
 * for its PreferredSize, so a measurement can descend through several levels of groups. Nothing is
 * stored between calls.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"

namespace df {

namespace {
void DescribeLayoutElement(FieldList<LayoutElement>& f) {
    f("ignoreLayout", &LayoutElement::ignoreLayout)("preferredWidth", &LayoutElement::preferredWidth)(
        "preferredHeight", &LayoutElement::preferredHeight);
}
const ComponentRegistration<LayoutElement> kLayoutElement("LayoutElement", &DescribeLayoutElement);
}  // namespace

void Padding::Describe(FieldList<Padding>& f) {
    f("left", &Padding::left)("right", &Padding::right)("top", &Padding::top)("bottom", &Padding::bottom);
}

void LayoutGroup::ForceRebuildLayout() { Canvas::LayoutSubtree(GetGameObject()); }

Vec2 LayoutGroup::PreferredSizeOf(const GameObject& obj) {
    Vec2 size;
    if (auto* rt = obj.GetComponent<RectTransform>()) size = rt->Size();
    // A live group wins over a label on the same object; a disabled one is passed over and the
    // label is tried instead.
    if (auto* group = obj.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        size = group->PreferredSize();
    } else if (auto* label = obj.GetComponent<Label>(); label && label->IsActiveAndEnabled()) {
        size.x = label->PreferredWidth();
        size.y = label->PreferredHeight();
    }
    // Applied last so an override replaces the measured size per axis: a 120 x 30 label with
    // preferredWidth 200 and preferredHeight -1 gives 200 x 30.
    if (auto* e = obj.GetComponent<LayoutElement>(); e && e->IsActiveAndEnabled()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : GetTransform().Children()) {
        GameObject& g = t->GetGameObject();
        if (!g.ActiveInHierarchy()) continue;
        auto* rt = g.GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = g.GetComponent<LayoutElement>(); e && e->IsActiveAndEnabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) {
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    // Anchored y grows upward while y here counts downward, hence the negation. With x 10, y 20, w
    // 100, h 40 and a centred pivot, the pivot lands at (60, -40).
    child.anchoredPosition = {x + child.pivot.x * w, -(y + (1.0f - child.pivot.y) * h)};
}

}  // namespace df
