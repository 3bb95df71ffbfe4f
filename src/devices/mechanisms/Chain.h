#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class AudioSource;
class FixedJoint2D;

/// Links welded to each other that snap where one is bent too far against the next, after
/// which every link shrinks away. Its bodies stay still until the chain's first frame, so a
/// level does not start with the chain swinging into place.
class Chain : public Component {
public:
    /// Degrees of bend, in the positive direction only, at which a joint snaps.
    float BreakAngle = 25.0f;
    Handle<AudioSource> BreakSound;

    /// Seconds between the snap and the links starting to shrink.
    static constexpr float ShrinkDelay = 0.1f;

    bool Activated() const { return activated; }
    bool Broken() const { return _broken; }

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Describe(FieldList<Chain>& f);

private:
    void BreakAt(FixedJoint2D& breaking);

    std::vector<Handle<FixedJoint2D>> joints;
    bool _watching = false;  // joints were gathered and no snap has happened yet
    bool activated = false;
    bool _broken = false;
};

}  // namespace df
