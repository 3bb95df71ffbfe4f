/*
 * Welds two bodies with a Box2D weld joint, rigid or springy in rotation. Both setters clamp at
 * zero and have the joint rebuilt, since the values are read only in Create.
 */
#include "platform/physics/FixedJoint2D.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<FixedJoint2D> kFixedJoint2D("FixedJoint2D", &FixedJoint2D::Describe);

void FixedJoint2D::Describe(FieldList<FixedJoint2D>& f) {
    DescribeBase(f);
    f("frequency", &FixedJoint2D::_frequency)("dampingRatio", &FixedJoint2D::_dampingRatio);
}

void FixedJoint2D::SetFrequency(float hz) {
    _frequency = std::max(0.0f, hz);
    MarkDirty();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
    _dampingRatio = std::max(0.0f, ratio);
    MarkDirty();
}

b2Joint* FixedJoint2D::Create(b2World& world, const Frame& frame) {
    b2WeldJointDef def;
    FillDef(def, frame);
    // The stiffness is derived from the inertia of def.bodyA and def.bodyB, so FillDef must come
    // first.
    if (_frequency > 0.0f) b2AngularStiffness(def.stiffness, def.damping, _frequency, _dampingRatio, def.bodyA, def.bodyB);
    return world.CreateJoint(&def);
}

}  // namespace df
