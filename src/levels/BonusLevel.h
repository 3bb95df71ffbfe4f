#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace df {

/// On bonus levels: turns the small and medium balls into gem-filled bonus balls.
class BonusLevel : public Component {
public:
    TemplateRef gemTemplate;

    void Awake() override;
    static void Describe(FieldList<BonusLevel>& f);
};

}  // namespace df
