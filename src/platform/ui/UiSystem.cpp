/*
 * Holds a scene's canvases, screen metrics and named sprites. Drawing and hit testing share one
 * order: BuildDrawList walks the sorted canvases forwards and Raycast walks them backwards, so
 * what is painted last is hit first. Canvas pointers are not owned, so a canvas must be removed
 * before it is destroyed.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconAtlas.h"
#include "platform/ui/UiShapes.h"

namespace df {

UiSystem::UiSystem(Scene& scene) : SceneSystem(scene) {}

Vec2 UiSystem::ScreenSize() const {
    if (_screenSize.x > 0 && _screenSize.y > 0) return _screenSize;
    return GetScene().GetSystem<InputSystem>().ScreenSize();
}

// Each size is floored at zero in case the insets exceed the screen. A 1080x1920 screen with
// insets of 100 at the top and 50 at the bottom gives y = 50 and height 1770.
Rect UiSystem::SafeArea() const {
    Vec2 s = ScreenSize();
    float w = std::max(0.0f, s.x - _insets[0] - _insets[1]);
    float h = std::max(0.0f, s.y - _insets[2] - _insets[3]);
    return {_insets[0], _insets[3], w, h};
}

void UiSystem::SetSafeAreaInsets(float left, float right, float top, float bottom) {
    _insets[0] = std::max(0.0f, left);
    _insets[1] = std::max(0.0f, right);
    _insets[2] = std::max(0.0f, top);
    _insets[3] = std::max(0.0f, bottom);
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out = _canvases;
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Canvases with equal sortingOrder fall back to their sequence number, lower ones drawn
        // first.
        return a->Sequence() < b->Sequence();
    });
    return out;
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    for (Canvas* c : CanvasesInDrawOrder()) c->BuildDrawList(out);
}

Graphic* UiSystem::Raycast(Vec2 screenPoint) {
    auto canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = (*it)->Raycast(screenPoint)) return g;
    return nullptr;
}

const Sprite* UiSystem::FindSprite(const std::string& name) const {
    auto it = _sprites.find(name);
    if (it != _sprites.end()) return &it->second;
    // Shapes and icons the engine draws itself are registered on first use.
    std::optional<Sprite> made = UiShapes::Builtin(name);
    // Registered names win, then built-in shapes, then icons.
    if (!made) made = IconAtlas::Find(name);
    if (!made) return nullptr;
    // Map nodes do not move, so the returned pointer survives later insertions.
    return &(_sprites[name] = std::move(*made));
}

void UiSystem::AddCanvas(Canvas* c) {
    if (std::find(_canvases.begin(), _canvases.end(), c) == _canvases.end()) _canvases.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) { std::erase(_canvases, c); }

}  // namespace df
