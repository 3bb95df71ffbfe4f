#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/KeystoreValues.h"

namespace df {
class SubscriptionLocalData;
}

namespace df::Data {

/// One VIP ball effect, owned once the subscription has lasted daysToUnlock days.
class BallEffectData {
public:
    static constexpr const char* KeyPrefix = "BallEffect";
    static constexpr const char* KeyOwned = "Owned";

    BallEffectData(int effectId, int days);

    const int id;
    const int daysToUnlock;

    /// Stores ownership, then tells the game scene's events hub when there is one.
    void SetOwned();
    bool IsOwned() const { return _isOwned.GetValue(); }
    static std::string FormKey(int id, const std::string& keySuffix) { return KeyPrefix + std::to_string(id) + keySuffix; }

private:
    KeystoreBoolValue _isOwned;
};

/// The four VIP ball effects and the selected one (none while the subscription is off).
class BallEffectsData {
public:
    static constexpr const char* KeySelectedEffect = "SelectedBallEffect";

    explicit BallEffectsData(SubscriptionLocalData& subscriptionLocalData);

    /// Ids other than 0..3 throw std::out_of_range.
    BallEffectData& FindEffect(int id);
    const std::vector<BallEffectData*>& GetEffects() const { return _effectsList; }
    void SetEffectOwned(int id) { FindEffect(id).SetOwned(); }
    void SetEffectOwned(BallEffectData& effectData) { effectData.SetOwned(); }
    bool HasSelectedEffect() const { return _selectedEffectData != nullptr; }
    BallEffectData* GetSelectedEffect() const { return _selectedEffectData; }
    /// A locked effect is refused with an error line unless skipOwnCheck.
    void SetSelectedEffect(BallEffectData& effectData, bool skipOwnCheck);
    void ClearSelectedEffect();
    /// Unlocks the effects the subscription days have earned; the first unlock ever selects it.
    void CheckEffectsForUnlock(int subscriptionDays, bool inDataInit);

private:
    KeystoreIntValue _selectedEffect;
    std::map<int, std::unique_ptr<BallEffectData>> _effects;
    std::vector<BallEffectData*> _effectsList;
    BallEffectData* _selectedEffectData = nullptr;
    SubscriptionLocalData& _subscriptionLocalData;
};

}  // namespace df::Data
