#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"

namespace df {

class Scene;

/// Draws a scene's cameras and the UI. Two implementations: OpenGL 3.3 (a window or offscreen
/// context must be current) and a null one for headless runs that draws nothing.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual bool IsHeadless() const = 0;
    /// Draws every active camera of the scene (render-texture cameras first, then the screen
    /// ones in depth order), the bloom pass, then the UI quads over everything.
    /// drawableSize: the framebuffer in pixels.
    virtual void RenderFrame(Scene& scene, const UiDrawList* ui, Vec2 drawableSize) = 0;
    /// The frame just drawn (call before the buffers are swapped); nullptr when headless.
    virtual TexturePtr ReadFrame() = 0;
};

/// Draws nothing; ReadFrame returns nullptr.
std::unique_ptr<RenderDevice> CreateNullRenderDevice();
/// Needs a current OpenGL 3.3 core context; logs an error and returns nullptr when it is unusable.
std::unique_ptr<RenderDevice> CreateGlRenderDevice();

/// Writes a texture (rows bottom to top) as PNG; false and an error log on failure.
bool WritePng(const Texture& texture, const std::string& path);
/// Loads a PNG (or any format stb_image reads); nullptr and an error log on failure.
TexturePtr LoadPng(const std::string& path);

}  // namespace df
