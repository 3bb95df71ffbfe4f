#pragma once

#include "platform/core/Math.h"
#include "platform/render/UiDrawList.h"

namespace df {

class Scene;

/// Where the showcase put things, so a test can look for them in the frame.
struct ShowcaseLayout {
    Vec3 ballCenter;
    float ballRadius = 0.0f;
    Color ballLitColor;
    Color skyColor;
    Vec3 sandPoint;  // a point on the sand face, well inside it
    Color panelColor;
};

/// A scene that exercises the renderer: a toon ball resting in a sand dune with its side wall,
/// a glowing trail circling above, a particle fountain, a sun and bloom.
ShowcaseLayout BuildShowcase(Scene& scene);
/// The stand-in UI panel: one coloured quad across the top of the screen.
void FillShowcaseUi(UiDrawList& ui, Vec2 screenSize, const ShowcaseLayout& layout);
/// The panel's rectangle in screen pixels for that screen size.
Rect ShowcasePanelRect(Vec2 screenSize);

}  // namespace df
