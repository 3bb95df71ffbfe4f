#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class GameObject;
class WorldLabel;

/// Where the truck stands in a level, with the finish display the level drives.
class FinishPlace : public Component {
public:
    Handle<GameObject> FinishStand;
    Handle<AudioSource> CompletedSound;
    Handle<GameObject> Checkmark;
    Handle<GameObject> GemsIcon;
    Handle<WorldLabel> BallsLeftText;
    Handle<GameObject> CompleteButtonAttachPoint;

    static void Describe(FieldList<FinishPlace>& f);
};

}  // namespace df
