/*
 * Builds a small stage in the scene on first use and films one car on it with two cameras, one for
 * the lit model and one for its white silhouette. ShowCarModel is the entry point: it makes the
 * stage, builds the wanted car if its slot is empty, and switches on that car and both cameras.
 * Update then turns the container and slides the filler pipe, but only while _showing is set. Hide
 * switches everything off and keeps the stage and models for the next showing. Models and
 * silhouettes are stored in two lists indexed by car id.
 */
#include "ui/CarModelContent.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "progress/CarsData.h"

namespace df {

static const ComponentRegistration<CarModelContent> kCarModel("CarModelContent", &CarModelContent::Describe);

void CarModelContent::Describe(FieldList<CarModelContent>& f) { f("CarTemplates", &CarModelContent::CarTemplates); }

namespace {
// Filmed at twice the size it is shown, so the edges stay smooth without multisampling.
constexpr int kFilmWidth = 1024, kFilmHeight = 512;
// The filler's mouth under the car, and where it waits out of the picture.
constexpr float kPipeShownY = -0.8f, kPipeHiddenY = -4.2f;
// Seconds for the pipe to rise or sink most of the way.
constexpr float kPipeSpeed = 7.0f;

/// The same shape in plain white: the silhouette camera films it through a flat material.
std::shared_ptr<Mesh> FlatCopy(const Mesh& mesh) {
    // Only positions, normals and triangles are copied; no other vertex data of the source is
    // carried over. The source itself is left untouched, as the lit model shares it.
    auto flat = std::make_shared<Mesh>();
    flat->vertices = mesh.vertices;
    flat->normals = mesh.normals;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) flat->SetTriangles(mesh.GetTriangles(s), s);
    flat->MarkChanged();
    return flat;
}
}  // namespace

// Registered as a service so that other code can find it through the scene. The stage itself waits
// for the first ShowCarModel.
void CarModelContent::Awake() { GetScene().RegisterService(*this); }

void CarModelContent::BuildStage() {
    // The stage handle doubles as the "already built" mark.
    if (_stage) return;
    Scene& scene = GetScene();
    GameObject* stage = scene.CreateObject("Car Stage");
    stage->GetTransform().SetPosition(StagePosition);
    _stage = stage;
    GameObject* container = scene.CreateObject("Container", &stage->GetTransform());
    container->GetTransform().SetLocalRotation(_rotationSide);
    _container = container;
    // Both cameras come from the same lambda with the same position, tilt and lens, so the
    // silhouette lies exactly over the car. They differ only in name, layer and target texture.
    auto makeCamera = [&](const char* name, int layer, TexturePtr& texture) {
        GameObject* object = scene.CreateObject(name, &stage->GetTransform());
        object->GetTransform().SetLocalPosition({0, 0.4f, -7.8f});
        object->GetTransform().SetLocalRotation(Quat::Euler(3, 0, 0));
        auto* cam = object->AddComponent<Camera>();
        cam->fieldOfView = 28.0f;
        cam->nearClipPlane = 1.0f;
        cam->farClipPlane = 30.0f;
        cam->clearFlags = Camera::ClearFlags::Color;
        // Cleared to transparent black, so the film is see-through wherever no car is drawn.
        cam->backgroundColor = {0, 0, 0, 0};
        // The mask has one bit per layer: CarLayer 20 gives bit 20 alone, so this camera never
        // films the silhouette.
        cam->cullingMask = 1u << layer;
        // Its white film is laid out only when something reads it: a headless play never does.
        texture = Texture::Lazy(kFilmWidth, kFilmHeight, [] { return TexturePtr(); });
        texture->name = name;
        cam->targetTexture = texture;
        // Off until ShowCarModel, so an unused stage is not filmed.
        object->SetActive(false);
        return cam;
    };
    _carCamera = makeCamera("Car Camera", CarLayer, _carTexture);
    _silhouetteCamera = makeCamera("Silhouette Camera", SilhouetteLayer, _silhouetteTexture);
    // Sized once to CarsAmount with empty handles; ShowCarModel indexes these lists after checking
    // the id against the same constant.
    _models.resize(CarsData::CarsAmount);
    _silhouettes.resize(CarsData::CarsAmount);

    // The filler stands still while the car turns above it; only the car camera films it, so
    // it pours over the silhouette without ever becoming part of the car's shape.
    GameObject* pipe = scene.CreateObject("Filler Pipe", &stage->GetTransform());
    pipe->SetLayer(CarLayer);
    pipe->GetTransform().SetLocalPosition({0, kPipeHiddenY, 0.5f});
    pipe->GetTransform().SetLocalRotation(Quat::Euler(-12, 0, 0));
    pipe->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto* pipeRenderer = pipe->AddComponent<MeshRenderer>();
    pipeRenderer->mesh = RenderLibrary::FindMesh("Filler Pipe");
    pipeRenderer->SetMaterial(RenderLibrary::FindMaterial("Toon"));
    _pipe = pipe;
    // A child of the pipe, so the mouth moves up and down with it.
    GameObject* mouth = scene.CreateObject("Pipe Particles", &pipe->GetTransform());
    mouth->SetLayer(CarLayer);
    mouth->GetTransform().SetLocalPosition({0, 0.05f, 0});
    auto* grains = mouth->AddComponent<ParticleSystem>();
    // Cheap on purpose: a few dozen grains at most.
    grains->playOnAwake = false;
    grains->emissionRate = 80.0f;
    grains->maxParticles = 70;
    grains->startLifetime = {0.5f, 0.7f};
    grains->startSpeed = {3.0f, 4.2f};
    grains->startSize = {0.16f, 0.28f};
    grains->endSizeScale = 0.5f;
    grains->gravityModifier = 0.35f;
    grains->coneAngle = 16.0f;
    grains->shapeRadius = 0.12f;
    // Sand gold: it reads over the cream of the empty silhouette and the teal of the filled one.
    grains->startColorMin = Color::Hex(0xffc93c);
    grains->startColorMax = Color::Hex(0xffe7a8);
    auto grainMaterial = std::make_shared<Material>("Particles", "Filler Grains");
    // Alpha, not additive: the film keeps alpha, and added light would vanish on its clear black.
    grainMaterial->SetBlend(BlendMode::Alpha);
    grainMaterial->doubleSided = true;
    grains->materials = {grainMaterial};
    _pipeParticles = grains;
    pipe->SetActive(false);
}

