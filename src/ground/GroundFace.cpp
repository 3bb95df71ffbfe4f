/*
 * Turns a ground piece's outline into its drawn face and wall meshes, and hands gravel bands to
 * the level's ground controller. Awake must run before SetPath, which does nothing without the
 * mesh and renderer set up there. SetPath only leaves a build job on the renderer, and GetMesh
 * asks the renderer to prepare the mesh before returning it.
 */
#include "ground/GroundFace.h"

#include "ground/DrawnOutline.h"
#include "ground/GroundController.h"
#include "ground/GroundMeshBuilder.h"
#include "levels/Level.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<GroundFace> kFace("GroundFace");
static const ComponentRegistration<GroundFrame> kFrame("GroundFrame", &GroundFrame::Describe);
static const ComponentRegistration<GravelZone> kGravel("GravelZone");

namespace {
void CopyInto(Mesh& mesh, const GroundMeshData& data) {
    mesh.Clear();
    mesh.vertices = data.vertices;
    mesh.SetTriangles(data.triangles);
    mesh.normals = data.normals;
    mesh.uvs = data.uvs;
    mesh.MarkChanged();
}

// A face and a frame need separate objects: an existing renderer is reused and its mesh replaced,
// so the second Awake would take it from the first.
std::shared_ptr<Mesh> OwnMesh(GameObject& g, Handle<MeshRenderer>& renderer) {
    MeshRenderer* r = g.GetComponent<MeshRenderer>();
    if (!r) r = g.AddComponent<MeshRenderer>();
    renderer = r;
    auto mesh = std::make_shared<Mesh>();
    r->mesh = mesh;
    return mesh;
}
}  // namespace

void GroundFace::Awake() { _mesh = OwnMesh(GetGameObject(), _renderer); }

void GroundFace::SetPath(const std::vector<Vec2>& path) {
    MeshRenderer* r = _renderer.Get();
    if (!_mesh || !r) return;
    // Triangulated when a frame is drawn: several cuts in one frame build it once.
    r->pendingBuild = [path](Mesh& mesh) {
        // The job owns a copy of the outline, since the caller's vector may be gone when it runs.
        CopyInto(mesh, GroundMeshBuilder::BuildFaceMesh(DrawnOutline::From(path)));
    };
}

const std::shared_ptr<Mesh>& GroundFace::GetMesh() const {
    if (MeshRenderer* r = _renderer.Get()) r->PrepareMesh();
    return _mesh;
}

void GroundFrame::Describe(FieldList<GroundFrame>& f) {
    f("depth", &GroundFrame::depth)("textureOffset", &GroundFrame::textureOffset);
}

void GroundFrame::Awake() { _mesh = OwnMesh(GetGameObject(), _renderer); }

void GroundFrame::SetPath(const std::vector<Vec2>& path) {
    MeshRenderer* r = _renderer.Get();
    if (!_mesh || !r) return;
    // Position, depth and offset are captured now, so changing them later shows only after another
    // SetPath.
    r->pendingBuild = [path, z = GetTransform().Position().z, depth = depth, offset = textureOffset](Mesh& mesh) {
        CopyInto(mesh, GroundMeshBuilder::BuildWallMesh(DrawnOutline::ForWall(path), z, depth, offset));
    };
}

const std::shared_ptr<Mesh>& GroundFrame::GetMesh() const {
    if (MeshRenderer* r = _renderer.Get()) r->PrepareMesh();
    return _mesh;
}

void GravelZone::Start() {
    Level* level = GetGameObject().GetComponentInParent<Level>();
    GroundController* ground = level ? level->GroundController.Get() : nullptr;
    // Without a Level above it, or a ground controller in that Level, the zone adds no band.
    if (!ground) return;
    float y = GetTransform().Position().y;
    float h = GetTransform().LossyScale().y;
    ground->AddGravelZone(y - h * 0.5f, y + h * 0.5f);
}

}  // namespace df
