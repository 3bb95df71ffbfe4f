/*
 * Registers a component that has no fields or behaviour of its own.
 */
#include "devices/mechanisms/CatapultJointFixer.h"

#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<CatapultJointFixer> kFixer("CatapultJointFixer");

}  // namespace df
