#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace df {

/// Puts the localised text of `key` into the label beside it when it wakes, so a panel
/// template names its texts by key and every language comes from the localisation tables.
class LocalizedText : public Component {
public:
    std::string key;

    void Awake() override;
    /// Fills the label again (after the language changed, or with arguments for "{0}").
    void Refresh(const std::string& argument = {});

    static void Describe(FieldList<LocalizedText>& f);
};

}  // namespace df
