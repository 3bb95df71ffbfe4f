/*
 * Provides the render device for headless runs: it takes frames without drawing them and has no
 * picture to hand back.
 */
#include "platform/render/RenderDevice.h"

namespace df {

namespace {
class NullRenderDevice final : public RenderDevice {
public:
    bool IsHeadless() const override { return true; }
    void RenderFrame(Scene&, const UiDrawList*, Vec2) override {}
    TexturePtr ReadFrame() override { return nullptr; }
};
}  // namespace

std::unique_ptr<RenderDevice> CreateNullRenderDevice() { return std::make_unique<NullRenderDevice>(); }

}  // namespace df
