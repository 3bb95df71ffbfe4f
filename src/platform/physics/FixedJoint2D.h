#pragma once

#include "platform/physics/Joint2D.h"

namespace df {

/// Welds the two bodies at their current relative pose.
class FixedJoint2D : public Joint2D {
public:
    /// Hz; 0 holds rigidly.
    float Frequency() const { return _frequency; }
    void SetFrequency(float hz);
    float DampingRatio() const { return _dampingRatio; }
    void SetDampingRatio(float ratio);

    static void Describe(FieldList<FixedJoint2D>& f);

protected:
    b2Joint* Create(b2World& world, const Frame& frame) override;

private:
    float _frequency = 0.0f;
    float _dampingRatio = 0.0f;
};

}  // namespace df
