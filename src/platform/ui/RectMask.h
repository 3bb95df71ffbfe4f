#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Clips the graphics below it to its rect (the viewport of a scroll view); pointer hits outside
/// it miss them too.
class RectMask : public Component {};

}  // namespace df
