#include "balls/FinishPlace.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/WorldLabel.h"

namespace df {

static const ComponentRegistration<FinishPlace> kFinishPlace("FinishPlace", &FinishPlace::Describe);

void FinishPlace::Describe(FieldList<FinishPlace>& f) {
    f("FinishStand", &FinishPlace::FinishStand)("CompletedSound", &FinishPlace::CompletedSound);
    f("Checkmark", &FinishPlace::Checkmark)("GemsIcon", &FinishPlace::GemsIcon);
    f("BallsLeftText", &FinishPlace::BallsLeftText)("CompleteButtonAttachPoint", &FinishPlace::CompleteButtonAttachPoint);
}

}  // namespace df
