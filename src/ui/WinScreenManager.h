#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameUIManager;

/// The victory flow after a won level. For now it goes straight to the result panel, which
/// offers the next level and a replay.
class WinScreenManager : public Component {
public:
    Handle<GameUIManager> uiManager;
    void OnLevelCompleted();
    static void Describe(FieldList<WinScreenManager>& f);
};

}  // namespace df
