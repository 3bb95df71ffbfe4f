#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GroundController;
class Rigidbody2D;

/// Pre-cuts a disc of sand on its first frame, then removes itself.
class HoleInGround : public Component {
public:
    float radius = 1.0f;
    Vec2 offset{0, 0};

    void Update() override;
    static void Describe(FieldList<HoleInGround>& f);
};

/// Pre-cuts a capsule along its own x axis on its second frame, then removes itself.
class LineHoleInGround : public Component {
public:
    float Length = 1.0f;
    float Thickness = 0.2f;
    bool AutoParams = false;
    int skipFrames = 1;

    void Start() override;
    void Update() override;
    static void Describe(FieldList<LineHoleInGround>& f);

private:
    Handle<Rigidbody2D> _rigidbody;
};

/// The ground controller of the level an object belongs to, or nullptr.
GroundController* FindLevelGround(const Component& c);

}  // namespace df
