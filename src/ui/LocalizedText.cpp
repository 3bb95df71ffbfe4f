/*
 * Looks up the text for a key in the localisation tables and writes it to the Label on the same
 * object, on Awake and on each Refresh.
 */
#include "ui/LocalizedText.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Label.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<LocalizedText> kLocalizedText("LocalizedText", &LocalizedText::Describe);

void LocalizedText::Describe(FieldList<LocalizedText>& f) { f("key", &LocalizedText::key); }

void LocalizedText::Awake() { Refresh(); }

void LocalizedText::Refresh(const std::string& argument) {
    Label* label = GetGameObject().GetComponent<Label>();
    if (!label) {
        Log::Error("LocalizedText \"" + key + "\" on " + GetGameObject().Name() + " has no label beside it");
        return;
    }
    // An empty argument counts as none, so the plain lookup is used and a placeholder cannot be
    // filled with an empty string.
    label->text = argument.empty() ? Mavlo::getLocalizedString(key) : Mavlo::getLocalizedString(key, argument);
}

}  // namespace df
