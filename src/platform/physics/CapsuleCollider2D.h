#pragma once

#include "platform/physics/Collider2D.h"

namespace df {

/// A box with round ends: two circles joined by a box.
class CapsuleCollider2D : public Collider2D {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    /// Width and height of the whole capsule in metres, before scale.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    static void Describe(FieldList<CapsuleCollider2D>& f);

protected:
    void BuildShapes(const Affine2& localToBody, bool needsArea, ShapeList& out) override;

private:
    Vec2 _size{0.5f, 1.0f};
    Direction _direction = Direction::Vertical;
};

}  // namespace df
