/*
 * Keeps the level of each mixer group as the sum, in dB, of a blended snapshot level and a level
 * set by name, and turns dB into linear gain for the sources. A transition copies the levels heard
 * now into _from and the chosen snapshot into _target; Advance() moves _elapsed towards _duration,
 * and SnapshotDb() interpolates between the two on demand.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace df {

// The snapshots go in before Reset(), which looks up "Normal" and dereferences the result.
// AddSnapshot() replaces entries but removes none, so that lookup keeps succeeding.
AudioMixer::AudioMixer() {
    _snapshots.push_back({"Normal", 0.0f, 0.0f});
    _snapshots.push_back({"BehindUi", kBehindUiSfxDb, kBehindUiMusicDb});
    Reset();
}

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

float AudioMixer::DbToGain(float db) {
    if (db <= kSilentDb) return 0.0f;
    // 20 dB is a factor of ten in amplitude: -6 dB gives about 0.5 and 20 dB gives 10.
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
    if (gain <= 0.0f) return kSilentDb;
    return std::max(kSilentDb, 20.0f * std::log10(gain));
}

void AudioMixer::AddSnapshot(MixerSnapshot snapshot) {
    for (auto& s : _snapshots)
        if (s.name == snapshot.name) {
            // Replacing an entry leaves a running blend alone, since _target holds a copy; the new
            // levels count from the next transition.
            s = std::move(snapshot);
            return;
        }
    _snapshots.push_back(std::move(snapshot));
}

const MixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : _snapshots)
        if (s.name == name) return &s;
    return nullptr;
}

bool AudioMixer::TransitionToSnapshot(std::string_view name, float seconds) {
    const MixerSnapshot* s = FindSnapshot(name);
    if (!s) {
        Log::Warning("AudioMixer: no snapshot named '" + std::string(name) + "'");
        return false;
    }
    // Start from where the levels are now, so a transition cut short does not jump.
    _from = {"", SnapshotDb(MixerGroup::Sfx), SnapshotDb(MixerGroup::Music)};
    _target = *s;
    _elapsed = 0.0f;
    _duration = std::max(seconds, 0.0f);
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // NaN and both infinities become 0 dB, not the nearest limit.
    float v = std::isfinite(value) ? std::clamp(value, kSilentDb, 20.0f) : 0.0f;
    if (name == "SfxVolume")
        _sfxVolumeDb = v;
    else if (name == "MusicVolume")
        _musicVolumeDb = v;
    else {
        Log::Warning("AudioMixer: no exposed parameter named '" + std::string(name) + "'");
        return false;
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    if (name == "SfxVolume")
        value = _sfxVolumeDb;
    else if (name == "MusicVolume")
        value = _musicVolumeDb;
    else
        return false;
    return true;
}

float AudioMixer::SnapshotDb(MixerGroup group) const {
    float from = group == MixerGroup::Sfx ? _from.sfxDb : _from.musicDb;
    float to = group == MixerGroup::Sfx ? _target.sfxDb : _target.musicDb;
    if (_duration <= 0.0f || _elapsed >= _duration) return to;
    // Linear in dB: from 0 to -12 over 0.5 s, the level after 0.25 s is -6.
    return from + (to - from) * (_elapsed / _duration);
}

float AudioMixer::GroupDb(MixerGroup group) const {
    float exposed = group == MixerGroup::Sfx ? _sfxVolumeDb : _musicVolumeDb;
    // A parameter at the floor mutes the group even when the snapshot would lift the sum above
    // -80.
    if (exposed <= kSilentDb) return kSilentDb;
    return std::max(kSilentDb, SnapshotDb(group) + exposed);
}

void AudioMixer::Advance(float seconds) {
    // Capping at _duration makes IsTransitioning() turn false exactly when the blend is done.
    if (seconds > 0.0f && _elapsed < _duration) _elapsed = std::min(_duration, _elapsed + seconds);
}

void AudioMixer::Reset() {
    _target = *FindSnapshot("Normal");
    _from = _target;
    _elapsed = _duration = 0.0f;
    _sfxVolumeDb = _musicVolumeDb = 0.0f;
}

}  // namespace df
