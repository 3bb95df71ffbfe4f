/*
 * Keeps a mesh of the sand that remains inside a gravel band. Start finds the level's ground and
 * hands the renderer an empty mesh; LateUpdate hashes the ids and refresh counts of the pieces,
 * and when the hash differs from the last one, Rebuild clips each outline to the band and
 * triangulates what is left.
 */
#include "ground/GravelLook.h"

#include <clipper.hpp>

#include "ground/Convert.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "ground/GroundGeometry.h"
#include "ground/GroundMeshBuilder.h"
#include "ground/HoleInGround.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<GravelLook> kGravelLook("GravelLook", &GravelLook::Describe);

void GravelLook::Describe(FieldList<GravelLook>& f) { f("lift", &GravelLook::lift); }

void GravelLook::Start() {
    _ground = FindLevelGround(*this);
    MeshRenderer* r = GetGameObject().GetComponent<MeshRenderer>();
    if (!r) r = GetGameObject().AddComponent<MeshRenderer>();
    _mesh = std::make_shared<Mesh>();
    r->mesh = _mesh;
}

void GravelLook::LateUpdate() {
    GroundController* ground = _ground.Get();
    if (!ground || !_mesh) return;
    // Pieces are rebuilt many times a second by digging elsewhere; only a change redraws.
    uint64_t fingerprint = 1469598103934665603ull;
    for (const auto& g : ground->Grounds())
        if (const Ground* piece = g.Get()) {
            fingerprint = (fingerprint ^ piece->InstanceId()) * 1099511628211ull;
            // The count catches a piece recut in place, whose id stays the same.
            fingerprint = (fingerprint ^ static_cast<uint64_t>(piece->RefreshCount())) * 1099511628211ull;
        }
    // _seen starts at 0 and the seed does not, so a ground without pieces still gets its first
    // build.
    if (fingerprint == _seen) return;
    _seen = fingerprint;
    Rebuild(*ground);
}

void GravelLook::Rebuild(GroundController& ground) {
    Transform* zone = GetTransform().Parent();
    // Without a parent the object's own transform sets the band. A position y of 2 with a scale of
    // 4 spans 0 to 4.
    Transform& band = zone ? *zone : GetTransform();
    float y = band.Position().y, h = band.LossyScale().y;
    ClipperLib::Path rect = GroundGeometry::GravelRect(y - h * 0.5f, y + h * 0.5f);
    _mesh->Clear();
    std::vector<uint32_t> tris;
    for (const auto& g : ground.Grounds()) {
        const Ground* piece = g.Get();
        if (!piece) continue;
        ClipperLib::Clipper c;
        c.AddPath(piece->Path(), ClipperLib::ptSubject, true);
        c.AddPath(rect, ClipperLib::ptClip, true);
        ClipperLib::Paths inside;
        c.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        for (const auto& path : inside) {
            FaceMeshData face = GroundMeshBuilder::BuildFaceMesh(Utils::Convert::ToVector2Array(path));
            // Each face numbers its vertices from 0, so its indices are shifted by what the mesh
            // already holds: after 12 vertices, index 2 becomes 14.
            auto base = static_cast<uint32_t>(_mesh->vertices.size());
            for (size_t i = 0; i < face.vertices.size(); ++i) {
                Vec3 w = face.vertices[i] + Vec3{0, 0, -lift};
                // Outlines are in world coordinates but the mesh is in this object's space, so
                // lift is applied before the transform.
                _mesh->vertices.push_back(GetTransform().InverseTransformPoint(w));
                _mesh->normals.push_back({0, 0, -1});
                _mesh->uvs.push_back(i < face.uvs.size() ? face.uvs[i] : Vec2{w.x, w.y});
            }
            for (uint32_t t : face.triangles) tris.push_back(base + t);
        }
    }
    _mesh->SetTriangles(std::move(tris));
    _mesh->MarkChanged();
}

}  // namespace df
