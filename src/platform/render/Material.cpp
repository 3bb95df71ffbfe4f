/*
 * Keeps shader inputs by name in one map per type, and resolves a name through the renderer's
 * overrides before the material. Since the types are separate, a name stored as a vector is not
 * found as a colour.
 */
#include "platform/render/Material.h"

namespace df {

namespace {
template <typename Map>
auto FindIn(const Map& map, const std::string& name) -> std::optional<typename Map::mapped_type> {
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
}
}  // namespace

std::optional<Color> MaterialProperties::FindColor(const std::string& name) const { return FindIn(_colors, name); }
std::optional<float> MaterialProperties::FindFloat(const std::string& name) const { return FindIn(_floats, name); }
std::optional<Vec4> MaterialProperties::FindVector(const std::string& name) const { return FindIn(_vectors, name); }
// A stored null texture looks the same as one that was never set.
TexturePtr MaterialProperties::FindTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

void MaterialProperties::Clear() {
    _colors.clear();
    _floats.clear();
    _vectors.clear();
    _textures.clear();
}

Material::Material(std::string shader, std::string name) : _shader(std::move(shader)), _name(std::move(name)) {}

// Overwrites depthWrite and renderQueue, so custom values for those must be set after this call.
// Depth testing and doubleSided stay as they are.
void Material::SetBlend(BlendMode mode) {
    blend = mode;
    depthWrite = mode == BlendMode::Opaque;
    renderQueue = mode == BlendMode::Opaque ? RenderQueue::Geometry : RenderQueue::Transparent;
}

// The search is per property: an override block that sets only a float still leaves the colour to
// the material.
std::optional<Color> MaterialLookup::FindColor(const std::string& name) const {
    if (overrides)
        if (auto c = overrides->FindColor(name)) return c;
    return material.Properties().FindColor(name);
}

std::optional<float> MaterialLookup::FindFloat(const std::string& name) const {
    if (overrides)
        if (auto v = overrides->FindFloat(name)) return v;
    return material.Properties().FindFloat(name);
}

std::optional<Vec4> MaterialLookup::FindVector(const std::string& name) const {
    if (overrides)
        if (auto v = overrides->FindVector(name)) return v;
    return material.Properties().FindVector(name);
}

// A null texture in the overrides falls through to the material's, so an override can replace a
// texture but not remove it.
TexturePtr MaterialLookup::FindTexture(const std::string& name) const {
    if (overrides)
        if (auto t = overrides->FindTexture(name)) return t;
    return material.Properties().FindTexture(name);
}

}  // namespace df
