#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiMath.h"

namespace df {

class Button;
class Canvas;
class Component;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class Label;
class RectTransform;
class Scene;
class ScrollRect;
class Slider;
class Toggle;
class VerticalLayoutGroup;
class GridLayoutGroup;

/// Where an element sits in its parent, described by anchors rather than pixels.
struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};

    /// Covers the parent, inset on every side.
    static UiRect Fill(float inset = 0);
    static UiRect Stretch(float left, float right, float top, float bottom);
    /// A fixed size pinned at a point of the parent (anchor and pivot there): At({0, 1}, ...)
    /// is the top-left corner, At({0.5f, 0.5f}, ...) the centre; offset moves it.
    static UiRect At(Vec2 anchor, Vec2 size, Vec2 offset = {});
    static UiRect Centered(Vec2 size, Vec2 offset = {}) { return At({0.5f, 0.5f}, size, offset); }
    /// Full width, fixed height, along the top or bottom edge.
    static UiRect TopBar(float height, float inset = 0);
    static UiRect BottomBar(float height, float inset = 0);
    void ApplyTo(RectTransform& rt) const;
};

/// The parent of a new element: an object or any component on it.
struct UiParent {
    GameObject* object;
    UiParent(GameObject* g) : object(g) {}
    UiParent(Component* c);
};

/// Code-side construction of panels: each helper makes a child object with a RectTransform and
/// the named component(s) and returns the main component.
class UiBuilder {
public:
    static Canvas* CreateCanvas(Scene& scene, const std::string& name = "Canvas", Vec2 referenceResolution = {1080, 1920},
                                float matchWidthOrHeight = 0.5f, int sortingOrder = 0);
    /// An empty rect (a container).
    static RectTransform* Panel(UiParent parent, const UiRect& rect, const std::string& name = "Panel");
    static df::Image* Image(UiParent parent, const UiRect& rect, Color color = Color::White(), const std::string& name = "Image");
    static Label* Text(UiParent parent, const UiRect& rect, const std::string& text, int fontSize = 36,
                       Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter,
                       const std::string& name = "Text");
    /// A coloured button with a centred child label "Text".
    static df::Button* Button(UiParent parent, const UiRect& rect, const std::string& text, Color background,
                              std::function<void()> onClick = {}, const std::string& name = "Button");
    /// Background, "Fill Area/Fill" and "Handle Slide Area/Handle".
    static df::Slider* Slider(UiParent parent, const UiRect& rect, float minValue, float maxValue, float value,
                              const std::string& name = "Slider");
    /// Background with a "Checkmark" image shown while on.
    static df::Toggle* Toggle(UiParent parent, const UiRect& rect, bool isOn, const std::string& name = "Toggle");
    /// "Viewport" (masked) holding "Content", which grows with its children when a layout
    /// group is added to it. Get the content from ScrollRect::content.
    static ScrollRect* ScrollView(UiParent parent, const UiRect& rect, bool vertical = true, const std::string& name = "Scroll View");
    static VerticalLayoutGroup* VerticalGroup(UiParent parent, const UiRect& rect, float spacing = 0,
                                              const std::string& name = "Vertical Group");
    static HorizontalLayoutGroup* HorizontalGroup(UiParent parent, const UiRect& rect, float spacing = 0,
                                                  const std::string& name = "Horizontal Group");
    static GridLayoutGroup* Grid(UiParent parent, const UiRect& rect, Vec2 cellSize, Vec2 spacing = {},
                                 const std::string& name = "Grid");
};

}  // namespace df
