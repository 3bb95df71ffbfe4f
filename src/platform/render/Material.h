#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace df {

/// Named shader inputs: colours, floats, vectors and textures ("_Color", "_MainTex", ...).
/// Used by materials and, as per-renderer overrides, by renderers.
class MaterialProperties {
public:
    void SetColor(const std::string& name, Color c) { _colors[name] = c; }
    void SetFloat(const std::string& name, float v) { _floats[name] = v; }
    void SetVector(const std::string& name, Vec4 v) { _vectors[name] = v; }
    void SetTexture(const std::string& name, TexturePtr t) { _textures[name] = std::move(t); }

    std::optional<Color> FindColor(const std::string& name) const;
    std::optional<float> FindFloat(const std::string& name) const;
    std::optional<Vec4> FindVector(const std::string& name) const;
    /// nullptr when not set.
    TexturePtr FindTexture(const std::string& name) const;
    bool HasColor(const std::string& name) const { return _colors.count(name) != 0; }
    bool HasFloat(const std::string& name) const { return _floats.count(name) != 0; }
    bool IsEmpty() const { return _colors.empty() && _floats.empty() && _vectors.empty() && _textures.empty(); }
    void Clear();

private:
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
    std::map<std::string, Vec4> _vectors;
    std::map<std::string, TexturePtr> _textures;
};

/// Per-renderer overrides of material properties; they win over the material's own values.
using MaterialPropertyBlock = MaterialProperties;

enum class BlendMode { Opaque, Alpha, Additive };

/// Queue values: lower draws first. Opaque geometry, then transparent, then overlays.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

/// A shader by name plus its property values and how it blends.
/// Built-in shader names: "Sand", "Wall", "Ball", "Unlit", "Particles".
class Material {
public:
    explicit Material(std::string shader = "Unlit", std::string name = "");

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }
    const std::string& Name() const { return _name; }

    MaterialProperties& Properties() { return _properties; }
    const MaterialProperties& Properties() const { return _properties; }
    // Shorthands for the properties every built-in shader reads.
    void SetColor(const std::string& name, Color c) { _properties.SetColor(name, c); }
    void SetFloat(const std::string& name, float v) { _properties.SetFloat(name, v); }
    void SetVector(const std::string& name, Vec4 v) { _properties.SetVector(name, v); }
    void SetTexture(const std::string& name, TexturePtr t) { _properties.SetTexture(name, std::move(t)); }
    /// "_Color", white when unset.
    Color GetColor() const { return _properties.FindColor("_Color").value_or(Color::White()); }
    void SetColor(Color c) { SetColor("_Color", c); }
    TexturePtr MainTexture() const { return _properties.FindTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

    BlendMode blend = BlendMode::Opaque;
    /// Depth writes; off by default for blended materials (set in SetBlend).
    bool depthWrite = true;
    bool depthTest = true;
    /// Draws back faces too (trails and particles do).
    bool doubleSided = false;
    /// Sets the blend mode with the depth-write and queue defaults that go with it.
    void SetBlend(BlendMode mode);
    /// Draw order; RenderQueue::Geometry for opaque, RenderQueue::Transparent for blended.
    int renderQueue = RenderQueue::Geometry;

private:
    std::string _shader;
    std::string _name;
    MaterialProperties _properties;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A property looked up first in the renderer's overrides, then in the material.
struct MaterialLookup {
    const Material& material;
    const MaterialPropertyBlock* overrides = nullptr;

    std::optional<Color> FindColor(const std::string& name) const;
    std::optional<float> FindFloat(const std::string& name) const;
    std::optional<Vec4> FindVector(const std::string& name) const;
    TexturePtr FindTexture(const std::string& name) const;
};

}  // namespace df
