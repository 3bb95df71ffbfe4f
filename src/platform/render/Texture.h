#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace df {

/// An RGBA8 image kept on the CPU; the renderer uploads it (again when Version changes).
/// Made in code (sand grain, strata, ball shading, rasterised text) or loaded from PNG.
class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Clamp, Repeat };

    Texture(int width, int height);
    /// A texture of that size whose pixels (with filter, wrap, mipmaps and name) come from make
    /// when they are first read: a texture that is never drawn (headless play) is never made.
    static std::shared_ptr<Texture> Lazy(int width, int height, std::function<std::shared_ptr<Texture>()> make);
    ~Texture();
    /// Copies take the pixels, not the GPU copy.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Rows bottom to top, 4 bytes per pixel.
    std::vector<uint8_t>& Pixels() {
        Ensure();
        return _pixels;
    }
    const std::vector<uint8_t>& Pixels() const {
        Ensure();
        return _pixels;
    }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    /// Call after changing pixels so the renderer uploads them again.
    void MarkChanged() { ++_version; }
    uint32_t Version() const { return _version; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;
    std::string name;

    /// Renderer-side handle; owned by the render backend.
    uint32_t gpuHandle = 0;
    uint32_t gpuVersion = 0;

private:
    void Ensure() const {
        if (_make) const_cast<Texture*>(this)->Make();
    }
    void Make();

    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    std::function<std::shared_ptr<Texture>()> _make;
    uint32_t _version = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace df
