#pragma once

#include <memory>
#include <vector>

#include "balls/BallStyle.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/Component.h"

namespace df {

class Ball;
class Material;
class Mesh;

/// A look applied to balls on top of their skin (the VIP effects).
class BallEffect {
public:
    virtual ~BallEffect() = default;
    virtual void ApplyToBall(Ball& ball) = 0;
    virtual void RemoveFromBall(Ball& ball) = 0;
};

/// The scene's ball materials and skins: the colour palette balls draw from, the grey inactive
/// material, and the selected skin.
class BallsMaterialManager : public Component {
public:
    /// The selected ball record of the player's collection (mesh and second material).
    struct SelectedBall {
        std::shared_ptr<Mesh> mesh;
        bool hasSecondMaterial = false;
    };

    std::vector<std::shared_ptr<Material>> ballsMaterials;
    std::shared_ptr<Material> bonusLevelGemMaterial;
    std::shared_ptr<Material> inactiveBallMaterial;
    std::vector<BallStyle> ballStyles;
    std::shared_ptr<Material> ballSecondMaterial;
    /// The surface of liquid balls: nearly frictionless, with no bounce.
    PhysicsMaterial2D LiquidMaterial{0.02f, 0.0f};

    void Awake() override;
    /// Builds the palette, the inactive material and the default skin.
    void Init();
    const BallStyle* GetCurrentBallStyle() const;
    BallEffect* GetCurrentBallEffect() const { return nullptr; }
    /// The bonus gem material in a bonus level, otherwise a random palette material.
    std::shared_ptr<Material> GetMaterialForBall();
    const SelectedBall& SelectedBallRecord() const { return _selected; }

    /// A ball material with the three properties the ball shader reads.
    static std::shared_ptr<Material> MakeBallMaterial(Color light, Color shadow, float curvature);

private:
    SelectedBall _selected;
    int _selectedStyle = 0;
};

}  // namespace df