void CarModelContent::SetPipeVisibility(bool appear) {
    _pipeAppear = appear;
    // Only rising is handled here. A sinking pipe has to stay active so that Update can slide it
    // down, and Update switches it off at the bottom.
    if (GameObject* pipe = _pipe.Get(); pipe && appear) pipe->SetActive(true);
}

void CarModelContent::SetPipeParticles(bool pouring) {
    ParticleSystem* grains = _pipeParticles.Get();
    if (!grains) return;
    if (pouring) grains->Play();
    else grains->Stop();
}

bool CarModelContent::PipePouring() const {
    ParticleSystem* grains = _pipeParticles.Get();
    return grains && grains->IsPlaying();
}

GameObject* CarModelContent::BuildModel(int carId) {
    // A local copy, so the fallback to the game manager's trucks does not fill the component's own
    // field.
    std::vector<TemplateRef> templates = CarTemplates;
    if (templates.empty())
        if (GameManager* gm = GetScene().FindService<GameManager>()) templates = gm->finishTemplates;
    // An id outside the list, or an empty list, gives null here and ends in the error below.
    const Template* t = carId >= 0 && carId < static_cast<int>(templates.size()) ? templates[static_cast<size_t>(carId)].Get() : nullptr;
    if (!t) {
        Log::Error("No truck template for car " + std::to_string(carId) + " to show");
        return nullptr;
    }
    const auto& nodes = t->Nodes();
    int body = -1;
    // Only direct children of the first node are searched; with several named "Body" the last one
    // wins.
    for (int child : nodes.front().children)
        if (nodes[static_cast<size_t>(child)].name == "Body") body = child;
    if (body < 0) {
        Log::Error(t->Source() + ": no Body to show on the car stand");
        return nullptr;
    }
    Scene& scene = GetScene();
    // Centred on the container, which turns the car about its middle.
    const Vec3 centre{-0.7f, -0.2f, -0.1f};
    // Called twice, for the lit car and for its flat twin. Both get the same offset, parts and
    // transforms and differ in layer, mesh copy and material.
    auto build = [&](const std::string& name, int layer, bool flat) {
        GameObject* model = scene.CreateObject(name, &_container->GetTransform());
        model->GetTransform().SetLocalPosition(centre);
        MaterialPtr toon = RenderLibrary::FindMaterial("Toon");
        auto white = std::make_shared<Material>("Unlit", "Silhouette");
        // Opaque white, alpha included: the film keeps alpha, and the panel tints the shape.
        white->SetColor(Color::White());
        // Only the direct children of Body are used; nodes nested deeper are not visited.
        for (int child : nodes[static_cast<size_t>(body)].children) {
            const Template::Node& node = nodes[static_cast<size_t>(child)];
            if (node.name == "Stars") continue;
            for (const Template::ComponentData& c : node.components) {
                // The type is checked before the name is read, so a component without a mesh name
                // is passed over.
                if (!c.fields.contains("mesh") || !c.fields["mesh"].is_string()) continue;
                std::shared_ptr<Mesh> mesh = RenderLibrary::FindMesh(c.fields["mesh"].get<std::string>());
                if (!mesh) continue;
                // One object per mesh found, so a node with two mesh components gives two parts in
                // the same place.
                GameObject* part = scene.CreateObject(node.name, &model->GetTransform());
                part->GetTransform().SetLocalPosition(node.position);
                part->GetTransform().SetLocalRotation(node.rotation);
                part->GetTransform().SetLocalScale(node.scale);
                part->SetLayer(layer);
                auto* r = part->AddComponent<MeshRenderer>();
                r->mesh = flat ? FlatCopy(*mesh) : mesh;
                r->SetMaterial(flat ? white : toon);
            }
        }
        // Built switched off; the loop in ShowCarModel decides which car is seen.
        model->SetActive(false);
        return model;
    };
    _models[static_cast<size_t>(carId)] = build("Car " + std::to_string(carId), CarLayer, false);
    _silhouettes[static_cast<size_t>(carId)] = build("Car " + std::to_string(carId) + " Silhouette", SilhouetteLayer, true);
    return _models[static_cast<size_t>(carId)].Get();
}

