#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Button;
class CanvasGroup;
class CarData;
class CarModelContent;
class GameObject;
class Image;
class Label;
class LocalizedText;

/// Offers a car that was just unlocked, or a car's new upgrade, for a rewarded advert (VIP
/// players get it at once). Taking it makes the car playable and selected; declining leaves a
/// new car unreceived. The panel reports which it was when it closes.
class NewCarPanel : public Component {
public:
    static constexpr const char* Placement = "ad_rewarded_get_car";

    Handle<Button> noThanksButton;
    Handle<Button> buttonUpgrade;
    Handle<Button> buttonCar;
    Handle<Button> buttonClaim;
    Handle<GameObject> glow;
    Handle<LocalizedText> title;
    Handle<LocalizedText> unlockButtonText;
    Handle<GameObject> carLevelPanel;
    Handle<Label> carLevelText;
    Handle<Label> carGemsRateText;
    Handle<Image> carImage;
    Handle<CarModelContent> carModelContent;

    void Awake() override;
    void Update() override;

    void Show(CarData& targetCar, bool unlocking, int level, float gemsIncreaseRate, std::function<void(bool)> onComplete);
    /// The buttons, as the player presses them.
    void OnUpgradeClick();
    void Claim();
    void NoThanks();

    bool IsShowing() const;
    bool NoThanksVisible() const;
    /// True once the car or upgrade was taken.
    bool Result() const { return _result; }

    static void Describe(FieldList<NewCarPanel>& f);

private:
    void OpenReward();
    void Close();

    float _showNoThanksAfter = 0.0f;
    bool _rewardOpened = false;
    std::function<void(bool)> _onComplete;
    bool _result = false;
    CarData* _targetCar = nullptr;
};

}  // namespace df
