#pragma once

#include "platform/physics/Collider2D.h"

namespace df {

/// A circle; its radius grows with the larger of the object's x and y world scales.
class CircleCollider2D final : public Collider2D {
public:
    /// Metres, before scale.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    static void Describe(FieldList<CircleCollider2D>& f);

protected:
    void BuildShapes(const Affine2& localToBody, bool needsArea, ShapeList& out) override;

private:
    float _radius = 0.5f;
};

}  // namespace df
