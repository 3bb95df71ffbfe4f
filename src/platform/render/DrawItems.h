#pragma once

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace df {

class Scene;

/// One sub-mesh of one renderer, ready for a backend to draw.
struct DrawItem {
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Mat4 model;
    float distance = 0.0f;  // from the camera along its forward, to the bounds' centre
};

/// What a camera draws, in draw order: by render queue, then sorting order; opaque items
/// front to back, blended items back to front. Only active renderers on the camera's layers.
std::vector<DrawItem> CollectDrawItems(Scene& scene, const Camera& camera);
/// The same into out (cleared first), so a caller that keeps the vector allocates once.
void CollectDrawItems(Scene& scene, const Camera& camera, std::vector<DrawItem>& out);

/// Cameras that draw this frame, in depth order (stable for equal depths).
std::vector<Camera*> ActiveCameras(Scene& scene);

}  // namespace df
