#pragma once

#include "platform/physics/Collider2D.h"

namespace df {

/// An axis-aligned box in the object's local space, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in metres, before scale.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);

    static void Describe(FieldList<BoxCollider2D>& f);

protected:
    void BuildShapes(const Affine2& localToBody, bool needsArea, ShapeList& out) override;

private:
    Vec2 _size{1, 1};
};

}  // namespace df
