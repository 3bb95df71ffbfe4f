#pragma once

#include "platform/scene/Component.h"

namespace df {

/// An empty marker: a group of bonus balls under one parent gives one haptic impact.
class MarkComponent : public Component {};

}  // namespace df