void CarModelContent::ShowCarModel(int meshId) {
    // Must come first: it sizes the two lists and creates the container used below.
    BuildStage();
    if (meshId < 0 || meshId >= CarsData::CarsAmount) {
        Log::Error("No car model " + std::to_string(meshId));
        return;
    }
    // A failed build leaves the slot empty, so it is tried again the next time this car is shown.
    if (!_models[static_cast<size_t>(meshId)]) BuildModel(meshId);
    // Goes over every slot, so the car shown before is switched off in the same pass.
    for (int id = 0; id < CarsData::CarsAmount; ++id) {
        if (GameObject* m = _models[static_cast<size_t>(id)].Get()) m->SetActive(id == meshId);
        if (GameObject* s = _silhouettes[static_cast<size_t>(id)].Get()) s->SetActive(id == meshId);
    }
    // Snapped to the side view, so a new showing does not start from the angle the last one ended
    // at.
    _container->GetTransform().SetLocalRotation(_rotationSide);
    _animateToSide = true;
    if (Camera* c = _carCamera.Get()) c->GetGameObject().SetActive(true);
    if (Camera* c = _silhouetteCamera.Get()) c->GetGameObject().SetActive(true);
    _showing = true;
    _shownCar = meshId;
}

void CarModelContent::SetCarVisibility(int carId, bool visible) {
    // Checked against the list, which is empty until the stage is built, so an early call does
    // nothing.
    if (carId < 0 || carId >= static_cast<int>(_models.size())) return;
    // Only the lit model changes; the silhouette stays as it was.
    if (GameObject* m = _models[static_cast<size_t>(carId)].Get()) m->SetActive(visible);
}

bool CarModelContent::IsCarVisible(int carId) const {
    if (carId < 0 || carId >= static_cast<int>(_models.size())) return false;
    GameObject* m = _models[static_cast<size_t>(carId)].Get();
    return _showing && m && m->ActiveSelf();
}

void CarModelContent::Hide() {
    _showing = false;
    _shownCar = -1;
    if (Camera* c = _carCamera.Get()) c->GetGameObject().SetActive(false);
    if (Camera* c = _silhouetteCamera.Get()) c->GetGameObject().SetActive(false);
    for (auto* list : {&_models, &_silhouettes})
        for (auto& m : *list)
            if (GameObject* g = m.Get()) g->SetActive(false);
    // Update does nothing once _showing is false, so the pipe cannot sink by itself. It is put
    // back at its hidden place and switched off here, ready to rise from below next time.
    _pipeAppear = false;
    if (ParticleSystem* grains = _pipeParticles.Get()) {
        grains->Stop();
        grains->Clear();
    }
    if (GameObject* pipe = _pipe.Get()) {
        pipe->GetTransform().SetLocalPosition({0, kPipeHiddenY, 0.5f});
        pipe->SetActive(false);
    }
}

void CarModelContent::Update() {
    GameObject* container = _container.Get();
    if (!_showing || !container) return;
    float dt = GetTime().UnscaledDeltaTime();
    Transform& t = container->GetTransform();
    // Covers a share of the remaining turn each frame: at dt 0.02 that is 4% towards the side view
    // and 1.6% towards the front, so the turn slows as it nears its end. The cap at 1 keeps a very
    // long frame from turning past the target.
    t.SetLocalRotation(Quat::Slerp(t.LocalRotation(), _animateToSide ? _rotationSide : _rotationFacing,
                                   std::min(1.0f, (_animateToSide ? 2.0f : 0.8f) * dt)));
    if (GameObject* pipe = _pipe.Get(); pipe && pipe->ActiveSelf()) {
        Vec3 p = pipe->GetTransform().LocalPosition();
        float target = _pipeAppear ? kPipeShownY : kPipeHiddenY;
        // The same easing, with kPipeSpeed as a rate per second: rising from -4.2 at dt 0.02, the
        // first step is 3.4 * 0.14 = 0.476, to -3.724. Without the cap, a frame longer than 1/7 s
        // would overshoot.
        p.y += (target - p.y) * std::min(1.0f, kPipeSpeed * dt);
        pipe->GetTransform().SetLocalPosition(p);
        // Sunk out of the picture with nothing left in the air: off until it is called again.
        ParticleSystem* grains = _pipeParticles.Get();
        // The easing only creeps towards its target, so being within 0.05 of the hidden height
        // counts as sunk.
        if (!_pipeAppear && p.y < kPipeHiddenY + 0.05f && (!grains || grains->ParticleCount() == 0)) pipe->SetActive(false);
    }
}

void CarModelContent::OnDestroy() {
    // The stage is created without this object as its parent, so it is destroyed here explicitly;
    // container, cameras and pipe hang below it.
    if (GameObject* stage = _stage.Get()) GameObject::Destroy(stage);
}

}  // namespace df
