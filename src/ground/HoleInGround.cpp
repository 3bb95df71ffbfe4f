/*
 * Digs a disc or a thick line into the level's ground once, then removes the digging component
 * while its object stays. If no ground is found, just the cut is skipped. The component goes
 * either way, and SandPushOut counts on that: it pushes no ball while one of these is left under
 * the level.
 */
#include "ground/HoleInGround.h"

#include <cmath>

#include "ground/GroundController.h"
#include "levels/Level.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<HoleInGround> kHoleInGround("HoleInGround", &HoleInGround::Describe);
static const ComponentRegistration<LineHoleInGround> kLine("LineHoleInGround", &LineHoleInGround::Describe);

GroundController* FindLevelGround(const Component& c) {
    Level* level = c.GetGameObject().GetComponentInParent<Level>();
    return level ? level->GroundController.Get() : nullptr;
}

void HoleInGround::Describe(FieldList<HoleInGround>& f) { f("radius", &HoleInGround::radius)("offset", &HoleInGround::offset); }

void HoleInGround::Update() {
    if (GroundController* ground = FindLevelGround(*this)) {
        Vec3 p = GetTransform().Position();
        ground->CutHole({p.x + offset.x, p.y + offset.y}, radius * std::fabs(GetTransform().LocalScale().x), false);
    }
    GameObject::Destroy(this);
}

void LineHoleInGround::Describe(FieldList<LineHoleInGround>& f) {
    f("Length", &LineHoleInGround::Length)("Thickness", &LineHoleInGround::Thickness);
    f("AutoParams", &LineHoleInGround::AutoParams)("skipFrames", &LineHoleInGround::skipFrames);
}

void LineHoleInGround::Start() {
    if (AutoParams) {
        Vec3 s = GetTransform().LocalScale();
        Thickness = std::max(0.75f * s.y, 0.14f);
        Length = s.x;
    }
    _rigidbody = GetGameObject().GetComponent<Rigidbody2D>();
    // The body stays out of the simulation until the cut is made, so it can't drop or be pushed
    // from its place first.
    if (Rigidbody2D* rb = _rigidbody.Get()) rb->SetSimulated(false);
}

void LineHoleInGround::Update() {
    if (skipFrames != 0) {
        --skipFrames;
        return;
    }
    if (GroundController* ground = FindLevelGround(*this)) {
        Vec3 p = GetTransform().Position();
        Vec3 half = GetTransform().Right() * (Length / 2.0f);
        ground->CutLine({p.x + half.x, p.y + half.y}, {p.x - half.x, p.y - half.y}, Thickness, false);
    }
    if (Rigidbody2D* rb = _rigidbody.Get()) rb->SetSimulated(true);
    GameObject::Destroy(this);
}

}  // namespace df
