#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GemsAnimationController;
class Label;
class RectTransform;

/// The gem-income popup: shows an amount the player receives (idle income, a VIP day, a
/// prize) and flies it into a gem counter, then closes itself.
class GemsIncomePanel : public Component {
public:
    Handle<GemsAnimationController> animationController;
    Handle<Label> gemsAmount;
    Handle<RectTransform> defaultGemsTarget;

    void Awake() override;
    void Update() override;

    void Init();
    /// Flies `amount` gems to the default target after `animationDelay` seconds; with
    /// `addToRealData` the balance is credited at once. `onComplete` runs when they have landed.
    void AnimateAndAdd(int amount, float animationDelay, std::function<void()> onComplete, bool addToRealData);
    void AnimateAndAdd(RectTransform* target, int amount, float animationDelay, std::function<void()> onComplete,
                       bool addToRealData);
    bool IsShowing() const;

    static void Describe(FieldList<GemsIncomePanel>& f);

private:
    void OnGemsArrived();

    std::function<void()> _onComplete;
    int _gemsAmount = 0;
    float _delayLeft = -1.0f;  // seconds until the flight starts; negative when none is waiting
};

}  // namespace df
