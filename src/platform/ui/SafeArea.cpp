/*
 * Fits an element to the safe area by turning the area's pixel edges into anchor fractions of the
 * screen, which assumes the parent rect covers the whole screen.
 */
#include "platform/ui/SafeArea.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/UiSystem.h"

namespace df {

namespace {
const ComponentRegistration<SafeArea> kSafeArea("SafeArea");
}  // namespace

void SafeArea::ApplyLayout() {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) return;
    UiSystem& ui = GetScene().GetSystem<UiSystem>();
    Vec2 screen = ui.ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    Rect safe = ui.SafeArea();
    // On a screen 1000 wide, a safe area from 50 to 950 gives anchors 0.05 and 0.95.
    rt->anchorMin = {safe.x / screen.x, safe.y / screen.y};
    rt->anchorMax = {(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y};
    rt->sizeDelta = {};
    rt->anchoredPosition = {};
}

}  // namespace df
