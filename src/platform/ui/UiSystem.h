#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Sprite.h"

namespace df {

class Canvas;
class Graphic;

/// The scene's UI: its canvases in draw order, the screen and safe area the backend reports,
/// and named sprites that panel templates refer to.
class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene);

    /// Screen size in pixels: explicit when set, else the input system's.
    Vec2 ScreenSize() const;
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }

    /// The safe area in screen pixels (origin bottom-left). Desktop: the whole screen.
    Rect SafeArea() const;
    /// Sets the insets the backend (or a test faking a notch) reports, pixels.
    void SetSafeAreaInsets(float left, float right, float top, float bottom);

    /// Canvases, bottom first.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    /// Every canvas's quads, bottom canvas first.
    void BuildDrawList(UiDrawList& out);
    /// The top-most graphic under the point over all canvases, or nullptr.
    Graphic* Raycast(Vec2 screenPoint);

    void RegisterSprite(const std::string& name, Sprite sprite) { _sprites[name] = std::move(sprite); }
    /// A named sprite; nullptr when unknown.
    const Sprite* FindSprite(const std::string& name) const;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    uint64_t NextSequence() { return ++_sequence; }

private:
    std::vector<Canvas*> _canvases;
    mutable std::map<std::string, Sprite> _sprites;  // FindSprite adds the built-in ones it is asked for
    Vec2 _screenSize{};
    float _insets[4] = {0, 0, 0, 0};  // left, right, top, bottom
    uint64_t _sequence = 0;
};

}  // namespace df
