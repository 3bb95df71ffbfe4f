#pragma once

#include "core/GameScreens.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameData;
class GameManager;
class GameUIManager;
struct SessionData;

/// The victory flow after a won level. For now it goes straight to the result panel, which
/// offers the next level and a replay; the car points, the level's gems and the best stars are
/// settled before it shows.
class WinScreenManager : public Component, public VictoryFlow {
public:
    Handle<GameUIManager> uiManager;
    void Awake() override;
    void OnLevelCompleted() override;
    static void Describe(FieldList<WinScreenManager>& f);

private:
    void ProcessRewards(GameManager& gm, int ballsInTruck);
    void ProcessCarProgress(SessionData& session, GameData& data);
};

}  // namespace df
