#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace df {

/// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace df
