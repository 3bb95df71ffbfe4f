#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameObject;
class Label;

/// The testers' panel of the game scene: steps through levels, cars, colour schemes and ball
/// effects, adds gems, toggles the no-ads premium state, drives the city's video mode and
/// boost, and multiplies the balls of the running level. Only debug builds (or a release build
/// started with --debug-panel) carry it; F12 opens and closes it.
class DebugManager : public Component {
public:
    /// More balls than this in the level and "balls x10" refuses.
    static constexpr int MaxBallsToMultiply = 150;
    static constexpr int GemsPerPress = 1000;

    int colorScheme = 0;
    int carId = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Toggle();
    bool IsShown() const;

    void PrevEffect() { StepEffect(-1); }
    void NextEffect() { StepEffect(1); }
    void PrevBg() { StepColorScheme(-1); }
    void NextBg() { StepColorScheme(1); }
    void PrevCar();
    void NextCar();
    void PrevLevel();
    void NextLevel();
    void DisablePremium();
    void AddGems();
    void CityVideoMode();
    void BoostCity();
    void BallsX10();

    /// Selects the car and restarts the level so that its truck is used; false (and nothing
    /// changed) when there is no such car.
    static bool SetCarId(int carId);
    /// The effect id after stepping `direction` from `current` (-1: none) among `count` effects:
    /// next from none is 0 and wraps past the last to 0; previous from none is the last and from
    /// 0 is none.
    static int NextEffectId(int current, int count, int direction);

    static void Describe(FieldList<DebugManager>& f);

private:
    void StepEffect(int direction);
    void StepColorScheme(int direction);
    void Refresh();
    Handle<GameObject> _panel;
    Handle<Label> _status;
};

}  // namespace df
