#pragma once

#include "core/GameScreens.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameUIManager;

/// The victory flow after a won level. For now it goes straight to the result panel, which
/// offers the next level and a replay.
class WinScreenManager : public Component, public VictoryFlow {
public:
    Handle<GameUIManager> uiManager;
    void Awake() override;
    void OnLevelCompleted() override;
    static void Describe(FieldList<WinScreenManager>& f);
};

}  // namespace df
