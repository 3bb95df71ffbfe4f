#pragma once

#include <memory>

#include <clipper.hpp>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class GroundFace;
class GroundFrame;
class PolygonCollider2D;

/// One piece of sand: a polygon collider on the ground layer, a flat face and a side wall,
/// all built from one outline in world coordinates (the piece sits at the origin).
class Ground : public Component {
public:
    static constexpr int LayerId = 10;
    /// Points of an outline closer than this merge in its collider, world units.
    static constexpr float kWeldDistance = 0.01f;

    TemplateRef facePreset;
    TemplateRef framePreset;

    const ClipperLib::Path& Path() const { return _path; }
    /// Replaces the outline and rebuilds collider, face and wall at once.
    void SetPath(ClipperLib::Path path);
    /// Corners of the outline's bounding box, world units (both zero while it is empty).
    Vec2 BoundsMin() const { return _boundsMin; }
    Vec2 BoundsMax() const { return _boundsMax; }
    /// Whether the outline keeps an area once points closer than a centimetre are merged, as
    /// its collider merges them: a speck without one is nothing a cut or a ball can touch.
    bool Solid() const { return _solid; }
    PolygonCollider2D* Collider() const { return _collider.Get(); }
    GroundFace* Face() const { return _face.Get(); }
    GroundFrame* Frame() const { return _frame.Get(); }
    /// How many times the outline was rebuilt (cuts must rebuild only what they touch).
    int RefreshCount() const { return _refreshCount; }

    void Awake() override;
    static void Describe(FieldList<Ground>& f);

private:
    void RefreshPath();

    Handle<PolygonCollider2D> _collider;
    Handle<GroundFace> _face;
    Handle<GroundFrame> _frame;
    ClipperLib::Path _path;
    Vec2 _boundsMin, _boundsMax;
    bool _solid = false;
    int _refreshCount = 0;
};

}  // namespace df
