/*
 * Advances the shared main mixer each frame; two running scenes would blend it twice as fast.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Scene.h"

namespace df {

void AudioSystem::AfterLateUpdate() { AudioMixer::Main().Advance(GetScene().GetTime().UnscaledDeltaTime()); }

}  // namespace df
