#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace df {

class Scene;

/// A half-line in world space.
struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Looks along its object's forward (+z) axis, y up. Screen points are pixels with the origin at
/// the bottom-left, y up; viewport points run 0..1; the z of a point is its distance in front
/// of the camera along forward (world units).
class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };
    enum class ClearFlags { Color, DepthOnly, Nothing };

    Projection projection = Projection::Perspective;
    /// Vertical field of view in degrees (perspective), unless constantWidth is set.
    float fieldOfView = 60.0f;
    /// Half the visible height in world units (orthographic), unless constantWidth is set.
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Keeps this many world units visible across at the plane z = constantWidthPlaneZ on any
    /// window shape (0: off, fieldOfView / orthographicSize are used as they are).
    float constantWidth = 0.0f;
    float constantWidthPlaneZ = 0.0f;
    ClearFlags clearFlags = ClearFlags::Color;
    Color backgroundColor = {0.19f, 0.3f, 0.47f, 1.0f};
    /// With a colour clear: the colour at the top of the view, fading softly into
    /// backgroundColor at the bottom (a sky). Transparent (the default): one flat colour.
    Color backgroundTop = {0, 0, 0, 0};
    /// Cameras draw in increasing depth order; later ones draw over earlier ones.
    float depth = 0.0f;
    /// Bit i set: objects on layer i are drawn.
    uint32_t cullingMask = 0xffffffffu;
    /// When set, the camera draws into this texture instead of the screen (UI can show it).
    TexturePtr targetTexture;
    /// Width / height; 0 follows the target (texture or screen).
    float aspectOverride = 0.0f;
    /// The widest shape (width / height) the camera draws. On a wider target it draws into a
    /// centred column of this shape between dark bars (pillar-boxed); 0: the whole target.
    float maxAspect = 0.0f;

    /// The active, enabled camera tagged "MainCamera" (the first one made), or nullptr.
    static Camera* Main(const Scene& scene);

    /// Pixels of the part of the target the camera draws into (all of the target texture or
    /// screen, unless maxAspect pillar-boxes it).
    Vec2 PixelSize() const;
    /// That part in target pixels, origin bottom-left. Screen points of this camera are pixels
    /// of the whole target, so they stay comparable with touches and the UI.
    Rect PixelRect() const;
    float Aspect() const;
    /// The field of view in use (constantWidth applied).
    float EffectiveFieldOfView() const;
    /// The orthographic half-height in use (constantWidth applied).
    float EffectiveOrthographicSize() const;

    Mat4 ProjectionMatrix() const;
    /// World to camera space (x right, y up, z forward), ignoring the object's scale.
    Mat4 WorldToCameraMatrix() const;
    Mat4 CameraToWorldMatrix() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// From the near plane through the screen point.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

private:
    /// Pixels of the whole target texture, or of the screen (the scene's InputSystem size).
    Vec2 TargetSize() const;
    /// Half extents of the view at distance 1 (perspective) or absolute (orthographic).
    Vec2 HalfExtents() const;

    // The inverse of the camera's placement, kept until its transform moves: every marker
    // that follows a world object asks for it each frame.
    mutable Mat4 _worldToCamera;
    mutable uint32_t _worldToCameraVersion = 0;
    mutable bool _worldToCameraKept = false;
};

}  // namespace df
