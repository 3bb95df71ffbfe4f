/*
 * Turns a camera's settings and its transform into matrices, and converts points between world,
 * viewport and screen space in both directions. PixelRect fixes the drawn area, Aspect follows
 * from it, and the effective field of view or orthographic size follows from Aspect. Drawing and
 * point conversion both build on these values, so a touch ray meets the object seen under that
 * pixel.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {
void DescribeCamera(FieldList<Camera>& f) {
    f("projection", &Camera::projection)("fieldOfView", &Camera::fieldOfView)(
        "orthographicSize", &Camera::orthographicSize)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("constantWidth", &Camera::constantWidth)(
        "constantWidthPlaneZ", &Camera::constantWidthPlaneZ)("clearFlags", &Camera::clearFlags)(
        "backgroundColor", &Camera::backgroundColor)("backgroundTop", &Camera::backgroundTop)("depth", &Camera::depth)(
        "maxAspect", &Camera::maxAspect);
}
const ComponentRegistration<Camera> kCamera("Camera", &DescribeCamera);
}  // namespace

Camera* Camera::Main(const Scene& scene) {
    // Asked for every frame (touch casting); the search walks every component, so the last
    // answer is kept while it still holds. A second main camera made later never wins anyway.
    struct Cached {
        const Scene* scene = nullptr;
        Handle<Camera> camera;
    };
    static Cached cached;
    // The kept scene pointer is compared but not dereferenced. A later scene may reuse the same
    // address, so the camera must also report this scene as its own.
    if (cached.scene == &scene)
        if (Camera* c = cached.camera.Get(); c && &c->GetScene() == &scene && !c->DestroyRequested() && c->Enabled() &&
                                             c->GetGameObject().ActiveInHierarchy() &&
                                             c->GetGameObject().CompareTag("MainCamera"))
            return c;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->Enabled() && c->GetGameObject().CompareTag("MainCamera")) {
            cached = {&scene, c};
            return c;
        }
    // A miss is not remembered: the next call searches again and finds a camera made in the
    // meantime.
    cached = {};
    return nullptr;
}

Vec2 Camera::TargetSize() const {
    if (targetTexture) return {static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())};
    if (const auto* input = GetScene().FindSystem<InputSystem>()) return input->ScreenSize();
    return {540.0f, 960.0f};
}

Rect Camera::PixelRect() const {
    Vec2 size = TargetSize();
    // With maxAspect 0.5625 on a 1920x1080 target, 607.5 rounds to a width of 608 and the column
    // starts at (1920 - 608) / 2 = 656.
    if (maxAspect <= 0.0f || size.y <= 0.0f || size.x <= size.y * maxAspect) return {0, 0, size.x, size.y};
    // Whole pixels, so the column's edges fall on pixel edges.
    float width = std::round(size.y * maxAspect);
    return {std::floor((size.x - width) * 0.5f), 0, width, size.y};
}

Vec2 Camera::PixelSize() const {
    Rect r = PixelRect();
    return {r.width, r.height};
}

float Camera::Aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    Vec2 size = PixelSize();
    // A target without height gives 1, which avoids a division by zero.
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

// Solves for the angle that shows constantWidth at the plane. Width 10 at distance 10 with aspect
// 0.5 needs a half height of 5 / 0.5 = 10, so the angle is 2 * atan(1) = 90 degrees. The distance
// is measured along world z alone, and a camera almost on the plane falls back to fieldOfView.
float Camera::EffectiveFieldOfView() const {
    if (constantWidth <= 0.0f) return fieldOfView;
    float distance = std::fabs(constantWidthPlaneZ - GetTransform().Position().z);
    if (distance < 1e-4f) return fieldOfView;
    float halfHeight = constantWidth * 0.5f / Aspect();
    return 2.0f * std::atan(halfHeight / distance) * kRad2Deg;
}

float Camera::EffectiveOrthographicSize() const {
    if (constantWidth <= 0.0f) return orthographicSize;
    return constantWidth * 0.5f / Aspect();
}

Vec2 Camera::HalfExtents() const {
    float aspect = Aspect();
    if (projection == Projection::Orthographic) {
        float h = EffectiveOrthographicSize();
        return {h * aspect, h};
    }
    float t = std::tan(EffectiveFieldOfView() * kDeg2Rad * 0.5f);
    return {t * aspect, t};
}

Mat4 Camera::ProjectionMatrix() const {
    if (projection == Projection::Orthographic) {
        Vec2 h = HalfExtents();
        return Mat4::Ortho(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(EffectiveFieldOfView(), Aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One());
}

Mat4 Camera::WorldToCameraMatrix() const {
    // The inverse is recomputed when the transform's version differs. The separate flag is needed
    // because a first version of 0 would equal the field's initial value.
    const uint32_t version = GetTransform().WorldVersion();
    if (!_worldToCameraKept || version != _worldToCameraVersion) {
        _worldToCamera = CameraToWorldMatrix().Inverse();
        _worldToCameraVersion = version;
        _worldToCameraKept = true;
    }
    return _worldToCamera;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 view = WorldToCameraMatrix().MultiplyPoint(world);
    Vec2 h = HalfExtents();
    Vec2 ndc;
    if (projection == Projection::Orthographic) {
        ndc = {view.x / h.x, view.y / h.y};
    } else {
        // Points behind the camera mirror through it, as a projection does.
        float z = std::fabs(view.z) > 1e-6f ? view.z : 1e-6f;
        // The view widens with depth: with h.x = 1, a point at x = 2, z = 4 gives 2 / 4 = 0.5,
        // which is viewport x 0.75.
        ndc = {view.x / (h.x * z), view.y / (h.y * z)};
    }
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

// Inverse of WorldToViewportPoint; v.z must be the depth in front of the camera. In perspective a
// depth of 0 collapses every viewport point onto the camera's position.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec2 h = HalfExtents();
    Vec2 ndc{v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f};
    Vec3 view = projection == Projection::Orthographic ? Vec3{ndc.x * h.x, ndc.y * h.y, v.z}
                                                       : Vec3{ndc.x * h.x * v.z, ndc.y * h.y * v.z, v.z};
    return CameraToWorldMatrix().MultiplyPoint(view);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Rect r = PixelRect();
    // The column's offset is added back: viewport x 0.5 in a 608 wide column starting at 656 gives
    // 656 + 304 = 960, the middle of a 1920 wide target.
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect r = PixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (projection == Projection::Orthographic) return {nearPoint, GetTransform().Forward().Normalized()};
    // A second point one unit deeper on the same view line gives the direction, while orthographic
    // rays all run parallel to forward.
    Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Rect r = PixelRect();
    return ViewportPointToRay({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height});
}

}  // namespace df
