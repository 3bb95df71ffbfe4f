/*
 * Lays children out along one axis, with the same code serving rows and columns. Sizes are split
 * into a main axis, where children and gaps add up, and a cross axis, where the largest child
 * counts. The axis number given at construction picks which of x and y, and which of the width and
 * height options, plays each part. Measuring reports the room wanted, while applying works from
 * the rect's actual size and hands out whatever is left over.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace df {

namespace {
template <typename T>
void DescribeGroup(FieldList<T>& f) {
    f("padding", &T::padding)("childAlignment", &T::childAlignment)("spacing", &T::spacing)(
        "childControlWidth", &T::childControlWidth)("childControlHeight", &T::childControlHeight)(
        "childForceExpandWidth", &T::childForceExpandWidth)("childForceExpandHeight", &T::childForceExpandHeight);
}
const ComponentRegistration<HorizontalLayoutGroup> kHorizontal("HorizontalLayoutGroup", &DescribeGroup<HorizontalLayoutGroup>);
const ComponentRegistration<VerticalLayoutGroup> kVertical("VerticalLayoutGroup", &DescribeGroup<VerticalLayoutGroup>);

// Returns a reference so the same helper reads and writes a component; passing 1 - axis reaches
// the other one.
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    bool controlMain = _axis == 0 ? childControlWidth : childControlHeight;
    bool controlCross = _axis == 0 ? childControlHeight : childControlWidth;
    auto kids = LayoutChildren();
    float main = 0, cross = 0;
    for (RectTransform* c : kids) {
        Vec2 pref = PreferredSizeOf(c->GetGameObject());
        Vec2 cur = c->Size();
        main += controlMain ? Axis(pref, _axis) : Axis(cur, _axis);
        cross = std::max(cross, controlCross ? Axis(pref, 1 - _axis) : Axis(cur, 1 - _axis));
    }
    // The guard matters because size() is unsigned: with no children, size() - 1 would wrap to a
    // huge gap count.
    if (!kids.empty()) main += spacing * static_cast<float>(kids.size() - 1);
    Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    Vec2 out;
    Axis(out, _axis) = main + Axis(pad, _axis);
    Axis(out, 1 - _axis) = cross + Axis(pad, 1 - _axis);
    return out;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    auto* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return;
    Vec2 inner = self->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    bool controlMain = _axis == 0 ? childControlWidth : childControlHeight;
    bool controlCross = _axis == 0 ? childControlHeight : childControlWidth;
    bool expandMain = _axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool expandCross = _axis == 0 ? childForceExpandHeight : childForceExpandWidth;
    float alignMain = _axis == 0 ? UiAlign::Horizontal(childAlignment) : UiAlign::FromTop(childAlignment);
    float alignCross = _axis == 0 ? UiAlign::FromTop(childAlignment) : UiAlign::Horizontal(childAlignment);
    float mainInner = Axis(inner, _axis), crossInner = Axis(inner, 1 - _axis);

    // Every child is measured before the first is placed, since the free space depends on the
    // total.
    std::vector<Vec2> sizes;
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* c : kids) {
        Vec2 pref = PreferredSizeOf(c->GetGameObject());
        Vec2 cur = c->Size();
        Vec2 s;
        Axis(s, _axis) = controlMain ? Axis(pref, _axis) : Axis(cur, _axis);
        // Cross expansion only takes effect on a controlled size; a child that keeps its own size
        // is just aligned within the full cross extent.
        Axis(s, 1 - _axis) = controlCross ? (expandCross ? crossInner : Axis(pref, 1 - _axis)) : Axis(cur, 1 - _axis);
        total += Axis(s, _axis);
        sizes.push_back(s);
    }
    float free = mainInner - total;
    // Three children of 100 with gaps of 20 total 340, so an inner size of 400 leaves 60 free and
    // gives each child 20 extra. When the children overflow nothing is shrunk.
    float extra = expandMain && free > 0 ? free / static_cast<float>(kids.size()) : 0.0f;
    // Once the extra has used up the free space there is nothing left to align, so the group
    // starts at 0. Overflowing children start there too and run past the far end.
    float pos = extra > 0 || free <= 0 ? 0.0f : free * alignMain;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = sizes[i];
        float slot = Axis(s, _axis) + extra;
        // A controlled child grows to fill its slot; otherwise it keeps its size and is aligned
        // inside the slot, so a 100 wide child in a slot of 120 moves by up to 20.
        if (controlMain) Axis(s, _axis) = slot;
        float mainPos = pos + (slot - Axis(s, _axis)) * alignMain;
        float crossPos = (crossInner - Axis(s, 1 - _axis)) * alignCross;
        if (_axis == 0) Place(*kids[i], padding.left + mainPos, padding.top + crossPos, s.x, s.y);
        else Place(*kids[i], padding.left + crossPos, padding.top + mainPos, s.x, s.y);
        pos += slot + spacing;
    }
}

}  // namespace df
