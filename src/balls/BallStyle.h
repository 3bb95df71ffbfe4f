#pragma once

#include <memory>
#include <string>
#include <vector>

#include "balls/GameEntity.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace df {

class Ball;
class Material;
class Mesh;

/// One ball skin: mesh, plain coloured or textured, textures and trail colours.
class BallStyle : public EntityStyle<Ball> {
public:
    enum class Type : uint8_t { Colored = 0, Textured = 1 };

    std::string name;
    std::shared_ptr<Mesh> mesh;
    TexturePtr sprite;
    Type type = Type::Colored;
    std::vector<std::shared_ptr<Material>> colorMaterials;
    std::shared_ptr<Material> textureMaterial;
    TexturePtr activeTexture;
    TexturePtr inactiveTexture;
    Vec3 rotationMin{0, 0, 0};
    Vec3 rotationMax{360, 360, 360};
    std::vector<Color> texturedTrailColors;
    /// The skin's paint (stripes, a face, a planet): drawn over the ball's own colour where its
    /// alpha says, on every ball that wears the skin's mesh. Textured medium balls show
    /// activeTexture in its place.
    TexturePtr pattern;
};

}  // namespace df
