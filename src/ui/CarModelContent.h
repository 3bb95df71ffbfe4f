#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class Camera;
class GameObject;
class ParticleSystem;

/// The 3D car of the victory screen and the new-car panel. The models stand on a stage far
/// outside the level, each built from its truck template's drawn parts (body and wheels), and
/// two cameras film them into textures the panels show: the car as it is, and its flat
/// silhouette that the car stand fills.
class CarModelContent : public Component {
public:
    /// Layers only the stage cameras draw.
    static constexpr int CarLayer = 20;
    static constexpr int SilhouetteLayer = 21;
    /// Where the stage stands: far beside any level, so the level camera never sees it.
    static constexpr Vec3 StagePosition{400, 0, 0};

    /// The car templates by car id (the game manager's trucks when empty).
    std::vector<TemplateRef> CarTemplates;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Builds (once) and shows exactly the model of that car id; the cameras start filming.
    void ShowCarModel(int meshId);
    void SetCarVisibility(int carId, bool visible);
    /// Turns the model to a three-quarter view (side) or square to the player.
    void TurnToSide(bool toSide) { _animateToSide = toSide; }
    /// The filler pipe rises under the car (true) or sinks out of the picture (false).
    void SetPipeVisibility(bool appear);
    /// The pipe pours sand (true) or stops pouring; grains in the air finish their flight.
    void SetPipeParticles(bool pouring);
    bool PipeShown() const { return _pipeAppear; }
    bool PipePouring() const;
    void Hide();
    bool IsShowing() const { return _showing; }
    int ShownCar() const { return _shownCar; }
    bool IsCarVisible(int carId) const;

    /// What the stage cameras film (null until the stage is built).
    const TexturePtr& CarTexture() const { return _carTexture; }
    const TexturePtr& SilhouetteTexture() const { return _silhouetteTexture; }

    static void Describe(FieldList<CarModelContent>& f);

private:
    void BuildStage();
    GameObject* BuildModel(int carId);

    Handle<GameObject> _stage;
    Handle<GameObject> _container;
    Handle<Camera> _carCamera;
    Handle<Camera> _silhouetteCamera;
    /// The filler under the car and the grains it pours.
    Handle<GameObject> _pipe;
    Handle<ParticleSystem> _pipeParticles;
    bool _pipeAppear = false;
    std::vector<Handle<GameObject>> _models;       // by car id; empty until first shown
    std::vector<Handle<GameObject>> _silhouettes;  // by car id
    TexturePtr _carTexture;
    TexturePtr _silhouetteTexture;
    Quat _rotationFacing = Quat::Euler(-6, -8, 0);
    Quat _rotationSide = Quat::Euler(-10, -32, 0);
    bool _animateToSide = true;
    bool _showing = false;
    int _shownCar = -1;
};

}  // namespace df
