#pragma once

#include "platform/scene/Component.h"

namespace df {

class GameObject;

/// Opacity and input switches for a subtree: alpha multiplies down the tree, interactable=false
/// disables the controls below, blocksRaycasts=false lets pointer hits pass through.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Stops the walk up: groups above this one have no effect below it.
    bool ignoreParentGroups = false;

    /// Whether every enclosing group of the object allows interaction.
    static bool AllowsInteraction(const GameObject& obj);
    /// Whether every enclosing group lets the object take raycasts.
    static bool AllowsRaycasts(const GameObject& obj);
    /// Product of the enclosing groups' alpha.
    static float AlphaOf(const GameObject& obj);
};

}  // namespace df
