#pragma once

#include <memory>

#include <clipper.hpp>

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

    TemplateRef facePreset;
    TemplateRef framePreset;

    const ClipperLib::Path& Path() const { return _path; }
    /// Replaces the outline and rebuilds collider, face and wall at once.
    void SetPath(ClipperLib::Path path);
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
    int _refreshCount = 0;
};

}  // namespace df
