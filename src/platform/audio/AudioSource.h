#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

namespace df {

class AudioClip;

/// Plays clips on its object. Playback is tracked here in real (unscaled) time, with the same
/// result whether a sound card or the silent backend is behind it: IsPlaying() stays true until
/// the clip's length divided by pitch has passed. Template fields: "clip" (a SoundLibrary name),
/// "volume", "pitch", "loop", "mute", "playOnAwake", "output" (0 sfx, 1 music).
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    /// Changing the clip stops what is playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// The SoundLibrary name of the clip ("" for none or a clip made elsewhere).
    std::string ClipName() const;
    /// Sets the clip from the SoundLibrary; an unknown name leaves no clip (and a warning).
    void SetClipName(std::string name);

    /// Linear volume, 0..1.
    float Volume() const { return _volume; }
    void SetVolume(float v);
    /// Playback rate factor (1 = as recorded, 2 = an octave up and twice as fast), at least 0.01.
    float Pitch() const { return _pitch; }
    void SetPitch(float p);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }
    MixerGroup Output() const { return _output; }
    void SetOutput(MixerGroup group) { _output = group; }
    /// The mixer this source's group levels come from (AudioMixer::Main() by default).
    void SetMixer(AudioMixer* mixer) { _mixer = mixer ? mixer : &AudioMixer::Main(); }

    /// Plays the clip from the start.
    void Play();
    /// Plays the clip from the start after seconds of real time; counts as playing meanwhile.
    void PlayDelayed(float seconds);
    void Stop();
    /// Holds the position; UnPause() goes on from it, Play() starts over.
    void Pause();
    void UnPause();
    /// Playing, or waiting for a delayed start, and not paused.
    bool IsPlaying() const { return (_playing || _delay > 0.0f) && !_paused; }
    bool IsPaused() const { return _paused; }
    /// Seconds into the clip.
    float Time() const { return _position; }

    /// Plays a clip once over whatever else plays, at volume * volumeScale and this pitch.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// One-shots started since this source was made.
    int OneShotsPlayed() const { return _oneShotsPlayed; }
    /// One-shots still sounding.
    int ActiveOneShots() const { return static_cast<int>(_oneShots.size()); }

    /// Linear gain sent to the device now: volume, mute and the mixer group.
    float EffectiveGain() const;
    /// Moves playback on by seconds of real time (Update does this each frame).
    void Advance(float seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioDevice::Voice voice = 0;
        std::shared_ptr<const AudioClip> clip;
        float remaining = 0.0f;  // seconds of the clip still to play (it follows the source's pitch)
        float volumeScale = 1.0f;
    };
    void StartVoice();
    void StopVoices();
    void PushGain();

    std::shared_ptr<const AudioClip> _clip;
    AudioMixer* _mixer = &AudioMixer::Main();
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = false;
    MixerGroup _output = MixerGroup::Sfx;

    AudioDevice::Voice _voice = 0;
    bool _playing = false;
    bool _paused = false;
    float _delay = 0.0f;
    float _position = 0.0f;
    std::vector<OneShot> _oneShots;
    int _oneShotsPlayed = 0;
};

}  // namespace df
