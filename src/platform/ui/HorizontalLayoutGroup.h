#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace df {

/// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

}  // namespace df
