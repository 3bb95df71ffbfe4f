#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace df {

class AudioClip;

/// The process's sound output: an OpenAL device, or a silent backend when there is none, when
/// DUNEFALL_NO_AUDIO=1 is set, or when ForceSilent(true) was called. Game code talks to
/// AudioSource; this is the layer below it. Playback bookkeeping (is it still playing, where is
/// it) lives in AudioSource, so both backends behave the same for game logic.
class AudioDevice {
public:
    /// A playing sound on the device; 0 is none.
    using Voice = uint32_t;

    /// The device, opened on first use.
    static AudioDevice& Get();
    /// The device when it is open, else nullptr (never opens one).
    static AudioDevice* IfOpen();
    /// Makes the next Get() open the silent backend (true), or try the real device again
    /// (false). Closes an open device that does not match.
    static void ForceSilent(bool silent);
    static bool SilentForced();
    /// Opens a specific OpenAL device by name (nullptr: the default); falls back to silence.
    static AudioDevice& Open(const char* deviceName);
    /// Closes the device; the next Get() opens again.
    static void Shutdown();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when nothing is sent to a sound card.
    bool IsSilent() const;
    /// Human-readable name of the backend ("silent" or the OpenAL device name).
    const std::string& BackendName() const { return _backendName; }

    /// Starts the clip from offsetSeconds. gain is linear, pitch a playback-rate factor.
    Voice Start(const AudioClip& clip, float gain, float pitch, bool loop, float offsetSeconds = 0.0f);
    void Stop(Voice voice);
    void Pause(Voice voice);
    void Resume(Voice voice);
    void SetGain(Voice voice, float gain);
    void SetPitch(Voice voice, float pitch);
    void SetLoop(Voice voice, bool loop);
    /// Voices started and not yet stopped.
    int ActiveVoices() const;
    /// Forgets the device's copy of a clip that is going away (stops its voices).
    void ReleaseClip(const AudioClip* clip);

    struct Backend;

private:
    explicit AudioDevice(std::unique_ptr<Backend> backend, std::string name);
    std::unique_ptr<Backend> _backend;
    std::string _backendName;
};

}  // namespace df
