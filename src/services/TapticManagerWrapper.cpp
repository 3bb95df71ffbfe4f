/*
 * Turns an impact strength into a vibration length and passes it to the platform, provided the
 * active game data allows vibration.
 */
#include "services/TapticManagerWrapper.h"

#include "platform/input/Haptics.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"

namespace df {

bool TapticManagerWrapper::IsEnabled() {
    // Looked up on every call, so a changed setting takes effect from the next impact.
    const GameData* data = GameLogicUtil::ResolveActiveGameData();
    return data && data->VibrationOn();
}

int TapticManagerWrapper::GetPower(ImpactFeedback feedback) {
    switch (feedback) {
        case ImpactFeedback::Light: return 50;
        case ImpactFeedback::Medium: return 80;
        case ImpactFeedback::Heavy: return 120;
    }
    return 0;
}

void TapticManagerWrapper::Impact(ImpactFeedback feedback) {
    if (!IsEnabled()) return;
    Haptics::Vibrate(GetPower(feedback));
}

}  // namespace df
