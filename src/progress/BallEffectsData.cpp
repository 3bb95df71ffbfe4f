/*
 * Keeps four ball effects, their stored ownership and the stored selection. The constructor
 * restores the selection if it is still allowed, and CheckEffectsForUnlock grants effects as
 * subscription days add up. The map owns the effects, while the list and the selected pointer only
 * refer to them.
 */
#include "progress/BallEffectsData.h"

#include <algorithm>
#include <stdexcept>

#include "events/EventsManager.h"
#include "platform/core/Log.h"
#include "progress/GameLogicUtil.h"
#include "progress/SubscriptionLocalData.h"

namespace df::Data {

// Effect 2 stores its ownership under the key "BallEffect2Owned"; changing the key format would
// lose saved unlocks.
BallEffectData::BallEffectData(int effectId, int days)
    : id(effectId), daysToUnlock(days), _isOwned(FormKey(effectId, KeyOwned), false) {}

void BallEffectData::SetOwned() {
    // Stored before the event goes out, so listeners already see the effect as owned.
    _isOwned.SetValue(true);
    if (EventsManager* events = GameLogicUtil::ResolveGameEvents()) events->OnBallEffectUnlocked(*this);
}

BallEffectsData::BallEffectsData(SubscriptionLocalData& subscriptionLocalData)
    : _selectedEffect(KeySelectedEffect, -1), _subscriptionLocalData(subscriptionLocalData) {
    const int days[] = {0, 3, 7, 14};
    for (int id = 0; id < 4; ++id) {
        auto effect = std::make_unique<BallEffectData>(id, days[id]);
        _effectsList.push_back(effect.get());
        _effects.emplace(id, std::move(effect));
    }
    int stored = _selectedEffect.GetValue();
    if (stored >= 0) {
        // A stored id above 3 is treated as 3, which keeps FindEffect from throwing.
        _selectedEffectData = &FindEffect(std::min(stored, 3));
        // Clearing also overwrites the stored id with -1, so a lapsed subscription's choice does
        // not return by itself.
        if (!_selectedEffectData->IsOwned() || !GameLogicUtil::IsSubscriptionActive(_subscriptionLocalData))
            ClearSelectedEffect();
    }
}

BallEffectData& BallEffectsData::FindEffect(int id) {
    auto it = _effects.find(id);
    if (it == _effects.end()) throw std::out_of_range("No ball effect with id " + std::to_string(id));
    return *it->second;
}

void BallEffectsData::SetSelectedEffect(BallEffectData& effectData, bool skipOwnCheck) {
    if (!effectData.IsOwned() && !skipOwnCheck) {
        Log::Error("Trying to select locked ball effect");
        return;
    }
    _selectedEffect.SetValue(effectData.id);
    _selectedEffectData = &effectData;
}

void BallEffectsData::ClearSelectedEffect() {
    _selectedEffect.SetValue(-1);
    _selectedEffectData = nullptr;
}

void BallEffectsData::CheckEffectsForUnlock(int subscriptionDays, bool inDataInit) {
    if (subscriptionDays < 0) return;
    // Sampled before the loop, so unlocks made during this pass do not count as earlier ownership.
    bool anyOwned = std::any_of(_effectsList.begin(), _effectsList.end(), [](auto* e) { return e->IsOwned(); });
    bool selectedOne = false;
    for (BallEffectData* effect : _effectsList) {
        // On day 7, effects 0, 1 and 2 qualify; if none was owned before, effect 0 becomes the
        // selection.
        if (effect->IsOwned() || effect->daysToUnlock > subscriptionDays) continue;
        effect->SetOwned();
        if (!anyOwned && !selectedOne) {
            selectedOne = true;
            if (inDataInit) SetSelectedEffect(*effect, false);
            else GameLogicUtil::SelectBallEffect(effect, false);
        }
    }
}

}  // namespace df::Data
