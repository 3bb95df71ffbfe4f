/*
 * Shows an amount of gems, waits out a delay, hands the flight to the animation controller and
 * closes when that reports arrival. AnimateAndAdd stores the amount, callback and delay, Update
 * counts the delay down in unscaled time, and OnGemsArrived ends the run. The panel deactivates
 * itself in Awake and is active only during a run.
 */
#include "ui/GemsIncomePanel.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "ui/GemsAnimationController.h"

namespace df {

static const ComponentRegistration<GemsIncomePanel> kGemsIncome("GemsIncomePanel", &GemsIncomePanel::Describe);

void GemsIncomePanel::Describe(FieldList<GemsIncomePanel>& f) {
    f("animationController", &GemsIncomePanel::animationController)("gemsAmount", &GemsIncomePanel::gemsAmount);
    f("defaultGemsTarget", &GemsIncomePanel::defaultGemsTarget);
}

void GemsIncomePanel::Awake() {
    GetScene().RegisterService(*this);
    Init();
    GetGameObject().SetActive(false);
}

void GemsIncomePanel::Init() {
    if (GemsAnimationController* gems = animationController.Get()) gems->Init();
}

bool GemsIncomePanel::IsShowing() const { return GetGameObject().ActiveSelf(); }

void GemsIncomePanel::AnimateAndAdd(int amount, float animationDelay, std::function<void()> onComplete, bool addToRealData) {
    AnimateAndAdd(defaultGemsTarget.Get(), amount, animationDelay, std::move(onComplete), addToRealData);
}

void GemsIncomePanel::AnimateAndAdd(RectTransform* target, int amount, float animationDelay, std::function<void()> onComplete,
                                    bool addToRealData) {
    GemsAnimationController* gems = animationController.Get();
    if (gems) {
        // An earlier flight is stopped and its objects restored before the target changes.
        gems->Stop();
        gems->RestoreObjects();
        gems->target = target;
    }
    GetGameObject().SetActive(true);
    if (Label* l = gemsAmount.Get()) l->text = GameLogicUtil::FormatAmount(amount);
    _onComplete = std::move(onComplete);
    _gemsAmount = amount;
    // The balance changes before the delay and the flight, so the credit does not depend on the
    // animation finishing.
    if (addToRealData)
        if (GameData* data = GameLogicUtil::ResolveActiveGameData()) data->ChangeGemCount(amount);
    // Zero starts the flight on the next Update; a negative value means nothing is waiting, so
    // callers must pass zero or more.
    _delayLeft = animationDelay;
}

void GemsIncomePanel::Update() {
    if (_delayLeft < 0.0f) return;
    _delayLeft -= GetTime().UnscaledDeltaTime();
    if (_delayLeft > 0.0f) return;
    // The countdown can end on exactly 0, which the first check lets through, so it is set to -1
    // to start the flight only once.
    _delayLeft = -1.0f;
    GemsAnimationController* gems = animationController.Get();
    if (!gems || _gemsAmount == 0) {
        // Nothing flies (zero gems logs its line there): the popup still closes.
        if (gems) gems->AnimateAndAdd(_gemsAmount, {}, false);
        OnGemsArrived();
        return;
    }
    gems->AnimateAndAdd(_gemsAmount, [this] { OnGemsArrived(); }, false);
}

void GemsIncomePanel::OnGemsArrived() {
    // The callback is moved out before it runs, so it runs at most once, and the panel is still
    // active while it does.
    if (auto done = std::exchange(_onComplete, {})) done();
    GetGameObject().SetActive(false);
}

}  // namespace df
