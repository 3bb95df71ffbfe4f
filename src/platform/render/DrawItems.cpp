/*
 * Builds the lists a backend walks to draw a frame: the cameras by depth and, for one camera, a
 * sorted item per drawable sub-mesh. Items hold raw pointers to renderers, meshes and materials,
 * so a list is valid just as long as those objects live unchanged.
 */
#include "platform/render/DrawItems.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace df {

std::vector<DrawItem> CollectDrawItems(Scene& scene, const Camera& camera) {
    std::vector<DrawItem> items;
    CollectDrawItems(scene, camera, items);
    return items;
}

void CollectDrawItems(Scene& scene, const Camera& camera, std::vector<DrawItem>& items) {
    items.clear();
    Mat4 view = camera.WorldToCameraMatrix();
    for (Renderer* r : scene.FindObjectsOfType<Renderer>()) {
        if (!r->Enabled()) continue;
        int layer = r->GetGameObject().Layer();
        // The shift needs a layer from 0 to 31.
        if ((camera.cullingMask & (1u << layer)) == 0) continue;
        const Mesh* mesh = r->PrepareMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        Mat4 model = r->RenderMatrix();
        // The bounds' centre goes from model to world to camera space, where z is the depth along
        // forward.
        float distance = view.MultiplyPoint(model.MultiplyPoint(mesh->GetBounds().Center())).z;
        int subMeshes = std::max(1, mesh->SubMeshCount());
        for (int s = 0; s < subMeshes; ++s) {
            MaterialPtr m = r->MaterialFor(s);
            if (!m || mesh->GetTriangles(s).empty()) continue;
            items.push_back({r, mesh, s, m.get(), model, distance});
        }
    }
    // Within equal queue and sorting order, opaque items come before blended ones, so blending
    // sees the finished surfaces behind it. The stable sort keeps ties in collection order, which
    // avoids flicker between frames.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        bool blended = a.material->blend != BlendMode::Opaque;
        if (blended != (b.material->blend != BlendMode::Opaque)) return !blended;
        return blended ? a.distance > b.distance : a.distance < b.distance;
    });
}

std::vector<Camera*> ActiveCameras(Scene& scene) {
    std::vector<Camera*> cams;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->Enabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

}  // namespace df
