#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace df {

/// Where a source's sound goes; each group has its own level in the mixer.
enum class MixerGroup { Sfx = 0, Music = 1 };

/// Levels of the groups, in dB, that the mixer blends towards.
struct MixerSnapshot {
    std::string name;
    float sfxDb = 0.0f;
    float musicDb = 0.0f;
};

/// Group levels of the game's sound: snapshots ("Normal", "BehindUi") blended over time, plus
/// exposed parameters "SfxVolume" and "MusicVolume" in dB that settings set. Levels at or below
/// -80 dB are silence. Advance() moves blends on; the scene's AudioSystem calls it each frame
/// with real (unscaled) time, so a pause menu still blends.
class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;
    /// Level of the sound-effects group behind a panel.
    static constexpr float kBehindUiSfxDb = -12.0f;
    static constexpr float kBehindUiMusicDb = -6.0f;

    AudioMixer();

    /// The game's mixer, which sources use unless told otherwise.
    static AudioMixer& Main();

    /// Linear gain of a level in dB; 0 at or below -80 dB.
    static float DbToGain(float db);
    /// dB of a linear gain; -80 for 0 or less.
    static float GainToDb(float gain);

    /// Blends to a snapshot over seconds (0: at once). False, with a warning, for an unknown name.
    bool TransitionToSnapshot(std::string_view name, float seconds);
    /// The snapshot last asked for.
    const std::string& CurrentSnapshot() const { return _target.name; }
    bool IsTransitioning() const { return _elapsed < _duration; }
    void AddSnapshot(MixerSnapshot snapshot);
    const MixerSnapshot* FindSnapshot(std::string_view name) const;

    /// Sets an exposed parameter ("SfxVolume", "MusicVolume", dB, clamped to [-80, 20]).
    bool SetFloat(std::string_view name, float value);
    /// Reads an exposed parameter; false when there is no such name.
    bool GetFloat(std::string_view name, float& value) const;
    /// Resets an exposed parameter to 0 dB.
    bool ClearFloat(std::string_view name) { return SetFloat(name, 0.0f); }

    /// Level of a group now: snapshot blend plus its exposed parameter, floored at -80 dB.
    float GroupDb(MixerGroup group) const;
    float GroupGain(MixerGroup group) const { return DbToGain(GroupDb(group)); }

    /// Moves a blend on by seconds of real time.
    void Advance(float seconds);
    /// Back to "Normal" at once, exposed parameters at 0 dB.
    void Reset();

private:
    float SnapshotDb(MixerGroup group) const;

    std::vector<MixerSnapshot> _snapshots;
    MixerSnapshot _from;
    MixerSnapshot _target;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    float _sfxVolumeDb = 0.0f;
    float _musicVolumeDb = 0.0f;
};

}  // namespace df
