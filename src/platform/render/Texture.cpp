/*
 * Stores pixels on the CPU and can put off making them. A lazy texture holds a make function and
 * no pixels until an access goes through Ensure, which runs Make and takes over the result.
 * SetPixel leaves the version alone, so callers finish a batch with MarkChanged; Fill does that
 * itself.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include "platform/render/GpuReleaseQueue.h"

namespace df {

Texture::Texture(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _pixels(static_cast<size_t>(_width * _height * 4), 255) {}

std::shared_ptr<Texture> Texture::Lazy(int width, int height, std::function<std::shared_ptr<Texture>()> make) {
    auto tex = std::make_shared<Texture>(1, 1);
    tex->_width = std::max(1, width);
    tex->_height = std::max(1, height);
    tex->_pixels.clear();
    tex->_make = std::move(make);
    return tex;
}

void Texture::Make() {
    auto make = std::move(_make);
    // Cleared before make runs, so that Ensure does not start Make again.
    _make = nullptr;
    std::shared_ptr<Texture> made = make ? make() : nullptr;
    if (!made) {
        // With nothing made, the texture becomes opaque white at the size first asked for.
        _pixels.assign(static_cast<size_t>(_width * _height * 4), 255);
        return;
    }
    filter = made->filter;
    wrap = made->wrap;
    mipmaps = made->mipmaps;
    name = made->name;
    _width = made->_width;
    _height = made->_height;
    // This empties the made texture, so make should return one that nobody else reads.
    _pixels = std::move(made->Pixels());
}

void Texture::SetPixel(int x, int y, Color c) {
    Ensure();
    // Writes outside the image are dropped, whereas GetPixel clamps to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = to8(c.r);
    p[1] = to8(c.g);
    p[2] = to8(c.b);
    p[3] = to8(c.a);
}

Texture::~Texture() { GpuReleaseQueue::Push(GpuReleaseQueue::Kind::Texture, gpuHandle); }

Texture::Texture(const Texture& other) : _width(other._width), _height(other._height) {
    other.Ensure();
    filter = other.filter;
    wrap = other.wrap;
    mipmaps = other.mipmaps;
    name = other.name;
    // Read again because Ensure may have changed the source's size.
    _width = other._width;
    _height = other._height;
    _pixels = other._pixels;
    _version = other._version;
}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    other.Ensure();
    filter = other.filter;
    wrap = other.wrap;
    mipmaps = other.mipmaps;
    name = other.name;
    _width = other._width;
    _height = other._height;
    _pixels = other._pixels;
    // Counts on from its own version, so the renderer notices the new pixels.
    ++_version;
    return *this;
}

Color Texture::GetPixel(int x, int y) const {
    Ensure();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::Fill(Color c) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) SetPixel(x, y, c);
    MarkChanged();
}

}  // namespace df
