#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "balls/BallEffects.h"
#include "balls/BallStyle.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/Component.h"

namespace df {

class Ball;
class Material;
class Mesh;

/// The scene's ball looks: the colour palette balls draw from, the grey of waiting balls, the
/// gem material of bonus levels, the skins (indexed by skin id) and the effects (entry 0 is "no
/// effect", entry id + 1 is effect id).
class BallsMaterialManager : public Component {
public:
    /// The selected ball record of the player's collection (mesh and second material).
    struct SelectedBall {
        std::shared_ptr<Mesh> mesh;
        bool hasSecondMaterial = false;
    };
    /// Fills in the skins, effects and second material the game ships (registered by the shell).
    using Content = std::function<void(BallsMaterialManager&)>;

    std::vector<std::shared_ptr<Material>> ballsMaterials;
    std::shared_ptr<Material> bonusLevelGemMaterial;
    std::shared_ptr<Material> inactiveBallMaterial;
    std::vector<BallStyle> ballStyles;
    std::shared_ptr<Material> ballSecondMaterial;
    std::vector<std::shared_ptr<BallEffect>> ballEffects;
    /// The surface of ordinary balls, given back when a ball stops being liquid.
    PhysicsMaterial2D NormalMaterial{0.35f, 0.15f};
    /// The surface of liquid balls: nearly frictionless, with no bounce.
    PhysicsMaterial2D LiquidMaterial{0.02f, 0.0f};

    void Awake() override;
    /// Builds the palette, the inactive and gem materials, then the shipped skins and effects.
    void Init();
    /// The selected skin's style (skin 0 when the selection has none).
    const BallStyle* GetCurrentBallStyle() const;
    /// The selected effect's look, or entry 0 (none) when no effect is selected.
    BallEffect* GetCurrentBallEffect() const;
    /// The bonus gem material in a bonus level, otherwise a random palette material.
    std::shared_ptr<Material> GetMaterialForBall();
    const SelectedBall& SelectedBallRecord() const;

    /// A ball material with the three properties the ball shader reads.
    static std::shared_ptr<Material> MakeBallMaterial(Color light, Color shadow, float curvature);
    static void SetContent(Content content);

    /// Try-on for this run only (a launch flag, the skin sheet): the balls wear this skin or
    /// effect whatever the save says, and the save is left alone. nullopt: the player's choice.
    static void SetPreview(std::optional<int> skin, std::optional<int> effect);

private:
    int SelectedStyleIndex() const;
    mutable SelectedBall _selected;
};

}  // namespace df
