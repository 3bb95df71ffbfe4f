#pragma once

namespace df {

/// What the content needs from code before any template loads: the named materials and meshes
/// of the game, and the animation bindings of the UI and renderers. Safe to call repeatedly.
class GameContent {
public:
    static void Register();
};

}  // namespace df
