/*
 * Plays clips through OpenAL, or through a silent backend that only tracks voice ids when sound is
 * turned off or no device opens. AudioDevice is a single instance, opened by the first Get, that
 * forwards calls to its backend. Start returns a voice id which the other calls take, with 0
 * meaning no voice. OpenAL buffers are cached by clip address, so a clip must be released from the
 * device before its memory goes, which the clip's destructor does. Open and ForceSilent can
 * replace or drop the instance, and its voices end with it.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace df {

struct AudioDevice::Backend {
    virtual ~Backend() = default;
    virtual bool Silent() const = 0;
    virtual Voice Start(const AudioClip& clip, float gain, float pitch, bool loop, float offset) = 0;
    virtual void Stop(Voice v) = 0;
    virtual void Pause(Voice v) = 0;
    virtual void Resume(Voice v) = 0;
    virtual void SetGain(Voice v, float gain) = 0;
    virtual void SetPitch(Voice v, float pitch) = 0;
    virtual void SetLoop(Voice v, bool loop) = 0;
    virtual int Active() const = 0;
    virtual void ReleaseClip(const AudioClip* clip) = 0;
};

namespace {

// A function-local static, built on first use, so it does not depend on the initialisation order
// of other files.
std::unique_ptr<AudioDevice>& Instance() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
// A plain pointer beside the owning one, so that IfOpen can be asked without creating a device. It
// has no destructor, so clips destroyed late in program exit can still read it.
AudioDevice* g_open = nullptr;
bool g_forceSilent = false;

// Unset, empty and "0" leave sound on. Any other value silences it, "false" included.
bool EnvSilent() {
    const char* v = std::getenv("DUNEFALL_NO_AUDIO");
    return v && *v && std::strcmp(v, "0") != 0;
}

/// Remembers voices so that stop and query calls on unknown ids are harmless.
class SilentBackend final : public AudioDevice::Backend {
public:
    bool Silent() const override { return true; }
    AudioDevice::Voice Start(const AudioClip&, float, float, bool, float) override {
        // Ids start at 1, because 0 is kept for "not started".
        AudioDevice::Voice v = ++_next;
        _voices[v] = true;
        return v;
    }
    void Stop(AudioDevice::Voice v) override { _voices.erase(v); }
    void Pause(AudioDevice::Voice) override {}
    void Resume(AudioDevice::Voice) override {}
    void SetGain(AudioDevice::Voice, float) override {}
    void SetPitch(AudioDevice::Voice, float) override {}
    void SetLoop(AudioDevice::Voice, bool) override {}
    // Counts voices until Stop removes them. No time passes in this backend, so a sound that is
    // not looped does not leave by itself.
    int Active() const override { return static_cast<int>(_voices.size()); }
    void ReleaseClip(const AudioClip*) override {}

private:
    std::unordered_map<AudioDevice::Voice, bool> _voices;
    AudioDevice::Voice _next = 0;
};

class OpenAlBackend final : public AudioDevice::Backend {
public:
    // Takes ownership of both handles. The context must already be current, as the al calls below
    // act on the current context.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {}
    ~OpenAlBackend() override {
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, a
        // context should not be current when destroyed, and a device cannot close while it has
        // contexts.
        for (auto& [v, s] : _voices) alDeleteSources(1, &s.source);
        for (auto& [c, b] : _buffers) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }
    bool Silent() const override { return false; }

    AudioDevice::Voice Start(const AudioClip& clip, float gain, float pitch, bool loop, float offset) override {
        ALuint buffer = BufferFor(clip);
        if (!buffer) return 0;
        ALuint source = 0;
        // Clears any older error, so that the check after alGenSources reports on that call alone.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this sound is dropped
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // Being relative to the listener at position zero puts the sound at the ear, so distance
        // and listener movement do not alter it.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_GAIN, std::max(gain, 0.0f));
        // OpenAL rejects a negative gain and a pitch of zero or less, so both are clamped. A pitch
        // of 0 plays at 0.01.
        alSourcef(source, AL_PITCH, std::max(pitch, 0.01f));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (offset > 0.0f) alSourcef(source, AL_SEC_OFFSET, offset);
        alSourcePlay(source);
        AudioDevice::Voice v = ++_next;
        // The clip address is stored so that ReleaseClip can find every voice that uses its
        // buffer.
        _voices[v] = {source, &clip};
        return v;
    }
    void Stop(AudioDevice::Voice v) override {
        auto it = _voices.find(v);
        if (it == _voices.end()) return;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        _voices.erase(it);
    }
    void Pause(AudioDevice::Voice v) override {
        if (ALuint s = Source(v)) alSourcePause(s);
    }
    void Resume(AudioDevice::Voice v) override {
        // alSourcePlay continues a paused source but restarts one that is already playing from the
        // beginning.
        if (ALuint s = Source(v)) alSourcePlay(s);
    }
    void SetGain(AudioDevice::Voice v, float gain) override {
        if (ALuint s = Source(v)) alSourcef(s, AL_GAIN, std::max(gain, 0.0f));
    }
    void SetPitch(AudioDevice::Voice v, float pitch) override {
        if (ALuint s = Source(v)) alSourcef(s, AL_PITCH, std::max(pitch, 0.01f));
    }
    void SetLoop(AudioDevice::Voice v, bool loop) override {
        if (ALuint s = Source(v)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    int Active() const override { return static_cast<int>(_voices.size()); }
    void ReleaseClip(const AudioClip* clip) override {
        // Voices go first, since a buffer in use cannot be deleted. The pointer is only compared
        // and never dereferenced, so the call works from the clip's destructor.
        for (auto it = _voices.begin(); it != _voices.end();) {
            if (it->second.clip == clip) {
                alSourceStop(it->second.source);
                alDeleteSources(1, &it->second.source);
                it = _voices.erase(it);
            } else {
                ++it;
            }
        }
        auto b = _buffers.find(clip);
        if (b != _buffers.end()) {
            alDeleteBuffers(1, &b->second);
            // Dropping the entry matters as much as deleting the buffer: a later clip at the same
            // address would otherwise be given the old sound.
            _buffers.erase(b);
        }
    }

private:
    struct VoiceEntry {
        ALuint source;
        const AudioClip* clip;
    };
    // Returns 0 for an unknown id, which OpenAL does not use as a source name, so the setters can
    // skip stopped voices with a single test.
    ALuint Source(AudioDevice::Voice v) const {
        auto it = _voices.find(v);
        return it == _voices.end() ? 0 : it->second.source;
    }
    // Uploads a clip on its first start and reuses the buffer afterwards. An empty clip or a
    // failed upload gives 0, which makes Start return 0; a failure is not cached, so the next
    // start tries again.
    ALuint BufferFor(const AudioClip& clip) {
        auto it = _buffers.find(&clip);
        if (it != _buffers.end()) return it->second;
        if (clip.SampleCount() == 0) return 0;
        // For a lazy clip this is the point where its samples are really made; the count above
        // needs only a measuring run.
        std::vector<int16_t> pcm = clip.ToPcm16();
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), clip.SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            Log::Warning("Audio: could not upload clip '" + clip.Name() + "'");
            return 0;
        }
        _buffers[&clip] = b;
        return b;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::unordered_map<const AudioClip*, ALuint> _buffers;
    std::unordered_map<AudioDevice::Voice, VoiceEntry> _voices;
    AudioDevice::Voice _next = 0;
};

// Each failure path undoes what was opened so far. name is written only on success, so the
// caller's value survives a failure. A null deviceName selects the default device.
std::unique_ptr<AudioDevice::Backend> TryOpenAl(const char* deviceName, std::string& name) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
    name = n ? n : "OpenAL";
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace

AudioDevice::AudioDevice(std::unique_ptr<Backend> backend, std::string name)
    : _backend(std::move(backend)), _backendName(std::move(name)) {
    g_open = this;
}

AudioDevice::~AudioDevice() {
    // The comparison keeps an older instance from clearing the pointer if a newer one has already
    // registered. The body runs before _backend is destroyed, so IfOpen gives null by then.
    if (g_open == this) g_open = nullptr;
}

AudioDevice& AudioDevice::Get() {
    if (!Instance()) return Open(nullptr);
    return *Instance();
}

AudioDevice* AudioDevice::IfOpen() { return g_open; }

AudioDevice& AudioDevice::Open(const char* deviceName) {
    // The old device closes before the new one opens, so the two never hold the hardware together.
    // References from an earlier Get or Open become invalid here.
    Shutdown();
    std::unique_ptr<Backend> backend;
    std::string name = "silent";
    if (g_forceSilent || EnvSilent()) {
        Log::Info("Audio: sound is off (silent backend requested)");
    } else {
        backend = TryOpenAl(deviceName, name);
        if (backend)
            Log::Info("Audio: playing on '" + name + "'");
        else
            Log::Info("Audio: no sound device, running silent");
    }
    // Reached both when silence was requested and when OpenAL failed, so _backend is never null
    // and the forwarding methods need no check.
    if (!backend) {
        backend = std::make_unique<SilentBackend>();
        name = "silent";
    }
    Instance().reset(new AudioDevice(std::move(backend), std::move(name)));
    return *Instance();
}

void AudioDevice::ForceSilent(bool silent) {
    g_forceSilent = silent;
    // Only drops a device of the wrong kind; the next Get opens the right one. ForceSilent(false)
    // on a silent device therefore tries the hardware again, unless the environment still asks for
    // silence.
    if (Instance() && Instance()->IsSilent() != silent) Shutdown();
}

bool AudioDevice::SilentForced() { return g_forceSilent || EnvSilent(); }

void AudioDevice::Shutdown() { Instance().reset(); }

bool AudioDevice::IsSilent() const { return _backend->Silent(); }
AudioDevice::Voice AudioDevice::Start(const AudioClip& clip, float gain, float pitch, bool loop, float offsetSeconds) {
    return _backend->Start(clip, gain, pitch, loop, offsetSeconds);
}
void AudioDevice::Stop(Voice voice) {
    // Voice 0 is what a failed Start returns, so callers may pass its result on without testing
    // it. The methods below do the same.
    if (voice) _backend->Stop(voice);
}
void AudioDevice::Pause(Voice voice) {
    if (voice) _backend->Pause(voice);
}
void AudioDevice::Resume(Voice voice) {
    if (voice) _backend->Resume(voice);
}
void AudioDevice::SetGain(Voice voice, float gain) {
    if (voice) _backend->SetGain(voice, gain);
}
void AudioDevice::SetPitch(Voice voice, float pitch) {
    if (voice) _backend->SetPitch(voice, pitch);
}
void AudioDevice::SetLoop(Voice voice, bool loop) {
    if (voice) _backend->SetLoop(voice, loop);
}
int AudioDevice::ActiveVoices() const { return _backend->Active(); }
void AudioDevice::ReleaseClip(const AudioClip* clip) { _backend->ReleaseClip(clip); }

}  // namespace df
