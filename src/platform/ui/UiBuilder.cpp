/*
 * Builds UI objects in code. The UiRect factories turn insets, pinned points and bars into
 * anchors, pivot, position and size, and MakeRect creates a child object with those values. Panel,
 * Image and Text are thin layers over it, and the larger controls nest these helpers and then wire
 * the parts together through handles.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace df {

UiRect UiRect::Fill(float inset) { return Stretch(inset, inset, inset, inset); }

UiRect UiRect::Stretch(float left, float right, float top, float bottom) {
    // The anchors span the parent, so size is a difference from the parent's size and position
    // shifts the centre. Stretch(10, 30, 0, 0) in a parent 200 wide gives x = -10 and width -40:
    // 160 wide, from 10 to 170.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f}, {-(left + right), -(top + bottom)}};
}

// Using the anchor as the pivot too makes the element's own corner or centre meet that point of
// the parent, so At({1, 0}, ...) lies inside the bottom right corner.
UiRect UiRect::At(Vec2 anchor, Vec2 size, Vec2 offset) { return {anchor, anchor, anchor, offset, size}; }

// The y axis points up, so the top bar needs a negative offset to move inwards. The inset shifts
// the bar away from its edge; it does not narrow the sides.
UiRect UiRect::TopBar(float height, float inset) { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -inset}, {0, height}}; }

UiRect UiRect::BottomBar(float height, float inset) { return {{0, 0}, {1, 0}, {0.5f, 0}, {0, inset}, {0, height}}; }

void UiRect::ApplyTo(RectTransform& rt) const { rt.Set(anchorMin, anchorMax, pivot, position, size); }

// A null component becomes a null object here, but MakeRect dereferences the object, so building
// needs a real parent.
UiParent::UiParent(Component* c) : object(c ? &c->GetGameObject() : nullptr) {}

namespace {
RectTransform* MakeRect(UiParent parent, const UiRect& rect, const std::string& name) {
    GameObject* go = parent.object->GetScene().CreateObject(name, &parent.object->GetTransform());
    // Copying the parent's layer carries the canvas's UI layer down to the elements built below
    // it.
    go->SetLayer(parent.object->Layer());
    auto* rt = go->AddComponent<RectTransform>();
    rect.ApplyTo(*rt);
    return rt;
}
}  // namespace

Canvas* UiBuilder::CreateCanvas(Scene& scene, const std::string& name, Vec2 referenceResolution, float match, int sortingOrder) {
    GameObject* go = scene.CreateObject(name);
    go->SetLayer(5);  // the UI layer
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = match;
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* UiBuilder::Panel(UiParent parent, const UiRect& rect, const std::string& name) {
    return MakeRect(parent, rect, name);
}

// The type is written df::Image because inside UiBuilder the plain name finds this method; the
// same holds for Button, Slider and Toggle.
df::Image* UiBuilder::Image(UiParent parent, const UiRect& rect, Color color, const std::string& name) {
    auto* img = MakeRect(parent, rect, name)->GetGameObject().AddComponent<df::Image>();
    img->color = color;
    return img;
}

Label* UiBuilder::Text(UiParent parent, const UiRect& rect, const std::string& text, int fontSize, Color color,
                       TextAnchor alignment, const std::string& name) {
    auto* label = MakeRect(parent, rect, name)->GetGameObject().AddComponent<Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

df::Button* UiBuilder::Button(UiParent parent, const UiRect& rect, const std::string& text, Color background,
                              std::function<void()> onClick, const std::string& name) {
    df::Image* bg = Image(parent, rect, background, name);
    GameObject& go = bg->GetGameObject();
    auto* button = go.AddComponent<df::Button>();
    button->targetGraphic = bg;
    if (!text.empty()) Text(&go, UiRect::Fill(), text, 40, Color::Black(), TextAnchor::MiddleCenter, "Text");
    // An empty std::function throws when called, so it is not registered.
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

df::Slider* UiBuilder::Slider(UiParent parent, const UiRect& rect, float minValue, float maxValue, float value,
                              const std::string& name) {
    df::Image* bg = Image(parent, rect, Color::Gray(), name);
    GameObject& go = bg->GetGameObject();
    RectTransform* fillArea = Panel(&go, UiRect::Fill(), "Fill Area");
    // Starts with no width at the left edge and the full height; the slider's ApplyLayout then
    // moves the right anchor to the value.
    df::Image* fill = Image(fillArea, {{0, 0}, {0, 1}, {0, 0.5f}, {}, {0, 0}}, Color::White(), "Fill");
    fill->raycastTarget = false;
    RectTransform* handleArea = Panel(&go, UiRect::Fill(), "Handle Slide Area");
    // The handle is as wide as the slider is high. A rect that stretches vertically can have a
    // size.y of 0 or less, as Fill() does, and then 40 is used.
    float handle = rect.size.y > 0 ? rect.size.y : 40.0f;
    df::Image* knob = Image(handleArea, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {handle, 0}}, Color::White(), "Handle");
    auto* slider = go.AddComponent<df::Slider>();
    slider->targetGraphic = knob;
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->fillRect = fill->GetRectTransform();
    slider->handleRect = knob->GetRectTransform();
    // Must follow the range and the handles, since it clamps and lays out at once. Setting 5 for a
    // 0..10 slider before maxValue would clamp it to the default maximum of 1.
    slider->SetValueWithoutNotify(value);
    return slider;
}

df::Toggle* UiBuilder::Toggle(UiParent parent, const UiRect& rect, bool isOn, const std::string& name) {
    df::Image* bg = Image(parent, rect, Color::White(), name);
    GameObject& go = bg->GetGameObject();
    // The inset is a fifth of the width on every side: a 100 by 100 toggle gets a 60 by 60 mark.
    df::Image* check = Image(&go, UiRect::Fill(rect.size.x * 0.2f), Color::Black(), "Checkmark");
    check->raycastTarget = false;
    auto* toggle = go.AddComponent<df::Toggle>();
    toggle->targetGraphic = bg;
    toggle->graphic = check;
    // Comes after the graphic is assigned, so the mark is shown or hidden right away.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

ScrollRect* UiBuilder::ScrollView(UiParent parent, const UiRect& rect, bool vertical, const std::string& name) {
    df::Image* bg = Image(parent, rect, Color::Clear(), name);
    GameObject& go = bg->GetGameObject();
    RectTransform* viewport = Panel(&go, UiRect::Fill(), "Viewport");
    viewport->GetGameObject().AddComponent<RectMask>();
    // Vertical content is pinned to the top edge at full width, horizontal content to the left
    // edge at full height. The top-left pivot keeps that edge in place while the content grows
    // down or to the right.
    UiRect contentRect = vertical ? UiRect{{0, 1}, {1, 1}, {0, 1}, {}, {0, 0}} : UiRect{{0, 0}, {0, 1}, {0, 1}, {}, {0, 0}};
    RectTransform* content = Panel(viewport, contentRect, "Content");
    auto* fitter = content->GetGameObject().AddComponent<ContentSizeFitter>();
    // Only the scrolling axis is fitted to the content; the other one keeps the viewport's extent
    // through its anchors.
    fitter->horizontalFit = vertical ? ContentSizeFitter::FitMode::Unconstrained : ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = vertical ? ContentSizeFitter::FitMode::PreferredSize : ContentSizeFitter::FitMode::Unconstrained;
    auto* scroll = go.AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->vertical = vertical;
    // Set explicitly because ScrollRect scrolls vertically by default; exactly one axis ends up
    // enabled.
    scroll->horizontal = !vertical;
    return scroll;
}

// Pass the returned group as the parent of further elements to make them its children; UiParent
// accepts any component.
VerticalLayoutGroup* UiBuilder::VerticalGroup(UiParent parent, const UiRect& rect, float spacing, const std::string& name) {
    auto* g = Panel(parent, rect, name)->GetGameObject().AddComponent<VerticalLayoutGroup>();
    g->spacing = spacing;
    return g;
}

HorizontalLayoutGroup* UiBuilder::HorizontalGroup(UiParent parent, const UiRect& rect, float spacing, const std::string& name) {
    auto* g = Panel(parent, rect, name)->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    g->spacing = spacing;
    return g;
}

GridLayoutGroup* UiBuilder::Grid(UiParent parent, const UiRect& rect, Vec2 cellSize, Vec2 spacing, const std::string& name) {
    auto* g = Panel(parent, rect, name)->GetGameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = cellSize;
    g->spacing = spacing;
    return g;
}

}  // namespace df
