#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Overrides the size layout groups give an element. Negative values are unset.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

}  // namespace df
