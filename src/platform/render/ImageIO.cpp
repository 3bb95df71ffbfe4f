/*
 * Writes textures to PNG and loads image files into textures, as four 8-bit channels with the
 * bottom row first in memory. The two defines place the stb function bodies in this source file,
 * so no other one should define them.
 */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace df {

bool WritePng(const Texture& texture, const std::string& path) {
    int w = texture.Width(), h = texture.Height();
    // PNG rows run top to bottom.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.c_str(), w, h, 4, texture.Pixels().data(), w * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("Could not write PNG " + path);
        return false;
    }
    return true;
}

TexturePtr LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The flip setting is global to stb, so it is put back right after the call.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for four channels whatever the file holds, which the copy below relies on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!data) {
        Log::Error("Could not load image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, tex->Pixels().begin());
    stbi_image_free(data);
    tex->name = path;
    tex->MarkChanged();
    return tex;
}

}  // namespace df
