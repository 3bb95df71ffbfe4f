/*
 * Plays one main clip and any number of overlapping one-shots, with the timing kept here and not
 * read back from the device. Advance() moves the delay, the position and the one-shots on, stops
 * voices whose time is up, and pushes the current gain. Setters and stops reach the device through
 * IfOpen(), so only starting a sound can open one. The main voice and the one-shots share volume,
 * pitch, mute and mixer group.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

namespace {
// Keeps playback moving forward, so a clip that does not loop comes to its end.
constexpr float kMinPitch = 0.01f;

void Describe(FieldList<AudioSource>& f) {
    f.Property<std::string>("clip", &AudioSource::ClipName, &AudioSource::SetClipName)
        .Property<float>("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property<float>("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Property<bool>("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property<bool>("mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Property<bool>("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake)
        .Property<MixerGroup>("output", &AudioSource::Output, &AudioSource::SetOutput);
}
const ComponentRegistration<AudioSource> kAudioSource("AudioSource", &Describe);
}  // namespace

AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again does not interrupt it. SoundLibrary hands out one shared clip
    // per name, so this holds for SetClipName() too.
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

std::string AudioSource::ClipName() const {
    if (!_clip) return {};
    // Gives a name only if SetClipName() could find it again.
    return SoundLibrary::Has(_clip->Name()) ? _clip->Name() : std::string{};
}

void AudioSource::SetClipName(std::string name) {
    if (name.empty()) {
        SetClip(nullptr);
        return;
    }
    SetClip(SoundLibrary::Get(name));
}

void AudioSource::SetVolume(float v) {
    _volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    PushGain();
}

void AudioSource::SetPitch(float p) {
    _pitch = std::isfinite(p) ? std::max(p, kMinPitch) : 1.0f;
    if (AudioDevice* d = AudioDevice::IfOpen()) {
        d->SetPitch(_voice, _pitch);
        for (const auto& o : _oneShots) d->SetPitch(o.voice, _pitch);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (AudioDevice* d = AudioDevice::IfOpen()) d->SetLoop(_voice, loop);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    PushGain();
}

float AudioSource::EffectiveGain() const {
    if (_mute) return 0.0f;
    return _volume * _mixer->GroupGain(_output);
}

void AudioSource::Play() {
    Stop();
    if (!_clip || _clip->SampleCount() == 0) return;
    _playing = true;
    StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negated test so that NaN also plays at once.
    if (!(seconds > 0.0f)) {
        Play();
        return;
    }
    Stop();
    if (!_clip || _clip->SampleCount() == 0) return;
    _delay = seconds;
}

void AudioSource::StartVoice() { _voice = AudioDevice::Get().Start(*_clip, EffectiveGain(), _pitch, _loop, _position); }

void AudioSource::Stop() {
    // One-shots are left sounding; StopVoices() is what ends them.
    if (AudioDevice* d = AudioDevice::IfOpen()) d->Stop(_voice);
    _voice = 0;
    _playing = _paused = false;
    _delay = 0.0f;
    _position = 0.0f;
}

void AudioSource::Pause() {
    // A delayed start counts as playing, so it can be paused too; Advance() then holds the
    // countdown.
    if (!IsPlaying()) return;
    _paused = true;
    if (AudioDevice* d = AudioDevice::IfOpen()) d->Pause(_voice);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (AudioDevice* d = AudioDevice::IfOpen()) d->Resume(_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || clip->SampleCount() == 0) return;
    OneShot o;
    o.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    o.remaining = clip->Duration();
    o.voice = AudioDevice::Get().Start(*clip, EffectiveGain() * o.volumeScale, _pitch, false);
    // The clip is moved only after its length and samples have been used above.
    o.clip = std::move(clip);
    _oneShots.push_back(std::move(o));
    ++_oneShotsPlayed;
}

void AudioSource::Advance(float seconds) {
    if (!(seconds > 0.0f)) return;
    if (_delay > 0.0f && !_paused) {
        _delay -= seconds;
        if (_delay > 0.0f) return;
        // The leftover of this step already counts as played.
        float late = -_delay;
        _delay = 0.0f;
        _playing = true;
        // With 0.05 s of delay left, a step of 0.08 s and pitch 2, playback starts 0.06 s into the
        // clip.
        _position = std::min(late * _pitch, _clip->Duration());
        StartVoice();
        // The step is used up, so the block below must not move the position a second time.
        seconds = 0.0f;
    }
    if (_playing && !_paused) {
        // Position counts clip seconds, so pitch 2 covers 2 s of clip in 1 s. When looping a 2 s
        // clip, 2.2 wraps to 0.2.
        _position += seconds * _pitch;
        float length = _clip->Duration();
        if (_position >= length) {
            if (_loop && length > 0.0f)
                _position = std::fmod(_position, length);
            else
                Stop();
        }
    }
    AudioDevice* d = AudioDevice::IfOpen();
    for (auto& o : _oneShots) o.remaining -= seconds * _pitch;
    std::erase_if(_oneShots, [d](const OneShot& o) {
        if (o.remaining > 0.0f) return false;
        if (d) d->Stop(o.voice);
        return true;
    });
    // Mixer blends and SetOutput() do not notify sources, so the gain is sent again on each step.
    PushGain();
}

void AudioSource::PushGain() {
    AudioDevice* d = AudioDevice::IfOpen();
    if (!d) return;
    float g = EffectiveGain();
    d->SetGain(_voice, g);
    for (const auto& o : _oneShots) d->SetGain(o.voice, g * o.volumeScale);
}

void AudioSource::StopVoices() {
    if (AudioDevice* d = AudioDevice::IfOpen()) {
        d->Stop(_voice);
        for (const auto& o : _oneShots) d->Stop(o.voice);
    }
    _voice = 0;
    _oneShots.clear();
}

// The returned system is not needed; asking for it makes sure the scene has one to move the
// mixer's blends on.
void AudioSource::Awake() { GetScene().GetSystem<AudioSystem>(); }

void AudioSource::Start() {
    if (_playOnAwake && !IsPlaying()) Play();
}

void AudioSource::Update() { Advance(GetTime().UnscaledDeltaTime()); }

void AudioSource::OnDisable() {
    // Stop() resets the playback state, and StopVoices() then ends the one-shots as well.
    Stop();
    StopVoices();
}

void AudioSource::OnDestroy() { StopVoices(); }

}  // namespace df
