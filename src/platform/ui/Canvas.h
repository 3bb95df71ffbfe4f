#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiMath.h"

namespace df {

class GameObject;
class Graphic;
class RectTransform;

/// Projects world positions to screen pixels (the camera implements it; world labels use it).
class IWorldToScreen {
public:
    virtual ~IWorldToScreen() = default;
    /// Screen pixels, origin bottom-left.
    virtual Vec2 WorldToScreen(Vec3 world) const = 0;
    /// False when the point is behind the camera (its label is hidden).
    virtual bool IsInFront(Vec3 /*world*/) const { return true; }
};

/// Root of a UI tree. Its rect covers the screen; in ScaleWithScreenSize mode a canvas unit is
/// a pixel of the reference resolution, blended between width and height by matchWidthOrHeight
/// (0 width, 1 height), so one layout fits 9:16, 9:19.5 and 3:4 screens.
class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    /// Reference screen in pixels for ScaleWithScreenSize.
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    /// Scale factor in ConstantPixelSize mode.
    float constantScale = 1.0f;
    /// Canvases draw in ascending order (higher on top); equal orders draw in creation order.
    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    /// Screen size in pixels: the explicit one if set, else the UI system's (the input's).
    Vec2 ScreenSize() const;
    /// Overrides the screen size for this canvas (tests, off-screen panels); {0,0} clears it.
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas size in canvas units.
    Vec2 Size() const;

    /// Runs every layout controller of the tree (parents first). Raycasts and BuildDrawList
    /// call it themselves.
    void UpdateLayout();
    /// Runs the layout controllers of one subtree (parents first).
    static void LayoutSubtree(GameObject& root);
    /// Appends this canvas's quads, back to front, in tree order (siblings in sibling order).
    void BuildDrawList(UiDrawList& out);
    /// The top-most graphic with raycastTarget under the screen point, honouring canvas groups
    /// and masks; nullptr when none.
    Graphic* Raycast(Vec2 screenPoint);

    /// The projector world labels of this canvas use (wired to the camera by the game).
    void SetWorldToScreen(std::shared_ptr<IWorldToScreen> projector) { _projector = std::move(projector); }
    const IWorldToScreen* WorldToScreen() const { return _projector.get(); }

    /// Creation sequence, for stable ordering between canvases.
    uint64_t Sequence() const { return _sequence; }

private:
    Vec2 _screenSize{};
    std::shared_ptr<IWorldToScreen> _projector;
    uint64_t _sequence = 0;
};

}  // namespace df
