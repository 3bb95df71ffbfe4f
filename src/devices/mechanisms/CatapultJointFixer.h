#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Marks a catapult that may be mirrored. Its hinge needs no fixing here: a HingeJoint2D on a
/// mirrored object turns its limits over with it, so the arm swings the mirrored way as placed.
class CatapultJointFixer : public Component {};

}  // namespace df
