/*
 * Only registers the component; the forwarding is inline in the class.
 */
#include "devices/mechanisms/CollisionEventsListener.h"

#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<CollisionEventsListener> kListener("CollisionEventsListener");

}  // namespace df
