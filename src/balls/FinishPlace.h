#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class AudioSource;
class GameObject;
class Label;

/// Where the truck stands in a level, with the finish display the level drives. The counter
/// over the truck, its checkmark and gem icon float on the world-label canvas; they are made
/// here when the level is created and go with it.
class FinishPlace : public Component {
public:
    Handle<GameObject> FinishStand;
    Handle<AudioSource> CompletedSound;
    Handle<GameObject> Checkmark;
    Handle<GameObject> GemsIcon;
    Handle<Label> BallsLeftText;
    Handle<GameObject> CompleteButtonAttachPoint;
    /// Where the counter floats, relative to the finish place (world units).
    Vec3 counterOffset{0, 3.2f, 0};
    /// The world around the finish (ground, road, hills), placed as a child when the level is
    /// made; empty: none.
    TemplateRef scenery;

    void Awake() override;
    /// Makes the counter, checkmark and gem icon unless they exist: the level sets itself up
    /// before its children wake, and needs them then.
    void BuildDisplay();
    void OnDestroy() override;
    static void Describe(FieldList<FinishPlace>& f);
};

}  // namespace df
