#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Something a button or the scales set off: a door, a gate.
class Activatable : public Component {
public:
    virtual void Activate() = 0;
};

}  // namespace df
