#pragma once

#include <vector>

#include <clipper.hpp>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

class Ground;
class GroundController;

/// Keeps the sand solid for balls. A piece of sand only pushes back on its outline, so a ball
/// whose centre ends up inside one (a small cut reshaped around it, a piece re-created over it,
/// a ball too fast for a step) would fall through it. Before every physics step, each active
/// ball whose centre lies inside sand is put back beside it at the nearest open side, and its
/// speed into the sand is dropped. It starts once the level's pre-cut holes are dug.
class SandPushOut : public Component {
public:
    /// World units left between the ball's surface and the sand it was pushed out of.
    static constexpr float Clearance = 0.01f;

    void FixedUpdate() override;

    /// Where a circle of `radius` centred at `centre` goes to lie outside every outline
    /// (integer units, 100 per world unit), and the outward direction; false when the centre is
    /// in no outline.
    static bool FindExit(const std::vector<const ClipperLib::Path*>& outlines, Vec2 centre, float radius, Vec2& exit,
                         Vec2& normal);
    /// How many balls were pushed out since the level started.
    int PushCount() const { return _pushes; }

    static void Describe(FieldList<SandPushOut>& f);

private:
    bool PreCutsDone();

    struct Box {
        const ClipperLib::Path* path;
        Vec2 min, max;  // world units
    };
    int _pushes = 0;
    bool _preCutsDone = false;
    std::vector<Box> _boxes;
    std::vector<const ClipperLib::Path*> _outlines;
};

}  // namespace df
